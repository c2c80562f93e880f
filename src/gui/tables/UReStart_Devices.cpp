/*
 * Shows the restart ticks of the CANopen nodes in one grid and adds two buttons that set or clear
 * them together: a custom button reaches button_clicked(), which turns its name into the flag for
 * Select_Clear_All_Click().
 */
#include "gui/tables/UReStart_Devices.h"

#include "core/tables/restart.h"
#include "gui/tables/rule_table_model.h"

#include <string_view>

namespace trelmar {

const EditorLayout& TFReStart_Devices::layout()
{
    // A fixed list of the 127 node IDs: no rows to insert or delete, and nothing to check.
    static const EditorLayout layout{
        .form_name = "FReStart_Devices",
        .kind = "restart",
        .width = 798,
        .height = 337,
        .title = 2400,
        .description = 2401,
        .buttons = {{"Btn_OK", EditorAction::ok, 2402}, {"Btn_Cancel", EditorAction::cancel, 2403},
            {"Btn_SelectAll", EditorAction::custom, 2404}, {"Btn_ClearAll", EditorAction::custom, 2405}},
        .grids = {{"sga"}},
    };
    return layout;
}

TFReStart_Devices::TFReStart_Devices(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

void TFReStart_Devices::Select_Clear_All_Click(bool select)
{
    // The button can only act on a model that exists, so the window is built before model(0) is
    // asked for.
    ensure_built();
    model(0)->change_rows([select](RuleTable& table) { restart::Select_Clear_All(table, select); });
}

void TFReStart_Devices::button_clicked(const EditorButton& button)
{
    // A custom button with another name would clear the ticks too, so a new one in the layout
    // needs a branch of its own here.
    Select_Clear_All_Click(std::string_view(button.name) == "Btn_SelectAll");
}

} // namespace trelmar
