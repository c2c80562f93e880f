/*
 * Checks how the lang commands of trelmar-cli list the files of the LANGUAGE folder and store the
 * chosen one. Each run is a separate command, so a choice passes from lang use to lang show
 * through Trelmar.xml, which the tests also read back with read_settings.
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
    auto r = run_cli(home.path(), {"lang", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");

    home.write("LANGUAGE/italiano.lng", "STR18 = Errore! Progetto non valido\n");
    // The file opens with a UTF-8 byte order mark, which must not hide the STR18 key right behind
    // it.
    home.write("LANGUAGE/Deutsch.lng", "\xEF\xBB\xBFSTR18 = Fehler! Projekt ung\xC3\xBCltig\n");
    home.write("LANGUAGE/Zulu.lng", "");
    home.write("LANGUAGE/readme.txt", "");
    std::filesystem::create_directories(home / "LANGUAGE/Folder.lng");
    r = run_cli(home.path(), {"lang", "list"});
    EXPECT_EQ(r.status, 0);
    // Sorted without regard to case, as byte order would put Zulu before italiano. The empty
    // Zulu.lng counts, while the text file and the folder do not.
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
    // A valid choice is stored first, so that a refused name that overwrote it would show.
    ASSERT_EQ(run_cli(home.path(), {"lang", "use", "Deutsch"}).status, 0);
    for (auto bad : {"Klingon", "Folder", "readme", "../Deutsch", ""}) {
        const auto r = run_cli(home.path(), {"lang", "use", bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find("no language \"" + std::string(bad) + "\""), std::string::npos) << r.err;
        EXPECT_EQ(read_settings(home / "Trelmar.xml").Lang_Name, "Deutsch") << bad;
    }
    EXPECT_EQ(run_cli(home.path(), {"lang", "use"}).status, 1);
    EXPECT_EQ(run_cli(home.path(), {"lang", "list", "extra"}).status, 1);
}

} // namespace
} // namespace trelmar
