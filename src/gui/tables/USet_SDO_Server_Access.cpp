/*
 * Describes the SDO server window, with one grid for reading and one for writing, as data for the
 * shared rule table editor.
 */
#include "gui/tables/USet_SDO_Server_Access.h"

namespace trelmar {

const EditorLayout& TFSet_SDO_Server_Access::layout()
{
    // The grids and pages bear the same names as in the SDO client window; form_name and kind tell
    // the two apart.
    static const EditorLayout layout{
        .form_name = "FSet_SDO_Server_Access",
        .kind = "sdo-server",
        .width = 798,
        .height = 337,
        .title = 1100,
        .description = 1101,
        .buttons = {{"Btn_OK", EditorAction::ok, 1102}, {"Btn_Cancel", EditorAction::cancel, 1103},
            {"Btn_DelRow", EditorAction::delete_row, 1104}, {"Btn_InsRow", EditorAction::insert_row, 1105}},
        .grids = {{"sga", "TS_SDO_Read"}, {"sgb", "TS_SDO_Write"}},
        .delete_question = 1141,
    };
    return layout;
}

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
