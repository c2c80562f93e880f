/*
 * Lays out one row with a find box, a checkbox and two CSV buttons, and turns the first two into a
 * RowFilter. A change of text or checkbox emits filter_changed, which carries no data: a listener
 * asks filter() for the current state. A hidden bar counts as no filter, so open() and close_bar()
 * change the visibility first and emit afterwards. The button captions are kept apart from the
 * buttons because resizeEvent takes them off and puts them back as the width changes.
 */
#include "gui/tables/editor_find_bar.h"

#include "gui/common/tf_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace trelmar {

namespace {

constexpr int kMargin = 8;
constexpr int kFindWidth = 220;
constexpr int kButtonWidth = 110;

} // namespace

EditorFindBar::EditorFindBar(QWidget* parent)
    : QWidget(parent)
    , E_Find(new QLineEdit(this))
    , CB_Used_Rows(new QCheckBox(this))
    , Btn_Import_CSV(new QPushButton(this))
    , Btn_Export_CSV(new QPushButton(this))
{
    setObjectName(QStringLiteral("P_Find"));
    E_Find->setObjectName(QStringLiteral("E_Find"));
    E_Find->setClearButtonEnabled(true);
    CB_Used_Rows->setObjectName(QStringLiteral("CB_Used_Rows"));
    Btn_Import_CSV->setObjectName(QStringLiteral("Btn_Import_CSV"));
    Btn_Export_CSV->setObjectName(QStringLiteral("Btn_Export_CSV"));
    for (auto* b : {Btn_Import_CSV, Btn_Export_CSV}) {
        // Enter belongs to the find line and the grid.
        b->setAutoDefault(false);
        // The look of every window's buttons.
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
    }
    Btn_Import_CSV->setIcon(resource_icon(QStringLiteral(":/icons/import.png")));
    Btn_Export_CSV->setIcon(resource_icon(QStringLiteral(":/icons/export.png")));
    connect(E_Find, &QLineEdit::textChanged, this, &EditorFindBar::filter_changed);
    connect(CB_Used_Rows, &QCheckBox::toggled, this, &EditorFindBar::filter_changed);
    // An explicit hide keeps the bar closed when its parent is shown, until open() is called.
    hide();
}

void EditorFindBar::set_texts(const QString& find, const QString& used_only, const QString& import_csv,
    const QString& import_hint, const QString& export_csv, const QString& export_hint)
{
    E_Find->setPlaceholderText(find);
    E_Find->setToolTip(find);
    CB_Used_Rows->setText(used_only);
    CB_Used_Rows->adjustSize();
    m_import_text = import_csv;
    m_export_text = export_csv;
    Btn_Import_CSV->setToolTip(import_hint);
    Btn_Export_CSV->setToolTip(export_hint);
    // New captions change the widths, so the layout is redone by hand; resizeEvent ignores its
    // argument, which is why null will do.
    resizeEvent(nullptr);
}

RowFilter EditorFindBar::filter() const
{
    // isHidden() tells the bar's own state; testing isVisible() instead would also drop the filter
    // while a parent window is not shown.
    if (isHidden())
        return {};
    return {E_Find->text().toStdString(), CB_Used_Rows->isChecked()};
}

void EditorFindBar::open()
{
    show();
    E_Find->setFocus(Qt::ShortcutFocusReason);
    E_Find->selectAll();
    emit filter_changed();
}

void EditorFindBar::close_bar()
{
    {
        // Without the blockers, clear() and setChecked() could each emit filter_changed while the
        // bar still counts as open; listeners get one signal, after hide().
        const QSignalBlocker text(E_Find);
        const QSignalBlocker used(CB_Used_Rows);
        E_Find->clear();
        CB_Used_Rows->setChecked(false);
    }
    hide();
    emit filter_changed();
}

void EditorFindBar::resizeEvent(QResizeEvent* event)
{
    (void)event;
    constexpr int kLineHeight = 24;
    constexpr int kNarrowestFind = 120;
    const int top = (kHeight - kLineHeight) / 2;
    // In a narrow window the CSV buttons keep their icons and hints and give their text's room
    // to the find line.
    int import_width = 0, export_width = 0, find_width = kFindWidth;
    // The five margins are the two ends and the three gaps. With a checkbox 100 wide and buttons
    // of 110, a width of 600 leaves 240, capped to 220, and the captions stay. A width of 450
    // leaves 90, under 120, so a second pass measures the buttons without captions.
    for (const bool text : {true, false}) {
        Btn_Import_CSV->setText(text ? m_import_text : QString());
        Btn_Export_CSV->setText(text ? m_export_text : QString());
        import_width = std::max(text ? kButtonWidth : 0, Btn_Import_CSV->sizeHint().width());
        export_width = std::max(text ? kButtonWidth : 0, Btn_Export_CSV->sizeHint().width());
        find_width = std::min(kFindWidth,
            width() - 5 * kMargin - CB_Used_Rows->sizeHint().width() - import_width - export_width);
        if (find_width >= kNarrowestFind)
            break;
    }
    // When even the pass without captions leaves less, the find line still gets 120.
    find_width = std::max(find_width, kNarrowestFind);
    E_Find->setGeometry(kMargin, top, find_width, kLineHeight);
    CB_Used_Rows->resize(CB_Used_Rows->sizeHint());
    CB_Used_Rows->move(kMargin * 2 + find_width, (kHeight - CB_Used_Rows->height()) / 2);
    // The buttons are placed from the right edge inwards, so spare width falls between the
    // checkbox and the import button.
    const int right = width() - kMargin;
    Btn_Export_CSV->setGeometry(right - export_width, top, export_width, kLineHeight);
    Btn_Import_CSV->setGeometry(right - export_width - kMargin - import_width, top, import_width, kLineHeight);
}

} // namespace trelmar
