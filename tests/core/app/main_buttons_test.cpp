/*
 * Checks the button table against the window lists and step captions that go with it. The first
 * test walks the table row by row, looks each button up again by name, and requires a window it
 * opens to be in the creation order. The second pins the buttons shown in this product and their
 * places.
 */
#include "core/app/main_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace trelmar {
namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool is_window(const char* opens)
{
    return std::string(opens).rfind("TF", 0) == 0;
}

bool created(const char* window)
{
    // The names are C strings; comparing them as std::string compares their text, not their
    // addresses.
    const auto order = window_creation_order();
    return std::find_if(order.begin(), order.end(), [&](const char* w) { return std::string(w) == window; })
        != order.end();
}

// The table is what later windows are added to: it must stay consistent with itself.
TEST(MainButtons, EveryButtonIsOneControlAndOpensAWindowThatIsCreated)
{
    EXPECT_EQ(std::string(window_creation_order().front()), "TFTrelmareFirmWare");
    std::set<std::string> names, places;
    for (const auto& b : main_buttons()) {
        SCOPED_TRACE(b.name);
        EXPECT_TRUE(names.insert(b.name).second) << "twice in the table";
        EXPECT_TRUE(places.insert(std::to_string(b.step) + "/" + std::to_string(b.column)).second)
            << "shares its place";
        // Compares addresses: the lookup must return the table's own row, not a copy with equal
        // contents.
        EXPECT_EQ(find_main_button(b.name), &b);
        EXPECT_GE(b.step, 0);
        EXPECT_LE(b.step, 9);
        EXPECT_EQ(b.caption < 0, b.step == 0) << "icon buttons alone have no caption";
        if (is_window(b.opens)) {
            EXPECT_TRUE(created(b.opens)) << b.opens;
        }
        // New, Open, Information, Options and Close alone act without a project.
        const std::set<std::string> free = {"Btn_New", "Btn_Open", "Btn_Info", "Btn_Opz", "Btn_Close"};
        EXPECT_EQ(b.needs_project, free.count(b.name) == 0);
    }
    EXPECT_EQ(find_main_button("Btn_Nothing"), nullptr);
    for (const char* w : change_language_order())
        EXPECT_TRUE(created(w)) << w;
}

TEST(MainButtons, ThisProductShowsFourStepsInThreeRows)
{
    std::vector<std::string> shown;
    for (const auto& b : main_buttons())
        if (b.in_product && b.step > 0)
            shown.push_back(std::string(b.name) + "@" + std::to_string(b.step) + "." + std::to_string(b.column));
    EXPECT_EQ(shown, (std::vector<std::string>{"Btn_New@1.0", "Btn_Open@1.1", "Btn_Prm_Gen@2.0", "Btn_CreateBin@3.0"}));
    EXPECT_EQ(step_caption(1), 1);
    EXPECT_EQ(step_caption(8), 8);
    // Steps 1 and 8 use their own number as the caption; step 9 departs from that with 60.
    EXPECT_EQ(step_caption(9), 60);
}

} // namespace
} // namespace trelmar
