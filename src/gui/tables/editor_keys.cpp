/*
 * Recognises the focus-moving keys and binds Ctrl+Enter to a window's OK button. is_backward_key
 * gives only the direction and expects a key that is_focus_key has accepted, since any key with
 * Shift passes it.
 */
#include "gui/tables/editor_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

namespace trelmar {

bool is_focus_key(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && (key.modifiers() & Qt::ControlModifier);
}

bool is_backward_key(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
}

void add_ok_keys(QWidget* window, QPushButton* ok)
{
    // The keypad's Enter carries KeypadModifier, so it needs a combination of its own.
    for (const auto keys :
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Return), QKeyCombination(Qt::ControlModifier, Qt::Key_Enter),
            QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, ok, &QPushButton::click);
    }
}

} // namespace trelmar
