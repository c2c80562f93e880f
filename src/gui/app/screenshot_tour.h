// Pictures for the user's guide, taken from the running program as the display shows it.
#pragma once

class QString;

namespace trelmar {

class TFTrelmareFirmWare;

// Saves the main window, then opens Set Communication, Update Device and Options in turn from
// their buttons (in the family's layout: the Modbus TCP master table) and saves each, as PNG
// files in dir; then ends the event loop, with status 1 when a picture could not be taken.
// Each dialog is opened a second time: one that does not open centred, or not in the same
// place again, also ends it with status 1.
void run_screenshot_tour(TFTrelmareFirmWare& main, const QString& dir);

} // namespace trelmar
