#include "gui/common/qt_prompt.h"

#include "core/app/app_context.h"
#include "core/lang/lang_builtin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include <utility>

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
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString::fromStdString(text),
        QMessageBox::Yes | QMessageBox::No, owner());
    box.setDefaultButton(QMessageBox::No);
    // The language file's words where it has them; otherwise the toolkit's, which may have
    // their own translation.
    for (const auto& [button, index] : {std::pair(QMessageBox::Yes, kTextYes), std::pair(QMessageBox::No, kTextNo)})
        if (!m_app.lang.is_builtin(index))
            box.button(button)->setText(QString::fromStdString(m_app.text(index)));
    return box.exec() == QMessageBox::Yes;
}

std::size_t QtPrompt::choose(const std::string& text, const std::vector<std::string>& choices, std::size_t safe)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString::fromStdString(text),
        QMessageBox::NoButton, owner());
    std::vector<QAbstractButton*> buttons;
    for (const auto& choice : choices)
        buttons.push_back(box.addButton(QString::fromStdString(choice), QMessageBox::ActionRole));
    if (safe < buttons.size()) {
        box.setDefaultButton(static_cast<QPushButton*>(buttons[safe]));
        box.setEscapeButton(buttons[safe]);
    }
    box.exec();
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return it == buttons.end() ? safe : static_cast<std::size_t>(it - buttons.begin());
}

} // namespace trelmar
