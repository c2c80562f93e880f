// A grid's view of one rule table: column 0 numbers the rows, columns 1 … are the table's cells.
// The texts stay in the core table; the model only hands them out and takes them back.
#pragma once

#include "core/tables/live_check.h"
#include "core/tables/row_clipboard.h"
#include "core/tables/rule_table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <vector>

namespace trelmar {

// A failing cell: light enough that its text stays readable, plainly apart from every column tint.
inline constexpr QColor kFailureTint(255, 170, 170);

class EditHistory;
struct EditSpan;

class RuleTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        ListItemsRole = Qt::UserRole + 1, // QStringList: the items a list cell offers
        EditorRole,                       // int: the column's CellEditor, -1 for the number column
        MarkRole,                         // QString: the kind of the row's mark (the number cell), empty for none
        FailureRole,                      // QString: what the check finds wrong with the cell, empty when nothing
    };

    // table must outlive the model.
    explicit RuleTableModel(RuleTable& table, QObject* parent = nullptr);

    RuleTable& table() { return *m_table; }
    const RuleTable& table() const { return *m_table; }
    // The core column of a model column; -1 for the number column.
    static int core_column(int column) { return column - 1; }
    static int model_column(int core) { return core + 1; }

    // Header texts, one per model column (the number column's first); hints likewise, empty
    // where a column has none.
    void set_headers(const QStringList& titles, const QStringList& hints);
    // Fills the lists of "0" .. bound - 1.
    void set_bound(int bound);
    const QStringList& list_items(int column) const;

    // A mark on row's number cell, such as a test's outcome: its kind, colour and tooltip. Rows
    // inserted, deleted, reloaded or put back by an undo lose their marks, which no longer tell
    // of them.
    void set_mark(int row, const QString& kind, const QColor& colour, const QString& tip);
    void clear_marks();

    // The failures of the live check for this model's table (its index t among the document's
    // tables): a failing cell is tinted, and its tooltip and FailureRole say text(failure).
    // check must outlive the model; nullptr ends it.
    void set_live_check(const LiveCheck* check, int t, std::function<QString(const CheckFailure&)> text);
    // After the live check ran again: the views redraw the cells' failures.
    void failures_changed();

    // After the table changed as a whole (cleared, loaded).
    void reload();
    // The row operations of the grid, on the core table; rows count from 0.
    bool Insert_Row(int row);
    bool Delete_Row(int row);
    bool Paste_Row(int row, const RowClipboard& clipboard);

    // Every change of the user's (an edit, a row operation, a paste, an import) is then one
    // step of history, as table t of its editor; nullptr: none is kept.
    void set_history(EditHistory* history, int t);
    // change on the table, touching rows first_row to last_row only (all by default), as one
    // step; the views redraw them. False when nothing changed.
    bool change_rows(const std::function<void(RuleTable&)>& change, int first_row = 0, int last_row = -1);
    // The table's cells become those of rows (a table of the same description), as one step.
    bool replace_rows(const RuleTable& rows);
    // After an undo or redo put span's rows back.
    void restored(const EditSpan& span);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Cells changed: by an edit, a row operation or a reload.
    void edited();

private:
    void rows_changed(int first);
    const ColumnDesc* desc(int column) const;

    RuleTable* m_table;
    EditHistory* m_history = nullptr;
    int m_history_table = 0;
    QStringList m_titles;
    QStringList m_hints;
    std::vector<QStringList> m_items; // per core column
    struct Mark
    {
        QString kind, tip;
        QColor colour;
    };
    std::vector<Mark> m_marks; // by row; empty when none is marked
    const LiveCheck* m_check = nullptr;
    int m_check_table = 0;
    std::function<QString(const CheckFailure&)> m_failure_text;
};

} // namespace trelmar
