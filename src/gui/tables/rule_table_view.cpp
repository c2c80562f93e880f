/*
 * Draws and edits the cells of a rule table and moves the cursor through them. The delegate asks
 * the model for a column's editor kind and branches on it: list, check box or Qt's stock editor.
 * Edits reach the model through setData(), from setModelData() when an editor is committed or from
 * toggle() without one. Enter comes in through the delegate's event filter while an editor is open
 * and through the view's keyPressEvent() otherwise; both lead to Jump_Next_Field().
 */
#include "gui/tables/rule_table_view.h"

#include "core/app/settings.h"
#include "core/tables/column_desc.h"
#include "gui/tables/rule_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace trelmar {

namespace {

int editor_of(const QModelIndex& index)
{
    return index.data(RuleTableModel::EditorRole).toInt();
}

bool is_enter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The state is read from the model at each call, so no copy of it can go stale here. Checked
// becomes Unchecked; any other state becomes Checked.
void toggle(QAbstractItemModel* model, const QModelIndex& index)
{
    const auto state = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    model->setData(index, static_cast<int>(state == Qt::Checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

} // namespace

QWidget* RuleTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    switch (editor_of(index)) {
    case static_cast<int>(CellEditor::list): {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("CellList"));
        combo->addItems(index.data(RuleTableModel::ListItemsRole).toStringList());
        // A choice from the list is the whole edit.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // The signals are not const but createEditor() is, hence the casts. Commit comes
            // first: it makes the view call setModelData() while the combo box still holds the
            // choice; closing then gives the box up.
            emit const_cast<RuleTableDelegate*>(this)->commitData(combo);
            emit const_cast<RuleTableDelegate*>(this)->closeEditor(combo);
        });
        return combo;
    }
    case static_cast<int>(CellEditor::check_box):
        return nullptr;
    default: {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->setObjectName(QStringLiteral("CellText"));
        return editor;
    }
    }
}

void RuleTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A text the list does not offer (a loaded document may hold one) shows no item and
        // stays unless an item is chosen.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void RuleTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Index -1 means that no item is chosen. currentText() is empty then, and writing it would
        // wipe a text the list does not offer.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void RuleTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (editor_of(index) != static_cast<int>(CellEditor::check_box)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell's background and selection, then the box in its middle.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem box = opt;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget);
    // A cell with left edge 100 and width 60 has its centre at 129; a box 13 wide then starts at
    // 129 - 6 = 123, leaving 23 pixels on the left and 24 on the right.
    box.rect = QRect(opt.rect.center().x() - w / 2, opt.rect.center().y() - h / 2, w, h);
    const bool ticked = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt()) == Qt::Checked;
    // Exactly one of On and Off may be set, so both are cleared first.
    box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus))
        | (ticked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

bool RuleTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    if (editor_of(index) != static_cast<int>(CellEditor::check_box))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The button may be released outside the cell it was pressed in; that changes nothing. A
        // double click brings two releases, so the tick ends as it began.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        toggle(model, index);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second click of a double click ticks again; no editor opens.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        toggle(model, index);
        return true;
    }
    default:
        return false;
    }
}

bool RuleTableDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && is_enter(static_cast<QKeyEvent*>(event)->key())) {
        auto* view = qobject_cast<RuleTableView*>(parent());
        auto* widget = qobject_cast<QWidget*>(editor);
        // The view is found through parent(), which its constructor sets. With jumping off, the
        // base class handles Enter. With it on, the text is committed and the editor closed before
        // the cursor moves, because both concern the cell being left.
        if (view && widget && view->jump_enabled()) {
            emit commitData(widget);
            emit closeEditor(widget);
            view->Jump_Next_Field(static_cast<QKeyEvent*>(event)->key());
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

RuleTableView::RuleTableView(QWidget* parent)
    : QTableView(parent)
{
    setItemDelegate(new RuleTableDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Fixed heights: the view never asks 512 rows for their size.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(fontMetrics().height() + 4);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setHighlightSections(false);
    // A double click on a title, or on the line between two, fits a column only when the user's
    // setting says so.
    disconnect(titles, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    // QTableView fits a column by itself on a double click on the dividing line. The disconnect
    // above removes that, so both signals now pass the check in Auto_Size_Col(); 0 stands for the
    // title row.
    connect(titles, &QHeaderView::sectionDoubleClicked, this, [this](int column) { Auto_Size_Col(0, column); });
    connect(titles, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) { Auto_Size_Col(0, column); });
}

void RuleTableView::set_rule_model(RuleTableModel* model)
{
    m_model = model;
    // The model comes before the widths, since the header has no columns to size without it. It
    // must not be null, and the view does not take ownership.
    setModel(model);
    const TableDesc& desc = model->table().desc();
    setColumnWidth(0, desc.number_width);
    for (int c = 0; c < desc.column_count(); ++c)
        setColumnWidth(RuleTableModel::model_column(c), desc.columns[static_cast<size_t>(c)].width);
}

bool RuleTableView::jump_enabled() const
{
    return m_settings && m_settings->Enable_Jump_Field_Tables;
}

bool RuleTableView::Jump_Next_Field(int key)
{
    if (!jump_enabled() || !is_enter(key) || !m_model)
        return false;
    const QModelIndex at = currentIndex();
    // With 4 model columns and 512 rows, cell (5, 2) leads to (5, 3), (5, 3) to (6, 1) and (511,
    // 3) to (0, 1). In the number column, or with no current cell, the key is taken but nothing
    // moves.
    if (at.isValid() && at.column() > 0) {
        const int last_column = m_model->columnCount() - 1;
        if (at.column() < last_column)
            go_to(at.row(), at.column() + 1);
        else
            go_to(at.row() + 1 < m_model->rowCount() ? at.row() + 1 : 0, 1);
    }
    return true;
}

void RuleTableView::Auto_Size_Col(int row, int column)
{
    if (row != 0 || !m_settings || !m_settings->Double_Click_Auto_Size)
        return;
    resizeColumnToContents(column);
}

void RuleTableView::commit_edit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // indexWidget() also returns the open editor of a cell. Its text is written before it closes,
    // and NoHint keeps the view from opening the editor of a neighbouring cell.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int RuleTableView::current_row() const
{
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() : 0;
}

void RuleTableView::go_to(int row, int column)
{
    if (!m_model)
        return;
    const QModelIndex at = m_model->index(row, column);
    setCurrentIndex(at);
    scrollTo(at);
}

void RuleTableView::keyPressEvent(QKeyEvent* event)
{
    // This goes before the base class, which ignores Enter and so passes it to the parent, where a
    // dialog would press its default button.
    if (Jump_Next_Field(event->key())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace trelmar
