/*
 * Describes the transmitted NMEA 2000 messages window as data and leaves its behaviour to the
 * shared rule table editor.
 */
#include "gui/tables/UTransmitNMEA.h"

namespace trelmar {

const EditorLayout& TFTransmitNMEA::layout()
{
    // Made once, at the first call; every window of this class is built from the same object.
    static const EditorLayout layout{
        .form_name = "FTransmitNMEA",
        .kind = "nmea-tx",
        .width = 810,
        .height = 337,
        .title = 800,
        .description = 801,
        .buttons = {{"Btn_OK", EditorAction::ok, 802}, {"Btn_Cancel", EditorAction::cancel, 803},
            {"Btn_DelRow", EditorAction::delete_row, 804}, {"Btn_InsRow", EditorAction::insert_row, 805}},
        .grids = {{"sga"}},
        .delete_question = 825,
    };
    return layout;
}

TFTransmitNMEA::TFTransmitNMEA(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
