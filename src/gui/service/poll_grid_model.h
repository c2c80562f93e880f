// The Advanced Functions window's grids as models over the core's PollGrids.
#pragma once

#include "core/service/poll_grids.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include <vector>

namespace trelmar {

class PollGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Column { Number, ReadStatus, WriteStatus, Description, Errors };

    PollGridModel(service::PollGrids& grids, std::vector<Column> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void set_titles(const QStringList& titles);
    // The user's edits of the write statuses are kept there, one step each.
    void set_history(service::PollHistory* history) { m_history = history; }
    // Polls 1 to rows are shown.
    void set_rows(int rows);
    // The grids changed underneath: every row is drawn again.
    void refresh();

private:
    const std::string& cell(int row, Column column) const;

    service::PollGrids& m_grids;
    std::vector<Column> m_columns;
    QStringList m_titles;
    service::PollHistory* m_history = nullptr;
    int m_rows = service::kPolls;
};

// The write status column's editor: a fixed list of "Enable" and "Disable".
class WriteStatusDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace trelmar
