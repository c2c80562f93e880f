/*
 * Covers the commands that list, select, show and check the language files in a home's LANGUAGE
 * folder. The tests write small .lng files, run a command and then look at its output, or read
 * Trelmar.xml back through read_settings to see which language was stored. A selected language is
 * what the show command reads its texts from, so selecting and showing are tested together. The
 * check command is run on the project's own language files, which must give no findings, and on a
 * file with known mistakes.
 */
#include "core/app/settings.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::TempHome;

TEST(LangCli, ListAndUse)
{
    TempHome home;
    // A home without any language file is no error: the list is empty and the status is 0.
    auto r = run_cli(home.path(), {"lang", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");

    home.write("LANGUAGE/italiano.lng", "STR18 = Errore! Progetto non valido\n");
    // The file starts with the three bytes of a UTF-8 byte order mark, which must not hide the
    // entry on its first line. In these literals a hex escape runs on as long as hex digits
    // follow, so it ends here because S and l are none; a text going on with a to f or a digit
    // would need the literal split.
    home.write("LANGUAGE/Deutsch.lng", "\xEF\xBB\xBFSTR18 = Fehler! Projekt ung\xC3\xBCltig\n");
    home.write("LANGUAGE/Zulu.lng", "");
    home.write("LANGUAGE/readme.txt", "");
    std::filesystem::create_directories(home / "LANGUAGE/Folder.lng");
    r = run_cli(home.path(), {"lang", "list"});
    EXPECT_EQ(r.status, 0);
    // The order ignores letter case; by plain byte values Zulu would come before italiano. An
    // empty .lng file is listed too, since its name is what counts, while the text file and the
    // folder ending in .lng are left out.
    EXPECT_EQ(r.out, "Deutsch\nitaliano\nZulu\n");

    r = run_cli(home.path(), {"lang", "use", "Deutsch"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Lang_Name, "Deutsch");
    EXPECT_EQ(run_cli(home.path(), {"lang", "show", "18"}).out, "Fehler! Projekt ung\xC3\xBCltig\n");

    // Letter case aside, the name is stored as the list spells it.
    r = run_cli(home.path(), {"lang", "use", "ITALIANO"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_settings(home / "Trelmar.xml").Lang_Name, "italiano");
    EXPECT_EQ(run_cli(home.path(), {"lang", "show", "18"}).out, "Errore! Progetto non valido\n");
}

TEST(LangCli, UseRefusesANameNotInTheList)
{
    TempHome home;
    home.write("LANGUAGE/Deutsch.lng", "STR18 = Fehler\n");
    std::filesystem::create_directories(home / "LANGUAGE/Folder.lng");
    home.write("LANGUAGE/readme.txt", "");
    ASSERT_EQ(run_cli(home.path(), {"lang", "use", "Deutsch"}).status, 0);
    // Each name fails for its own reason: no such file, a folder, another file ending, a path that
    // leads out of the folder and back to no listed name, and an empty name. Deutsch was stored
    // beforehand, so a refused name that still reached the settings would be seen.
    for (auto bad : {"Klingon", "Folder", "readme", "../Deutsch", ""}) {
        const auto r = run_cli(home.path(), {"lang", "use", bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find("no language \"" + std::string(bad) + "\""), std::string::npos) << r.err;
        EXPECT_EQ(read_settings(home / "Trelmar.xml").Lang_Name, "Deutsch") << bad;
    }
    EXPECT_EQ(run_cli(home.path(), {"lang", "use"}).status, 1);
    EXPECT_EQ(run_cli(home.path(), {"lang", "list", "extra"}).status, 1);
}

TEST(LangCli, CheckFindsNothingInAShippedLanguage)
{
    TempHome home;
    const auto shipped = std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().extension() != ".lng")
            continue;
        ++files;
        const auto r = run_cli(home.path(), {"lang", "check", entry.path().string()});
        EXPECT_EQ(r.status, 0) << entry.path() << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << entry.path();
    }
    // Without this lower bound the test would also pass on a folder with no language files, as the
    // loop would then check nothing.
    EXPECT_GE(files, 3);
}

TEST(LangCli, CheckListsWhatToMendAndFailsOnIt)
{
    TempHome home;
    home.write("LANGUAGE/Deutsch.lng",
        "\xEF\xBB\xBFSTR18 = Fehler! Projekt ung\xC3\xBCltig\r\nSTR61= L\xC3\xA4uft %1\r\n");
    // By name as the list offers it, letter case aside, and by path.
    for (const std::string& name :
        std::vector<std::string>{"Deutsch", "deutsch", (home / "LANGUAGE/Deutsch.lng").string()}) {
        const auto r = run_cli(home.path(), {"lang", "check", name});
        EXPECT_EQ(r.status, 1) << name;
        // Just the beginning is compared, as the file has two entries and the report goes on with
        // the others it lacks. Findings about lines come first, then those by index, starting with
        // STR0.
        EXPECT_TRUE(r.out.starts_with("line 2: no blank before \"=\": the digit before it is dropped, so the text goes "
                                      "to index 6\nSTR0: no entry; English: \"Begin\"\n"))
            << r.out.substr(0, 300);
        EXPECT_EQ(r.out.find("STR18:"), std::string::npos);
        EXPECT_NE(r.out.find("\nSTR6: placeholders %1, English has none\n"), std::string::npos) << name;
        EXPECT_EQ(r.err, "");
    }
    // An unknown name, a folder and a missing file cannot be checked at all. The status is 1 as it
    // is for findings, but the text goes to the error stream and the output stays empty, which is
    // how a caller can tell the two apart.
    for (const std::string& bad :
        std::vector<std::string>{"Klingon", (home / "LANGUAGE").string(), (home / "none.lng").string()}) {
        const auto r = run_cli(home.path(), {"lang", "check", bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_TRUE(r.err.starts_with("lang check: ")) << r.err;
    }
}

} // namespace
} // namespace trelmar
