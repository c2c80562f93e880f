/*
 * Runs the options window: choice of language, internet and update switches, two program settings
 * and an optional page for extra functions. The controls are created once in build(), and each new
 * showing reloads them from the settings through FormShow. Until OK, the choices live in
 * Language_In_Use and the check boxes; Btn_OKClick then copies them to the settings. The language
 * texts are the exception, since LangClick loads them as soon as the user agrees. SL_Languages and
 * Show_Page decide what the language slots show, and drawing and clicking must map slots to
 * entries in the same way.
 */
#include "gui/lang/USoftOptions.h"

#include "core/lang/lang_builtin.h"
#include "core/lang/lang_flag.h"
#include "core/lang/lang_list.h"
#include "core/lang/lang_table.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>

namespace trelmar {

namespace {

constexpr int kFlagSize = 48;

// The page has no parent yet; addTab hands it to the tab widget, which then owns it.
QWidget* tab_page(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QString path_text(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Takes the first candidate file that loads. A larger picture is shrunk with its proportions kept,
// 96 × 64 to 48 × 32 for example, and a smaller one is left as it is. A null pixmap means none
// loaded, and the caller then hides the flag.
QPixmap load_flag(const std::filesystem::path& language_dir, const std::string& name)
{
    for (const auto& file : flag_picture_files(language_dir, name)) {
        QPixmap pixmap;
        if (pixmap.load(path_text(file)))
            return pixmap.width() > kFlagSize || pixmap.height() > kFlagSize
                ? pixmap.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : pixmap;
    }
    return {};
}

} // namespace

// Sets up only the window itself. Set_Lang() finds no controls at this point and stops after the
// title.
TFSoftOptions::TFSoftOptions(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    set_client_size(509, 373);
    Set_Lang();
}

void TFSoftOptions::build()
{
    L_SW_Desc = make_title_panel(69);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    // The tabs fill what the title panel (69) and the bottom panel (40) leave: 373 - 69 - 40 =
    // 264. These numbers must agree with set_client_size() in the constructor.
    PC_Options->setGeometry(0, 69, 509, 373 - 69 - 40);
    TS_Language = tab_page("TS_Language");
    TS_Con_Options = tab_page("TS_Con_Options");
    TS_Soft_Settings = tab_page("TS_Soft_Settings");
    TS_AdvanceFunctions = tab_page("TS_AdvanceFunctions");
    for (QWidget* page : {TS_Language, TS_Con_Options, TS_Soft_Settings, TS_AdvanceFunctions})
        PC_Options->addTab(page, QString());

    L_Sel_Lang = make_label(TS_Language, "L_Sel_Lang", 12, 11);
    L_Page_Lang = make_label(TS_Language, "L_Page_Lang", 220, 212);
    // Slots run down the left column first (1 to 3), then down the right one (4 to 6). Other
    // methods loop over the same arrays up to kLangSlotsPerPage, so that count and this table have
    // to agree.
    const QPoint flags[6] = {{24, 40}, {26, 94}, {24, 148}, {254, 40}, {254, 94}, {254, 148}};
    const QPoint names[6] = {{80, 56}, {80, 110}, {80, 164}, {310, 56}, {310, 110}, {310, 164}};
    for (int k = 0; k < 6; ++k) {
        const std::string n = std::to_string(k + 1);
        I_L[k] = make_label(TS_Language, QString::fromStdString("I_L" + n), flags[k].x(), flags[k].y());
        I_L[k]->resize(kFlagSize, kFlagSize);
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = make_label(TS_Language, QString::fromStdString("L_L" + n), names[k].x(), names[k].y());
        for (QLabel* slot : {I_L[k], L_L[k]}) {
            slot->setCursor(Qt::PointingHandCursor);
            // Labels have no clicked signal, so flag and name both report to eventFilter.
            slot->installEventFilter(this);
        }
        // One keyboard stop per language: its name.
        make_keyboard_link(L_L[k]);
    }
    // Without a word an empty page would look like a fault of the window, not of the folder.
    L_No_Lang = make_label(TS_Language, "L_No_Lang", 24, 40);
    L_No_Lang->setWordWrap(true);
    // Selectable, so the user can copy the folder's path out of the message.
    L_No_Lang->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_No_Lang->setGeometry(24, 40, 460, 150);
    L_No_Lang->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // It lies over the first slots, so Update_Lang_Page shows it only when the list is empty and
    // the slots are hidden.
    L_No_Lang->hide();
    Btn_Prev = make_button(TS_Language, "Btn_Prev", QRect(12, 204, 110, 28));
    Btn_Next = make_button(TS_Language, "Btn_Next", QRect(379, 205, 110, 28));
    // Right-to-left layout puts the arrow after the caption.
    Btn_Next->setLayoutDirection(Qt::RightToLeft);
    // Both buttons share one handler, which tells the direction from the button passed in.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    CB_En_Con = make_check_box(TS_Con_Options, "CB_En_Con", 12, 16);
    CB_Update = make_check_box(TS_Con_Options, "CB_Update", 36, 47);
    Btn_Check_Update = make_button(TS_Con_Options, "Btn_Check_Update", QRect(36, 78, 204, 28));
    LL_Check_Update = make_label(TS_Con_Options, "LL_Check_Update", 40, 120);
    LL_Check_Update->setTextFormat(Qt::RichText);
    // The label does not open links by itself; it emits linkActivated, for mouse and keyboard
    // alike.
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);

    CB_Soft_Set_Jump_Table = make_check_box(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 12, 16);
    CB_DoubleClick_Auto_Size = make_check_box(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 12, 39);
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);

    // The family's service window is not offered by this product.
    Btn_Advance_Functions = make_button(TS_AdvanceFunctions, "Btn_Advance_Functions", QRect(12, 14, 228, 28));
    // Show_Advance_Functions may have been called before the controls existed; its choice is
    // applied here.
    PC_Options->setTabVisible(PC_Options->indexOf(TS_AdvanceFunctions), m_advance_functions_shown);
    connect(Btn_Advance_Functions, &QPushButton::clicked, this, &TFSoftOptions::Btn_Advance_FunctionsClick);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel_Bottom"));
    bottom->setGeometry(0, 373 - 40, 509, 40);
    Btn_OK = make_button(bottom, "Btn_OK", QRect(16, 6, 110, 28), ":/icons/ok.png");
    Btn_Cancel = make_button(bottom, "Btn_Cancel", QRect(134, 6, 110, 28), ":/icons/cancel.png");
    // A button with the focus takes Enter; elsewhere Enter is OK.
    Btn_OK->setDefault(true);
    // The keyboard path through the window. setTabOrder places the second widget after the first,
    // so the pairs must be linked from front to back. A new control that takes the focus belongs
    // in this list at its place.
    QWidget* order[] = {PC_Options, L_L[0], L_L[1], L_L[2], L_L[3], L_L[4], L_L[5], Btn_Prev, Btn_Next, CB_En_Con,
        CB_Update, Btn_Check_Update, LL_Check_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size,
        Btn_Advance_Functions, Btn_OK, Btn_Cancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must stay last: once built() is true, Set_Lang writes to controls from every page and from
    // the bottom panel.
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(qtext(300));
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(301));
    L_SW_Desc->adjustSize();
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), qtext(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), qtext(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), qtext(321));
    PC_Options->setTabText(PC_Options->indexOf(TS_AdvanceFunctions), qtext(319));
    L_Sel_Lang->setText(qtext(304));
    // A placeholder, just as L_Sel_Lang above lacks the language name; Update_Lang_Page writes
    // both in full, so it has to follow when the page is in view.
    L_Page_Lang->setText(qtext(305) + QStringLiteral("1") + qtext(306) + QStringLiteral("1"));
    Btn_Prev->setText(qtext(307));
    Btn_Next->setText(qtext(308));
    CB_En_Con->setText(qtext(309));
    CB_Update->setText(qtext(310));
    Btn_Check_Update->setText(qtext(311));
    Btn_OK->setText(qtext(312));
    Btn_Cancel->setText(qtext(313));
    Btn_Advance_Functions->setText(qtext(320));
    CB_Soft_Set_Jump_Table->setText(qtext(322));
    CB_DoubleClick_Auto_Size->setText(qtext(323));
    // With no function to open, the button stays disabled and its tooltip gives the reason.
    Btn_Advance_Functions->setEnabled(bool(m_open_advance_functions));
    Btn_Advance_Functions->setToolTip(m_open_advance_functions ? QString() : qtext(kTextAdvanceNotBuilt));
    // These controls are in no layout, so they must be resized by hand whenever their text changes
    // length.
    for (QWidget* w : {static_cast<QWidget*>(L_Sel_Lang), static_cast<QWidget*>(L_Page_Lang),
             static_cast<QWidget*>(CB_En_Con), static_cast<QWidget*>(CB_Update),
             static_cast<QWidget*>(CB_Soft_Set_Jump_Table), static_cast<QWidget*>(CB_DoubleClick_Auto_Size)})
        w->adjustSize();
}

// Btn_Prev is used before FormShow calls ensure_built(), so the controls must already exist when
// this event arrives.
void TFSoftOptions::showEvent(QShowEvent* event)
{
    // The style's arrows are decoded on first opening, not at start-up.
    if (Btn_Prev->icon().isNull()) {
        Btn_Prev->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
        Btn_Next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    }
    // Restored after being minimised, the choices made stay.
    if (!event->spontaneous()) {
        // A showing by the program starts afresh from the settings and drops choices left over
        // from an earlier showing.
        FormShow();
        centre_on_screen();
    }
    TFForm::showEvent(event);
}

void TFSoftOptions::FormShow()
{
    ensure_built();
    const auto& s = m_services.app.settings;
    // The working copy of the language. It is set before Create_Lang_List(), which already
    // displays it through Update_Lang_Page.
    Language_In_Use = s.Lang_Name;
    Create_Lang_List();
    // A link from an earlier check must not greet the user again.
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    PC_Options->setFocus();
    CB_En_Con->setChecked(s.Enable_Internet);
    CB_Update->setChecked(s.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(s.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(s.Double_Click_Auto_Size);
    // A box that already had its state sends no toggle.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    ensure_built();
    // The qualifier is needed: without it the name would find this method, not the function of the
    // namespace. The folder is read again on each call, so the old page number may no longer fit
    // and goes back to 1.
    SL_Languages = trelmar::Create_Lang_List(m_services.app.ws.Language_Dir);
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    ensure_built();
    L_Sel_Lang->setText(qtext(304) + qs(Language_In_Use));
    L_Sel_Lang->adjustSize();
    const LangPage page = lang_page(static_cast<int>(SL_Languages.size()), Num_Page);
    L_Page_Lang->setText(qtext(305) + QString::number(Num_Page) + qtext(306) + QString::number(page.pages));
    L_Page_Lang->adjustSize();
    Btn_Prev->setVisible(page.prev_visible);
    Btn_Next->setVisible(page.next_visible);
    L_No_Lang->setText(SL_Languages.empty()
            ? qs(fill_in(text(kTextOptionsNoLanguages), {m_services.app.ws.Language_Dir.string()}))
            : QString());
    L_No_Lang->setVisible(SL_Languages.empty());
    for (int k = 0; k < kLangSlotsPerPage; ++k) {
        // With page.first 6 and page.shown 2, slots 0 and 1 take entries 6 and 7 and the rest are
        // hidden, which also takes them out of the Tab order.
        if (k >= page.shown) {
            I_L[k]->hide();
            L_L[k]->hide();
            continue;
        }
        const std::string name = lang_name_of(SL_Languages[static_cast<size_t>(page.first + k)]);
        L_L[k]->setText(qs(name));
        L_L[k]->adjustSize();
        L_L[k]->show();
        const QPixmap flag = load_flag(m_services.app.ws.Language_Dir, name);
        I_L[k]->setPixmap(flag);
        // A language without a picture keeps its name label and can still be chosen.
        I_L[k]->setVisible(!flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(QObject* sender)
{
    ensure_built();
    const int pages = lang_page(static_cast<int>(SL_Languages.size()), Show_Page).pages;
    Show_Page = lang_page_step(Show_Page, pages, sender == Btn_Next);
    // Read before the page is redrawn, because hiding a button moves the focus away from it.
    const QWidget* focused = focusWidget();
    Update_Lang_Page(Show_Page);
    // A button hidden at the first or last page hands the focus on to OK, and the next Enter
    // would close the window: it goes to the button that turns the other way instead.
    if ((focused == Btn_Prev || focused == Btn_Next) && focused->isHidden()) {
        QPushButton* other = focused == Btn_Next ? Btn_Prev : Btn_Next;
        // When neither button is visible the focus is left where Qt put it.
        if (!other->isHidden())
            other->setFocus(Qt::TabFocusReason);
    }
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // A handled activation is consumed, so the label does not see it as well. Other events, and
    // activations on other objects, go on to the base class.
    if (is_activation(event)) {
        for (int k = 0; k < kLangSlotsPerPage; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(watched);
                return true;
            }
        }
    }
    return TFForm::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(QObject* sender)
{
    ensure_built();
    int slot = 0;
    // Slots count from 1 here, and 0 means the sender is none of them.
    for (int k = 0; k < kLangSlotsPerPage; ++k)
        if (sender == I_L[k] || sender == L_L[k])
            slot = k + 1;
    // Must find the entry that Update_Lang_Page put there, page.first + k for slot k + 1. The
    // range check below guards the index into SL_Languages.
    const int entry = lang_slot_entry(Show_Page, slot);
    if (slot == 0 || entry < 0 || entry >= static_cast<int>(SL_Languages.size()))
        return;
    const std::string name = lang_name_of(SL_Languages[static_cast<size_t>(entry)]);

    // Asked in the language still in use, naming the old and the new one. A refusal leaves
    // everything unchanged.
    if (!m_services.prompt.ask(text(316) + Language_In_Use + text(317) + name + text(318)))
        return;
    Language_In_Use = name;

    // The table takes the new language now; the setting only with OK. A file gone meanwhile
    // shows English, but the choice stays the one the user made.
    m_services.app.preview_language(name);

    // The main window re-applies every window's texts, this one's included; on its own the
    // window still shows its new texts.
    if (isSignalConnected(QMetaMethod::fromSignal(&TFForm::language_changed)))
        emit language_changed();
    else
        Set_Lang();
    // Set_Lang has cut the language label and reset the page number to 1; this puts both back, in
    // the new language.
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_CheckBox()
{
    ensure_built();
    // The update box depends on internet, and the button on both. With internet off and updates
    // ticked, the box is greyed but keeps its tick, and the button is disabled.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_En_Con->isChecked() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_OKClick()
{
    ensure_built();
    auto& s = m_services.app.settings;
    // Written whether or not it changed; a language picked in LangClick reaches the settings only
    // here.
    s.Lang_Name = Language_In_Use;
    s.Enable_Internet = CB_En_Con->isChecked();
    // Kept even while the box is disabled, so switching internet back on restores it.
    s.Enable_Update = CB_Update->isChecked();
    s.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    s.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    // The main window saves the settings and re-arms Timer_Update once this returns OK.
    accept();
}

// May be called before or after the controls are built. Before, it just stores the choice for
// build(); after, it shows the tab at once. An empty function still shows the tab, but with its
// button disabled.
void TFSoftOptions::Show_Advance_Functions(std::function<void()> open)
{
    m_advance_functions_shown = true;
    m_open_advance_functions = std::move(open);
    if (!built())
        return;
    PC_Options->setTabVisible(PC_Options->indexOf(TS_AdvanceFunctions), true);
    // Refreshes the button's enabled state and tooltip, which depend on the function just stored.
    Set_Lang();
}

void TFSoftOptions::Btn_Advance_FunctionsClick()
{
    // Calling an empty std::function would throw.
    if (m_open_advance_functions)
        m_open_advance_functions();
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // An optional hook: while nothing is assigned to it, the click does nothing.
    if (on_check_update)
        on_check_update();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    // Hands the address from the label's link to the desktop, which picks the program that opens
    // it.
    QDesktopServices::openUrl(QUrl(link));
}

} // namespace trelmar
