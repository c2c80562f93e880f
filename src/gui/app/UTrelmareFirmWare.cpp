/*
 * Builds the main window from the rows of main_buttons(): step and column give a button its place,
 * and the name in opens says what it starts. A click goes through Btn_Click() to open_step(),
 * which checks for an open project where the row needs one, then runs the named operation or else
 * shows the window of that name. The constructor starts the core before any text or setting is
 * read; create_windows() must run after it, as until then m_windows is empty. The operations share
 * the project in m_services.app.ws and report failures through m_services.prompt. Separately, a
 * timer starts version checks whose answers show or hide the update link.
 */
#include "gui/app/UTrelmareFirmWare.h"

#include "core/app/atomic_file.h"
#include "core/app/main_buttons.h"
#include "core/app/product.h"
#include "core/descriptors/eds_file.h"
#include "core/descriptors/gsd_file.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/project/project_report.h"
#include "core/tables/table_kind.h"
#include "core/update/update_device.h"
#include "core/webcheck/version_check.h"
#include "gui/app/UAbout.h"
#include "gui/app/UOpenConf.h"
#include "gui/app/window_factories.h"
#include "gui/common/trelmar_style.h"
#include "gui/lang/USoftOptions.h"
#include "gui/project/UProblems.h"
#include "gui/tables/byte_map_editor.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/update/UBootTCP.h"
#include "report/report_pdf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace trelmar {

namespace {

constexpr int kStepLeft = 80;
constexpr int kStepTop = 112;
constexpr int kStepPitch = 44;
// A step button is 170 wide, so this pitch leaves a gap of 8. Four columns end at 80 + 4 * 178 - 8
// = 784, and the margin of 16 makes the family's window 800 wide.
constexpr int kColumnPitch = 178;
constexpr int kIconLeft = 516;
constexpr int kIconPitch = 58;
constexpr int kSmallIconPitch = 34;
constexpr int kSmallIconTop = 37;
constexpr int kClientWidth = 694;
// The family's widest step row holds four buttons, with the margin of the left on the right.
constexpr int kFamilyClientWidth = kStepLeft + 4 * kColumnPitch - 8 + 16;
// Between a text and the next control or the window's edge.
constexpr int kGap = 8;

// The names must match those in the button table exactly, as icon_of() compares them whole.
constexpr std::pair<std::string_view, const char*> kIcons[] = {
    {"Btn_Info", ":/icons/info.png"},
    {"Btn_Problems", ":/icons/problems.png"},
    {"Btn_Report", ":/icons/report.png"},
    {"Btn_Opz", ":/icons/options.png"},
    {"Btn_Close", ":/icons/close.png"},
    {"Btn_New", ":/icons/new.png"},
    {"Btn_Open", ":/icons/open.png"},
    {"Btn_Prm_Gen", ":/icons/settings.png"},
    {"Btn_CreateBin", ":/icons/update.png"},
};

// Returns nullptr for a button without an entry, and layout_product() passes that on to
// make_button().
const char* icon_of(std::string_view button)
{
    for (const auto& [name, icon] : kIcons)
        if (name == button)
            return icon;
    return nullptr;
}

// Steps count from 1: step 1 lies at 112 and step 3 at 112 + 44 * 2 = 200.
int step_top(int step)
{
    return kStepTop + kStepPitch * (step - 1);
}

} // namespace

// m_client_width is chosen from m_family, which works because the class declares m_family first.
// Members are initialised in the order of declaration, so swapping the two would read an unset
// flag.
TFTrelmareFirmWare::TFTrelmareFirmWare(Services& services, const std::filesystem::path& exe_dir, Layout layout)
    : TFForm(services, nullptr)
    , m_family(layout == Layout::family)
    , m_client_width(m_family ? kFamilyClientWidth : kClientWidth)
{
    setObjectName(QStringLiteral("FTrelmareFirmWare"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    // The height is provisional: layout_product() sets it again from the last step row shown.
    set_client_size(m_client_width, 352);

    // 1. empty table; 3. folders; 4. settings; 7. language; 8. project (the core does these in order)
    m_services.app.ws.normalizer = &m_services.normalizer;
    // Must stay ahead of arm_update_timer(), which reads the settings, and of Set_Lang(), which
    // reads the language table.
    m_services.app.start(exe_dir);

    layout_product();
    // The history has no step of its own: the three steps stay as they are.
    auto* history = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    history->setObjectName(QStringLiteral("SC_History"));
    connect(history, &QShortcut::activated, this, &TFTrelmareFirmWare::Show_History);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    // The first check comes one minute after the start. Its answer changes the interval to two
    // hours.
    Timer_Update->setInterval(60 * 1000);
    connect(Timer_Update, &QTimer::timeout, this, &TFTrelmareFirmWare::Timer_UpdateTimer);
    arm_update_timer();

    setWindowTitle(qs(product::SW_Title));
    L_SW_Desc->setText(qs(product::SW_Desc));
    L_SW_Desc->adjustSize();
    m_toolkit_language.follow(m_services.app.lang.locale());
    Set_Lang();
    centre_on_screen();
    // Shown last, when the window already has its texts and its place on the screen.
    if (const auto warning = m_services.app.settings_warning(); !warning.empty())
        m_services.prompt.error(warning);
}

// Creates the controls and fixes their places, but leaves the translated texts to Set_Lang(). The
// table is walked once to make the buttons; the rows shown then decide the step labels, the tab
// order and the height of the window.
void TFTrelmareFirmWare::layout_product()
{
    L_SW_Desc = make_title_panel(69);

    LL_Update = make_label(this, "LL_Update", 208, 19);
    LL_Update->setGeometry(208, 19, 294, 17);
    set_link_look(LL_Update);
    LL_Update->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter() turns events on the label into opening the
    // link.
    LL_Update->installEventFilter(this);
    LL_Update->hide();

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape2->setLineWidth(1);
    set_text_colour(Shape2, QColor(192, 192, 192));
    L_Begin = make_label(this, "L_Begin", 16, 84, true);
    L_Name_Conf = make_label(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = make_label(this, "L_Name_Conf_L2", 87, 88);
    for (auto* l : {L_Begin, L_Name_Conf, L_Name_Conf_L2})
        set_text_colour(l, QColor(128, 128, 128));

    // Every button of the table exists; this product shows its own, the family's layout every one
    // (the icon buttons at its right edge). A step row is shown when one of its buttons is, and
    // the window ends below the last one.
    std::vector<const MainButton*> shown;
    // Starting at 1 keeps the height and the m_steps lookup below valid even if no step button is
    // shown.
    int last_step = 1;
    // The icons keep their distance from the right edge: the family's window is 800 - 694 = 106
    // wider, so column 0 moves from 516 to 622.
    const int icon_left = kIconLeft + m_client_width - kClientWidth;
    for (const auto& b : main_buttons()) {
        // These rows get no button in the product's layout, so a name from the table may be absent
        // from m_buttons.
        if (b.family_only && !m_family)
            continue;
        const bool visible = b.in_product || m_family;
        const bool icon_row = b.step == 0;
        // The title row's places left of Information hold small icons below the update notice,
        // which keeps the whole width it has always had.
        const bool small_icon = icon_row && b.column < 0;
        // In the product's layout, column -1 of the title row gives x = 516 - 34 = 482, y = 37,
        // just below the notice that ends at 36. Step 2, column 1 gives x = 80 + 178 = 258, y =
        // 156.
        const QRect place = small_icon ? QRect(icon_left + kSmallIconPitch * b.column, kSmallIconTop, 30, 30)
            : icon_row                 ? QRect(icon_left + kIconPitch * b.column, 8, 50, 50)
                                       : QRect(kStepLeft + kColumnPitch * b.column, step_top(b.step), 170, 36);
        auto* button = make_button(this, b.name, place, icon_of(b.name));
        button->setIconSize(small_icon ? QSize(24, 24) : icon_row ? QSize(36, 36) : QSize(24, 24));
        if (!icon_row)
            set_left_aligned(button);
        button->setVisible(visible);
        // All the buttons share one handler, which finds the table row again by the button's
        // object name.
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        m_buttons[b.name] = button;
        if (visible) {
            // The row's address is used after this loop, so the table's rows must outlive the call
            // to main_buttons().
            shown.push_back(&b);
            last_step = std::max(last_step, b.step);
        }
    }
    // Labels are made for all nine steps, shown or not, because m_steps[last_step] is dereferenced
    // below. A table with a step 10 needs this bound raised.
    for (int step = 1; step <= 9; ++step) {
        auto* label = make_label(this, QStringLiteral("L_Step_%1").arg(step), 16, step_top(step) + 16, true);
        set_text_colour(label, QColor(128, 128, 128));
        label->setVisible(std::any_of(shown.begin(), shown.end(), [step](auto* b) { return b->step == step; }));
        m_steps[step] = label;
    }

    const int last_top = step_top(last_step);
    L_Vantrel = make_label(this, "L_Vantrel", 565, m_steps[last_step]->y(), true);
    L_Vantrel->setText(qs(product::kMakerWebAddress));
    set_text_colour(L_Vantrel, QColor(128, 128, 128));
    L_Vantrel->setCursor(Qt::PointingHandCursor);
    L_Vantrel->adjustSize();
    L_Vantrel->installEventFilter(this);

    make_keyboard_link(LL_Update);
    make_keyboard_link(L_Vantrel);
    // A longer address than the place was drawn for ends at the window's edge, not beyond it; the
    // family's wider window puts it there.
    const int vantrel_right = m_client_width - 10 - L_Vantrel->width();
    // In the product's layout the address starts at 565 if it is at most 119 wide. One of 150
    // moves left to 694 - 10 - 150 = 534, so that it still ends 10 short of the edge.
    L_Vantrel->move(m_family ? vantrel_right : std::min(L_Vantrel->x(), vantrel_right), L_Vantrel->y());
    // Reading order: the title row, the steps top to bottom and left to right, the maker's address last.
    std::stable_sort(shown.begin(), shown.end(),
        [](auto* a, auto* b) { return std::pair(a->step, a->column) < std::pair(b->step, b->column); });
    // The chain starts at the update link and takes in only the buttons shown; small icons, with
    // their negative columns, come before the other title icons.
    QWidget* previous = LL_Update;
    for (const auto* b : shown) {
        setTabOrder(previous, m_buttons[b->name]);
        previous = m_buttons[b->name];
    }
    setTabOrder(previous, L_Vantrel);
    m_buttons["Btn_New"]->setFocus();

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setGeometry(10, last_top + 51, m_client_width - 20, 1);
    Shape1->setFrameStyle(QFrame::NoFrame);
    // The frame itself draws nothing after NoFrame. The line seen is the one-pixel-high
    // background, filled with the Window colour set below, so without this call it would vanish.
    Shape1->setAutoFillBackground(true);
    QPalette line = Shape1->palette();
    line.setColor(QPalette::Window, QColor(192, 192, 192));
    Shape1->setPalette(line);
    // With step 3 as the last row this gives 200 + 152 = 352, the height the constructor began
    // with.
    set_client_size(m_client_width, last_top + 152);
}

// Fills m_windows, then links windows that need one another, which is why the linking waits until
// all of them exist. A second call would create another set and replace the pointers kept here.
void TFTrelmareFirmWare::create_windows()
{
    for (const char* name : window_creation_order()) {
        const auto factory = window_factory(name);
        if (!factory)
            continue;
        TFForm* w = factory(m_services, this);
        m_windows[name] = w;
        // Whichever window changes the language, the main window passes the change on to the rest.
        connect(w, &TFForm::language_changed, this, &TFTrelmareFirmWare::Change_Language);
    }
    // A byte map without frames opens its frame table as that table's own step does.
    for (const auto& [name, w] : m_windows) {
        // The cast gives null for a window that is not a byte map, and followed_kind() may give
        // null as well; both are skipped.
        auto* map = qobject_cast<TFByteMapEditor*>(w);
        const TableKind* frames = map ? followed_kind(map->kind()) : nullptr;
        if (!frames)
            continue;
        for (const auto& b : main_buttons()) {
            const auto* editor = qobject_cast<const TFRuleTableEditor*>(window(b.opens));
            // Kinds are compared by address, so this relies on each kind being one shared object;
            // a copy with equal contents would not match. The opener goes through open_step() and
            // so keeps the check for an open project.
            if (editor && &editor->kind() == frames)
                map->set_frame_table_opener([this, &b] { open_step(b); });
        }
    }
    if (auto* problems = window<TFProblems>())
        problems->set_open_editor([this](const std::string& window_class, int table, int row, int column) {
            return open_editor(window_class, table, row, column);
        });
    if (!m_family)
        return;
    if (auto* options = window<TFSoftOptions>()) {
        std::function<void()> open;
        // If that window was not created, open stays empty and Show_Advance_Functions() receives
        // an empty function.
        if (window("TFAdvanceFunctions"))
            open = [this] { window("TFAdvanceFunctions")->exec(); };
        options->Show_Advance_Functions(std::move(open));
    }
    // The constructor's Set_Lang() already judged the buttons, but with no windows created yet, so
    // those that open a window were disabled. They are judged again now.
    show_availability();
}

// Makes the same two lookups as open_step(), so that an enabled button has something to start.
// Change both together.
bool TFTrelmareFirmWare::can_open(const MainButton& b) const
{
    return operation(b.opens) != nullptr || window(b.opens) != nullptr;
}

// Set_Lang() writes the plain hints, so this has to run after it; otherwise the added line about a
// missing window would be overwritten.
void TFTrelmareFirmWare::show_availability()
{
    for (const auto& b : main_buttons()) {
        auto it = m_buttons.find(b.name);
        if (it == m_buttons.end())
            continue;
        const bool available = can_open(b);
        it->second->setEnabled(available);
        it->second->setToolTip(
            available ? qtext(b.hint) : qtext(b.hint) + QLatin1Char('\n') + qtext(kTextFamilyNotBuilt));
    }
}

TFForm* TFTrelmareFirmWare::window(std::string_view window_class) const
{
    // The map's std::less<> comparator allows the search with a string_view, without building a
    // std::string.
    const auto it = m_windows.find(window_class);
    return it != m_windows.end() ? it->second : nullptr;
}

void TFTrelmareFirmWare::Set_Lang()
{
    L_Begin->setText(qtext(0));
    for (auto& [step, label] : m_steps) {
        label->setText(qtext(step_caption(step)));
        label->adjustSize();
    }
    for (const auto& b : main_buttons()) {
        const auto it = m_buttons.find(b.name);
        if (it == m_buttons.end())
            continue;
        // A negative caption marks a button without text, which is explained by its hint alone.
        if (b.caption >= 0)
            it->second->setText(qtext(b.caption));
        it->second->setToolTip(qtext(b.hint));
    }
    L_Begin->adjustSize();
    // Sized to its text, which a language may make longer, up to the title row's icons (the
    // family's layout shows more of them).
    int icons_left = width();
    for (const auto& b : main_buttons()) {
        const auto it = m_buttons.find(b.name);
        // isHidden() is used because the constructor calls this before the window is shown, when
        // isVisible() is false for every button. Small icons, with negative columns, are passed
        // over as they lie below the notice.
        if (b.step == 0 && b.column >= 0 && it != m_buttons.end() && !it->second->isHidden())
            icons_left = std::min(icons_left, it->second->x());
    }
    // With the leftmost icon at 516 the notice may take 516 - 8 - 208 = 300 pixels.
    set_fitted_text(LL_Update, qtext(19), icons_left - kGap - LL_Update->x());
    update_project_labels();
    if (m_family)
        show_availability();
}

// To be called whenever the open project changes. The room for both lines is 428 - 7 - 87 = 334
// pixels: the frame's outer right edge, less the 7 between frame and text, less where the text
// starts. QRect::right() is the last pixel inside, hence the + 1.
void TFTrelmareFirmWare::update_project_labels()
{
    const auto& ws = m_services.app.ws;
    // Inside the frame drawn round them, with the margin they have on the left on the right too.
    const int room = Shape2->geometry().right() + 1 - (L_Name_Conf->x() - Shape2->x()) - L_Name_Conf->x();
    if (ws.project_open()) {
        set_fitted_text(L_Name_Conf, qtext(11), room);
        set_fitted_text(L_Name_Conf_L2, qs(ws.Proj_Name), room);
    } else {
        set_fitted_text(L_Name_Conf, qtext(9), room);
        set_fitted_text(L_Name_Conf_L2, qtext(10), room);
    }
}

// Qt's own texts and this window change first, then the others in the order the core gives. Names
// without a window are skipped.
void TFTrelmareFirmWare::Change_Language()
{
    m_toolkit_language.follow(m_services.app.lang.locale());
    Set_Lang();
    for (const char* name : change_language_order())
        if (TFForm* w = window(name))
            w->Set_Lang();
}

void TFTrelmareFirmWare::Btn_Click(QObject* sender)
{
    // A null sender or an object name that is not in the table does nothing, which keyPressEvent()
    // relies on when a button is missing.
    const MainButton* b = sender ? find_main_button(sender->objectName().toStdString()) : nullptr;
    if (b)
        open_step(*b);
}

void TFTrelmareFirmWare::open_step(const MainButton& b)
{
    if (b.needs_project && !m_services.app.ws.project_open()) {
        m_services.prompt.error(text(18));
        return;
    }
    // An operation takes precedence over a window of the same name.
    if (const Operation op = operation(b.opens)) {
        op(*this);
        return;
    }
    // A window of the family that this program does not build has nothing to show.
    if (TFForm* w = window(b.opens))
        w->exec();
}

TFTrelmareFirmWare::Operation TFTrelmareFirmWare::operation(std::string_view name)
{
    // Lambdas without a capture convert to plain function pointers, so the table can be constexpr
    // and the window is passed as an argument. Each name must equal the opens text of its button's
    // row.
    static constexpr std::pair<std::string_view, Operation> operations[] = {
        {"Create_New_Project", [](TFTrelmareFirmWare& w) { w.Create_New_Project(); }},
        {"Open_Project", [](TFTrelmareFirmWare& w) { w.Open_Project(); }},
        {"Close", [](TFTrelmareFirmWare& w) { w.close(); }},
        {"Software_Options", [](TFTrelmareFirmWare& w) { w.Software_Options(); }},
        {"Update_Device", [](TFTrelmareFirmWare& w) { w.Update_Device(); }},
        {"Build_EDS_File", [](TFTrelmareFirmWare& w) { w.Build_EDS_File(); }},
        {"Build_GSD_File", [](TFTrelmareFirmWare& w) { w.Build_GSD_File(); }},
        {"Build_Report", [](TFTrelmareFirmWare& w) { w.Build_Report(); }},
    };
    for (const auto& [n, op] : operations)
        if (n == name)
            return op;
    return nullptr;
}

void TFTrelmareFirmWare::Software_Options()
{
    TFForm* options = window("TFSoftOptions");
    if (options && options->exec() == QDialog::Accepted) {
        // Accepted options are saved at once, and the timer is set again because the update
        // switches may have changed.
        Save_Setting();
        arm_update_timer();
    }
}

void TFTrelmareFirmWare::Create_New_Project()
{
    TFForm* dialog = window("TFNew_Project");
    if (dialog && dialog->exec() == QDialog::Accepted)
        update_project_labels();
}

void TFTrelmareFirmWare::Open_Project()
{
    auto* dialog = window<TFOpenConf>();
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    // The dialog only chooses a name; the project is opened here, and the labels are refreshed
    // after that since they show Proj_Name.
    m_services.app.ws.open_project(dialog->Name_Conf());
    update_project_labels();
}

void TFTrelmareFirmWare::Update_Device()
{
    std::string error;
    // The image has to be built before the window that follows is shown; on failure that window
    // stays closed.
    if (!UpdateDevice(m_services).build_image(&error)) {
        m_services.prompt.error(error);
        return;
    }
    if (TFForm* w = window("TFBootTCP"))
        w->exec();
}

void TFTrelmareFirmWare::Show_History()
{
    // The shortcut does not pass through open_step(), so the check for an open project is made
    // here.
    if (!m_services.app.ws.project_open()) {
        m_services.prompt.error(text(18));
        return;
    }
    if (TFForm* w = window("TFHistory"))
        w->exec();
}

void TFTrelmareFirmWare::Build_EDS_File()
{
    const auto& ws = m_services.app.ws;
    const std::filesystem::path chosen = save_dialog(this, ws.Proj_Path, kEdsFilter, qtext(42));
    if (chosen.empty())
        return;
    // Picking an existing file is the choice to replace it: no second question.
    const std::filesystem::path file = with_default_suffix(chosen, kEdsExtension);

    const EdsRun run = Write_EDS_File(file, ws.PDO_File, ws.SDO_Server_File, m_services.wall_clock);
    // Two kinds of failure are told apart: a refusal, whose text comes from the language table,
    // and a failed write, which brings its own error text.
    if (run.refusal) {
        m_services.prompt.error(eds_refusal_text(m_services.app.lang, run));
        return;
    }
    if (!run.written) {
        m_services.prompt.error(run.write_error);
        return;
    }
    // The notes are joined into one message with a blank line between them, so the user gets a
    // single box, or none if there are no notes.
    std::string left_out;
    for (const auto& note : run.notes)
        left_out += (left_out.empty() ? "" : "\n\n") + render_message(m_services.app.lang, note);
    if (!left_out.empty())
        m_services.prompt.info(left_out);
}

void TFTrelmareFirmWare::Build_GSD_File()
{
    const auto& ws = m_services.app.ws;
    std::string message;
    // The sizes are read before the file dialog, so a project that cannot give them is reported
    // before the user picks a name.
    const auto sizes = read_gsd_sizes(ws.ParGen_File, m_services.app.lang, &message);
    if (!sizes) {
        m_services.prompt.error(message);
        return;
    }
    const std::filesystem::path chosen = save_dialog(this, ws.Proj_Path, kGsdFilter, {});
    if (chosen.empty())
        return;
    const std::filesystem::path file = gsd_file_name(chosen.string());
    std::error_code ec;
    // The test uses the name gsd_file_name() returned, which can differ from the one picked in the
    // dialog.
    if (std::filesystem::exists(file, ec) && !m_services.prompt.ask(text(kTextGsdOverwrite)))
        return;
    std::string error;
    if (!Write_GSD_File(file, *sizes, &error))
        m_services.prompt.error(error);
}

// Tries the text as a window class first, then as the name of a table kind among the rule table
// and byte map editors. The result is empty if neither fits.
std::string TFTrelmareFirmWare::editor_class(std::string_view editor) const
{
    if (window(editor))
        return std::string(editor);
    for (const auto& [name, w] : m_windows) {
        const auto* rules = qobject_cast<const TFRuleTableEditor*>(w);
        const auto* map = qobject_cast<const TFByteMapEditor*>(w);
        if ((rules && rules->kind().name == editor) || (map && map->kind().name == editor))
            return name;
    }
    return {};
}

bool TFTrelmareFirmWare::open_editor(std::string_view editor, int table, int row, int column)
{
    const std::string window_class = editor_class(editor);
    // Only an editor this layout offers a button for: the product's layout shows Set
    // Communication alone, though every window exists.
    const auto buttons = main_buttons();
    // The condition repeats what layout_product() uses to show a button, so the two must agree.
    // The table is held in a local so that b and buttons.end() belong to the same object.
    const auto b = std::find_if(buttons.begin(), buttons.end(), [&](const MainButton& m) {
        return m.opens == window_class && (m.in_product || m_family) && !(m.family_only && !m_family);
    });
    TFForm* w = b != buttons.end() ? window(window_class) : nullptr;
    if (!w)
        return false;
    // The position is set before exec(), which does not return until the window is closed.
    w->open_at(table, row, column);
    w->exec();
    return true;
}

void TFTrelmareFirmWare::Build_Report()
{
    const auto& ws = m_services.app.ws;
    const std::filesystem::path chosen = save_dialog(this, ws.Proj_Path, kReportFilter, QString());
    if (chosen.empty())
        return;
    std::string extension = chosen.extension().string();
    // std::tolower() is undefined for negative char values, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The lower-case copy serves only for comparison: "Report.PDF" is written as PDF under that
    // name, while "audit.v2" becomes "audit.v2.html".
    const bool pdf = extension == ".pdf";
    std::filesystem::path file = chosen;
    if (!pdf && extension != ".html" && extension != ".htm")
        file += ".html";
    // Choosing an existing file in the dialog is the choice to replace it, as with the EDS file.
    const Report report = project_report({ws.Proj_Path, ws.Proj_Name, m_services.wall_clock.now(), recorded_sends},
        m_services.app.lang);
    std::string error;
    const bool written = pdf ? write_report_pdf(report.html, report.title, report.page_number, file, &error)
                             : write_file_atomic(file, report.html, &error);
    if (!written)
        m_services.prompt.error(fill_in(text(kTextReportFailed), {error}));
}

bool TFTrelmareFirmWare::Save_Setting()
{
    std::string error;
    if (m_services.app.save_settings(&error))
        return true;
    m_services.prompt.error(error);
    return false;
}

// May be called at any time. An active timer is left alone, because start() would begin its
// interval again and put off the check.
void TFTrelmareFirmWare::arm_update_timer()
{
    if (m_services.app.settings.update_timer_enabled()) {
        // A running check re-arms the timer itself when its answer comes.
        if (!Timer_Update->isActive() && !m_update_check_running)
            Timer_Update->start();
    } else {
        Timer_Update->stop();
    }
}

void TFTrelmareFirmWare::Timer_UpdateTimer()
{
    // A QTimer repeats, so it is stopped to keep a second check from starting before this one
    // answers.
    Timer_Update->stop();
    m_update_check_running = true;
    // The answer comes later, bounded by the check's time-out; the window stays usable meanwhile.
    check_version_async(m_services.http, [self = QPointer<TFTrelmareFirmWare>(this)](bool newer) {
        // The QPointer turns null when the window is destroyed, so a late answer touches nothing.
        if (!self)
            return;
        // Has to be cleared before arm_update_timer() below, which does not start the timer while
        // a check is marked as running.
        self->m_update_check_running = false;
        self->show_update_notice(newer);
        self->Timer_Update->setInterval(2 * 60 * 60 * 1000);
        // The switches may have been turned off while the check ran.
        self->arm_update_timer();
    });
}

void TFTrelmareFirmWare::LL_UpdateLinkClick()
{
    QDesktopServices::openUrl(QUrl(qs(download_page_url())));
}

void TFTrelmareFirmWare::show_update_notice(bool visible)
{
    LL_Update->setVisible(visible);
}

void TFTrelmareFirmWare::closeEvent(QCloseEvent* event)
{
    if (!m_settings_saved) {
        // Set before saving, so a further close event, even one arriving while an error is shown,
        // does not save again. A failed save does not keep the program open.
        m_settings_saved = true;
        Save_Setting();
    }
    event->accept();
    QApplication::quit();
}

// QDialog's own reject() would only hide the window; close() leads through closeEvent(), which
// saves the settings and quits.
void TFTrelmareFirmWare::reject()
{
    close();
}

void TFTrelmareFirmWare::keyPressEvent(QKeyEvent* event)
{
    // The main window is no dialog: Escape must not end the program.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Check Project and the report have keys of their own, as their icons have no caption.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_F7 || event->key() == Qt::Key_F8)) {
        // If the button does not exist, operator[] gives a null pointer and Btn_Click() ignores
        // it. Otherwise the key takes the same path as a click, with the same project check.
        Btn_Click(m_buttons[event->key() == Qt::Key_F7 ? "Btn_Problems" : "Btn_Report"]);
        event->accept();
        return;
    }
    TFForm::keyPressEvent(event);
}

bool TFTrelmareFirmWare::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of an activation on either link; other events go on to the
    // base class.
    if (is_activation(event)) {
        if (watched == L_Vantrel) {
            open_home_page();
            return true;
        }
        if (watched == LL_Update) {
            LL_UpdateLinkClick();
            return true;
        }
    }
    return TFForm::eventFilter(watched, event);
}

} // namespace trelmar
