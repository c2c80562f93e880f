/*
 * Runs a tabbed service window that sends requests to a device over UDP and shows the answers in
 * two poll grids and a few labels. A button builds a service::Request, which send queues in
 * m_session; send_next looks up the host, resolved opens the port and sends, and IdUDPS1UDPRead
 * takes the answer and updates the view. FormShow and FormClose bracket each opening: they set and
 * clear the UDP receiver and raise m_generation, by which delayed callbacks can tell that their
 * opening has ended. Two single-shot timers, one for the answer wait and one for repeated reads,
 * are armed again as the state changes.
 */
#include "gui/service/UAdvanceFunctions.h"

#include "core/lang/lang_builtin.h"
#include "core/service/device_address.h"
#include "core/service/poll_table.h"
#include "core/service/service_client.h"
#include "core/tables/cell_block.h"
#include "core/tables/row_filter.h"
#include "gui/service/poll_grid_model.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

namespace trelmar {

namespace {

constexpr int kClientWidth = 635;
constexpr int kClientHeight = 465;
// The row of switches below Exit, which leaves every other control where it was.
constexpr int kExtrasHeight = 30;
// The tab captions' type goes down to this size before they need scroll arrows.
constexpr double kSmallestTabPoints = 7.0;
// The page control and the grids as the window first shows them.
constexpr QRect kPages(8, 106, kClientWidth - 16, 310);
// The base rectangle that lay_out adjusts for the current window size. It stays fixed, so repeated
// resizing cannot add up rounding or offsets.
constexpr QRect kGrid(4, 4, kClientWidth - 30, 236);
constexpr int kFindHeight = 30;
// Room for the title, the address, the tabs and a few rows of a grid.
constexpr int kSmallestHeight = 400;

// The page is made without a parent; addTab in build hands it to PageControl1, which then owns it.
QWidget* tab_page(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QComboBox* make_list(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(geometry);
    return list;
}

} // namespace

TFAdvanceFunctions::TFAdvanceFunctions(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FAdvanceFunctions"));
    make_resizable(kClientWidth, kClientHeight + kExtrasHeight);
    // The pages' controls keep their places across the window.
    setMinimumSize(kClientWidth, kSmallestHeight);
    Set_Lang();
}

// Order counts here: the controls and models must exist before the connections, the tab order and
// m_below_grids name them, and apply_texts comes last because it writes to nearly all of them.
void TFAdvanceFunctions::build()
{
    L_SW_Desc = make_title_panel(69);
    L_SW_Code->parentWidget()->setObjectName(QStringLiteral("P_Title"));

    L_IP_Address = make_label(this, "L_IP_Address", 16, 80);
    E_IP_Address = make_edit(this, "E_IP_Address", QRect(130, 77, 180, 21));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(kPages);
    TS_B0B1 = tab_page("TS_B0B1");
    TS_B2 = tab_page("TS_B2");
    TS_B3B4 = tab_page("TS_B3B4");
    TS_B5B6 = tab_page("TS_B5B6");
    // The captions are empty for now; apply_texts fills them by index, so the pages must be added
    // in the order of their texts.
    for (QWidget* page : {TS_B0B1, TS_B2, TS_B3B4, TS_B5B6})
        PageControl1->addTab(page, QString());

    // The rows exist from the first opening on, and keep what answers put in them.
    m_grids = std::make_unique<service::PollGrids>();
    using Column = PollGridModel::Column;
    // A column's position in this list is the index used elsewhere: WriteStatus is third, so the
    // delegate is set on column 2 and show_poll selects column 2. Reordering the list means
    // changing both of those, the widths in make_grid's call and the titles in apply_texts.
    m_status_model = new PollGridModel(*m_grids,
        {Column::Number, Column::ReadStatus, Column::WriteStatus, Column::Description}, this);
    m_status_model->set_history(&m_history);
    ACG = make_grid(TS_B0B1, "ACG", m_status_model, {40, 85, 85, 390});
    ACG->setItemDelegateForColumn(2, new WriteStatusDelegate(ACG));
    ACG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Btn_Read_Status = make_button(TS_B0B1, "Btn_Read_Status", QRect(4, 248, 130, 28), ":/icons/import.png");
    Btn_Write_Status = make_button(TS_B0B1, "Btn_Write_Status", QRect(142, 248, 130, 28), ":/icons/export.png");
    Btn_Copy = make_button(TS_B0B1, "Btn_Copy", QRect(280, 248, 130, 28), ":/icons/copy_row.png");

    m_errors_model = new PollGridModel(*m_grids, {Column::Number, Column::Errors, Column::Description}, this);
    ACG2 = make_grid(TS_B2, "ACG2", m_errors_model, {40, 85, 475});
    Btn_Read_Errors = make_button(TS_B2, "Btn_Read_Errors", QRect(4, 248, 130, 28), ":/icons/import.png");

    L_RS_TransparentMode = make_label(TS_B3B4, "L_RS_TransparentMode", 12, 14, true);
    Btn_Read_Status_Transparent_Mode = make_button(TS_B3B4, "Btn_Read_Status_Transparent_Mode", QRect(12, 36, 130, 28),
        ":/icons/import.png");
    L_Status_TransparenMode = make_label(TS_B3B4, "L_Status_TransparenMode", 156, 43);
    L_WS_TransparentMode = make_label(TS_B3B4, "L_WS_TransparentMode", 12, 94, true);
    CB_WS_TransparentMode = make_list(TS_B3B4, "CB_WS_TransparentMode", QRect(12, 118, 130, 22));
    Btn_Write_Status_Transparent_Mode = make_button(TS_B3B4, "Btn_Write_Status_Transparent_Mode",
        QRect(156, 115, 130, 28), ":/icons/export.png");

    L_Title_B5 = make_label(TS_B5B6, "L_Title_B5", 12, 14, true);
    L_B5_IDDlave = make_label(TS_B5B6, "L_B5_IDDlave", 12, 43);
    E_B5_IDSlave = make_edit(TS_B5B6, "E_B5_IDSlave", QRect(110, 40, 60, 21));
    CB_B5_EnableDisable = make_list(TS_B5B6, "CB_B5_EnableDisable", QRect(180, 40, 110, 22));
    Btn_B5_Write = make_button(TS_B5B6, "Btn_B5_Write", QRect(300, 37, 130, 28), ":/icons/export.png");
    L_Title_B6 = make_label(TS_B5B6, "L_Title_B6", 12, 100, true);
    L_B6_NumPoll = make_label(TS_B5B6, "L_B6_NumPoll", 12, 129);
    E_B6_NumPoll = make_edit(TS_B5B6, "E_B6_NumPoll", QRect(110, 126, 60, 21));
    CB_B6_EnableDisable = make_list(TS_B5B6, "CB_B6_EnableDisable", QRect(180, 126, 110, 22));
    Btn_B6_Write = make_button(TS_B5B6, "Btn_B6_Write", QRect(300, 123, 130, 28), ":/icons/export.png");
    E_B5_IDSlave->setText(QStringLiteral("1"));
    E_B6_NumPoll->setText(QStringLiteral("1"));

    Btn_Exit = make_button(this, "Btn_Exit", QRect(16, kClientHeight - 40 + 6, 110, 28), ":/icons/close.png");
    L_No_Answer = make_label(this, "L_No_Answer", 140, kClientHeight - 40 + 13);
    QPalette notice = L_No_Answer->palette();
    notice.setColor(QPalette::WindowText, QColor(200, 0, 0));
    L_No_Answer->setPalette(notice);
    L_No_Answer->hide();
    // Enter in the address box must not close the window.
    Btn_Exit->setAutoDefault(false);

    // The row starts at 465 + 4 = 469. The controls after the first check box get a provisional x
    // here; place_extras sets the real one once their texts are known.
    const int extras_top = kClientHeight + 4;
    CB_Project_Polls = make_check_box(this, "CB_Project_Polls", 16, extras_top + 3);
    CB_Auto_Refresh = make_check_box(this, "CB_Auto_Refresh", 16, extras_top + 3);
    SE_Refresh_Seconds = new QSpinBox(this);
    SE_Refresh_Seconds->setObjectName(QStringLiteral("SE_Refresh_Seconds"));
    SE_Refresh_Seconds->setRange(service::kShortestRefreshSeconds, service::kLongestRefreshSeconds);
    SE_Refresh_Seconds->setValue(static_cast<int>(service::kDefaultRefresh.count()));
    SE_Refresh_Seconds->setGeometry(0, extras_top, 44, 22);
    L_Refresh_Unit = make_label(this, "L_Refresh_Unit", 0, extras_top + 4);
    L_Refresh_Count = make_label(this, "L_Refresh_Count", 0, extras_top + 4);
    L_Refresh_Count->hide();

    // Both timers are single-shot because the time to wait is worked out anew on each arming, from
    // what m_session and m_refresh report as left.
    Timer_Answer_Wait = new QTimer(this);
    Timer_Answer_Wait->setObjectName(QStringLiteral("Timer_Answer_Wait"));
    Timer_Answer_Wait->setSingleShot(true);
    connect(Timer_Answer_Wait, &QTimer::timeout, this, &TFAdvanceFunctions::Timer_Answer_WaitTimer);
    Timer_Refresh = new QTimer(this);
    Timer_Refresh->setObjectName(QStringLiteral("Timer_Refresh"));
    Timer_Refresh->setSingleShot(true);
    connect(Timer_Refresh, &QTimer::timeout, this, &TFAdvanceFunctions::Timer_RefreshTimer);

    L_Status_TransparenMode->setText(QStringLiteral("--"));
    L_Status_TransparenMode->adjustSize();

    E_Find = make_edit(this, "E_Find", QRect(kPages.x(), kPages.y(), kPages.width(), 24));
    E_Find->setClearButtonEnabled(true);
    E_Find->hide();
    connect(E_Find, &QLineEdit::textChanged, this, &TFAdvanceFunctions::apply_filter);
    A_Find = new QAction(this);
    A_Find->setObjectName(QStringLiteral("A_Find"));
    A_Find->setShortcut(QKeySequence::Find);
    connect(A_Find, &QAction::triggered, this, &TFAdvanceFunctions::Find_Click);
    addAction(A_Find);
    A_Copy = new QAction(this);
    A_Copy->setObjectName(QStringLiteral("A_Copy"));
    A_Copy->setShortcut(QKeySequence::Copy);
    // The grid's key: an edit box copies its own text.
    A_Copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(A_Copy, &QAction::triggered, this, &TFAdvanceFunctions::Copy_Cells);
    A_Undo = new QAction(this);
    A_Undo->setObjectName(QStringLiteral("A_Undo"));
    A_Undo->setShortcut(QKeySequence::Undo);
    connect(A_Undo, &QAction::triggered, this, &TFAdvanceFunctions::Undo_Click);
    addAction(A_Undo);
    A_Redo = new QAction(this);
    A_Redo->setObjectName(QStringLiteral("A_Redo"));
    A_Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(A_Redo, &QAction::triggered, this, &TFAdvanceFunctions::Redo_Click);
    addAction(A_Redo);
    for (QTableView* grid : {ACG, ACG2}) {
        // One rectangle of cells, as a spreadsheet selects them.
        grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        grid->addAction(A_Copy);
    }
    // Answers and edits change the cells a find looks in.
    for (PollGridModel* model : {m_status_model, m_errors_model}) {
        connect(model, &QAbstractItemModel::dataChanged, this, &TFAdvanceFunctions::apply_filter);
        connect(model, &QAbstractItemModel::modelReset, this, &TFAdvanceFunctions::apply_filter);
    }
    // Each control's y as built is kept as the base for lay_out, so this must come after the
    // controls are placed. The list mixes children of the window with children of the tab pages;
    // lay_out tells them apart by their parent.
    for (QWidget* below :
        std::initializer_list<QWidget*>{Btn_Read_Status, Btn_Write_Status, Btn_Copy, Btn_Read_Errors, Btn_Exit,
            L_No_Answer, CB_Project_Polls, CB_Auto_Refresh, SE_Refresh_Seconds, L_Refresh_Unit, L_Refresh_Count})
        m_below_grids.emplace_back(below, below->y());

    QWidget* order[] = {E_IP_Address, E_Find, PageControl1, ACG, Btn_Read_Status, Btn_Write_Status, Btn_Copy, ACG2,
        Btn_Read_Errors, Btn_Read_Status_Transparent_Mode, CB_WS_TransparentMode, Btn_Write_Status_Transparent_Mode,
        E_B5_IDSlave, CB_B5_EnableDisable, Btn_B5_Write, E_B6_NumPoll, CB_B6_EnableDisable, Btn_B6_Write, Btn_Exit,
        CB_Project_Polls, CB_Auto_Refresh, SE_Refresh_Seconds};
    // Each call links one neighbour to the next, so the array reads as the whole tab order. Pages
    // out of view are passed over, since focus does not go to hidden widgets.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Btn_Read_Status, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_StatusClick);
    connect(Btn_Write_Status, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_StatusClick);
    connect(Btn_Copy, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_CopyClick);
    connect(Btn_Read_Errors, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_ErrorsClick);
    connect(Btn_Write_Status_Transparent_Mode, &QPushButton::clicked, this,
        &TFAdvanceFunctions::Btn_Write_Status_Transparent_ModeClick);
    connect(Btn_Read_Status_Transparent_Mode, &QPushButton::clicked, this,
        &TFAdvanceFunctions::Btn_Read_Status_Transparent_ModeClick);
    connect(Btn_B5_Write, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B5_WriteClick);
    connect(Btn_B6_Write, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B6_WriteClick);
    connect(Btn_Exit, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_ExitClick);
    connect(CB_Project_Polls, &QCheckBox::toggled, this, &TFAdvanceFunctions::CB_Project_PollsClick);
    connect(CB_Auto_Refresh, &QCheckBox::toggled, this, &TFAdvanceFunctions::CB_Auto_RefreshClick);
    // A new interval counts at once: arm_refresh starts the timer again with the time left under
    // it, or stops it if no repeat is wanted.
    connect(SE_Refresh_Seconds, &QSpinBox::valueChanged, this, [this](int seconds) {
        m_refresh.set_interval(std::chrono::seconds(seconds));
        arm_refresh();
    });
    // The read that is repeated depends on the tab in view, so a change of tab may have to start
    // or stop the timer.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { arm_refresh(); });

    PageControl1->setCurrentIndex(0);
    apply_texts();
}

// After an ordinary hide, hideEvent has already run FormClose and m_open is false; this covers a
// window destroyed while its session is still open.
TFAdvanceFunctions::~TFAdvanceFunctions()
{
    // The port outlives the windows: it must not hand datagrams to one that is gone.
    if (m_open)
        FormClose();
}

// Makes a grid whose cells cannot be edited; build then widens the edit triggers for ACG alone.
// The model is set before the widths because a view without a model has no columns to size. The
// widths are taken in column order from 0.
QTableView* TFAdvanceFunctions::make_grid(QWidget* page, const char* name, PollGridModel* model,
    std::initializer_list<int> widths)
{
    auto* grid = new QTableView(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(kGrid);
    // The poll numbers: the N column is the device's and stays empty.
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setModel(model);
    int column = 0;
    for (const int width : widths)
        grid->setColumnWidth(column++, width);
    return grid;
}

// Loads two runs of texts into one array: places 0 to kTextCount - 1 hold the run from kFirstText,
// and the extra run follows straight after. The constructor calls this before the controls exist,
// so at that point the texts are stored and just the window title is set; build applies the rest.
void TFAdvanceFunctions::Set_Lang()
{
    Texts t;
    for (int i = 0; i < kTextCount; ++i)
        t[static_cast<size_t>(i)] = qtext(kFirstText + i);
    for (int i = 0; i < kExtraTextCount; ++i)
        t[static_cast<size_t>(kTextCount + i)] = qtext(kFirstExtraText + i);
    m_texts = std::move(t);
    setWindowTitle(m_texts[0]);
    if (built())
        apply_texts();
}

// Turns a text number into its place in m_texts, the counterpart of the two loops in Set_Lang. The
// number kFirstExtraText itself gives kTextCount + 0, the place right after the first run. The
// index must belong to one of the two loaded runs.
const QString& TFAdvanceFunctions::at(int index) const
{
    const int i = index < kFirstExtraText ? index - kFirstText : kTextCount + index - kFirstExtraText;
    return m_texts[static_cast<size_t>(i)];
}

void TFAdvanceFunctions::apply_texts()
{
    L_SW_Desc->setText(at(1201));
    L_IP_Address->setText(at(1202));
    // Tabs 0 to 3 take texts 1203 to 1206, in the order in which build added the pages.
    for (int page = 0; page < 4; ++page)
        PageControl1->setTabText(page, at(1203 + page));
    fit_tab_captions();
    Btn_Read_Status->setText(at(1207));
    Btn_Write_Status->setText(at(1208));
    Btn_Copy->setText(at(1209));
    m_status_model->set_titles({at(1210), at(1211), at(1212), at(1213)});
    Btn_Read_Errors->setText(at(1214));
    m_errors_model->set_titles({at(1215), at(1216), at(1217)});
    L_RS_TransparentMode->setText(at(1218));
    Btn_Read_Status_Transparent_Mode->setText(at(1219));
    L_WS_TransparentMode->setText(at(1220));
    Btn_Write_Status_Transparent_Mode->setText(at(1221));
    // Fills a list with two consecutive texts, for example 1222 and 1223. The click handlers pass
    // on the index and not the wording, so the order carries meaning: index 0 of
    // CB_WS_TransparentMode makes write_mode_request receive true. Refilling also puts the choice
    // back to the first entry, so a change of language resets the three lists.
    const auto fill = [this](QComboBox* list, int first) {
        list->clear();
        list->addItem(at(first));
        list->addItem(at(first + 1));
        list->setCurrentIndex(0);
    };
    fill(CB_WS_TransparentMode, 1222);
    L_Title_B5->setText(at(1224));
    L_B5_IDDlave->setText(at(1225));
    fill(CB_B5_EnableDisable, 1226);
    Btn_B5_Write->setText(at(1228));
    L_Title_B6->setText(at(1229));
    L_B6_NumPoll->setText(at(1230));
    fill(CB_B6_EnableDisable, 1231);
    Btn_B6_Write->setText(at(1233));
    Btn_Exit->setText(at(1234));
    for (QLabel* label : {L_SW_Desc, L_IP_Address, L_RS_TransparentMode, L_WS_TransparentMode, L_Title_B5, L_B5_IDDlave,
             L_Title_B6, L_B6_NumPoll})
        label->adjustSize();

    const std::pair<QPushButton*, int> hints[] = {{Btn_Read_Status, kTextServiceReadStatusHint},
        {Btn_Write_Status, kTextServiceWriteStatusHint}, {Btn_Copy, kTextServiceCopyHint},
        {Btn_Read_Errors, kTextServiceReadErrorsHint}, {Btn_Read_Status_Transparent_Mode, kTextServiceReadModeHint},
        {Btn_Write_Status_Transparent_Mode, kTextServiceWriteModeHint}, {Btn_B5_Write, kTextServiceSlaveHint},
        {Btn_B6_Write, kTextServicePollHint}, {Btn_Exit, kTextServiceExitHint}};
    for (const auto& [button, hint] : hints)
        button->setToolTip(at(hint));
    E_Find->setPlaceholderText(at(kTextServiceFind));
    E_Find->setToolTip(at(kTextServiceFind));

    CB_Project_Polls->setText(at(kTextServiceProjectPolls));
    CB_Project_Polls->setToolTip(at(kTextServiceProjectPollsHint));
    CB_Auto_Refresh->setText(at(kTextServiceRefresh));
    CB_Auto_Refresh->setToolTip(at(kTextServiceRefreshHint));
    SE_Refresh_Seconds->setToolTip(at(kTextServiceRefreshHint));
    L_Refresh_Unit->setText(at(kTextServiceRefreshUnit));
    // The count's wording depends on the language as well, and place_extras must run after the
    // texts are set because it measures them.
    show_refresh_count();
    place_extras();
}

void TFAdvanceFunctions::place_extras()
{
    // From the left, each control after the one before it, as wide as its text in this language.
    CB_Project_Polls->adjustSize();
    CB_Auto_Refresh->adjustSize();
    L_Refresh_Unit->adjustSize();
    // With a first check box 150 pixels wide at x 16, the second one starts at 16 + 150 + 24 =
    // 190. The y values stay as build set them, or as lay_out has moved them since.
    int x = CB_Project_Polls->x() + CB_Project_Polls->width() + 24;
    CB_Auto_Refresh->move(x, CB_Auto_Refresh->y());
    x += CB_Auto_Refresh->width() + 2;
    SE_Refresh_Seconds->move(x, SE_Refresh_Seconds->y());
    x += SE_Refresh_Seconds->width() + 4;
    L_Refresh_Unit->move(x, L_Refresh_Unit->y());
    x += L_Refresh_Unit->width() + 16;
    L_Refresh_Count->move(x, L_Refresh_Count->y());
}

void TFAdvanceFunctions::fit_tab_captions()
{
    // The four captions together are about as wide as the window in its own type, which
    // leaves no room for the tabs' margins: a smaller type shows each of them whole.
    QTabBar* bar = PageControl1->tabBar();
    // Starting from the window's own type each time lets the captions grow again when a language
    // with shorter words is chosen. From 9 points the loop can go down through 8.5, 8 and 7.5 to
    // 7, where it ends even if the tabs are still too wide. A font sized in pixels reports -1
    // points and is left as it is.
    QFont type = font();
    bar->setFont(type);
    while (bar->sizeHint().width() > PageControl1->width() && type.pointSizeF() > kSmallestTabPoints) {
        type.setPointSizeF(type.pointSizeF() - 0.5);
        bar->setFont(type);
    }
}

void TFAdvanceFunctions::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, as when a minimised window is restored.
    // Running FormShow then would clear the undo history and switch off the refresh in the middle
    // of an opening.
    if (!event->spontaneous()) {
        FormShow();
        show_at_remembered_size();
        lay_out();
    }
    TFForm::showEvent(event);
}

void TFAdvanceFunctions::hideEvent(QHideEvent* event)
{
    // For the same reason a spontaneous hide leaves the session and its port open; only a hide
    // made by the program ends them.
    if (!event->spontaneous())
        FormClose();
    TFForm::hideEvent(event);
}

void TFAdvanceFunctions::resizeEvent(QResizeEvent* event)
{
    TFForm::resizeEvent(event);
    lay_out();
}

// Places everything from the base geometry plus the difference to the first window size of 635 by
// 495. At a height of 595 with the find line open, taller is 100 and find is 30: the grids become
// 236 + 70 = 306 high, and Btn_Copy moves from 248 to 318 on its page, while Btn_Exit, a child of
// the window, moves from 431 to 531. Below 495 taller is negative and the grids shrink. A resize
// can arrive before build, when there is nothing to place.
void TFAdvanceFunctions::lay_out()
{
    if (!PageControl1)
        return;
    const int wider = width() - kClientWidth;
    const int taller = height() - kClientHeight - kExtrasHeight;
    // isHidden asks about the line's own state; isVisible would also be false while the window
    // itself is not on screen.
    const int find = !E_Find->isHidden() ? kFindHeight : 0;
    E_Find->resize(kPages.width() + wider, E_Find->height());
    PageControl1->setGeometry(kPages.adjusted(0, find, wider, taller));
    for (QTableView* grid : {ACG, ACG2})
        grid->setGeometry(kGrid.adjusted(0, 0, wider, taller - find));
    for (const auto& [control, top] : m_below_grids) {
        // The page has already moved down by the height of the find line, so its own controls step
        // back up by that amount to stay inside it. The window's controls do not.
        const bool on_page = control->parentWidget() != this;
        control->move(control->x(), top + taller - (on_page ? find : 0));
    }
}

void TFAdvanceFunctions::keyPressEvent(QKeyEvent* event)
{
    // The first Escape closes the find line, the next one the window.
    if (built() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !E_Find->isHidden()) {
        close_find();
        return;
    }
    TFForm::keyPressEvent(event);
}

void TFAdvanceFunctions::Find_Click()
{
    ensure_built();
    E_Find->show();
    E_Find->setFocus(Qt::ShortcutFocusReason);
    E_Find->selectAll();
    lay_out();
    apply_filter();
}

void TFAdvanceFunctions::close_find()
{
    ensure_built();
    {
        // Without the blocker, clear would run apply_filter through textChanged, and the pass
        // after hiding the line would then be a second one.
        const QSignalBlocker blocker(E_Find);
        E_Find->clear();
    }
    E_Find->hide();
    lay_out();
    apply_filter();
    if (QTableView* grid = grid_in_view())
        grid->setFocus(Qt::OtherFocusReason);
}

QTableView* TFAdvanceFunctions::grid_in_view() const
{
    if (PageControl1->currentWidget() == TS_B0B1)
        return ACG;
    if (PageControl1->currentWidget() == TS_B2)
        return ACG2;
    return nullptr;
}

// Hides the rows of both grids that do not match the find text. A hidden find line counts as empty
// text, which is how close_find ends a search. m_filtered remembers that the last pass had a text,
// so clearing it still gets one more pass to show the rows again, while later changes to the data
// cost nothing until the next search.
void TFAdvanceFunctions::apply_filter()
{
    if (!E_Find)
        return;
    const std::string text = !E_Find->isHidden() ? E_Find->text().toStdString() : std::string();
    if (text.empty() && !m_filtered)
        return;
    for (QTableView* grid : {ACG, ACG2}) {
        const QAbstractItemModel* model = grid->model();
        std::vector<std::string> texts(static_cast<size_t>(model->columnCount()));
        for (int r = 0; r < model->rowCount(); ++r) {
            // The model's number column has no data to search, so the poll number stands in for
            // it: row 0 is found as 1.
            texts[0] = std::to_string(r + 1);
            for (int c = 1; c < model->columnCount(); ++c)
                texts[static_cast<size_t>(c)] = model->index(r, c).data().toString().toStdString();
            const bool hide = !cells_match({texts.begin(), texts.end()}, text);
            // Only rows whose state changes are touched, which spares the view needless layout
            // work when an answer refreshes many cells.
            if (grid->isRowHidden(r) != hide)
                grid->setRowHidden(r, hide);
        }
    }
    m_filtered = !text.empty();
}

void TFAdvanceFunctions::Copy_Cells()
{
    ensure_built();
    QTableView* grid = grid_in_view();
    if (!grid)
        return;
    // The selected rectangle, or the current cell; the rows a find hides are not copied.
    QModelIndexList cells = grid->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && grid->currentIndex().isValid())
        cells.append(grid->currentIndex());
    if (cells.isEmpty())
        return;
    // The copied block is the bounding rectangle of the selection. With rows 2 to 5 selected and
    // row 3 hidden by a find, the loop below writes rows 2, 4 and 5, each from the leftmost to the
    // rightmost column.
    int top = cells.front().row(), bottom = top, left = cells.front().column(), right = left;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    CellBlock block;
    for (int r = top; r <= bottom; ++r) {
        if (grid->isRowHidden(r))
            continue;
        auto& row = block.rows.emplace_back();
        for (int c = left; c <= right; ++c)
            row.push_back(grid->model()->index(r, c).data().toString().toStdString());
    }
    // If every row in the rectangle is hidden, the clipboard keeps what it had.
    if (block.rows.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(format_block(block)));
}

// Starts an opening: the receiver and session come first, then the view is reset, the device
// address is filled in and the port is tried for it, and last the poll rows and their descriptions
// are loaded. The address must be in its box before open_port_for_typed, which reads it from
// there.
void TFAdvanceFunctions::FormShow()
{
    ensure_built();
    // Callbacks that captured the earlier number compare it with this one and give up, even if the
    // window object is the same.
    ++m_generation;
    m_open = true;
    // Every opening shows every poll.
    if (!E_Find->isHidden())
        close_find();
    m_services.udp.set_receiver([this](const UdpEndpoint::Datagram& d) { IdUDPS1UDPRead(d); });
    m_session.open();
    show_no_answer({});
    {
        // Nothing is sent by itself until asked for in this opening.
        const QSignalBlocker blocker(CB_Auto_Refresh);
        CB_Auto_Refresh->setChecked(false);
    }
    // The blocked signal would have done this through CB_Auto_RefreshClick, so the stop and the
    // update of the count are made by hand.
    m_refresh.stop();
    show_refresh_count();

    const auto& ws = m_services.app.ws;
    E_IP_Address->setText(qs(service::device_address_of(ws.ParGen_File)));
    open_port_for_typed();

    m_grids->FormShow();
    // The write statuses start again from "Enable": the last opening's steps would undo into
    // another session.
    m_history.clear();
    std::string table_error;
    if (!ws.Set_Access_File.empty()) {
        const auto table = service::load_poll_table(ws.Set_Access_File);
        m_grids->describe(service::poll_descriptions(table.rows, m_services.app.lang));
        table_error = table.error;
    }
    // Without a poll of the project's table the switch would empty the grids.
    CB_Project_Polls->setEnabled(m_grids->project_polls > 0);
    {
        // The switch is set without its signal because the rows are brought into line by the
        // direct call below.
        const QSignalBlocker blocker(CB_Project_Polls);
        if (m_grids->project_polls == 0)
            CB_Project_Polls->setChecked(false);
    }
    // Called directly, since toggled is not emitted when the state stays the same, and the number
    // of rows to show may still differ from the last opening.
    CB_Project_PollsClick(CB_Project_Polls->isChecked());
    m_status_model->refresh();
    m_errors_model->refresh();

    // Told once the window is up, which stays usable.
    if (!table_error.empty()) {
        // The zero timer runs after the current event, so the message does not hold up showing the
        // window. If the window is closed or opened again before that, the generation differs and
        // the message is dropped.
        QTimer::singleShot(0, this, [this, table_error, generation = m_generation] {
            if (generation == m_generation)
                m_services.prompt.error(table_error);
        });
    }
}

// Tries to open the port ahead of the first request: it resolves the typed host, asks which local
// address leads to it and binds there. A host that cannot be resolved or reached ends the attempt
// silently; a failed bind is reported.
void TFAdvanceFunctions::open_port_for_typed()
{
    // The port is bound on the local address that reaches the device, so the device's address
    // comes first. One that cannot be found or reached is said when a request is sent, as the
    // address may still change before that.
    QPointer<TFAdvanceFunctions> self(this);
    // The answer may come after the window is gone or closed, so the callback holds a QPointer and
    // the generation and not a plain this.
    service::resolve_device_async(m_services.udp, E_IP_Address->text().toStdString(),
        [self, generation = m_generation](const UdpEndpoint::Resolved& address) {
            if (!self || generation != self->m_generation || !address.ok())
                return;
            const auto source = self->m_services.udp.source_for(address.address);
            if (!source.ok())
                return;
            const auto failure = service::open_port_on(self->m_services.udp, source.address);
            if (!failure)
                return;
            // Told once the window is up, which stays usable; sending tries the port again.
            QTimer::singleShot(0, self, [self, failure, generation] {
                if (self && generation == self->m_generation)
                    self->show_failure(*failure);
            });
        });
}

// Ends an opening in an order that lets nothing start again: the generation is raised first, then
// the session and the refresh stop, and the receiver is removed before the port is closed. Timers
// left running would fire into a closed session.
void TFAdvanceFunctions::FormClose()
{
    ++m_generation;
    m_open = false;
    m_session.close();
    m_refresh.stop();
    // The timers are created together in build, so one check covers both.
    if (Timer_Answer_Wait) {
        Timer_Answer_Wait->stop();
        Timer_Refresh->stop();
    }
    m_services.udp.set_receiver({});
    m_services.udp.close();
}

void TFAdvanceFunctions::Btn_Read_StatusClick()
{
    ensure_built();
    send(service::read_status_request());
}

void TFAdvanceFunctions::Btn_Write_StatusClick()
{
    ensure_built();
    // Sends the write column as it stands in m_grids, edits and Copy Status included.
    send(service::write_status_request(m_grids->write_disabled()));
}

void TFAdvanceFunctions::Btn_CopyClick()
{
    ensure_built();
    // The copy goes through m_history so that Undo_Click can take it back; changing m_grids
    // directly would leave the history out of step with the grid.
    m_history.apply(*m_grids, [](service::PollGrids& grids) { grids.Copy_Status(); });
    m_status_model->refresh();
}

void TFAdvanceFunctions::Undo_Click()
{
    ensure_built();
    // With nothing to undo there is no row, and neither the tab nor the selection moves.
    if (const auto row = m_history.undo(*m_grids))
        show_poll(*row);
}

void TFAdvanceFunctions::Redo_Click()
{
    ensure_built();
    if (const auto row = m_history.redo(*m_grids))
        show_poll(*row);
}

// Brings the poll changed by an undo or redo into view. The row must exist in the model before it
// can be tested for hiding or selected: if the grid shows 10 rows and the step concerns row 40,
// unchecking CB_Project_Polls restores the full number of rows through its toggled signal. Closing
// the find line then shows the row if the filter hid it, and the cell is selected last because
// close_find moves the focus.
void TFAdvanceFunctions::show_poll(int row)
{
    m_status_model->refresh();
    PageControl1->setCurrentWidget(TS_B0B1);
    // A poll the project's polls or the find line hide is shown again.
    if (row >= m_status_model->rowCount())
        CB_Project_Polls->setChecked(false);
    if (ACG->isRowHidden(row))
        close_find();
    const QModelIndex cell = m_status_model->index(row, 2);
    ACG->setCurrentIndex(cell);
    ACG->scrollTo(cell);
    ACG->setFocus(Qt::OtherFocusReason);
}

void TFAdvanceFunctions::Btn_Read_ErrorsClick()
{
    ensure_built();
    send(service::read_errors_request());
}

void TFAdvanceFunctions::Btn_Write_Status_Transparent_ModeClick()
{
    ensure_built();
    send(service::write_mode_request(CB_WS_TransparentMode->currentIndex() == 0));
}

void TFAdvanceFunctions::Btn_Read_Status_Transparent_ModeClick()
{
    ensure_built();
    // The old mode is wiped before asking, so that it cannot be taken for the new answer if none
    // comes.
    L_Status_TransparenMode->setText(QStringLiteral("--"));
    L_Status_TransparenMode->adjustSize();
    send(service::read_mode_request());
}

void TFAdvanceFunctions::Btn_B5_WriteClick()
{
    ensure_built();
    const auto checked = service::slave_request(E_B5_IDSlave->text().toStdString(),
        CB_B5_EnableDisable->currentIndex());
    // The typed number is checked before anything is queued; on bad input request is empty and
    // error_text names the message to show. Btn_B6_WriteClick works the same way.
    if (!checked.request) {
        m_services.prompt.error(text(checked.error_text));
        return;
    }
    send(*checked.request);
}

void TFAdvanceFunctions::Btn_B6_WriteClick()
{
    ensure_built();
    const auto checked = service::poll_request(E_B6_NumPoll->text().toStdString(), CB_B6_EnableDisable->currentIndex());
    if (!checked.request) {
        m_services.prompt.error(text(checked.error_text));
        return;
    }
    send(*checked.request);
}

void TFAdvanceFunctions::Btn_ExitClick()
{
    accept();
}

// The host is read from the box here, at the time of queuing, so later typing does not redirect a
// request already waiting. The repeat mark travels with the request and changes how resolved
// treats a failure and the notice.
void TFAdvanceFunctions::send(service::Request request, bool repeat)
{
    m_session.enqueue(std::move(request), E_IP_Address->text().toStdString(), repeat);
    send_next();
}

void TFAdvanceFunctions::send_next()
{
    // A dotted address is answered at once, and the loop goes on with the next request.
    while (const auto lookup = m_session.next_lookup()) {
        // The lookup can outlive the window, hence the QPointer. The ticket links the result to
        // its request, and resolved ignores a ticket that the session no longer knows.
        QPointer<TFAdvanceFunctions> self(this);
        service::resolve_device_async(m_services.udp, lookup->host,
            [self, ticket = lookup->ticket](const UdpEndpoint::Resolved& address) {
                if (self)
                    self->resolved(ticket, address);
            });
    }
}

// Finishes one lookup: opens the port for the address and sends the request, with the first
// failure ending the chain. On success the notice is cleared unless the request is a repeat or one
// that leaves the last command unchanged; then the timers are armed and send_next goes on with the
// queue.
void TFAdvanceFunctions::resolved(std::uint64_t ticket, const UdpEndpoint::Resolved& address)
{
    const auto p = m_session.looked_up(ticket);
    if (!p)
        return;
    std::optional<TextMessage> failure;
    if (!address.ok())
        failure = service::unresolved_message(p->host, address);
    else
        failure = service::open_port_for(m_services.udp, address.address);
    // One time is used both for sending and for the refresh, so the two count from the same
    // moment.
    const auto now = m_services.clock.now();
    if (!failure)
        failure = service::send_request(m_services.udp, m_session, address.address, p->request, p->host, now);
    if (failure) {
        // The requests still waiting are dropped before the message, so that one fault is not
        // reported again for each of them.
        m_session.drop_queue();
        if (p->repeat) {
            // Repeating it would tell the same failure every few seconds.
            CB_Auto_Refresh->setChecked(false);
        }
        show_failure(*failure);
        arm_refresh();
        return;
    }
    // A repeat leaves a notice standing until an answer ends it, so that it does not flicker.
    if (p->request.awaits_answer() && !p->repeat)
        show_no_answer({});
    else if (!p->request.awaits_answer() && p->request.last_cmd != service::kUnchanged)
        show_no_answer({}); // B5 and B6: the earlier read's answer is no longer taken
    // Only repeats are counted, not reads started with a button. The number of reads sent so far
    // is passed along; IdUDPS1UDPRead passes it again when an answer comes.
    if (p->repeat) {
        m_refresh.sent(now, m_session.reads_sent());
        show_refresh_count();
    }
    arm_answer_wait();
    send_next();
    arm_refresh();
}

// Handles each datagram that reaches the port. One that the session does not accept is dropped
// before it can touch the notice, the timers or the grids. An accepted one first clears the
// notice, and an empty answer then puts its own in place.
void TFAdvanceFunctions::IdUDPS1UDPRead(const UdpEndpoint::Datagram& datagram)
{
    ensure_built();
    const auto answer = m_session.take(datagram.sender, datagram.bytes);
    if (!answer)
        return;
    arm_answer_wait();
    show_no_answer({});
    if (std::holds_alternative<service::EmptyAnswer>(*answer)) {
        show_no_answer(qs(render_message(m_services.app.lang, m_session.empty_answer())));
    } else {
        if (const auto* status = std::get_if<service::StatusAnswer>(&*answer)) {
            m_grids->apply(*status);
            // Copy Status and the edits were made against the last read; undone after a newer
            // one, they would put back what the gateway no longer holds.
            m_history.clear();
            m_status_model->refresh();
        } else if (const auto* errors = std::get_if<service::ErrorsAnswer>(&*answer)) {
            m_grids->apply(*errors);
            m_errors_model->refresh();
        } else if (const auto* mode = std::get_if<service::ModeAnswer>(&*answer)) {
            // Text 1238 stands for enabled and 1237 for not enabled, the higher number for true.
            L_Status_TransparenMode->setText(qtext(mode->enabled ? 1238 : 1237));
            L_Status_TransparenMode->adjustSize();
        }
        // An empty answer does not come here, so it does not raise the answered count.
        m_refresh.answered(m_session.reads_sent());
        show_refresh_count();
    }
    arm_refresh();
}

// Starts the timer for the time the session still has to wait, or stops it when no answer is
// awaited. It is called after each send and each accepted answer, so the timer follows the
// session's current wait.
void TFAdvanceFunctions::arm_answer_wait()
{
    const auto left = m_session.wait_left(m_services.clock.now());
    if (left)
        Timer_Answer_Wait->start(*left);
    else
        Timer_Answer_Wait->stop();
}

void TFAdvanceFunctions::Timer_Answer_WaitTimer()
{
    // wait_ran_out decides whether the wait is really over, which makes an early call harmless:
    // Timer_RefreshTimer calls this too, and without a notice the timer is simply armed again.
    if (const auto notice = m_session.wait_ran_out(m_services.clock.now()))
        show_no_answer(qs(render_message(m_services.app.lang, *notice)));
    arm_answer_wait();
}

// The read to repeat for the tab in view. The two tabs without a grid have none, and there
// arm_refresh stops the timer while m_refresh stays on, so the repeats go on when the user returns
// to a grid.
std::optional<service::Request> TFAdvanceFunctions::repeated_read() const
{
    if (PageControl1->currentWidget() == TS_B0B1)
        return service::read_status_request();
    if (PageControl1->currentWidget() == TS_B2)
        return service::read_errors_request();
    return std::nullopt;
}

// Sets the timer for the next repeat, or stops it when the refresh reports no time left to wait
// for or the tab has no read. As the answer depends on the session, sends, answers and failures
// all end with this call.
void TFAdvanceFunctions::arm_refresh()
{
    const auto left = m_refresh.left(m_services.clock.now(), m_session);
    if (left && repeated_read())
        Timer_Refresh->start(*left);
    else
        Timer_Refresh->stop();
}

void TFAdvanceFunctions::Timer_RefreshTimer()
{
    // A wait that ran out is told before the next repeat begins one of its own.
    Timer_Answer_WaitTimer();
    auto read = repeated_read();
    // The time is checked again because this also runs straight from CB_Auto_RefreshClick and not
    // just when the timer fires. Passing true marks the request as a repeat.
    if (read && m_refresh.due(m_services.clock.now(), m_session))
        send(std::move(*read), true);
    arm_refresh();
}

void TFAdvanceFunctions::CB_Auto_RefreshClick(bool on)
{
    if (on) {
        m_refresh.start(std::chrono::seconds(SE_Refresh_Seconds->value()), m_services.clock.now());
        // The timer's handler is called directly, so the first read goes out at once if it is
        // already due; otherwise the handler arms the timer for it.
        Timer_RefreshTimer();
    } else {
        m_refresh.stop();
        Timer_Refresh->stop();
    }
    show_refresh_count();
}

// Both grids show the same polls, so their models always get the same number of rows from here.
void TFAdvanceFunctions::CB_Project_PollsClick(bool on)
{
    const int rows = m_grids->rows_shown(on);
    m_status_model->set_rows(rows);
    m_errors_model->set_rows(rows);
}

void TFAdvanceFunctions::show_refresh_count()
{
    if (!m_refresh.on()) {
        L_Refresh_Count->hide();
        return;
    }
    // The two numbers fill the text in the order sent, answered: 12 and 11 mean that one repeat
    // has no counted answer so far.
    L_Refresh_Count->setText(qs(fill_in(at(kTextServiceRefreshCount).toStdString(),
        {std::to_string(m_refresh.sent_count()), std::to_string(m_refresh.answered_count())})));
    L_Refresh_Count->adjustSize();
    L_Refresh_Count->show();
}

void TFAdvanceFunctions::show_failure(const TextMessage& message)
{
    m_services.prompt.error(render_message(m_services.app.lang, message));
}

// An empty text hides the notice, which is why callers pass {} to clear it.
void TFAdvanceFunctions::show_no_answer(const QString& text)
{
    L_No_Answer->setText(text);
    L_No_Answer->adjustSize();
    L_No_Answer->setVisible(!text.isEmpty());
}

} // namespace trelmar
