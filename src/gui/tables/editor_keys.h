// The keys the table windows share beyond a dialog's own: Ctrl+Return presses OK wherever the
// focus is, and Ctrl+Tab / Ctrl+Shift+Tab move the focus on where Tab stays inside a control.
#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace trelmar {

// Ctrl+Tab or Ctrl+Shift+Tab (however the platform reports the second).
bool is_focus_key(const QKeyEvent& key);
// Which way a focus key goes: Shift (or the back-tab key) goes back.
bool is_backward_key(const QKeyEvent& key);

// Ctrl+Return and Ctrl+Enter in window click ok, open cell editors and boxes included.
void add_ok_keys(QWidget* window, QPushButton* ok);

} // namespace trelmar
