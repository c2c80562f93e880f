/*
 * Describes the SDO client window, with one grid for reading and one for writing, as data for the
 * shared rule table editor.
 */
#include "gui/tables/USet_SDO_Client_Access.h"

namespace trelmar {

const EditorLayout& TFSet_SDO_Client_Access::layout()
{
    // The grid names sga and sgb say nothing of direction; the page names beside them do.
    static const EditorLayout layout{
        .form_name = "FSet_SDO_Client_Access",
        .kind = "sdo-client",
        .width = 798,
        .height = 337,
        .title = 1000,
        .description = 1001,
        .buttons = {{"Btn_OK", EditorAction::ok, 1002}, {"Btn_Cancel", EditorAction::cancel, 1003},
            {"Btn_DelRow", EditorAction::delete_row, 1004}, {"Btn_InsRow", EditorAction::insert_row, 1005}},
        .grids = {{"sga", "TS_SDO_Read"}, {"sgb", "TS_SDO_Write"}},
        .delete_question = 1050,
    };
    return layout;
}

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
