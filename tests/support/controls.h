// Finds a window's controls by their names, as the window tests address them.
#pragma once

#include <QString>
#include <QWidget>

namespace trelmar::testing {

// The control of that name in window. A test cannot go on without it, so a missing one stops
// the run with its name.
template <class T = QWidget> T* control(const QWidget* window, const char* name)
{
    auto* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return c;
}

} // namespace trelmar::testing
