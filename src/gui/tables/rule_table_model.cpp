/*
 * Serves one core rule table to a Qt view and writes the user's changes back, keeping no copy of
 * the cells. Reads go through data(), which lays row marks over the number column and the live
 * check's failures over the other cells. Edits, row operations and whole-table replacement all
 * pass through change_rows(), which uses the edit history when there is one, then signals the
 * views and other listeners. Changes made to the table elsewhere must be announced afterwards, by
 * reload() for a whole table or restored() for an undone span.
 */
#include "gui/tables/rule_table_model.h"

#include "core/tables/edit_history.h"
#include "core/tables/table_bounds.h"
#include "gui/common/tf_form.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

#include <utility>

namespace trelmar {

namespace {

QStringList to_list(const std::vector<std::string>& items)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items)
        list.append(qs(item));
    return list;
}

} // namespace

RuleTableModel::RuleTableModel(RuleTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(&table)
{
    // One entry per core column, even where a column offers no items, so that list_items() can
    // index by column alone.
    m_items.resize(static_cast<size_t>(table.columns()));
    for (int c = 0; c < table.columns(); ++c)
        m_items[static_cast<size_t>(c)] = to_list(table.desc().columns[static_cast<size_t>(c)].items);
}

// Null stands for the number column, whose core column is -1, and for columns out of range;
// data(), setData() and flags() rely on it.
const ColumnDesc* RuleTableModel::desc(int column) const
{
    const int c = core_column(column);
    return c >= 0 && c < m_table->columns() ? &m_table->desc().columns[static_cast<size_t>(c)] : nullptr;
}

void RuleTableModel::set_headers(const QStringList& titles, const QStringList& hints)
{
    m_titles = titles;
    m_hints = hints;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Columns not marked fill_from_bound keep their fixed items. No signal goes out: the delegate
// reads ListItemsRole when it creates a cell's editor, so a list already open keeps its old items.
void RuleTableModel::set_bound(int bound)
{
    for (int c = 0; c < m_table->columns(); ++c) {
        const auto& col = m_table->desc().columns[static_cast<size_t>(c)];
        if (col.fill_from_bound)
            m_items[static_cast<size_t>(c)] = to_list(trelmar::list_items(col, bound));
    }
}

const QStringList& RuleTableModel::list_items(int column) const
{
    static const QStringList none;
    const int c = core_column(column);
    return c >= 0 && c < m_table->columns() ? m_items[static_cast<size_t>(c)] : none;
}

// Marks go inside the reset, so that no view redraws the new rows with old marks. Nothing is
// recorded in the history.
void RuleTableModel::reload()
{
    beginResetModel();
    m_marks.clear();
    endResetModel();
    emit edited();
}

// data() calls text for each failure it shows, so a non-null check needs a callable one. With
// nullptr the redraw takes the old tints away.
void RuleTableModel::set_live_check(const LiveCheck* check, int t, std::function<QString(const CheckFailure&)> text)
{
    m_check = check;
    m_check_table = t;
    m_failure_text = std::move(text);
    failures_changed();
}

void RuleTableModel::failures_changed()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1),
            {Qt::BackgroundRole, Qt::ToolTipRole, FailureRole});
}

void RuleTableModel::set_mark(int row, const QString& kind, const QColor& colour, const QString& tip)
{
    if (row < 0 || row >= rowCount())
        return;
    // The vector gets its full size at the first mark; rows whose kind is empty count as unmarked
    // in data().
    if (m_marks.empty())
        m_marks.resize(static_cast<size_t>(rowCount()));
    m_marks[static_cast<size_t>(row)] = {kind, tip, colour};
    emit dataChanged(index(row, 0), index(row, 0));
}

void RuleTableModel::clear_marks()
{
    if (m_marks.empty())
        return;
    m_marks.clear();
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void RuleTableModel::rows_changed(int first)
{
    emit dataChanged(index(first, 1), index(rowCount() - 1, columnCount() - 1));
    emit edited();
}

bool RuleTableModel::Insert_Row(int row)
{
    if (row < 0 || row >= m_table->rows())
        return false;
    // Rows below move too, so the span runs from row to the end. Views hear of changed cells, not
    // of inserted rows, which holds only while the row count stays the same.
    change_rows([row](RuleTable& t) { t.Insert_Row(row); }, row);
    clear_marks();
    return true;
}

bool RuleTableModel::Delete_Row(int row)
{
    if (row < 0 || row >= m_table->rows())
        return false;
    change_rows([row](RuleTable& t) { t.Delete_Row(row); }, row);
    clear_marks();
    return true;
}

bool RuleTableModel::Paste_Row(int row, const RowClipboard& clipboard)
{
    bool pasted = false;
    // Only this row changes, so marks stay. The result is the clipboard function's own answer,
    // caught by the lambda.
    change_rows([&](RuleTable& t) { pasted = trelmar::Paste_Row(t, row, clipboard); }, row, row);
    return pasted;
}

void RuleTableModel::set_history(EditHistory* history, int t)
{
    m_history = history;
    m_history_table = t;
}

// Without a history, the given rows are redrawn (of 10 rows, first_row 4 and no last_row give 4 to
// 9) and the result is true even if no cell differs. With one, the span that apply() returns is
// redrawn instead, and no span means no signal.
bool RuleTableModel::change_rows(const std::function<void(RuleTable&)>& change, int first_row, int last_row)
{
    int first = first_row, last = last_row < 0 ? rowCount() - 1 : last_row;
    if (m_history) {
        const auto span = m_history->apply(*m_table, m_history_table, change, first_row, last_row);
        if (!span)
            return false;
        first = span->first_row;
        last = span->last_row;
    } else {
        change(*m_table);
    }
    emit dataChanged(index(first, 1), index(last, columnCount() - 1));
    emit edited();
    return true;
}

bool RuleTableModel::replace_rows(const RuleTable& rows)
{
    // Compared by address: both tables must share one description object, equal columns are not
    // enough.
    if (&rows.desc() != &m_table->desc())
        return false;
    // One change_rows() call for all cells makes the replacement a single undo step.
    const bool changed = change_rows([&rows](RuleTable& t) {
        for (int r = 0; r < t.rows(); ++r)
            for (int c = 0; c < t.columns(); ++c)
                t.set_cell(r, c, rows.cell(r, c));
    });
    if (changed)
        clear_marks();
    return changed;
}

// The cells are already back in the table; going through change_rows() would record the undo as a
// new step.
void RuleTableModel::restored(const EditSpan& span)
{
    clear_marks();
    emit dataChanged(index(span.first_row, 1), index(span.last_row, columnCount() - 1));
    emit edited();
}

int RuleTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table->rows();
}

int RuleTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table->columns() + 1;
}

QVariant RuleTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ColumnDesc* col = desc(index.column());
    if (!col) {
        const auto at = static_cast<size_t>(index.row());
        const Mark* mark = at < m_marks.size() && !m_marks[at].kind.isEmpty() ? &m_marks[at] : nullptr;
        if (mark && (role == Qt::BackgroundRole || role == Qt::ToolTipRole || role == MarkRole))
            return role == Qt::BackgroundRole ? QVariant(QBrush(mark->colour))
                                              : QVariant(role == Qt::ToolTipRole ? mark->tip : mark->kind);
        switch (role) {
        case Qt::DisplayRole:
            return index.row() + 1;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            return QBrush(QPalette().color(QPalette::Button));
        case EditorRole:
            return -1;
        default:
            return {};
        }
    }
    // The failure tint replaces the column's colour. A passing cell goes on to that colour for its
    // background and returns nothing for the tooltip and FailureRole.
    if (m_check && (role == Qt::BackgroundRole || role == Qt::ToolTipRole || role == FailureRole)) {
        if (const CheckFailure* f = m_check->cell_failure(m_check_table, index.row(), core_column(index.column())))
            return role == Qt::BackgroundRole ? QVariant(QBrush(kFailureTint)) : QVariant(m_failure_text(*f));
        if (role != Qt::BackgroundRole)
            return {};
    }
    const std::string& text = m_table->cell(index.row(), core_column(index.column()));
    const bool check = col->editor == CellEditor::check_box;
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box, not its letter.
        return check ? QVariant() : QVariant(qs(text));
    case Qt::EditRole:
        return qs(text);
    case Qt::CheckStateRole:
        // A valid check state would make the standard delegate draw a box in a text cell.
        if (!check)
            return {};
        return static_cast<int>(text == kTicked ? Qt::Checked : Qt::Unchecked);
    case Qt::BackgroundRole:
        return QBrush(QColor(col->tint.r, col->tint.g, col->tint.b));
    case Qt::TextAlignmentRole:
        return check ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case ListItemsRole:
        return list_items(index.column());
    case EditorRole:
        return static_cast<int>(col->editor);
    default:
        return {};
    }
}

bool RuleTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const ColumnDesc* col = desc(index.column());
    if (!index.isValid() || !col)
        return false;
    QString text;
    if (role == Qt::CheckStateRole) {
        if (col->editor != CellEditor::check_box)
            return false;
        text = QString::fromLatin1(static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked ? kTicked : kUnticked);
    } else if (role == Qt::EditRole) {
        text = value.toString();
    } else {
        return false;
    }
    std::string cell = text.toStdString();
    const int row = index.row();
    const int column = core_column(index.column());
    // Leaving a cell with its text unchanged succeeds, but makes no history step and no edited
    // signal.
    if (cell == m_table->cell(row, column))
        return true;
    change_rows([&](RuleTable& t) { t.set_cell(row, column, std::move(cell)); }, row, row);
    return true;
}

Qt::ItemFlags RuleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const ColumnDesc* col = desc(index.column());
    if (!col)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The delegate ticks a box itself, so the view's own toggling stays out of the way.
    if (col->editor != CellEditor::check_box)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RuleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    // Before set_headers(), or with fewer titles than columns, the title is empty.
    if (role == Qt::DisplayRole)
        return section < m_titles.size() ? m_titles[section] : QString();
    if (role == Qt::ToolTipRole && section < m_hints.size() && !m_hints[section].isEmpty())
        return m_hints[section];
    return {};
}

} // namespace trelmar
