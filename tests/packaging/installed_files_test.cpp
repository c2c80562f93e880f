/*
 * Checks the tree that `cmake --install` leaves in a prefix: which files are there, what they
 * hold, and whether the installed programs work from that place. The tests share one prefix,
 * filled at the first call of installed_prefix(), and each asserts that it is not empty before
 * building on it, since paths joined to an empty prefix would point into the working directory.
 * Some tests read the files directly, others run an installed program or a validator over them,
 * and the changelog and licence are compared with their sources.
 */
#include "installed_copy.h"

#include "platform/deferred_ports.h"

#include <fstream>
#include <regex>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::gunzip;
using testing::have_program;
using testing::installed_prefix;
using testing::run_shell;
using testing::shell_quote;

// Binary mode keeps line ends and zero bytes as they are, so contents can be compared exactly. A
// file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(InstalledCopy, PutsEachFileWhereItsUserLooks)
{
    const auto& prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty()) << "cmake --install failed";
    for (const char* file : {"bin/trelmar", "bin/trelmar-cli", "bin/trelmar-gatewaysim", "share/man/man1/trelmar.1.gz",
             "share/man/man1/trelmar-cli.1.gz", "share/man/man1/trelmar-gatewaysim.1.gz",
             "share/bash-completion/completions/trelmar-cli", "share/applications/trelmar.desktop",
             "share/applications/trelmar-family.desktop", "share/icons/hicolor/96x96/apps/trelmar.png",
             "share/doc/trelmar/copyright", "share/doc/trelmar/changelog.gz", "share/trelmar/LANGUAGE/English.lng"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // AppStream data is found by the name of its identifier.
    int metainfo = 0;
    for (const auto& entry : fs::directory_iterator(prefix / "share/metainfo")) {
        ++metainfo;
        const std::string name = entry.path().filename().string();
        const std::string text = read_file(entry.path());
        // The 13 characters of ".metainfo.xml" are cut from the file name: "a.b.metainfo.xml" has
        // to contain "<id>a.b</id>".
        EXPECT_NE(text.find("<id>" + name.substr(0, name.size() - std::string(".metainfo.xml").size()) + "</id>"),
            std::string::npos)
            << name;
        // The pieces are joined as adjacent string literals, so TRELMAR_VERSION must be a literal
        // itself. The closing quote keeps version 1.2 from matching 1.20.
        EXPECT_NE(text.find("<release version=\"" TRELMAR_VERSION "\""), std::string::npos);
    }
    // Without this count the loop would pass on an empty folder.
    EXPECT_EQ(metainfo, 1);
}

// The installed configurator finds its port module from its own folder, outside the
// folders the dynamic linker searches.
TEST(InstalledCopy, ConfiguratorFindsItsPortModule)
{
    const auto& prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty()) << "cmake --install failed";
    PortModule module(port_module_folders(prefix / "bin"));
    std::string error;
    EXPECT_TRUE(module.makers(error)) << error;
    EXPECT_TRUE(module.loaded());
    EXPECT_FALSE(fs::exists(prefix / "lib/trelmar_ports.so"));
}

// A program folder named with --home starts with the shipped languages, and keeps its own.
TEST(InstalledCopy, SeedsTheLanguagesOfANewHomeFolder)
{
    const auto& prefix = installed_prefix();
    ASSERT_FALSE(prefix.empty()) << "cmake --install failed";
    testing::TempHome home;
    // Written before the first run and unlike the shipped file, so that overwriting it would show
    // below.
    home.write("fresh/LANGUAGE/English.lng", "STR18 = Mine\n");
    const std::string cli = shell_quote((prefix / "bin/trelmar-cli").string()) + " --home "
        + shell_quote((home / "fresh").string()) + " lang ";
    const auto listed = run_shell(cli + "list");
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "Deutsch\nEnglish\nItaliano\n");
    EXPECT_EQ(read_file(home / "fresh/LANGUAGE/English.lng"), "STR18 = Mine\n");
    EXPECT_EQ(read_file(home / "fresh/LANGUAGE/Deutsch.lng"), read_file(prefix / "share/trelmar/LANGUAGE/Deutsch.lng"));
}

// Compressed at the highest level, without the name or time that would make each build differ.
TEST(InstalledCopy, CompressesReproducibly)
{
    ASSERT_FALSE(installed_prefix().empty());
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(installed_prefix())) {
        if (entry.path().extension() != ".gz")
            continue;
        ++count;
        // A gzip member starts with ten fixed bytes: flags at offset 3, the time at 4 to 7, and at
        // 8 a mark for the compression level. The size is asserted first because the checks index
        // into them.
        const std::string head = read_file(entry.path()).substr(0, 10);
        ASSERT_EQ(head.size(), 10u) << entry.path();
        EXPECT_EQ(head[3] & 0x08, 0) << entry.path() << ": the file name is stored";
        EXPECT_EQ(head.substr(4, 4), std::string(4, '\0')) << entry.path() << ": a time is stored";
        EXPECT_EQ(head[8], 2) << entry.path() << ": not compressed at the highest level";
    }
    // The whole prefix is searched, so a compressed file added anywhere changes this number.
    EXPECT_EQ(count, 5); // four manual pages and the changelog
}

// The topmost changelog entry has to carry the version being built, and the installed copy has to
// unpack to the source text.
TEST(InstalledCopy, ChangelogNamesThisVersion)
{
    const std::string source = read_file(fs::path(TRELMAR_SOURCE_DIR) / "packaging/changelog");
    // The match keeps iterators into source, which therefore has to stay alive and unchanged while
    // m is read.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(source, m, std::regex(R"(^trelmar \(([^)]+)\) )")));
    EXPECT_EQ(m[1].str(), TRELMAR_VERSION) << "packaging/changelog needs an entry for this version";
    ASSERT_FALSE(installed_prefix().empty());
    EXPECT_EQ(gunzip(installed_prefix() / "share/doc/trelmar/changelog.gz"), source);
}

// The copyright file is machine-readable, its licence text that of LICENSE.
TEST(InstalledCopy, CopyrightCarriesTheLicence)
{
    ASSERT_FALSE(installed_prefix().empty());
    const std::string copyright = read_file(installed_prefix() / "share/doc/trelmar/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    const auto at = copyright.find("\nLicense: MIT\n");
    ASSERT_NE(at, std::string::npos) << copyright;
    // 14 is the length of the marker just found, both newlines included. The text runs to the end
    // of the file, so the licence has to be its last part.
    std::string text = copyright.substr(at + 14);
    // In this format a line " ." stands for an empty one and other lines are indented by a space.
    // The dots go first: "a\n .\n b" becomes "a\n\n b" and then "a\n\nb". With the indent removed
    // first, " ." would be "." and no longer match.
    text = std::regex_replace(text, std::regex("(^|\n) \\.\n"), "$1\n");
    text = std::regex_replace(text, std::regex("(^|\n) "), "$1");

    std::string licence = read_file(fs::path(TRELMAR_SOURCE_DIR) / "LICENSE");
    // The comparison starts at the permission text, leaving out what LICENSE has before it. If the
    // phrase is absent, substr throws and the test fails.
    licence = licence.substr(licence.find("Permission is hereby granted"));
    EXPECT_EQ(text, licence);
}

TEST(InstalledCopy, AppStreamDataAndDesktopEntryValidate)
{
    if (!have_program("appstreamcli"))
        GTEST_SKIP() << "appstreamcli is not installed";
    ASSERT_FALSE(installed_prefix().empty());
    // Checks the metainfo file against the desktop entry and icon it names.
    const auto r = run_shell(
        "appstreamcli validate-tree --no-net " + shell_quote(installed_prefix().string()) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    // Warnings fail the test too, even when the exit status is zero.
    EXPECT_EQ(r.out.find("W: "), std::string::npos) << r.out;
}

} // namespace
} // namespace trelmar
