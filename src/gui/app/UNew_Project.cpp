#include "gui/app/UNew_Project.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace trelmar {

TFNew_Project::TFNew_Project(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FNew_Project"));
    set_client_size(331, 162);
    Set_Lang();
}

void TFNew_Project::build()
{
    L_SW_Desc = make_title_panel(69);
    Label1 = make_label(this, "Label1", 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 21);
    E_New_Proj->installEventFilter(this);
    // 162 - 40 + 6 puts the buttons at 128; with a height of 28 they end at 156, inside the 162 of
    // the window.
    Btn_OK = make_button(this, "Btn_OK", QRect(85, 162 - 40 + 6, 110, 28), ":/icons/ok.png");
    Btn_Cancel = make_button(this, "Btn_Cancel", QRect(203, 162 - 40 + 6, 110, 28), ":/icons/cancel.png");
    // Enter presses the focused button, else OK; the name box runs OK itself.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    set_client_size(331, 162);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(qtext(100));
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(101));
    L_SW_Desc->adjustSize();
    Label1->setText(qtext(102));
    Label1->adjustSize();
    Btn_OK->setText(qtext(103));
    Btn_Cancel->setText(qtext(104));
    E_New_Proj->setToolTip(qtext(108));
    Btn_OK->setToolTip(qtext(109));
    Btn_Cancel->setToolTip(qtext(110));
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    // Restored after being minimised, the name typed stays.
    if (!event->spontaneous()) {
        E_New_Proj->clear();
        E_New_Proj->setFocus();
        centre_on_screen();
    }
    TFForm::showEvent(event);
}

bool TFNew_Project::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E_New_Proj && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the keypad. Returning true keeps the key from
        // the dialog, whose default button would run OK a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_OKClick();
            return true;
        }
    }
    return TFForm::eventFilter(watched, event);
}

void TFNew_Project::Btn_OKClick()
{
    ensure_built();
    // Zero means created; any other value is the number of the language text to show. The dialog
    // then stays open with the typed name.
    if (const int failed = Create_New_Project(m_services.app.ws, E_New_Proj->text().toStdString())) {
        m_services.prompt.error(text(failed));
        return;
    }
    accept();
}

} // namespace trelmar
