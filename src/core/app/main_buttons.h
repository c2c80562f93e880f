// The main window's buttons and the program's windows, as data. The main window lays itself
// out, copies its texts and dispatches its clicks from this table; a new step is a new row.
#pragma once

#include <span>
#include <string_view>

namespace trelmar {

struct MainButton
{
    const char* name;   // the control's name
    int caption;        // language text of the caption; -1 for the title row's icon buttons
    int hint;           // language text of the tooltip
    bool needs_project; // refused with text 18 while no project is open
    int step;           // the step row it stands in, 1-9; 0 for the title row
    int column;         // its place in that row, from the left; in the title row 0 is Information
                        // and negative places stand to its left
    bool in_product;    // shown in this product's layout; the others exist, hidden
    // A window (TF…) to show modally, or one of the main window's operations.
    const char* opens;
    // A button the product's main window does not have: only the layout of the whole family
    // shows it, and this product's layout does not create it.
    bool family_only = false;
};

// Every button, in the order Btn_Click tests its sender.
std::span<const MainButton> main_buttons();
const MainButton* find_main_button(std::string_view name);

// Caption of the label of step row 1-9 (L_Step_1 … L_Step_9).
int step_caption(int step);

// Every window, main window first, in the order the program creates them at start-up.
std::span<const char* const> window_creation_order();

// The windows whose texts Change_Language re-applies after the main window's, in its order;
// the others keep the texts of their creation.
std::span<const char* const> change_language_order();

} // namespace trelmar
