/*
 * Turns keys and menu entries into changes of the editor's tables. The constructor builds one
 * action per command, gives the cell ones to the grids and the others to the window, and lets all
 * models record into one history. Cell commands first end an open edit, then work out a rectangle
 * of core rows and columns from the selection; clearing and pasting pass their change to the
 * model's change_rows. Undo and redo let the history alter the tables and then inform the model.
 * Row commands only press the window's buttons, so the editor's own handlers do that work.
 */
#include "gui/tables/grid_editing.h"

#include "core/app/services.h"
#include "core/lang/lang_builtin.h"
#include "core/tables/cell_block.h"
#include "gui/common/tf_form.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace trelmar {

namespace {

// The window's row operations: the button each entry presses, and its key.
struct RowEntry
{
    const char* action;
    const char* button;
    QKeySequence key;
};

const std::vector<RowEntry>& row_entries()
{
    // Built at the first call and kept, so every caller sees the same vector: context_menu
    // compares an iterator from one call with end() from another.
    static const std::vector<RowEntry> entries{
        {"A_InsRow", "Btn_InsRow", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"A_DelRow", "Btn_DelRow", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"A_CopyRow", "Btn_CopyRow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"A_PasteRow", "Btn_PasteRow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    };
    return entries;
}

struct CellEntry
{
    const char* action;
    int text;
};

// The cell entries in the menu's order; a null action is a separator.
const std::vector<CellEntry>& cell_entries()
{
    static const std::vector<CellEntry> entries{
        {"A_Undo", kTextMenuUndo},
        {"A_Redo", kTextMenuRedo},
        {nullptr, -1},
        {"A_Cut", kTextMenuCut},
        {"A_Copy", kTextMenuCopy},
        {"A_Paste", kTextMenuPaste},
        {"A_ClearCells", kTextMenuClearCells},
    };
    return entries;
}

} // namespace

// The grids, their models and the named buttons must exist by now: the loops stop at the first
// table without a grid, and a row entry whose button is not found gets no action. As a child of
// the editor, this object is deleted with it.
GridEditing::GridEditing(TFRuleTableEditor& editor, Services& services)
    : QObject(&editor)
    , m_editor(editor)
    , m_services(services)
{
    add("A_Undo", {QKeySequence::Undo}, &GridEditing::undo);
    add("A_Redo", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        &GridEditing::redo);
    add("A_Cut", {QKeySequence::Cut}, &GridEditing::cut);
    add("A_Copy", {QKeySequence::Copy}, &GridEditing::copy);
    add("A_Paste", {QKeySequence::Paste}, &GridEditing::paste);
    add("A_ClearCells", {QKeySequence::Delete}, &GridEditing::clear_cells);
    for (const auto& entry : row_entries())
        add_button(entry.action, entry.button, entry.key);

    // Undo, redo and the row keys work wherever the focus is in the window (after a button's
    // click too); the cell keys only in a grid, where the cells they work on are.
    const QList<QAction*> cells{action("A_Cut"), action("A_Copy"), action("A_Paste"), action("A_ClearCells")};
    for (auto* a : m_actions)
        if (!cells.contains(a))
            m_editor.addAction(a);
    for (int t = 0; m_editor.grid(t); ++t) {
        RuleTableView* grid = m_editor.grid(t);
        // One rectangle of cells, as a spreadsheet selects them (Shift with the arrows or a click).
        grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        grid->addActions(cells);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area the request's position is in viewport coordinates, so the viewport
        // maps it; the grid's own mapping would be off by the size of the headers.
        connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { show_menu(grid, grid->viewport()->mapToGlobal(at)); });
        // One history serves all tables; the number given here tells a step's table, by which
        // step_done finds the page and the grid.
        m_editor.model(t)->set_history(&m_history, t);
    }
}

QAction* GridEditing::add(const char* name, const QList<QKeySequence>& keys, void (GridEditing::*slot)())
{
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(keys);
    // Keys of the grid and of its cell editor only: an open line editor takes its own undo,
    // copy and paste first.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, slot);
    m_actions.push_back(a);
    return a;
}

// Pressing the key clicks the button itself, and a click on a disabled button does nothing, so the
// key follows the button's state. Returns null and registers nothing when the window has no such
// button.
QAction* GridEditing::add_button(const char* name, const char* button, const QKeySequence& key)
{
    auto* push = m_editor.findChild<QPushButton*>(QString::fromLatin1(button));
    if (!push)
        return nullptr;
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setProperty("button", QString::fromLatin1(button));
    connect(a, &QAction::triggered, push, &QPushButton::click);
    m_actions.push_back(a);
    return a;
}

QAction* GridEditing::action(const char* name) const
{
    for (auto* a : m_actions)
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

RuleTableView* GridEditing::active_grid() const
{
    return m_editor.grid(m_editor.active_table());
}

// Spans the smallest rectangle around the selected table cells: cells at row 4, column 1 and row
// 6, column 3 give rows 4 to 6 and columns 1 to 3. Indexes outside the table's own columns are
// passed over; if no others are selected, the current cell counts.
GridEditing::Area GridEditing::selected_area(RuleTableView* grid) const
{
    const int columns = grid->rule_model()->table().columns();
    // Firsts start at the largest int and lasts at -1, so the first accepted cell sets all four,
    // and a last row still at -1 means that none was found.
    Area area{std::numeric_limits<int>::max(), -1, std::numeric_limits<int>::max(), -1};
    for (const QModelIndex& at : grid->selectionModel()->selectedIndexes()) {
        const int c = RuleTableModel::core_column(at.column());
        if (c < 0 || c >= columns)
            continue;
        area.first_row = std::min(area.first_row, at.row());
        area.last_row = std::max(area.last_row, at.row());
        area.first_column = std::min(area.first_column, c);
        area.last_column = std::max(area.last_column, c);
    }
    if (area.last_row >= 0)
        return area;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = std::max(current.isValid() ? RuleTableModel::core_column(current.column()) : 0, 0);
    return {row, row, column, column};
}

void GridEditing::undo()
{
    step_done(false);
}

void GridEditing::redo()
{
    step_done(true);
}

void GridEditing::step_done(bool redo)
{
    // Every grid, not just the active one: the history spans all tables, and an edit still open
    // would otherwise land after the step.
    for (int t = 0; m_editor.grid(t); ++t)
        m_editor.grid(t)->commit_edit();
    const auto span = redo ? m_history.redo(m_editor.tables()) : m_history.undo(m_editor.tables());
    if (!span)
        return;
    m_editor.model(span->table)->restored(*span);
    // The change is shown where it was made.
    if (auto* pages = m_editor.findChild<QTabWidget*>(QStringLiteral("PageControl1")))
        pages->setCurrentIndex(span->table);
    RuleTableView* grid = m_editor.grid(span->table);
    grid->go_to(span->first_row, RuleTableModel::model_column(span->first_column));
    grid->setFocus(Qt::OtherFocusReason);
}

void GridEditing::copy()
{
    RuleTableView* grid = active_grid();
    grid->commit_edit();
    const Area a = selected_area(grid);
    // Rows a filter hides are neither copied nor cleared, as a spreadsheet's filter does.
    std::string text;
    // Row by row, so that hidden rows in the middle can be left out; nothing is put between the
    // pieces, so line ends must come from format_block.
    for (int r = a.first_row; r <= a.last_row; ++r)
        if (!grid->isRowHidden(r))
            text += format_block(grid->rule_model()->table(), r, r, a.first_column, a.last_column);
    QGuiApplication::clipboard()->setText(qs(text));
}

void GridEditing::clear_cells()
{
    RuleTableView* grid = active_grid();
    grid->commit_edit();
    const Area a = selected_area(grid);
    grid->rule_model()->change_rows(
        [&a, grid](RuleTable& t) {
            // The hidden test sits in the inner loop's condition, so a hidden row ends before its
            // first column. Columns that are not stored are left alone; the others take their own
            // column's blank.
            for (int r = a.first_row; r <= a.last_row; ++r)
                for (int c = a.first_column; c <= a.last_column && !grid->isRowHidden(r); ++c)
                    if (t.desc().columns[static_cast<size_t>(c)].stored)
                        t.set_cell(r, c, t.desc().columns[static_cast<size_t>(c)].blank);
        },
        a.first_row, a.last_row);
}

void GridEditing::cut()
{
    copy();
    clear_cells();
}

void GridEditing::paste()
{
    RuleTableView* grid = active_grid();
    grid->commit_edit();
    RuleTableModel* model = grid->rule_model();
    const int t = m_editor.active_table();
    const Area a = selected_area(grid);
    std::vector<std::string> names;
    for (int c = 0; c < model->table().columns(); ++c)
        names.push_back(model->headerData(RuleTableModel::model_column(c), Qt::Horizontal).toString().toStdString());
    const auto& bounds = m_editor.bounds();
    // The bounds are empty until a document has been loaded; a missing one counts as 0.
    const int bound = t < static_cast<int>(bounds.size()) ? bounds[static_cast<size_t>(t)] : 0;
    // The block is worked out and checked before the table changes. It gets the selection's size
    // too: rows 2 to 4 are passed as 3, a lone current cell as 1 by 1.
    const BlockPaste block = take_block(model->table(), bound,
        parse_block(QGuiApplication::clipboard()->text().toStdString()), a.first_row, a.first_column, names,
        a.last_row - a.first_row + 1, a.last_column - a.first_column + 1);
    // One problem refuses the whole paste: the table stays as it was.
    if (!block.ok()) {
        m_services.prompt.error(render_paste_refusal(m_services.app.lang, block.problems, block.unlisted));
        return;
    }
    if (block.cells.empty())
        return;
    model->change_rows([&block](RuleTable& table) { put_block(table, block); }, block.first_row, block.last_row);
    // What was pasted stays selected, as in a spreadsheet.
    int last_column = a.first_column;
    for (const auto& cell : block.cells)
        last_column = std::max(last_column, cell.column);
    grid->go_to(block.first_row, RuleTableModel::model_column(a.first_column));
    grid->selectionModel()->select(
        QItemSelection(model->index(block.first_row, RuleTableModel::model_column(a.first_column)),
            model->index(block.last_row, RuleTableModel::model_column(last_column))),
        QItemSelectionModel::ClearAndSelect);
}

// Enabled states and captions are taken at this moment, so a menu is right only for the showing it
// was built for.
QMenu* GridEditing::context_menu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PM_Grid"));
    const auto entry = [menu](QAction* a, const QString& text, bool enabled) {
        // An entry of its own, so that greying it out in the menu leaves the key working.
        QAction* shown = menu->addAction(text);
        shown->setObjectName(a->objectName());
        shown->setShortcuts(a->shortcuts());
        shown->setEnabled(enabled);
        connect(shown, &QAction::triggered, a, &QAction::trigger);
    };
    for (const auto& e : cell_entries()) {
        if (!e.action) {
            menu->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(e.action);
        const bool enabled = name == QLatin1String("A_Undo") ? m_history.can_undo()
            : name == QLatin1String("A_Redo")                ? m_history.can_redo()
                                                             : true;
        entry(action(e.action), qs(m_services.text(e.text)), enabled);
    }
    bool first = true;
    // In the order of the buttons below the grid.
    for (const auto& button : m_editor.layout().buttons) {
        const auto e = std::find_if(row_entries().begin(), row_entries().end(),
            [&button](const RowEntry& r) { return std::string_view(r.button) == button.name; });
        auto* push = m_editor.findChild<QPushButton*>(QString::fromLatin1(button.name));
        QAction* a = e == row_entries().end() ? nullptr : action(e->action);
        if (!a || !push)
            continue;
        // True once only: the separator precedes the first row entry, and is missing when there is
        // none.
        if (std::exchange(first, false))
            menu->addSeparator();
        entry(a, push->text(), push->isEnabled());
    }
    return menu;
}

void GridEditing::show_menu(RuleTableView* grid, const QPoint& at)
{
    QMenu* menu = context_menu(grid);
    // popup() returns at once, so the menu has to outlive this call and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

} // namespace trelmar
