/*
 * Describes the PDO window, with one grid for receiving and one for transmitting, as data for the
 * shared rule table editor.
 */
#include "gui/tables/USet_PDO_Access.h"

namespace trelmar {

const EditorLayout& TFSet_PDO_Access::layout()
{
    // Each grid entry pairs the grid's name with that of its page, the receive grid first.
    static const EditorLayout layout{
        .form_name = "FSet_PDO_Access",
        .kind = "pdo",
        .width = 798,
        .height = 337,
        .title = 900,
        .description = 901,
        .buttons = {{"Btn_OK", EditorAction::ok, 902}, {"Btn_Cancel", EditorAction::cancel, 903},
            {"Btn_DelRow", EditorAction::delete_row, 904}, {"Btn_InsRow", EditorAction::insert_row, 905}},
        .grids = {{"sga", "TS_Receive_PDO"}, {"sgb", "TS_Transmit_PDO"}},
        .delete_question = 958,
    };
    return layout;
}

TFSet_PDO_Access::TFSet_PDO_Access(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
