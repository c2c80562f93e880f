#include "gui/common/qt_prompt.h"

#include "core/app/app_context.h"
#include "core/lang/lang_builtin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <utility>

namespace trelmar {

namespace {

QWidget* owner()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

QScreen* screen_of(const QWidget* w)
{
    return w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

// A text taller than half the screen (a list of load problems, a path of a megabyte) would make
// a box that grows past the screen's edge with its buttons. Such a text goes into a scrolling
// field of its own in the label's place, and the box keeps a size the screen holds.
void fit_to_screen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = screen_of(box.parentWidget());
    if (!label || !grid || !screen)
        return;
    const QRect room = screen->availableGeometry();
    const int width = std::max(200, std::min(room.width() * 3 / 4, 700));
    const int height = std::max(100, room.height() / 2);
    const QString& text = box.text();
    // Measuring a very long text takes time, and it is too tall anyway.
    const bool tall = text.size() > 8000
        || QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, std::min(width, 500), 0), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
                .height()
            > height;
    if (!tall)
        return;
    const int at = grid->indexOf(label);
    if (at < 0)
        return;
    int row, column, rows, columns;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* details = new QPlainTextEdit(&box);
    details->setObjectName(QStringLiteral("M_Details"));
    details->setReadOnly(true);
    details->setPlainText(text);
    details->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    details->setFixedSize(width, height);
    label->hide();
    grid->addWidget(details, row, column, rows, columns);
}

int run_box(QMessageBox& box)
{
    // Messages quote files; a cell such as <img src=…> must show as written, not as markup.
    box.setTextFormat(Qt::PlainText);
    fit_to_screen(box);
    return box.exec();
}

int show_box(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton default_button, const std::function<void(QMessageBox&)>& labels = {})
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), QString::fromStdString(text), buttons, owner());
    box.setDefaultButton(default_button);
    if (labels)
        labels(box);
    return run_box(box);
}

} // namespace

void QtPrompt::error(const std::string& text)
{
    show_box(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompt::info(const std::string& text)
{
    show_box(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompt::ask(const std::string& text)
{
    return show_box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               [this](QMessageBox& box) {
                   // The language file's words where it has them; otherwise the toolkit's, which
                   // may have their own translation.
                   for (const auto& [button, index] :
                       {std::pair(QMessageBox::Yes, kTextYes), std::pair(QMessageBox::No, kTextNo)})
                       if (!m_app.lang.is_builtin(index))
                           box.button(button)->setText(QString::fromStdString(m_app.text(index)));
               })
        == QMessageBox::Yes;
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
    run_box(box);
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return it == buttons.end() ? safe : static_cast<std::size_t>(it - buttons.begin());
}

} // namespace trelmar
