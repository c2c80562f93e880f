#include "gui/common/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace trelmar {

namespace {
QWidget* owner()
{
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
    return QMessageBox::question(owner(), QApplication::applicationDisplayName(), QString::fromStdString(text),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace trelmar
