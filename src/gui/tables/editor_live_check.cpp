/*
 * Keeps a rule-table editor's problem marks and status line in step with its tables. A model's
 * edited signal leads to recheck(), which refills the one LiveCheck that the models were given a
 * pointer to, tells each model that the failures changed, and then rewrites the line. hold()
 * suspends this, and release() runs a single check for whatever happened meanwhile. Switching
 * pages only rewrites the line, because the row counts are those of the active table.
 */
#include "gui/tables/editor_live_check.h"

#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/tables/check_failure.h"
#include "gui/common/tf_form.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>

namespace trelmar {

// The editor must already have its models and pages: they are looked up once here, and a table
// added later would not be bound. As the parent, the editor also owns this object.
EditorLiveCheck::EditorLiveCheck(TFRuleTableEditor& editor)
    : QObject(&editor)
    , m_editor(editor)
{
    P_Status = new QWidget(&editor);
    P_Status->setObjectName(QStringLiteral("P_Status"));
    auto* row = new QHBoxLayout(P_Status);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(16);
    L_Rows_Used = new QLabel(P_Status);
    L_Rows_Used->setTextFormat(Qt::PlainText);
    L_Rows_Used->setObjectName(QStringLiteral("L_Rows_Used"));
    L_Problems = new QLabel(P_Status);
    L_Problems->setTextFormat(Qt::PlainText);
    L_Problems->setObjectName(QStringLiteral("L_Problems"));
    // The first problem's text may be long: the label takes the room left and shows what fits.
    L_Problems->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    L_Problems->setMinimumWidth(0);
    row->addWidget(L_Rows_Used);
    row->addWidget(L_Problems, 1);
    // The text is shortened by hand to the label's width, so each resize of the label has to be
    // seen.
    L_Problems->installEventFilter(this);

    // The loop relies on model(t) returning null past the last table.
    for (int t = 0; RuleTableModel* model = editor.model(t); ++t) {
        model->set_live_check(&m_check, t, [this](const CheckFailure& f) { return failure_text(f); });
        connect(model, &RuleTableModel::edited, this, &EditorLiveCheck::recheck);
    }
    if (QTabWidget* pages = editor.pages())
        connect(pages, &QTabWidget::currentChanged, this, &EditorLiveCheck::show_line);

    // Also while a cell's editor is open: the edit is taken first.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F8), &editor);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), &editor);
    connect(next, &QShortcut::activated, this, [this] { Next_Problem(true); });
    connect(previous, &QShortcut::activated, this, [this] { Next_Problem(false); });
    set_texts();
}

void EditorLiveCheck::place(const QRect& line)
{
    P_Status->setGeometry(line);
}

void EditorLiveCheck::set_texts()
{
    L_Problems->setToolTip(qs(m_editor.lang()[kTextProblemKeys]));
    show_line();
}

void EditorLiveCheck::release()
{
    // Cleared first, or recheck() would return at once. It is a flag and not a counter: one
    // release ends any number of holds.
    m_held = false;
    recheck();
}

void EditorLiveCheck::recheck()
{
    if (m_held)
        return;
    m_check.recheck(m_editor.kind(), m_editor.tables(), m_editor.bounds());
    // Every model is told, not only the edited one, because the check covers all the tables
    // together; it must be finished before they are told.
    for (int t = 0; RuleTableModel* model = m_editor.model(t); ++t)
        model->failures_changed();
    show_line();
}

QString EditorLiveCheck::failure_text(const CheckFailure& failure) const
{
    return qs(render_failure(m_editor.lang(), failure));
}

QString EditorLiveCheck::rows_used_text() const
{
    const auto& tables = m_editor.tables();
    const auto t = static_cast<size_t>(m_editor.active_table());
    // A negative index turns into a huge size_t, so this one comparison catches it along with an
    // index past the end.
    if (t >= tables.size())
        return {};
    return qs(fill_in(m_editor.lang()[kTextRowsUsed],
        {std::to_string(tables[t].used_rows()), std::to_string(tables[t].rows())}));
}

void EditorLiveCheck::show_line()
{
    L_Rows_Used->setText(rows_used_text());
    const auto& failures = m_check.failures();
    // The line names only the first failure. With four, the text is filled with "4" and the first
    // one's message; a single failure has its own wording without a count.
    if (failures.empty())
        m_problems = qs(m_editor.lang()[kTextNoProblems]);
    else if (failures.size() == 1)
        m_problems = qs(fill_in(m_editor.lang()[kTextOneProblem], {render_failure(m_editor.lang(), failures.front())}));
    else
        m_problems = qs(fill_in(m_editor.lang()[kTextProblems],
            {std::to_string(failures.size()), render_failure(m_editor.lang(), failures.front())}));
    fit_problems();
}

void EditorLiveCheck::fit_problems()
{
    // Two pixels of the label's own margin, so that what is shown fits the label it is in.
    const int room = std::max(L_Problems->width() - 4, 0);
    L_Problems->setText(L_Problems->fontMetrics().elidedText(m_problems, Qt::ElideRight, room));
}

bool EditorLiveCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == L_Problems && event->type() == QEvent::Resize)
        fit_problems();
    // The resize is only observed: the event still goes on to the label.
    return QObject::eventFilter(watched, event);
}

bool EditorLiveCheck::Next_Problem(bool forward)
{
    // Taking an open edit can change a table and so run recheck(), therefore this comes before the
    // failures are searched.
    for (int t = 0; RuleTableView* g = m_editor.grid(t); ++t)
        g->commit_edit();
    const int t = m_editor.active_table();
    RuleTableView* g = m_editor.grid(t);
    // The search starts from the cursor's row in the active table, or from row 0 without a grid.
    // The result is an index into failures(), which column() takes as well.
    const auto i = m_check.next(t, g ? g->current_row() : 0, forward);
    if (!i)
        return false;
    const CheckFailure& f = m_check.failures()[*i];
    // Failures count rows from 1 and go_to_cell from 0: a failure in row 5 goes to row 4.
    m_editor.go_to_cell(f.table, f.row - 1, m_check.column(*i));
    return true;
}

} // namespace trelmar
