#include "gui/app/UHistory.h"

#include "core/history/project_diff.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

namespace trelmar {

namespace {
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 440;
} // namespace

TFHistory::TFHistory(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FHistory"));
    set_client_size(kClientWidth, kClientHeight);
    Set_Lang();
}

void TFHistory::build()
{
    LV_History = new QTreeWidget(this);
    LV_History->setObjectName(QStringLiteral("LV_History"));
    LV_History->setGeometry(16, 16, kClientWidth - 32, 150);
    LV_History->setRootIsDecorated(false);
    LV_History->setColumnCount(4);
    LV_History->setColumnWidth(0, 150);
    LV_History->setColumnWidth(1, 110);
    LV_History->setColumnWidth(2, 200);
    M_Diff = new QPlainTextEdit(this);
    M_Diff->setObjectName(QStringLiteral("M_Diff"));
    M_Diff->setGeometry(16, 174, kClientWidth - 32, kClientHeight - 174 - 48);
    M_Diff->setReadOnly(true);
    M_Diff->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Diff->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Btn_Close = make_button(this, "Btn_Close", QRect(kClientWidth - 126, kClientHeight - 40, 110, 28),
        ":/icons/close.png");
    Btn_Close->setDefault(true);
    setTabOrder(LV_History, M_Diff);
    setTabOrder(M_Diff, Btn_Close);
    connect(LV_History, &QTreeWidget::currentItemChanged, this, &TFHistory::show_difference);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

void TFHistory::Set_Lang()
{
    setWindowTitle(qs(fill_in(text(kTextHistoryTitle), {m_services.app.ws.Proj_Name})));
    if (!built())
        return;
    LV_History->setHeaderLabels({qtext(kTextHistoryTime), qtext(kTextHistoryAddress), qtext(kTextHistoryOperations),
        qtext(kTextHistoryOutcome)});
    Btn_Close->setText(qtext(kTextHistoryClose));
}

void TFHistory::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        LV_History->setFocus();
        centre_on_screen();
    }
    TFForm::showEvent(event);
}

void TFHistory::FormShow()
{
    ensure_built();
    Set_Lang();
    const auto& ws = m_services.app.ws;
    m_entries = ws.project_open() ? read_history(ws.Proj_Path) : std::vector<HistoryEntry>{};
    LV_History->blockSignals(true);
    LV_History->clear();
    for (const auto& e : m_entries)
        new QTreeWidgetItem(LV_History,
            {qs(e.time), qs(e.address), qs(operations_text(e)), qs(outcome_text(e, m_services.app.lang))});
    LV_History->blockSignals(false);
    if (m_entries.empty()) {
        M_Diff->setPlainText(qtext(kTextHistoryEmpty));
        return;
    }
    LV_History->setCurrentItem(LV_History->topLevelItem(0));
    show_difference();
}

void TFHistory::show_difference()
{
    const int row = LV_History->indexOfTopLevelItem(LV_History->currentItem());
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return;
    const auto& entry = m_entries[static_cast<size_t>(row)];
    const auto diff = diff_projects(entry.documents(), m_services.app.ws.Proj_Path, m_services.app.lang);
    if (!diff.differs()) {
        M_Diff->setPlainText(qs(fill_in(text(kTextHistoryNoDifference), {entry.time})));
        return;
    }
    QStringList lines;
    for (const auto& line : diff.lines)
        lines << qs(line);
    M_Diff->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace trelmar
