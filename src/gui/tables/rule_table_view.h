// The grid of a rule-table editor: a table view over a RuleTableModel with the shared delegate,
// fixed row heights, the column widths of the description, and the two conveniences behind the
// user's table settings (Enter moves to the next cell, a double click on a title fits the column).
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace trelmar {

class RuleTableModel;
struct Settings;

// Edits a cell as its column says: a line for text, the fixed items for a list, a tick for a
// check box (kTicked/kUnticked, drawn centred and toggled by a click or the space bar, without
// an editor).
class RuleTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

class RuleTableView : public QTableView
{
    Q_OBJECT
public:
    explicit RuleTableView(QWidget* parent = nullptr);

    // Sets the model and the column widths of its description.
    void set_rule_model(RuleTableModel* model);
    RuleTableModel* rule_model() const { return m_model; }

    // The settings that switch the conveniences, read at each use; nullptr: the editor has none.
    void set_conveniences(const Settings* settings) { m_settings = settings; }
    bool jump_enabled() const;

    // On Enter, with the setting on: the next cell to the right, or column 1 of the next row (of
    // the first after the last). True when the key was taken; Enter is then swallowed wherever
    // the cursor stands.
    bool Jump_Next_Field(int key);
    // With the setting on, a double click on the title row (row 0) fits the column to its
    // widest text; any other double click does nothing here.
    void Auto_Size_Col(int row, int column);

    // Puts an open cell editor's text into the table, as leaving the cell would.
    void commit_edit();
    // Takes what an open cell editor holds and gives the focus to the window's next control
    // (forward) or the one before: Ctrl+Tab and Ctrl+Shift+Tab, where Tab moves between cells.
    void leave(bool forward);
    // The current data row from 0 (0 before any cell was chosen).
    int current_row() const;
    // Makes row's first data cell (or column's, when given) the current one and shows it.
    void go_to(int row, int column = 1);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RuleTableModel* m_model = nullptr;
    const Settings* m_settings = nullptr;
};

} // namespace trelmar
