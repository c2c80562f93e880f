/*
 * Describes the DMX default value window as data for the shared rule table editor.
 */
#include "gui/tables/UDMXDefVal.h"

namespace trelmar {

const EditorLayout& TFDMXDefVal::layout()
{
    // There are no buttons to insert or delete rows, and so no delete question is set.
    static const EditorLayout layout{
        .form_name = "FDMXDefVal",
        .kind = "dmx",
        .width = 475,
        .height = 337,
        .title = 1400,
        .description = 1401,
        .buttons = {{"Btn_OK", EditorAction::ok, 1402}, {"Btn_Cancel", EditorAction::cancel, 1403}},
        .grids = {{"ACG_DMX_Def_Val"}},
    };
    return layout;
}

TFDMXDefVal::TFDMXDefVal(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
