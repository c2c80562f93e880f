/*
 * Lists the existing projects and keeps the chosen one's name in m_name_conf. Each showing runs
 * FormShow, which reads the project folder afresh, fills the list and preselects a row; after that
 * ListBox1Click follows the selection. Accepting or cancelling does not touch the name, so only
 * the dialog's result tells whether it was confirmed.
 */
#include "gui/app/UOpenConf.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace trelmar {

TFOpenConf::TFOpenConf(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FOpenConf"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A minimum and a starting size instead of a fixed one: the user can resize this window, and
    // place_controls does the layout.
    setMinimumSize(377, 200);
    resize(377, 351);
    Set_Lang();
}

void TFOpenConf::build()
{
    L_SW_Desc = make_title_panel(69);
    Label1 = make_label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The 0 is a placeholder; place_controls sets the real position.
    Btn_OK = make_button(this, "Btn_OK", QRect(123, 0, 110, 28), ":/icons/ok.png");
    Btn_Cancel = make_button(this, "Btn_Cancel", QRect(241, 0, 110, 28), ":/icons/cancel.png");
    Btn_OK->setDefault(true);
    setTabOrder(ListBox1, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TFOpenConf::ListBox1Click);
    // Activating a row, such as by a double click, selects and confirms in one go.
    connect(ListBox1, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    place_controls();
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(qtext(200));
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(201));
    L_SW_Desc->adjustSize();
    Label1->setText(qtext(202));
    Label1->adjustSize();
    Btn_OK->setText(qtext(203));
    Btn_Cancel->setText(qtext(204));
    ListBox1->setToolTip(qtext(205));
    Btn_OK->setToolTip(qtext(206));
    Btn_Cancel->setToolTip(qtext(207));
}

void TFOpenConf::place_controls()
{
    // The list follows all four sides; the buttons stay at the bottom right.
    ListBox1->setGeometry(16, 94, width() - 42, height() - 94 - 40 - 8);
    Btn_Cancel->move(width() - 136, height() - 34);
    Btn_OK->move(width() - 254, height() - 34);
}

void TFOpenConf::resizeEvent(QResizeEvent* event)
{
    // A resize can come before build(), when the control pointers are still null.
    if (built())
        place_controls();
    TFForm::resizeEvent(event);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    FormShow();
    ListBox1->setFocus();
    centre_on_screen();
    TFForm::showEvent(event);
}

void TFOpenConf::FormShow()
{
    ensure_built();
    SL = Load_Existing_Configuration(m_services.app.ws.Projects_Dir, ProjectOrder::natural);
    // Keeps ListBox1Click from running while the list is emptied and refilled.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    for (const auto& name : SL)
        ListBox1->addItem(qs(name));
    ListBox1->blockSignals(false);
    // The open project is preselected, or the first one when it is not in the list. Rows are added
    // in the order of SL, so pos serves as row and as index; sorting the widget itself would break
    // that.
    int pos = Search_Open_Conf(SL, m_services.app.ws.current_project_name(), m_services.app.ws.normalizer);
    if (pos < 0 && !SL.empty())
        pos = 0;
    if (pos >= 0) {
        ListBox1->setCurrentRow(pos);
        m_name_conf = SL[static_cast<size_t>(pos)];
    } else {
        // A name kept from an earlier opening would reopen a folder that is gone.
        m_name_conf.clear();
    }
}

void TFOpenConf::ListBox1Click()
{
    const auto* item = ListBox1->currentItem();
    // Without a selected row the last name is kept.
    if (item && item->isSelected())
        m_name_conf = item->text().toStdString();
}

} // namespace trelmar
