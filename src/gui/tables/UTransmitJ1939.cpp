/*
 * Describes the transmitted J1939 messages window as data for the shared rule table editor,
 * including a hint for each button.
 */
#include "gui/tables/UTransmitJ1939.h"

namespace trelmar {

const EditorLayout& TFTransmitJ1939::layout()
{
    // Every button has a hint; the column titles' hints come with the columns.
    static const EditorLayout layout{
        .form_name = "FTransmitJ1939",
        .kind = "j1939-tx",
        .width = 800,
        .height = 337,
        .title = 1600,
        .description = 1601,
        .buttons = {{"Btn_OK", EditorAction::ok, 1602, nullptr, 1628},
            {"Btn_Cancel", EditorAction::cancel, 1603, nullptr, 1629},
            {"Btn_DelRow", EditorAction::delete_row, 1604, nullptr, 1630},
            {"Btn_InsRow", EditorAction::insert_row, 1605, nullptr, 1631},
            {"Btn_CopyRow", EditorAction::copy_row, 1626, nullptr, 1632},
            {"Btn_PasteRow", EditorAction::paste_row, 1627, nullptr, 1633}},
        .grids = {{"sga"}},
        .delete_question = 1624,
        .conveniences = true,
    };
    // In a button's entry the fourth value is a fixed caption, null here because the text number
    // supplies it, and the fifth is the hint's text number, 1628 to 1633 in button order.
    return layout;
}

TFTransmitJ1939::TFTransmitJ1939(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
