/*
 * Shows modal message boxes on the window the user is working in and blocks until they are
 * answered.
 */
#include "gui/common/qt_prompt.h"

#include "core/app/app_context.h"
#include "core/lang/lang_builtin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace trelmar {

namespace {
QWidget* owner()
{
    // An open modal dialog comes first, so that the box lies above it; with no active window the
    // box gets no parent.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}
} // namespace

void QtPrompt::error(const std::string& text)
{
    QMessageBox::critical(owner(), QApplication::applicationDisplayName(), QString::fromStdString(text));
}

void QtPrompt::info(const std::string& text)
{
    QMessageBox::information(owner(), QApplication::applicationDisplayName(), QString::fromStdString(text));
}

bool QtPrompt::ask(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString::fromStdString(text),
        QMessageBox::Yes | QMessageBox::No, owner());
    // Enter on a freshly opened question means No.
    box.setDefaultButton(QMessageBox::No);
    // The language file's words where it has them; otherwise the toolkit's, which may have
    // their own translation.
    for (const auto& [button, index] : {std::pair(QMessageBox::Yes, kTextYes), std::pair(QMessageBox::No, kTextNo)})
        if (!m_app.lang.is_builtin(index))
            box.button(button)->setText(QString::fromStdString(m_app.text(index)));
    // Closing the box without choosing also counts as No, so the result is false.
    return box.exec() == QMessageBox::Yes;
}

} // namespace trelmar
