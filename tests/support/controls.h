// Finds a window's controls by their names, as the window tests address them.
#pragma once

#include "gui/common/tf_form.h"

#include <QApplication>
#include <QShowEvent>
#include <QString>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace trelmar::testing {

// The control of that name in window. A window builds its controls when first shown; one asked
// for a control before that builds them now, as that showing would. A test cannot go on without
// the control, so a missing one stops the run with its name.
template <class T = QWidget> T* control(const QWidget* window, const char* name)
{
    if (auto* form = qobject_cast<const TFForm*>(window))
        const_cast<TFForm*>(form)->ensure_built();
    auto* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return c;
}

// What a window manager sends a window coming back from the task bar: a show event marked
// spontaneous, delivered as QTest delivers its own (sendEvent would take the mark off).
inline void restore_from_task_bar(QWidget* window)
{
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    qApp->notify(window, &restored);
}

} // namespace trelmar::testing
