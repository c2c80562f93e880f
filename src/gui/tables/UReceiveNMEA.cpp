/*
 * Describes the received NMEA 2000 messages window as data and leaves its behaviour to the shared
 * rule table editor.
 */
#include "gui/tables/UReceiveNMEA.h"

namespace trelmar {

const EditorLayout& TFReceiveNMEA::layout()
{
    // Made once, at the first call; later calls return the same object, which lasts until the
    // program ends.
    static const EditorLayout layout{
        .form_name = "FReceiveNMEA",
        .kind = "nmea-rx",
        .width = 810,
        .height = 337,
        .title = 700,
        .description = 701,
        .buttons = {{"Btn_OK", EditorAction::ok, 702}, {"Btn_Cancel", EditorAction::cancel, 703},
            {"Btn_DelRow", EditorAction::delete_row, 704}, {"Btn_InsRow", EditorAction::insert_row, 705}},
        .grids = {{"sga"}},
        .delete_question = 723,
    };
    return layout;
}

TFReceiveNMEA::TFReceiveNMEA(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
