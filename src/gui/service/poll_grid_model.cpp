/*
 * Shows the polls as table models over one PollGrids held by reference, so cell texts are looked
 * up there at each request and no copy is kept here. The column list given to a model decides
 * which array each column reads. An edit travels from the delegate's combo box to setData, which
 * checks the text, changes the grids, through the history if one is set, and then tells the views.
 * Code that changes the grids by another path has to call refresh afterwards, because the model
 * doesn't notice it.
 */
#include "gui/service/poll_grid_model.h"

#include "gui/common/tf_form.h"

#include <QComboBox>

namespace trelmar {

using service::kDisable;
using service::kEnable;

PollGridModel::PollGridModel(service::PollGrids& grids, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grids(grids)
    , m_columns(std::move(columns))
{
}

int PollGridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows;
}

int PollGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// The row is used as an array index unchecked, so callers pass only rows from a valid index.
const std::string& PollGridModel::cell(int row, Column column) const
{
    const auto r = static_cast<size_t>(row);
    switch (column) {
    case Column::ReadStatus:
        return m_grids.read_status[r];
    case Column::WriteStatus:
        return m_grids.write_status[r];
    case Column::Description:
        return m_grids.description[r];
    case Column::Errors:
        return m_grids.errors[r];
    case Column::Number:
        break;
    }
    // Number has no array behind it and reads as empty. The string is static because a reference
    // to it is returned.
    static const std::string none;
    return none;
}

QVariant PollGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Column column = m_columns[static_cast<size_t>(index.column())];
    if (role == Qt::ToolTipRole) {
        // The column is too narrow for most descriptions.
        if (column != Column::Description || cell(index.row(), column).empty())
            return {};
        return qs(cell(index.row(), column));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return qs(cell(index.row(), column));
}

bool PollGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole
        || m_columns[static_cast<size_t>(index.column())] != Column::WriteStatus)
        return false;
    const std::string text = value.toString().toStdString();
    if (text != kEnable && text != kDisable)
        return false;
    // The text is captured by reference, so the change must run before this method returns.
    const auto change = [row = static_cast<size_t>(index.row()), &text](
                            service::PollGrids& grids) { grids.write_status[row] = text; };
    if (m_history)
        m_history->apply(m_grids, change);
    else
        change(m_grids);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags PollGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return m_columns[static_cast<size_t>(index.column())] == Column::WriteStatus ? base | Qt::ItemIsEditable : base;
}

QVariant PollGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Rows count from 0 and polls from 1: row 0 is headed 1.
    if (orientation == Qt::Vertical)
        return section < m_rows ? QVariant(section + 1) : QVariant();
    // Titles may be fewer than the columns, as before set_titles is called; those headers stay
    // blank.
    if (section >= m_titles.size())
        return {};
    return m_titles[section];
}

void PollGridModel::set_titles(const QStringList& titles)
{
    m_titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void PollGridModel::set_rows(int rows)
{
    // A reset makes views drop their selection, so an unchanged count leaves them alone.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void PollGridModel::refresh()
{
    // Without rows there is no first or last cell to name in the signal.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

QWidget* WriteStatusDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("CB_Write_Status"));
    list->addItem(qs(std::string(kEnable)));
    list->addItem(qs(std::string(kDisable)));
    return list;
}

void WriteStatusDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* list = static_cast<QComboBox*>(editor);
    const int at = list->findText(index.data(Qt::EditRole).toString());
    // A text that is neither choice, such as an empty one, gives -1 and selects Enable, which a
    // commit then stores.
    list->setCurrentIndex(at < 0 ? 0 : at);
}

void WriteStatusDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

} // namespace trelmar
