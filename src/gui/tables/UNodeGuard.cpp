/*
 * Describes the node guarding window as data and leaves its behaviour to the shared rule table
 * editor.
 */
#include "gui/tables/UNodeGuard.h"

namespace trelmar {

const EditorLayout& TFNodeGuard::layout()
{
    // Static, so the reference that the constructor passes on stays valid for as long as the
    // program runs.
    static const EditorLayout layout{
        .form_name = "FNodeGuard",
        .kind = "node-guard",
        .width = 700,
        .height = 337,
        .title = 2300,
        .description = 2301,
        .buttons = {{"Btn_OK", EditorAction::ok, 2302}, {"Btn_Cancel", EditorAction::cancel, 2303},
            {"Btn_DelRow", EditorAction::delete_row, 2304}, {"Btn_InsRow", EditorAction::insert_row, 2305}},
        .grids = {{"ASG"}},
        .delete_question = 2315,
    };
    return layout;
}

TFNodeGuard::TFNodeGuard(Services& services, QWidget* parent)
    : TFRuleTableEditor(services, parent, layout())
{
}

} // namespace trelmar
