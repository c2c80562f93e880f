/*
 * Checks how language files are found in a folder and how the list is spread over pages of six
 * slots. The listing is tested on real files, links and permissions in a temporary home, while the
 * paging functions take plain numbers. Pages and slots count from 1, entries from 0.
 */
#include "core/lang/lang_list.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(CreateLangList, KeepsReadableRegularLngFilesSortedIgnoringCase)
{
    TempHome home;
    const auto dir = home / "LANGUAGE";
    for (auto n : {"deutsch.lng", "English.lng", "Italiano.lng", "castellano.lng", "notes.txt", "English.lng.bak",
             "English.bmp", ".lng"})
        home.write("LANGUAGE/" + std::string(n), "STR18 = x\n");
    std::filesystem::create_directories(dir / "Folder.lng");
    // The link points to a file that is itself listed, so it can be left out only for being a
    // link.
    std::filesystem::create_symlink(dir / "English.lng", dir / "Linked.lng");
#ifndef _WIN32
    // Load_Language would look for "Upper.lng" and never find it.
    home.write("LANGUAGE/Upper.LNG", "STR18 = x\n");
#endif
    home.write("LANGUAGE/Locked.lng", "STR18 = x\n");
    std::filesystem::permissions(dir / "Locked.lng", std::filesystem::perms::none);
    // Removing the permissions does not stop a privileged user from reading, so the test tries the
    // file and expects what it finds.
    const bool locked_unreadable = !std::ifstream(dir / "Locked.lng").is_open();

    std::vector<std::string> expected = {"castellano.lng", "deutsch.lng", "English.lng", "Italiano.lng"};
    if (!locked_unreadable) // running with privileges that read anything
        expected.push_back("Locked.lng");
    // Plain byte order would put the capitals, English and Italiano, before castellano.
    EXPECT_EQ(Create_Lang_List(dir), expected);
    EXPECT_TRUE(Create_Lang_List(home / "missing").empty());
    EXPECT_EQ(lang_name_of("Italiano.lng"), "Italiano");
}

TEST(CreateLangList, PagesOfSixSlots)
{
    const struct
    {
        int count, page;
        LangPage want;
    } cases[] = {
        {0, 1, {0, false, true, 0, 0}},
        {1, 1, {1, false, false, 0, 1}},
        {6, 1, {1, false, false, 0, 6}},
        {7, 1, {2, false, true, 0, 6}},
        {7, 2, {2, true, false, 6, 1}},
        {12, 2, {2, true, false, 6, 6}},
        {13, 2, {3, true, true, 6, 6}},
    };
    for (const auto& c : cases) {
        const auto p = lang_page(c.count, c.page);
        const auto tag = std::to_string(c.count) + " files, page " + std::to_string(c.page);
        EXPECT_EQ(p.pages, c.want.pages) << tag;
        EXPECT_EQ(p.prev_visible, c.want.prev_visible) << tag;
        EXPECT_EQ(p.next_visible, c.want.next_visible) << tag;
        EXPECT_EQ(p.first, c.want.first) << tag;
        EXPECT_EQ(p.shown, c.want.shown) << tag;
    }
    // Page 2 starts at entry 6, and its fourth slot is three further on: 9.
    EXPECT_EQ(lang_slot_entry(2, 4), 9);
    EXPECT_EQ(lang_slot_entry(1, 1), 0);
    EXPECT_EQ(lang_page_step(1, 2, true), 2);
    EXPECT_EQ(lang_page_step(2, 2, true), 2);
    // With no pages at all, stepping forward stays on page 1.
    EXPECT_EQ(lang_page_step(1, 0, true), 1);
    EXPECT_EQ(lang_page_step(2, 2, false), 1);
    EXPECT_EQ(lang_page_step(1, 2, false), 1);
}

} // namespace
} // namespace trelmar
