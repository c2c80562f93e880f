/*
 * Describes the sent CAN frames window as data; the shared rule table editor does the work.
 */
#include "gui/tables/UCAN_Send_Frame.h"

namespace trelmar {

const EditorLayout& TFCAN_Send_Frame::layout()
{
    // One static object serves every call, so the returned reference outlives each window that is
    // built from it.
    static const EditorLayout layout{
        .form_name = "FCAN_Send_Frame",
        .kind = "can-tx",
        .width = 759,
        .height = 337,
        .title = 2100,
        .description = 2101,
        .buttons = {{"Btn_OK", EditorAction::ok, 2102}, {"Btn_Cancel", EditorAction::cancel, 2103},
            {"Btn_DelRow", EditorAction::delete_row, 2104}, {"Btn_InsRow", EditorAction::insert_row, 2105}},
        .grids = {{"sga"}},
        .delete_question = 2119,
    };
    return layout;
}

TFCAN_Send_Frame::TFCAN_Send_Frame(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
