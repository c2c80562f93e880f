// Acts on the next modal dialog once it is up, for tests that must go through a real exec().
#pragma once

#include "support/controls.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace trelmar::testing {

// Polls for a modal widget other than `except`, then runs act on it once. Returns a flag that
// tells whether act ran, so a test can fail when no dialog ever appeared.
inline std::shared_ptr<bool> when_modal(std::function<void(QWidget*)> act, QWidget* except = nullptr)
{
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, done, tries, act, except] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != except && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *done = true;
            act(w);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return done;
}

// Chooses path in the file dialog that comes up next; the flag tells that it came, and
// dialog_name, when given, takes the dialog's object name.
inline std::shared_ptr<bool> choose_in_dialog(const QString& path, QString* dialog_name = nullptr)
{
    return when_modal([path, dialog_name](QWidget* d) {
        if (dialog_name)
            *dialog_name = d->objectName();
        control<QLineEdit>(d, "fileNameEdit")->setText(path);
        static_cast<QDialog*>(d)->accept();
    });
}

} // namespace trelmar::testing
