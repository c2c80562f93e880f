/*
 * Opens the shared byte map editor for the send direction.
 */
#include "gui/tables/U_Sen_Info.h"

namespace trelmar {

TF_Sen_Info::TF_Sen_Info(Services& services, QWidget* parent)
    : TFByteMapEditor(services, parent, false, "F_Sen_Info")
{
}

} // namespace trelmar
