// What a rule-table editor's grids offer beyond their cells: undo and redo of every change, the
// cell clipboard that spreadsheets share (tab-separated text), and the grid's menu of these and
// the window's row operations, each with its key.
#pragma once

#include "core/tables/edit_history.h"

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QPoint;

namespace trelmar {

class RuleTableView;
class TFRuleTableEditor;
struct Services;

class GridEditing : public QObject
{
    Q_OBJECT
public:
    // Over the editor's built grids; their models record into this history from now on.
    GridEditing(TFRuleTableEditor& editor, Services& services);

    EditHistory& history() { return m_history; }
    // At every showing: the history starts afresh.
    void clear() { m_history.clear(); }

    // On the active grid; each ends an open cell edit first.
    void undo();
    void redo();
    void copy();
    void cut();
    void paste();
    void clear_cells();

    // The grid's menu with the entries that apply now; the caller owns it.
    QMenu* context_menu(QWidget* parent);

    QAction* action(const char* name) const;

private:
    struct Area
    {
        int first_row = 0, last_row = 0, first_column = 0, last_column = 0; // core rows and columns
    };
    RuleTableView* active_grid() const;
    // The selected cells' rectangle, or the current cell when none is selected.
    Area selected_area(RuleTableView* grid) const;
    void step_done(bool redo);
    void show_menu(RuleTableView* grid, const QPoint& at);
    QAction* add(const char* name, const QList<QKeySequence>& keys, void (GridEditing::*slot)());
    QAction* add_button(const char* name, const char* button, const QKeySequence& key);

    TFRuleTableEditor& m_editor;
    Services& m_services;
    EditHistory m_history;
    std::vector<QAction*> m_actions;
};

} // namespace trelmar
