/*
 * Describes the Modbus TCP master's table window as data, with its buttons, two grids and text
 * numbers, and passes that to the shared rule table editor at construction. Only the custom
 * button's click is acted on here.
 */
#include "gui/tables/UModbus_TCP_Master_Set_Access.h"

#include "core/lang/lang_builtin.h"

#include <string_view>

namespace trelmar {

// The layout is built at the first call and lives until the program ends, so the returned
// reference stays valid for every window.
const EditorLayout& TFModbus_TCP_Master_Set_Access::layout()
{
    // Every text is the window's block (from 1300) plus an offset; the copy and paste buttons
    // keep their fixed texts.
    static const EditorLayout layout{
        .form_name = "FModbus_TCP_Master_Set_Access",
        .kind = "modbus-tcp",
        .width = 1100,
        .height = 337,
        .title = 1300,
        .description = 1301,
        .buttons = {{"Btn_OK", EditorAction::ok, 1302}, {"Btn_Cancel", EditorAction::cancel, 1303},
            {"Btn_DelRow", EditorAction::delete_row, 1304}, {"Btn_InsRow", EditorAction::insert_row, 1305},
            {"Btn_CopyRow", EditorAction::copy_row, -1, "Copy Row"},
            {"Btn_PasteRow", EditorAction::paste_row, -1, "Paste Row"},
            {"Btn_TestPolls", EditorAction::custom, kTextTestPolls, nullptr, kTextTestPollsHint}},
        .grids = {{"ACG_Modbus_Read", "TS_Modbus_Read"}, {"ACG_Modbus_Write", "TS_Modbus_Write"}},
        .delete_question = 1356,
        .conveniences = true,
    };
    return layout;
}

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

void TFModbus_TCP_Master_Set_Access::button_clicked(const EditorButton& button)
{
    // The name must match the one given in the layout; a button with another name does nothing
    // here.
    if (std::string_view(button.name) == "Btn_TestPolls")
        Btn_TestPollsClick();
}

} // namespace trelmar
