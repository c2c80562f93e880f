/*
 * Describes the received CAN frames window as data and leaves its behaviour to the shared rule
 * table editor.
 */
#include "gui/tables/UCAN_Rec_Frames.h"

namespace trelmar {

const EditorLayout& TFCAN_Rec_Frames::layout()
{
    // Built at the first call and kept for the whole run, so the reference handed to the base
    // class stays valid.
    static const EditorLayout layout{
        .form_name = "FCAN_Rec_Frames",
        .kind = "can-rx",
        .width = 759,
        .height = 337,
        .title = 1900,
        .description = 1901,
        .buttons = {{"Btn_OK", EditorAction::ok, 1902}, {"Btn_Cancel", EditorAction::cancel, 1903},
            {"Btn_DelRow", EditorAction::delete_row, 1904}, {"Btn_InsRow", EditorAction::insert_row, 1905}},
        .grids = {{"sga"}},
        .delete_question = 1918,
    };
    return layout;
}

TFCAN_Rec_Frames::TFCAN_Rec_Frames(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
