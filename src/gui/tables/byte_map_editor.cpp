/*
 * Edits, one CAN frame at a time, the EtherNet/IP byte position that belongs to each data byte of
 * the frame. FormShow() reads the document into m_map and fills the list; choosing a row makes
 * show_frame() copy that frame's positions into the boxes. Typed text is flagged in m_typed until
 * EditExit() stores it in the map, records it in m_history and has recheck() renew the failure
 * marks. m_frame is the frame in the boxes, or -1 for none, and list rows have the same numbers as
 * the map's frames. OK, export, copy and paste first call take_typed(), so that they work on what
 * the boxes show.
 */
#include "gui/tables/byte_map_editor.h"

#include "core/app/text_convert.h"
#include "core/app/workspace.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/tables/table_kind.h"
#include "core/tables/table_project.h"
#include "core/tables/table_session.h"
#include "gui/tables/editor_keys.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/table_files.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace trelmar {

namespace {

constexpr int kClientWidth = 654;
constexpr int kClientHeight = 508;
constexpr int kTitleHeight = 69;
constexpr int kButtonPanelHeight = 40;
constexpr int kPanelTop = 88;
// With eight panels the last one ends at 88 + 7 * 48 + 41 = 465, level with the end of the list at
// 88 + 377, and the button panel begins just below, at 508 - 40 = 468. A change to one of these
// numbers has to keep the others in step.
constexpr int kPanelPitch = 48;
constexpr int kPanelsLeft = 184;
constexpr int kPanelWidth = 457;
constexpr int kHintMargin = 8;
constexpr QRect kListPlace(8, 88, 169, 377);
constexpr int kFindHeight = 22;

// The window's block of texts, and the offsets in it.
constexpr int kRecInfoTexts = 2000;
constexpr int kSenInfoTexts = 2200;
constexpr int kCaption = 0;
constexpr int kDescription = 1;
constexpr int kOK = 2;
constexpr int kCancel = 3;
constexpr int kTitleCob = 4;
constexpr int kTitleBytes = 5;
// The byte labels take consecutive texts from here: with eight bytes the last is 6 + 7 = 13,
// directly before kOfEtherNetIP.
constexpr int kFirstByte = 6;
constexpr int kOfEtherNetIP = 14;
constexpr int kNotInUse = 15;

// A missing table kind ends the program in qFatal(), so the pointer is not null where it is
// dereferenced.
const TableKind& kind_of(bool receive)
{
    const TableKind* kind = find_table_kind(receive ? "can-rx-info" : "can-tx-info");
    if (!kind)
        qFatal("no byte map kind");
    return *kind;
}

// The blank line goes in front of a text once something has been gathered, so "a" and "b" become
// "a", an empty line, "b", with nothing left over at either end.
std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const auto& t : texts)
        all += (all.empty() ? "" : "\n\n") + t;
    return all;
}

} // namespace

// The direction decides the table kind, the block of texts and the hints. Neither the controls nor
// the map exist yet: build() makes the first and FormShow() the second, so methods that can run
// earlier test for them.
TFByteMapEditor::TFByteMapEditor(Services& services, QWidget* parent, bool receive, const char* form_name)
    : TFForm(services, parent)
    , m_receive(receive)
    , m_kind(kind_of(receive))
{
    setObjectName(QString::fromLatin1(form_name));
    make_resizable(kClientWidth, kClientHeight);
    // The panels keep their size: the window grows from its first one.
    setMinimumSize(kClientWidth, kClientHeight);
    Set_Lang();
}

// Both windows keep their texts in the same order, so one offset serves both: the label of the
// third byte is 2000 + 6 + 2 = 2008 when receiving and 2200 + 6 + 2 = 2208 when sending.
int TFByteMapEditor::text_index(int offset) const
{
    return (m_receive ? kRecInfoTexts : kSenInfoTexts) + offset;
}

// Places the controls for the window's first size; lay_out() shifts them from there when the
// window is larger. The texts come last, from Set_Lang(), because it writes to nearly all the
// controls made here.
void TFByteMapEditor::build()
{
    L_SW_Desc = make_title_panel(kTitleHeight);
    L_SW_Code->parentWidget()->setObjectName(QStringLiteral("P_Title"));

    ST_Title_Cob = make_label(this, "ST_Title_Cob", 16, 70, true);
    ST_Title_Bytes = make_label(this, "ST_Title_Bytes", 192, 70, true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(kListPlace);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFByteMapEditor::ListBox1Click);
    // Mouse events of a list arrive at its viewport and key events at the list itself, so
    // eventFilter() has to watch both.
    ListBox1->viewport()->installEventFilter(this);
    ListBox1->installEventFilter(this);
    // Shift and Ctrl with a click or the arrows select frames to copy or cut together.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A failing frame's sign no taller than its text, so that the rows keep their height.
    const int sign = ListBox1->fontMetrics().height() - 2;
    ListBox1->setIconSize(QSize(sign, sign));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = context_menu(ListBox1);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ListBox1->viewport()->mapToGlobal(at));
    });

    E_Find = new QLineEdit(this);
    E_Find->setObjectName(QStringLiteral("E_Find"));
    E_Find->setGeometry(kListPlace.left(), kListPlace.top(), kListPlace.width(), kFindHeight);
    E_Find->setClearButtonEnabled(true);
    E_Find->installEventFilter(this);
    E_Find->hide();
    connect(E_Find, &QLineEdit::textChanged, this, &TFByteMapEditor::apply_find);

    for (int i = 0; i < kBytes; ++i) {
        const int k = i + 1;
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(k));
        panel->setGeometry(kPanelsLeft, kPanelTop + kPanelPitch * i, kPanelWidth, 41);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        Panel[i] = panel;
        L_Byte[i] = make_label(panel, QStringLiteral("L_Byte%1").arg(k), 16, 16);
        Edit[i] = make_edit(panel, QStringLiteral("Edit%1").arg(k), QRect(208, 13, 57, 19));
        L_Of_EtherNetIP[i] = make_label(panel, QStringLiteral("L_Of_EtherNetIP%1").arg(k), 272, 16);
        L_Not_In_Use[i] = make_label(panel, QStringLiteral("L_Not_In_Use%1").arg(k), 376, 16);
        Edit[i]->installEventFilter(this);
        // textEdited comes from the user's typing and not from setText(), so filling the boxes in
        // show_frame() does not flag them as typed.
        connect(Edit[i], &QLineEdit::textEdited, this, [this, i] { m_typed[static_cast<size_t>(i)] = true; });
        // Enter takes the position typed; it does not close the window.
        connect(Edit[i], &QLineEdit::returnPressed, this, [this, k] { EditExit(k); });
    }

    // Where the byte boxes stand, shown instead of them while there is no frame to place.
    P_No_Frames = new QWidget(this);
    P_No_Frames->setObjectName(QStringLiteral("P_No_Frames"));
    P_No_Frames->setGeometry(kPanelsLeft, kPanelTop, kPanelWidth, kPanelPitch * (kBytes - 1) + 41);
    L_No_Frames = make_label(P_No_Frames, "L_No_Frames", kHintMargin, kHintMargin);
    L_No_Frames->setWordWrap(true);
    Btn_Define_Frames = make_button(P_No_Frames, "Btn_Define_Frames", QRect(kHintMargin, 0, 110, 28),
        ":/icons/open.png");
    Btn_Define_Frames->setAutoDefault(false);
    Btn_Define_Frames->setEnabled(static_cast<bool>(m_open_frame_table));
    connect(Btn_Define_Frames, &QPushButton::clicked, this, &TFByteMapEditor::Btn_Define_FramesClick);
    P_No_Frames->hide();

    auto* buttons = P_Button = new QWidget(this);
    buttons->setObjectName(QStringLiteral("P_Button"));
    buttons->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    Btn_OK = make_button(buttons, "Btn_OK", QRect(16, 6, 110, 28), ":/icons/ok.png");
    Btn_Cancel = make_button(buttons, "Btn_Cancel", QRect(134, 6, 110, 28), ":/icons/cancel.png");
    Btn_Import_CSV = make_button(buttons, "Btn_Import_CSV", QRect(kClientWidth - 284, 6, 130, 28),
        ":/icons/import.png");
    Btn_Export_CSV = make_button(buttons, "Btn_Export_CSV", QRect(kClientWidth - 146, 6, 130, 28),
        ":/icons/export.png");
    connect(Btn_Import_CSV, &QPushButton::clicked, this, &TFByteMapEditor::Import_CSV_Click);
    connect(Btn_Export_CSV, &QPushButton::clicked, this, &TFByteMapEditor::Export_CSV_Click);
    // A click leaves the focus in the box being edited: OK then takes its text itself, and a
    // refused one is said once.
    for (auto* b : {Btn_OK, Btn_Cancel, Btn_Import_CSV, Btn_Export_CSV}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFByteMapEditor::Btn_OKClick);
    add_ok_keys(this, Btn_OK);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFByteMapEditor::reject);

    // setTabOrder() links two widgets at a time, so each call has to start from the widget where
    // the one before ended; previous carries that link through the byte boxes.
    setTabOrder(ListBox1, Btn_Define_Frames);
    QWidget* previous = Btn_Define_Frames;
    for (auto* e : Edit) {
        setTabOrder(previous, e);
        previous = e;
    }
    setTabOrder(previous, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Import_CSV);
    setTabOrder(Btn_Import_CSV, Btn_Export_CSV);
    Set_Lang();
}

// Besides the plain texts, this renews what depends on their size or language: the labels' widths,
// the height of the wrapped hint, and the failure messages in the tooltips of the list and the
// boxes.
void TFByteMapEditor::Set_Lang()
{
    update_title();
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(text_index(kDescription)));
    Btn_OK->setText(qtext(text_index(kOK)));
    Btn_Cancel->setText(qtext(text_index(kCancel)));
    Btn_OK->setToolTip(qtext(m_receive ? kTextRecInfoOkHint : kTextSenInfoOkHint));
    Btn_Cancel->setToolTip(qtext(m_receive ? kTextRecInfoCancelHint : kTextSenInfoCancelHint));
    Btn_Import_CSV->setText(qtext(kTextImportCsv));
    Btn_Export_CSV->setText(qtext(kTextExportCsv));
    Btn_Import_CSV->setToolTip(qtext(m_receive ? kTextRecInfoImportHint : kTextSenInfoImportHint));
    Btn_Export_CSV->setToolTip(qtext(m_receive ? kTextRecInfoExportHint : kTextSenInfoExportHint));
    E_Find->setPlaceholderText(qtext(m_receive ? kTextRecInfoFindHint : kTextSenInfoFindHint));
    E_Find->setToolTip(E_Find->placeholderText());
    ST_Title_Cob->setText(qtext(text_index(kTitleCob)));
    ST_Title_Bytes->setText(qtext(text_index(kTitleBytes)));
    for (int i = 0; i < kBytes; ++i) {
        L_Byte[i]->setText(qtext(text_index(kFirstByte + i)));
        L_Of_EtherNetIP[i]->setText(qtext(text_index(kOfEtherNetIP)));
        L_Not_In_Use[i]->setText(qtext(text_index(kNotInUse)));
        for (auto* l : {L_Byte[i], L_Of_EtherNetIP[i], L_Not_In_Use[i]})
            l->adjustSize();
    }
    for (auto* l : {L_SW_Desc, ST_Title_Cob, ST_Title_Bytes})
        l->adjustSize();

    // The hint wraps within 457 - 2 * 8 = 441 pixels, and its height in the chosen language
    // decides where the button below it goes. The button is as wide as its text needs, but at
    // least 110 and at most those 441 pixels.
    const int room = kPanelWidth - 2 * kHintMargin;
    L_No_Frames->setText(qtext(m_receive ? kTextRecInfoDefineFramesFirst : kTextSenInfoDefineFramesFirst));
    L_No_Frames->setGeometry(kHintMargin, kHintMargin, room, L_No_Frames->heightForWidth(room));
    Btn_Define_Frames->setText(qtext(m_receive ? kTextRecInfoDefineFrames : kTextSenInfoDefineFrames));
    Btn_Define_Frames->setToolTip(qtext(m_receive ? kTextRecInfoDefineFramesHint : kTextSenInfoDefineFramesHint));
    Btn_Define_Frames->setGeometry(kHintMargin, L_No_Frames->geometry().bottom() + 1 + 2 * kHintMargin,
        std::min(room, std::max(110, Btn_Define_Frames->sizeHint().width())), 28);
    // The marks say what OK would, in the language now chosen.
    label_items();
    mark_boxes();
}

void TFByteMapEditor::showEvent(QShowEvent* event)
{
    // A window restored after being minimised keeps what it holds.
    if (event->spontaneous()) {
        TFForm::showEvent(event);
        return;
    }
    // A real showing starts over from the document. This call comes before the sizing because it
    // also builds the controls that lay_out() moves.
    FormShow();
    show_at_remembered_size();
    lay_out();
    TFForm::showEvent(event);
    // The zero timer lets the window appear first, so that the messages come up over it and not
    // before it.
    if (!m_load_messages.empty())
        QTimer::singleShot(0, this, &TFByteMapEditor::show_load_messages);
}

void TFByteMapEditor::resizeEvent(QResizeEvent* event)
{
    TFForm::resizeEvent(event);
    lay_out();
}

// Positions are worked out from the first size plus the growth, not from where the controls are
// now, so repeated calls do not add up. At 754 by 608 both wider and taller are 100: the list
// becomes 269 by 477 and the panels start at 284. The growth in width goes to the list; the panels
// keep theirs.
void TFByteMapEditor::lay_out()
{
    // Resize events can come before build() has made the controls.
    if (!P_Button)
        return;
    const int wider = std::max(width() - kClientWidth, 0);
    const int taller = std::max(height() - kClientHeight, 0);
    // isHidden() tells whether the field itself was hidden, also while the window is not on screen
    // yet, where isVisible() would be false in either case. An open field takes 22 + 2 = 24 pixels
    // from the top of the list.
    const int find = E_Find->isHidden() ? 0 : kFindHeight + 2;
    E_Find->resize(kListPlace.width() + wider, kFindHeight);
    const QRect list = kListPlace.adjusted(0, find, wider, taller);
    const bool relabel = list.width() != ListBox1->width();
    ListBox1->setGeometry(list);
    ST_Title_Bytes->move(kPanelsLeft + 8 + wider, ST_Title_Bytes->y());
    for (int i = 0; i < kBytes; ++i)
        Panel[i]->move(kPanelsLeft + wider, kPanelTop + kPanelPitch * i);
    P_No_Frames->move(kPanelsLeft + wider, kPanelTop);
    P_Button->setGeometry(0, height() - kButtonPanelHeight, width(), kButtonPanelHeight);
    Btn_Import_CSV->move(width() - 284, Btn_Import_CSV->y());
    Btn_Export_CSV->move(width() - 146, Btn_Export_CSV->y());
    // The Mnemonic is cut to the width of the list, so the rows need new texts when that width
    // changes, but not for a change in height.
    if (relabel)
        label_items();
}

// Starts the window over: a new map, read from the document if the workspace has one, an empty
// history, no find and the first frame in the boxes. Positions not yet saved are dropped.
void TFByteMapEditor::FormShow()
{
    ensure_built();
    const Workspace& ws = m_services.app.ws;
    const LangTable& lang = m_services.app.lang;
    m_load_messages.clear();
    m_map.emplace(m_receive);
    if (!table_document_file(ws, m_kind).empty()) {
        OpenTable opened = open_table(ws, m_kind, lang);
        // The messages are taken out before opened is moved into the map.
        m_load_messages = opened.messages();
        m_map->open(std::move(opened));
    }

    // modified() compares with this snapshot, so it has to be taken before the user can change a
    // position. The history goes too, because its steps belong to the map just replaced.
    m_loaded = m_map->positions();
    m_history.clear();
    update_title();
    // The old frame number may not exist in the new map, so it is dropped before close_find()
    // filters the list. The failures come before fill_list(), which reads them to mark the rows.
    m_frame = -1;
    m_failures = m_map->failures();
    fill_list();
    close_find();
    const bool no_frames = m_map->frames() == 0;
    show_no_frames_hint(no_frames);
    if (no_frames) {
        for (int i = 0; i < kBytes; ++i) {
            Panel[i]->setEnabled(false);
            L_Not_In_Use[i]->hide();
            Edit[i]->clear();
        }
        m_typed.fill(false);
        // Without frames the useful next step is the button that opens the frame table; when no
        // opener was given it is disabled and the list gets the focus.
        if (Btn_Define_Frames->isEnabled()) {
            Btn_Define_Frames->setFocus();
            return;
        }
    } else {
        select_frame(0);
    }
    ListBox1->setFocus();
}

// Adds one row per frame, in order, so that a row number is a frame number; a find hides rows and
// does not remove them, which keeps this true. Signals are blocked because clearing the list can
// change its current row and so call ListBox1Click().
void TFByteMapEditor::fill_list()
{
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (int f = 0; f < m_map->frames(); ++f)
        new QListWidgetItem(ListBox1);
    label_items();
}

void TFByteMapEditor::label_items()
{
    if (!m_map)
        return;
    // The map and the list can differ in length until fill_list() has run, so the loop stops at
    // the shorter one.
    for (int f = 0; f < m_map->frames() && f < ListBox1->count(); ++f)
        mark_item(f);
}

void TFByteMapEditor::show_no_frames_hint(bool shown)
{
    for (auto* panel : Panel)
        panel->setVisible(!shown);
    P_No_Frames->setVisible(shown);
}

// May be called before or after the controls are made: build() reads the stored function for the
// button's first state, and this method updates a button that already exists. An empty function
// disables it.
void TFByteMapEditor::set_frame_table_opener(std::function<void()> open)
{
    m_open_frame_table = std::move(open);
    if (built())
        Btn_Define_Frames->setEnabled(static_cast<bool>(m_open_frame_table));
}

void TFByteMapEditor::Btn_Define_FramesClick()
{
    ensure_built();
    if (!m_open_frame_table)
        return;
    m_open_frame_table();
    // Whatever the frame table saved, the map now pairs its positions with it.
    FormShow();
    // The window is already on screen here, so the messages need no timer as in showEvent().
    show_load_messages();
}

void TFByteMapEditor::show_load_messages()
{
    // The window may have been closed again before the timer of showEvent() fires; then nothing is
    // said.
    if (isVisible() && !m_load_messages.empty())
        m_services.prompt.error(joined(m_load_messages));
}

// Moves the list and the boxes together. The signal is blocked because ListBox1Click() could turn
// the change back for a pending text, and because none would come if the row were already current;
// show_frame() is called directly and so runs in both cases.
void TFByteMapEditor::select_frame(int f)
{
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(f);
    }
    show_frame(f);
}

void TFByteMapEditor::ListBox1Click()
{
    ensure_built();
    const int f = ListBox1->currentRow();
    // The row is -1 when the list has no current row.
    if (!m_map || f < 0 || f >= m_map->frames())
        return;
    // A refused position is still in its box, which holds the focus: the frame stays until it
    // is put right.
    if (refusal_pending()) {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(m_frame);
        return;
    }
    show_frame(f);
}

// Refills the boxes from the map and clears the typed flags, so text not yet stored is lost. A
// caller that must keep it calls take_typed() or tests refusal_pending() first.
void TFByteMapEditor::show_frame(int f)
{
    m_frame = f;
    for (int i = 0; i < kBytes; ++i) {
        const int k = i + 1;
        const bool in_use = m_map->in_use(f, k);
        Panel[i]->setEnabled(in_use);
        L_Not_In_Use[i]->setVisible(!in_use);
        Edit[i]->setText(qs(m_map->shown(f, k)));
    }
    m_typed.fill(false);
    mark_boxes();
}

// Stores the text of box k, counted from 1. If the map refuses it, the message is shown, the box
// gets the focus back with its text selected, and false tells the caller to stop what it was
// doing. With no frame shown there is nowhere to store the text, and the result is true.
bool TFByteMapEditor::EditExit(int k)
{
    ensure_built();
    if (k < 1 || k > kBytes || m_frame < 0)
        return true;
    QLineEdit* edit = Edit[k - 1];
    // Read before store() replaces it, because the history needs the position on both sides of the
    // change.
    const std::uint16_t before = m_map->position(m_frame, k);
    if (const auto failure = m_map->store(m_frame, k, edit->text().toStdString())) {
        // Set also when Enter was pressed in a box nobody had typed in, so that refusal_pending()
        // holds the frame until the text is put right.
        m_typed[k - 1] = true;
        m_services.prompt.error(render_failure(m_services.app.lang, *failure));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    m_typed[k - 1] = false;
    // Shows the stored position as the map writes it, which may differ from what was typed.
    edit->setText(qs(m_map->shown(m_frame, k)));
    m_history.record({m_frame, k, before, m_map->position(m_frame, k)});
    recheck();
    update_title();
    return true;
}

// Compares the positions and keeps no flag, so undoing or typing back to the loaded values makes
// the window unmodified again.
bool TFByteMapEditor::modified() const
{
    return m_map && m_map->positions() != m_loaded;
}

// The flag alone is not enough: a box changed from 5 to 57 and back to 5 is still flagged, but
// holds nothing that could be lost.
bool TFByteMapEditor::text_pending() const
{
    for (int i = 0; i < kBytes; ++i)
        if (m_typed[i] && m_frame >= 0 && Edit[i]->text().toStdString() != m_map->shown(m_frame, i + 1))
            return true;
    return false;
}

void TFByteMapEditor::update_title()
{
    const QString title = qtext(text_index(kCaption));
    setWindowTitle(modified() ? title + QString::fromLatin1(kModifiedMark) : title);
}

// Asks first when stored changes or text still in a box would be lost, and stays open if the
// answer is no. The text is not stored here, so a position the map would refuse cannot keep the
// window from closing.
void TFByteMapEditor::reject()
{
    if ((modified() || text_pending()) && !m_services.prompt.ask(text(474)))
        return;
    TFForm::reject();
}

// The history works on the map and hands back the step it took, which step_done() then brings into
// view. False means there was nothing to undo.
bool TFByteMapEditor::undo()
{
    ensure_built();
    return m_map && step_done(m_history.undo(*m_map));
}

bool TFByteMapEditor::redo()
{
    ensure_built();
    return m_map && step_done(m_history.redo(*m_map));
}

bool TFByteMapEditor::step_done(const std::optional<ByteMapHistory::Step>& step)
{
    if (!step)
        return false;
    // Text typed and not stored belongs to the frame shown; the step's frame replaces it, and
    // a find that hides it gives way.
    if (!frame_listed(step->frame))
        close_find();
    // The failures are renewed before the frame is shown, because show_frame() marks its boxes
    // from them.
    recheck();
    select_frame(step->frame);
    Edit[step->byte - 1]->setFocus(Qt::OtherFocusReason);
    Edit[step->byte - 1]->selectAll();
    update_title();
    return true;
}

// True means the key is used up, even when there was no step to take; otherwise it would go on to
// the box's own undo. Ctrl+Y and Ctrl+Shift+Z both redo.
bool TFByteMapEditor::history_key(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Undo))
        return undo(), true;
    const auto combo = key.keyCombination();
    if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
        || combo == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return redo(), true;
    return false;
}

// Handles the keys that work wherever the focus is, and returns whether the key was one of them.
// eventFilter() calls it before the focused control sees the key, and keyPressEvent() for keys
// that reach the window itself.
bool TFByteMapEditor::window_key(const QKeyEvent& key)
{
    if (!built())
        return false;
    if (key.matches(QKeySequence::Find)) {
        open_find();
        return true;
    }
    // Escape closes an open find first; with no find open it falls through to the form's own
    // handling.
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && find_open()) {
        close_find();
        return true;
    }
    if (key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_I)) {
        Import_CSV_Click();
        return true;
    }
    // Masking out Shift lets F8 and Shift+F8 through and no other combination; Shift searches
    // backwards.
    if (key.key() == Qt::Key_F8 && (key.modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        Next_Problem(!(key.modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E)) {
        Export_CSV_Click();
        return true;
    }
    return false;
}

void TFByteMapEditor::keyPressEvent(QKeyEvent* event)
{
    if (history_key(*event) || window_key(*event))
        return;
    TFForm::keyPressEvent(event);
}

// Finds the byte, counted from 1, that a failure is about, or 0 if it names none. The byte errors
// are consecutive texts, one per byte, so a message of byte_error + 2 means byte 3. A duplicate
// carries its byte as a value in more; a negative texts.duplicate skips that search.
int TFByteMapEditor::failing_byte(const CheckFailure& failure) const
{
    const can_info::MapTexts& texts = m_receive ? rec_info::Texts() : sen_info::Texts();
    if (failure.message >= texts.byte_error && failure.message < texts.byte_error + kBytes)
        return failure.message - texts.byte_error + 1;
    // The duplicate names the current frame's byte after its " in Byte ".
    for (const auto& [index, value] : failure.more)
        if (texts.duplicate >= 0 && index == texts.duplicate + 2)
            return decimal_or(value, 0);
    return 0;
}

// Checks the stored positions of the whole map and leads the user to the failure it reports.
// select_frame() refills the boxes, so typed text has to be stored before this is called, as
// Btn_OKClick() does.
bool TFByteMapEditor::Controlla_dati()
{
    if (!m_map)
        return true;
    const auto failure = m_map->Controlla_dati();
    if (!failure)
        return true;
    // The frame and byte the message is about stand behind it.
    const int f = failure->row - 1;
    if (f >= 0 && f < m_map->frames())
        select_frame(f);
    if (const int k = failing_byte(*failure); k >= 1 && k <= kBytes && m_map->in_use(f, k))
        Edit[k - 1]->setFocus();
    m_services.prompt.error(render_failure(m_services.app.lang, *failure));
    return false;
}

// Saves in a fixed order: typed text into the map, then the check of the map, then the write. Each
// step that fails shows its own message and ends the method, with the entries still in the window.
void TFByteMapEditor::Btn_OKClick()
{
    ensure_built();
    if (!m_map)
        return;
    // OK reached by the keyboard leaves no box: what was typed last is taken first.
    if (!take_typed())
        return;
    if (!Controlla_dati())
        return;
    const auto file = table_document_file(m_services.app.ws, m_kind);
    if (file.empty()) {
        m_services.prompt.error(text(18));
        return;
    }
    // A failed write leaves the old document and the window with the entries.
    std::string error;
    // The function passed along starts the window over from the document, with the same two calls
    // that follow a visit to the frame table.
    finish_guarded_save(m_map->save_unless_changed(file, m_services.prompt, m_services.app.lang, &error), *this,
        m_services.prompt, error, [this] {
            FormShow();
            show_load_messages();
        });
}

void TFByteMapEditor::Import_CSV_Click()
{
    ensure_built();
    // What was typed last is an entry of its own, before the import; a refused one stays.
    if (!take_typed())
        return;
    if (const auto file = choose_csv_file(this, m_services.app.lang, true); !file.empty())
        import_csv_file(file);
}

void TFByteMapEditor::Export_CSV_Click()
{
    ensure_built();
    // The export writes what is in the map, so text still in a box has to be stored first; a
    // refused one ends the export.
    if (!take_typed())
        return;
    if (const auto file = choose_csv_file(this, m_services.app.lang, false); !file.empty())
        export_csv_file(file);
}

// Returns false, with the history and the boxes as they were, when the file cannot be read or its
// content is refused. Otherwise the changes are recorded in one call, and the marks, boxes and
// title follow.
bool TFByteMapEditor::import_csv_file(const std::filesystem::path& file)
{
    ensure_built();
    if (!m_map)
        return false;
    const auto csv = read_csv_file(file, m_services.prompt, m_services.app.lang);
    if (!csv)
        return false;
    ByteMap::Import result = m_map->import_csv(*csv);
    if (!result.csv.ok()) {
        tell_csv_refused(file, result.csv, m_services.prompt, m_services.app.lang);
        return false;
    }
    m_history.record(result.changes);
    recheck();
    // There may be no frame in the boxes, for example while a find matches nothing.
    if (m_frame >= 0)
        show_frame(m_frame);
    update_title();
    return true;
}

bool TFByteMapEditor::export_csv_file(const std::filesystem::path& file) const
{
    if (!m_map)
        return false;
    return write_csv_file(file, m_map->export_csv(), m_services.prompt);
}

// Rows in failures count from 1 and frames from 0, so frame 4 is looked up as row 5. The first
// match is returned, and the pointer is good until recheck() replaces m_failures.
const CheckFailure* TFByteMapEditor::failure_of(int f) const
{
    const auto at = std::find_if(m_failures.begin(), m_failures.end(),
        [f](const CheckFailure& c) { return c.row == f + 1; });
    return at == m_failures.end() ? nullptr : &*at;
}

// Has to follow each change to the map. It repaints the frames in the old list of failures and in
// the new one: if frame 3 failed before and frame 5 fails now, 3 loses its mark and 5 gains one. A
// frame in both lists is painted again because its message may have changed.
void TFByteMapEditor::recheck()
{
    if (!m_map)
        return;
    std::vector<CheckFailure> now = m_map->failures();
    std::vector<int> changed;
    // Only the frames whose mark comes or goes are painted again.
    for (const auto* list : {&m_failures, &now})
        for (const auto& f : *list)
            changed.push_back(f.row - 1);
    // mark_item() looks the failure up in m_failures, so the new list must be in place before the
    // loop.
    m_failures = std::move(now);
    for (const int f : changed)
        mark_item(f);
    mark_boxes();
}

void TFByteMapEditor::mark_item(int f)
{
    if (f < 0 || f >= ListBox1->count() || !m_map)
        return;
    QListWidgetItem* item = ListBox1->item(f);
    const CheckFailure* failure = failure_of(f);
    // The Cob-ID always whole, the Mnemonic after it as far as the list is wide (all of it in
    // the item's tooltip), with room for the scroll bar and a failing frame's sign, which shows
    // also where the selection covers the tint.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListBox1) + 1;
    const int sign = failure ? ListBox1->iconSize().width() + 2 * margin : 0;
    // With a list 169 wide, a frame line of 1, a scroll bar of 17, a margin of 3 and an icon of
    // 14, a failing row has 169 - 2 - 17 - 6 - 20 = 124 pixels for its text, and a row without a
    // sign 144.
    const int room = ListBox1->width() - 2 * ListBox1->frameWidth()
        - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox1) - 2 * margin - sign;
    const QFontMetrics metrics = ListBox1->fontMetrics();
    const QString cob_id = qs(m_map->Cob_Id(f));
    // simplified() turns line breaks and runs of blanks into single spaces, which keeps the row
    // one line high.
    const QString mnemonic = qs(m_map->Mnemonic(f)).simplified();
    const QString whole = mnemonic.isEmpty() ? cob_id : cob_id + QStringLiteral("  ") + mnemonic;
    QString shown = whole;
    if (!mnemonic.isEmpty() && metrics.horizontalAdvance(whole) > room) {
        // What is left after the Cob-ID and two spaces goes to the Mnemonic. If that is no wider
        // than two ellipses, hardly a letter would fit, and the Cob-ID stands alone.
        const int after = room - metrics.horizontalAdvance(cob_id + QStringLiteral("  "));
        shown = after > metrics.horizontalAdvance(QStringLiteral("…")) * 2
            ? cob_id + QStringLiteral("  ") + metrics.elidedText(mnemonic, Qt::ElideRight, after)
            : cob_id;
    }
    item->setText(shown);
    QString tip = mnemonic.isEmpty() ? QString() : whole;
    if (failure)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n"))
            + qs(render_failure(m_services.app.lang, *failure) + "\n" + text(kTextProblemKeys));
    item->setToolTip(tip);
    // An empty brush and an empty icon take away the mark of a frame that no longer fails.
    item->setBackground(failure ? QBrush(kFailureTint) : QBrush());
    item->setIcon(failure ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
}

// Marks at most one box, the one failing_byte() names; its 0 matches no box because k starts at 1.
// The others get the window's own base colour and the plain hint back, which also removes an
// earlier mark.
void TFByteMapEditor::mark_boxes()
{
    const CheckFailure* failure = m_frame >= 0 ? failure_of(m_frame) : nullptr;
    const int failing = failure ? failing_byte(*failure) : 0;
    const QString hint = qtext(m_receive ? kTextRecInfoByteHint : kTextSenInfoByteHint);
    for (int k = 1; k <= kBytes; ++k) {
        QLineEdit* box = Edit[k - 1];
        const bool marked = k == failing;
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, marked ? kFailureTint : this->palette().color(QPalette::Base));
        box->setPalette(palette);
        box->setProperty("failing", marked);
        box->setToolTip(marked ? qs(render_failure(m_services.app.lang, *failure)) + "\n" + hint : hint);
    }
}

bool TFByteMapEditor::Next_Problem(bool forward)
{
    ensure_built();
    if (m_failures.empty() || !take_typed())
        return false;
    // The next failing frame after the one shown, or before it, round at the end.
    const CheckFailure* target = nullptr;
    // The search relies on the failures being in frame order. With failing frames 2, 5 and 9 and
    // frame 5 shown, forward goes to 9 and backward to 2; from 9 forward it starts again at 2.
    // With no frame shown, forward takes the first and backward the last.
    if (forward) {
        for (const auto& f : m_failures)
            if (f.row - 1 > m_frame) {
                target = &f;
                break;
            }
        if (!target)
            target = &m_failures.front();
    } else {
        for (auto it = m_failures.rbegin(); it != m_failures.rend(); ++it)
            if (it->row - 1 < m_frame || m_frame < 0) {
                target = &*it;
                break;
            }
        if (!target)
            target = &m_failures.back();
    }
    const int f = target->row - 1;
    if (!frame_listed(f))
        close_find();
    select_frame(f);
    const int k = failing_byte(*target);
    if (k >= 1 && k <= kBytes && m_map->in_use(f, k)) {
        Edit[k - 1]->setFocus(Qt::OtherFocusReason);
        Edit[k - 1]->selectAll();
    } else {
        // A failure that names no byte in use has no box to go to, so the focus goes to the frame
        // in the list.
        ListBox1->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Stores the flagged boxes in order and stops at the first refusal, which EditExit() has already
// reported; the boxes before it stay stored. Actions that read or replace the map's content go on
// only when this returns true.
bool TFByteMapEditor::take_typed()
{
    for (int k = 1; k <= kBytes; ++k)
        if (m_typed[k - 1] && !EditExit(k))
            return false;
    return true;
}

// Lists the selected frames in ascending order. Rows hidden by a find are left out, so cut does
// not clear frames the user cannot see. With nothing selected, the frame in the boxes stands in.
std::vector<int> TFByteMapEditor::selected_frames() const
{
    std::vector<int> frames;
    for (int f = 0; f < ListBox1->count(); ++f)
        if (ListBox1->item(f)->isSelected() && !ListBox1->item(f)->isHidden())
            frames.push_back(f);
    if (frames.empty() && m_frame >= 0)
        frames.push_back(m_frame);
    return frames;
}

void TFByteMapEditor::copy_frames()
{
    ensure_built();
    if (!m_map || !take_typed())
        return;
    CellBlock block;
    // Frames are copied one by one, so a selection with gaps comes out without them: frames 2 and
    // 7 become two adjoining rows.
    for (const int f : selected_frames())
        block.rows.push_back(m_map->copy_block(f, f).rows.front());
    if (!block.rows.empty())
        QGuiApplication::clipboard()->setText(qs(format_block(block)));
}

void TFByteMapEditor::cut_frames()
{
    ensure_built();
    if (!m_map || !take_typed())
        return;
    // The copy has to come before the loop below clears the positions.
    copy_frames();
    std::vector<ByteMap::Change> changes;
    for (const int f : selected_frames()) {
        auto cleared = m_map->clear_frames(f, f);
        changes.insert(changes.end(), cleared.begin(), cleared.end());
    }
    m_history.record(changes);
    recheck();
    if (m_frame >= 0)
        show_frame(m_frame);
    update_title();
}

// Pastes the clipboard's block with its first cell at byte k of the frame shown. take_block()
// works out the changes for the whole block, and apply() follows only if there was no problem, so
// a refused block is not stored in part.
bool TFByteMapEditor::paste_block(int k)
{
    ensure_built();
    if (!m_map || m_frame < 0 || !take_typed())
        return false;
    const CellBlock block = parse_block(QGuiApplication::clipboard()->text().toStdString());
    const ByteMap::Paste paste = m_map->take_block(block, m_frame, k);
    if (!paste.ok()) {
        m_services.prompt.error(render_paste_refusal(m_services.app.lang, paste.problems, paste.unlisted));
        return false;
    }
    m_map->apply(paste.changes);
    m_history.record(paste.changes);
    recheck();
    show_frame(m_frame);
    // What was pasted stays selected in the list, as in a spreadsheet.
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clearSelection();
        // A block of 3 rows pasted at frame 4 selects frames 4, 5 and 6, or fewer where the list
        // ends. Signals are blocked so that the selection does not call ListBox1Click().
        for (int f = m_frame; f < m_frame + block.height() && f < ListBox1->count(); ++f)
            ListBox1->item(f)->setSelected(true);
    }
    update_title();
    return true;
}

// True means the key was handled here, even if the paste was refused; false leaves it to the
// control. In the list a paste starts at byte 1, and in a box at that box's own byte, so a block
// pasted into the third box starts at byte 3.
bool TFByteMapEditor::clipboard_key(QObject* watched, const QKeyEvent& key)
{
    if (watched == ListBox1) {
        if (key.matches(QKeySequence::Copy))
            return copy_frames(), true;
        if (key.matches(QKeySequence::Cut))
            return cut_frames(), true;
        if (key.matches(QKeySequence::Paste))
            return paste_block(1), true;
        return false;
    }
    // In a box, one cell is the box's own paste; a block is the map's.
    if (!key.matches(QKeySequence::Paste))
        return false;
    for (int i = 0; i < kBytes; ++i)
        if (watched == Edit[i]) {
            const CellBlock block = parse_block(QGuiApplication::clipboard()->text().toStdString());
            if (block.height() <= 1 && block.width() <= 1)
                return false;
            paste_block(i + 1);
            return true;
        }
    return false;
}

// Makes a new menu at each call, so the entries are enabled for the history and the map as they
// are now. The keys named here are handled in history_key(), window_key() and clipboard_key() and
// have to be changed together with them.
QMenu* TFByteMapEditor::context_menu(QWidget* parent)
{
    ensure_built();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PM_List"));
    const auto entry = [this, menu](const char* name, int text, const QKeySequence& key, bool enabled, auto slot) {
        QAction* a = menu->addAction(qtext(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    const bool frames = m_map && m_map->frames() > 0;
    entry("A_Undo", kTextMenuUndo, QKeySequence::Undo, m_history.can_undo(), [this] { undo(); });
    entry("A_Redo", kTextMenuRedo, QKeySequence(Qt::CTRL | Qt::Key_Y), m_history.can_redo(), [this] { redo(); });
    menu->addSeparator();
    entry("A_Cut", kTextMenuCut, QKeySequence::Cut, frames, [this] { cut_frames(); });
    entry("A_Copy", kTextMenuCopy, QKeySequence::Copy, frames, [this] { copy_frames(); });
    entry("A_Paste", kTextMenuPaste, QKeySequence::Paste, frames, [this] { paste_block(1); });
    menu->addSeparator();
    entry("A_Find", kTextFind, QKeySequence::Find, true, [this] { open_find(); });
    entry("A_Import_CSV", kTextImportCsv, QKeySequence(Qt::CTRL | Qt::Key_I), true, [this] { Import_CSV_Click(); });
    entry("A_Export_CSV", kTextExportCsv, QKeySequence(Qt::CTRL | Qt::Key_E), true, [this] { Export_CSV_Click(); });
    return menu;
}

bool TFByteMapEditor::find_open() const
{
    return E_Find && E_Find->isVisible();
}

void TFByteMapEditor::open_find()
{
    ensure_built();
    if (!find_open()) {
        E_Find->show();
        // The list has to make room once the field is no longer hidden.
        lay_out();
    }
    E_Find->setFocus(Qt::ShortcutFocusReason);
    E_Find->selectAll();
}

void TFByteMapEditor::close_find()
{
    if (!E_Find)
        return;
    const bool was_open = find_open();
    // Hidden first, because frame_listed() lists every frame while the field is closed. The text
    // is then cleared with signals blocked, so that apply_find() runs once, from the call below.
    E_Find->hide();
    lay_out();
    {
        const QSignalBlocker quiet(E_Find);
        E_Find->clear();
    }
    apply_find();
    // FormShow() and step_done() also come through here, and without an open find the focus must
    // stay where it is.
    if (was_open)
        ListBox1->setFocus(Qt::OtherFocusReason);
}

// A frame matches when the text stands anywhere in its Cob-ID or Mnemonic, in upper or lower case:
// "1a" finds "1A5". A closed or empty field lists every frame.
bool TFByteMapEditor::frame_listed(int f) const
{
    if (!find_open() || E_Find->text().isEmpty())
        return true;
    const QString wanted = E_Find->text();
    return qs(m_map->Cob_Id(f)).contains(wanted, Qt::CaseInsensitive)
        || qs(m_map->Mnemonic(f)).contains(wanted, Qt::CaseInsensitive);
}

void TFByteMapEditor::apply_find()
{
    if (!m_map)
        return;
    int first = -1;
    for (int f = 0; f < ListBox1->count() && f < m_map->frames(); ++f) {
        const bool listed = frame_listed(f);
        ListBox1->item(f)->setHidden(!listed);
        if (listed && first < 0)
            first = f;
    }
    // The boxes show the frame the list shows: a frame the find hides gives way to the first
    // one listed, unless a refused position still holds it.
    if (m_frame < 0) {
        if (first >= 0)
            select_frame(first);
        return;
    }
    if (frame_listed(m_frame) || refusal_pending())
        return;
    if (first >= 0) {
        select_frame(first);
        return;
    }
    // Nothing matches, so no frame is shown and the boxes are emptied and disabled. With m_frame
    // at -1, EditExit() stores nothing, and the next text that matches something shows its first
    // frame.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->setCurrentRow(-1);
    m_frame = -1;
    for (int i = 0; i < kBytes; ++i) {
        Panel[i]->setEnabled(false);
        Edit[i]->clear();
    }
    m_typed.fill(false);
    mark_boxes();
}

// Leaving a box normally stores its text and clears the flag, so a flag still set means text that
// was refused or is still being typed. Either way the frame in the boxes must not change under it.
bool TFByteMapEditor::refusal_pending() const
{
    return m_frame >= 0 && std::find(m_typed.begin(), m_typed.end(), true) != m_typed.end();
}

// Returning true keeps the event from the control. The order matters: clicks on the list are held
// back first, then come the window's and clipboard keys, then undo and redo, and last the storing
// of a box that loses the focus.
bool TFByteMapEditor::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the list first takes the focus from the box being edited; when that box then
    // refuses its text, the press itself must not go on to select another frame: the list
    // would highlight it while the boxes still show, and store into, the frame before.
    if (ListBox1 && watched == ListBox1->viewport() && refusal_pending()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    // The window's own keys come first, also where a line edit or the list has a use for them.
    if (event->type() == QEvent::KeyPress
        && (watched == ListBox1 || watched == E_Find || std::find(Edit.begin(), Edit.end(), watched) != Edit.end())
        && (window_key(*static_cast<QKeyEvent*>(event)) || clipboard_key(watched, *static_cast<QKeyEvent*>(event))))
        return true;
    // A box with text of its own not yet stored undoes its typing itself; otherwise the keys
    // undo and redo the window's entries wherever the focus is.
    if (event->type() == QEvent::KeyPress)
        for (int i = 0; i < kBytes; ++i)
            if (watched == Edit[i] && !m_typed[i] && history_key(*static_cast<QKeyEvent*>(event)))
                return true;
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box among them) is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (int i = 0; i < kBytes; ++i)
                if (watched == Edit[i] && m_typed[i])
                    EditExit(i + 1);
    }
    // A FocusOut is passed on after the text is stored, so that the box still handles the loss of
    // focus itself.
    return TFForm::eventFilter(watched, event);
}

} // namespace trelmar
