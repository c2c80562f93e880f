#include "core/app/home_dir.h"
#include "support/fault_fs.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace trelmar {
namespace {

using testing::TempHome;
namespace fs = std::filesystem;

TEST(HomeDir, OverrideThenWritableProgramFolderThenPerUser)
{
    TempHome t;
    fs::create_directories(t / "prog");
    const auto user = t / "user/Trelmar";

    auto c = choose_exe_dir(t / "elsewhere", t / "prog", user);
    EXPECT_EQ(c.exe_dir, t / "elsewhere");
    EXPECT_TRUE(fs::is_directory(t / "elsewhere"));

    c = choose_exe_dir(std::nullopt, t / "prog", user);
    EXPECT_EQ(c.exe_dir, t / "prog");
    EXPECT_FALSE(c.per_user);

    // A program folder that does not exist cannot hold projects either.
    c = choose_exe_dir(std::nullopt, t / "missing", user);
    EXPECT_EQ(c.exe_dir, user);
    EXPECT_TRUE(c.per_user);
    EXPECT_TRUE(fs::is_directory(user));
}

TEST(HomeDir, ReadOnlyProgramFolderMovesToPerUser)
{
    TempHome t;
    fs::create_directories(t / "prog");
    testing::ReadOnlyFolder read_only(t / "prog");
    if (!read_only.ready())
        GTEST_SKIP() << read_only.why_not();
    const auto c = choose_exe_dir(std::nullopt, t / "prog", t / "user");
    EXPECT_TRUE(c.per_user);
    EXPECT_EQ(c.exe_dir, t / "user");
}

TEST(HomeDir, InstalledCopyIsPerUserEvenWhenItsBinFolderIsWritable)
{
    // root, or a user who installed into a prefix of their own: bin is writable all the same.
    TempHome t;
    t.write("prefix/share/trelmar/LANGUAGE/English.lng", "STR0 = Begin");
    fs::create_directories(t / "prefix/bin");
    EXPECT_EQ(shipped_language_dir(t / "prefix/bin"), t / "prefix/share/trelmar/LANGUAGE");
    const auto c = choose_exe_dir(std::nullopt, t / "prefix/bin", t / "user");
    EXPECT_EQ(c.exe_dir, t / "user");
    EXPECT_TRUE(c.per_user);
    EXPECT_EQ(language_source_dir(t / "prefix/bin"), t / "prefix/share/trelmar/LANGUAGE");
    // A portable copy that cannot be written to brings its own languages to the user's folder.
    EXPECT_EQ(language_source_dir(t / "portable"), t / "portable/LANGUAGE");
    // --home still wins over an installed copy.
    EXPECT_EQ(choose_exe_dir(t / "mine", t / "prefix/bin", t / "user").exe_dir, t / "mine");
}

// Every program folder but the program's own gets the languages it would have had per user.
TEST(HomeDir, WhereEachProgramFolderTakesItsLanguagesFrom)
{
    TempHome t;
    t.write("prefix/share/trelmar/LANGUAGE/English.lng", "STR0 = Begin");
    fs::create_directories(t / "prefix/bin");
    fs::create_directories(t / "portable/LANGUAGE");
    fs::create_directories(t / "mine");
    const fs::path shipped = t / "prefix/share/trelmar/LANGUAGE";
    const struct
    {
        const char* what;
        HomeChoice choice;
        fs::path program_dir, source;
    } cases[] = {
        {"an installed copy's per-user folder", {t / "user", true}, t / "prefix/bin", shipped},
        {"an installed copy's --home", {t / "mine", false}, t / "prefix/bin", shipped},
        {"a read-only portable copy's per-user folder", {t / "user", true}, t / "portable", t / "portable/LANGUAGE"},
        {"a portable copy in its own folder", {t / "portable", false}, t / "portable", {}},
        {"a portable copy's --home", {t / "mine", false}, t / "portable", {}},
        {"--home naming the installed copy's bin folder", {t / "prefix/bin", false}, t / "prefix/bin", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language_seed_dir(c.choice, c.program_dir), c.source) << c.what;
}

TEST(HomeDir, SeedingCopiesMissingLanguageFilesOnly)
{
    TempHome t;
    t.write("shipped/English.lng", "STR0 = Begin");
    t.write("shipped/Deutsch.lng", "STR0 = Anfang");
    t.write("user/LANGUAGE/English.lng", "STR0 = Mine");
    seed_language_files(t / "shipped", t / "user/LANGUAGE");
    EXPECT_EQ(t.read("user/LANGUAGE/English.lng"), "STR0 = Mine");
    EXPECT_EQ(t.read("user/LANGUAGE/Deutsch.lng"), "STR0 = Anfang");
    // Nothing shipped: nothing happens.
    seed_language_files(t / "none", t / "user2/LANGUAGE");
    EXPECT_FALSE(fs::exists(t / "user2"));
}

} // namespace
} // namespace trelmar
