/*
 * Describes the received J1939 messages window as data for the shared rule table editor, including
 * a hint for each button.
 */
#include "gui/tables/UReceiveJ1939.h"

namespace trelmar {

const EditorLayout& TFReceiveJ1939::layout()
{
    // Every button has a hint; the column titles' hints come with the columns.
    static const EditorLayout layout{
        .form_name = "FReceiveJ1939",
        .kind = "j1939-rx",
        .width = 800,
        .height = 337,
        .title = 1500,
        .description = 1501,
        .buttons = {{"Btn_OK", EditorAction::ok, 1502, nullptr, 1529},
            {"Btn_Cancel", EditorAction::cancel, 1503, nullptr, 1530},
            {"Btn_DelRow", EditorAction::delete_row, 1504, nullptr, 1531},
            {"Btn_InsRow", EditorAction::insert_row, 1505, nullptr, 1532},
            {"Btn_CopyRow", EditorAction::copy_row, 1527, nullptr, 1533},
            {"Btn_PasteRow", EditorAction::paste_row, 1528, nullptr, 1534}},
        .grids = {{"sga"}},
        .delete_question = 1522,
        .conveniences = true,
    };
    // In a button's entry the fourth value is a fixed caption, null here because the text number
    // supplies it, and the fifth is the hint's text number, 1529 to 1534 in button order.
    return layout;
}

TFReceiveJ1939::TFReceiveJ1939(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
