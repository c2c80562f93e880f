// How each window of the program is built: one entry per window class. The creation order and
// the buttons that open them are data of the core (core/app/main_buttons.h).
#pragma once

#include "core/app/services.h"

#include <string_view>

class QWidget;

namespace trelmar {

class TFForm;

using WindowFactory = TFForm* (*)(Services& services, QWidget* parent);

// The factory of the window of that class, or nullptr for a window of the family that this
// program does not build yet.
WindowFactory window_factory(std::string_view window_class);

} // namespace trelmar
