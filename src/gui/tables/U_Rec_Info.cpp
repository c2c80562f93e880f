/*
 * Opens the shared byte map editor for the receive direction.
 */
#include "gui/tables/U_Rec_Info.h"

namespace trelmar {

TF_Rec_Info::TF_Rec_Info(Services& services, QWidget* parent)
    : TFByteMapEditor(services, parent, true, "F_Rec_Info")
{
}

} // namespace trelmar
