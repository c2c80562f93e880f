/*
 * Describes the Modbus master's polling window, with one grid for read rows and one for write
 * rows, and connects its one custom button to the poll test held in m_polls.
 */
#include "gui/tables/USetAccess.h"

#include "core/lang/lang_builtin.h"

#include <string_view>

namespace trelmar {

const EditorLayout& TFSetAccess::layout()
{
    // Built once, on the first call; the reference returned stays valid until the program ends.
    static const EditorLayout layout{
        .form_name = "FSetAccess",
        .kind = "modbus",
        .width = 900,
        .height = 337,
        .title = 600,
        .description = 601,
        .buttons = {{"Btn_OK", EditorAction::ok, 602}, {"Btn_Cancel", EditorAction::cancel, 603},
            {"Btn_DelRow", EditorAction::delete_row, 604}, {"Btn_InsRow", EditorAction::insert_row, 605},
            {"Btn_TestPolls", EditorAction::custom, kTextTestPolls, nullptr, kTextTestPollsHint}},
        .grids = {{"ACG_Modbus_Read", "TS_Modbus_Read"}, {"ACG_Modbus_Write", "TS_Modbus_Write"}},
        .delete_question = 650,
    };
    return layout;
}

TFSetAccess::TFSetAccess(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

void TFSetAccess::button_clicked(const EditorButton& button)
{
    // Other names are ignored, so a new custom button does nothing until it has a branch here.
    if (std::string_view(button.name) == "Btn_TestPolls")
        Btn_TestPollsClick();
}

} // namespace trelmar
