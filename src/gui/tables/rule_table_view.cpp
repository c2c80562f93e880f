#include "gui/tables/rule_table_view.h"

#include "core/app/settings.h"
#include "core/tables/column_desc.h"
#include "gui/tables/editor_keys.h"
#include "gui/tables/rule_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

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

// A failing cell's corner, so that the fault shows where the tint alone may not (a selected
// cell, a colour a user cannot tell apart).
void paint_failure_marker(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.data(RuleTableModel::FailureRole).toString().isEmpty())
        return;
    const QRect r = option.rect;
    const int size = std::min(7, std::min(r.width(), r.height()) / 2);
    const QPoint corner[] = {r.topRight() - QPoint(size, 0), r.topRight(), r.topRight() + QPoint(0, size)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(200, 0, 0));
    painter->drawPolygon(corner, 3);
    painter->restore();
}

// The state is read from the model at each call, so no copy of it can go stale here. Checked
// becomes Unchecked; any other state becomes Checked.
void toggle(QAbstractItemModel* model, const QModelIndex& index)
{
    const auto state = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    model->setData(index, static_cast<int>(state == Qt::Checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

// The editor of a list cell. What is typed while it is open adds up: the first item beginning
// with all of it is chosen ("45" is 45, "Input R" Input Register), without the time limit of
// the toolkit's own search, which starts afresh at every slow keystroke and, closing the cell
// at each match, would keep only the last key. A pick from the opened list ends the edit.
class CellList : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // True once after the opened list was closed: the activation that follows is a pick.
    bool take_pick() { return std::exchange(m_list_closed, false); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        m_list_closed = false;
        const QString typed = event->text();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && event->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
            m_typed.chop(1);
            if (!m_typed.isEmpty())
                choose(m_typed);
            event->accept();
            return;
        }
        // A space before anything was typed opens the list, as it always did.
        const bool text = plain && typed.size() == 1 && typed.at(0).isPrint()
            && !(event->key() == Qt::Key_Space && m_typed.isEmpty());
        if (!text) {
            QComboBox::keyPressEvent(event);
            return;
        }
        if (choose(m_typed + typed))
            m_typed += typed;
        else if (choose(typed))
            m_typed = typed;
        event->accept();
    }
    void wheelEvent(QWheelEvent* event) override
    {
        m_list_closed = false;
        QComboBox::wheelEvent(event);
    }
    void showPopup() override
    {
        m_list_closed = false;
        m_typed.clear();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        m_list_closed = true;
        QComboBox::hidePopup();
    }

private:
    bool choose(const QString& prefix)
    {
        const int item = findText(prefix, Qt::MatchStartsWith);
        if (item < 0)
            return false;
        setCurrentIndex(item);
        return true;
    }

    QString m_typed;
    bool m_list_closed = false;
};

} // namespace

QWidget* RuleTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    switch (editor_of(index)) {
    case static_cast<int>(CellEditor::list): {
        auto* combo = new CellList(parent);
        combo->setObjectName(QStringLiteral("CellList"));
        combo->addItems(index.data(RuleTableModel::ListItemsRole).toStringList());
        // A pick from the opened list is the whole edit; a choice made by typing or the arrow
        // keys is taken when the cell is left or on Enter.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            if (!combo->take_pick())
                return;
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
        paint_failure_marker(painter, option, index);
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
    box.rect = QRect(opt.rect.center().x() - w / 2, opt.rect.center().y() - h / 2, w, h);
    const bool ticked = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt()) == Qt::Checked;
    box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus))
        | (ticked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    paint_failure_marker(painter, option, index);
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
    if (event->type() == QEvent::KeyPress && is_focus_key(*static_cast<QKeyEvent*>(event))) {
        if (auto* view = qobject_cast<RuleTableView*>(parent())) {
            view->leave(!is_backward_key(*static_cast<QKeyEvent*>(event)));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && is_enter(static_cast<QKeyEvent*>(event)->key())) {
        auto* view = qobject_cast<RuleTableView*>(parent());
        auto* widget = qobject_cast<QWidget*>(editor);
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

void RuleTableView::leave(bool forward)
{
    commit_edit();
    setFocus(Qt::OtherFocusReason);
    // The window's order of controls, not the cells' (this class's override moves between cells).
    QWidget::focusNextPrevChild(forward);
}

void RuleTableView::keyPressEvent(QKeyEvent* event)
{
    if (is_focus_key(*event)) {
        leave(!is_backward_key(*event));
        event->accept();
        return;
    }
    if (Jump_Next_Field(event->key())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace trelmar
