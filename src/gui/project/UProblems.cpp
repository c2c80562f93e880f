/*
 * Checks the open project and lists the problems found, from which a matching editor can be
 * opened. Every showing runs check_project again and keeps its result in m_check, whose order the
 * tree rows follow, so a row's index is also its index in m_check.problems. Activating a row hands
 * that problem to the callback given to set_open_editor. When the callback returns true, the check
 * runs once more and the selection stays near the same place; otherwise the user gets a message.
 */
#include "gui/project/UProblems.h"

#include "core/app/text_convert.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace trelmar {

namespace {

constexpr int kWidth = 860;
constexpr int kHeight = 420;
// The captions stand in the order in which FormShow fills columns 0 to 4, so a change to one needs
// the same change to the other.
constexpr int kTitles[] = {kTextProblemDocument, kTextProblemSection, kTextProblemRow, kTextProblemColumn,
    kTextProblemMessage};

} // namespace

TFProblems::TFProblems(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FProblems"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    set_client_size(kWidth, kHeight);
    Set_Lang();
}

void TFProblems::build()
{
    L_SW_Desc = make_title_panel(69);
    L_Result = make_label(this, "L_Result", 16, 74);
    LV_Problems = new QTreeWidget(this);
    LV_Problems->setObjectName(QStringLiteral("LV_Problems"));
    LV_Problems->setGeometry(16, 96, kWidth - 32, kHeight - 96 - 48);
    LV_Problems->setRootIsDecorated(false);
    LV_Problems->setUniformRowHeights(true);
    LV_Problems->setAllColumnsShowFocus(true);
    LV_Problems->setColumnCount(static_cast<int>(std::size(kTitles)));
    LV_Problems->header()->setStretchLastSection(true);
    // These four widths take 424 of the list's 828 pixels; the stretched last section leaves the
    // rest to the message.
    for (const auto& [column, width] : {std::pair{0, 150}, {1, 110}, {2, 44}, {3, 120}})
        LV_Problems->setColumnWidth(column, width);
    Btn_Close = make_button(this, "Btn_Close", QRect(kWidth - 126, kHeight - 38, 110, 28), ":/icons/close.png");
    // Enter in the list opens an editor; it must not close the window through a default button.
    Btn_Close->setAutoDefault(false);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(LV_Problems, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { Open_Problem(LV_Problems->indexOfTopLevelItem(item)); });
    setTabOrder(LV_Problems, Btn_Close);
    Set_Lang();
}

void TFProblems::Set_Lang()
{
    setWindowTitle(qtext(kTextProblemsTitle));
    if (!built())
        return;
    L_SW_Desc->setText(qtext(kTextProblemsDescription));
    L_SW_Desc->adjustSize();
    QStringList titles;
    for (const int t : kTitles)
        titles << qs(std::string(trim(text(t))));
    LV_Problems->setHeaderLabels(titles);
    Btn_Close->setText(qtext(14));
    Btn_Close->setToolTip(qtext(14));
    if (m_check.clean())
        set_fitted_text(L_Result, qtext(kTextProjectClean), kWidth - 32);
}

void TFProblems::showEvent(QShowEvent* event)
{
    FormShow();
    LV_Problems->setFocus();
    centre_on_screen();
    TFForm::showEvent(event);
}

void TFProblems::FormShow()
{
    ensure_built();
    const auto& ws = m_services.app.ws;
    // With no project open the result is a default one, so the findings of an earlier project are
    // not kept.
    m_check = ws.project_open() ? check_project(ws.Proj_Path, m_services.app.lang) : ProjectCheck{};
    LV_Problems->clear();
    for (const auto& p : m_check.problems) {
        auto* item = new QTreeWidgetItem(LV_Problems);
        item->setText(0, qs(p.document));
        item->setText(1, qs(p.section));
        item->setText(2, p.row > 0 ? QString::number(p.row) : QString());
        item->setText(3, qs(p.column));
        item->setText(4, qs(p.message));
        item->setToolTip(4, qs(p.message));
    }
    L_Result->setVisible(m_check.clean());
    if (m_check.clean())
        set_fitted_text(L_Result, qtext(kTextProjectClean), kWidth - 32);
    if (LV_Problems->topLevelItemCount() > 0)
        LV_Problems->setCurrentItem(LV_Problems->topLevelItem(0));
}

void TFProblems::Open_Problem(int position)
{
    if (position < 0 || position >= static_cast<int>(m_check.problems.size()))
        return;
    // A copy, since a fresh check made while the callback runs would replace m_check and leave a
    // reference dangling.
    const ProjectProblem problem = m_check.problems[static_cast<size_t>(position)];
    if (problem.window.empty() || !m_open_editor
        || !m_open_editor(problem.window, problem.table, problem.row, problem.column_index)) {
        m_services.prompt.error(fill_in(text(kTextProblemsNoEditor), {problem.document}));
        return;
    }
    // The editor may have saved: what is listed is what the documents hold now.
    FormShow();
    // The list may have shrunk: with position 4 of five rows and one problem solved, min(4, 3)
    // selects the new last row. An empty list gives -1, and nothing is selected.
    const int again = std::min(position, LV_Problems->topLevelItemCount() - 1);
    if (again >= 0)
        LV_Problems->setCurrentItem(LV_Problems->topLevelItem(again));
    LV_Problems->setFocus();
}

} // namespace trelmar
