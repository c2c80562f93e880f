#include "gui/update/UBootTCP.h"

#include "core/app/ipv4_address.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/update/update_device.h"
#include "gui/update/UFindDevice.h"
#include "gui/app/UHistory.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace trelmar {

namespace {

constexpr int kClientWidth = 350;
constexpr int kClientHeight = 233;
constexpr int kButtonPanelHeight = 40;

// Zero-width spaces after the path separators let a long folder wrap inside the window.
QString breakable_paths(const std::string& text)
{
    // The separators stay and gain an invisible character, so the result is for display only;
    // eventFilter() takes the characters out again before the text goes into a message box.
    QString s = qs(text);
    s.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    return s;
}

} // namespace

TFBootTCP::TFBootTCP(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FBootTCP"));
    set_client_size(kClientWidth, kClientHeight);
    // Only the window title is set at this point; the controls get their texts when build() calls
    // this again.
    Set_Lang();
}

void TFBootTCP::build()
{
    L_SW_Desc = make_title_panel(69);
    L_SW_Code->parentWidget()->setObjectName(QStringLiteral("P_Title"));

    L_IP_Address = make_label(this, "L_IP_Address", 16, 75);
    static const char* box_names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        E_IP[i] = make_edit(this, box_names[i], QRect(35 + 56 * i, 97, 41, 21));
        E_IP[i]->setText(QStringLiteral("0"));
        if (i < 3)
            E_IP[i]->installEventFilter(this);
    }
    static const char* dot_names[] = {"Label2", "Label3", "Label4"};
    for (int i = 0; i < 3; ++i) {
        Dots[i] = make_label(this, dot_names[i], 83 + 56 * i, 105, true);
        Dots[i]->setText(QStringLiteral("."));
        Dots[i]->adjustSize();
    }
    // Beside the boxes, for a device whose address nobody remembers.
    Btn_Find = make_button(this, "Btn_Find", QRect(252, 94, 82, 27));
    L_Ping = make_label(this, "L_Ping", 16, 136);
    Btn_Ping = make_button(this, "Btn_Ping", QRect(35, 155, 110, 28), ":/icons/ping.png");
    LPing = make_label(this, "LPing", 151, 163, true);

    L_Options = make_label(this, "L_Options", 16, 75, true);
    // Ticked at creation only: the user's choice then holds for the whole run.
    auto check_box = [this](const char* name, int left, int top) {
        auto* box = make_check_box(this, name, left, top);
        box->setChecked(true);
        return box;
    };
    CB_Firmware = check_box("CB_Firmware", 36, 96);
    CB_Read_Firm = check_box("CB_Read_Firm", 56, 119);
    CB_Conf = check_box("CB_Conf", 36, 142);
    CB_Read_Conf = check_box("CB_Read_Conf", 56, 165);

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    P_Button->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    Btn_Cancel = make_button(P_Button, "Btn_Cancel", QRect(16, 6, 110, 28), ":/icons/cancel.png");
    Btn_Next = make_button(P_Button, "Btn_Next", QRect(134, 6, 110, 28), ":/icons/ok.png");
    Btn_Update = make_button(P_Button, "Btn_Update", QRect(16, 6, 228, 28), ":/icons/update.png");

    // The pages leave no room for the paths, so the notice beside the buttons only says that
    // files are missing; which and where is in its tooltip and, on a click, in a box.
    L_Missing_Files = make_label(P_Button, "L_Missing_Files", 0, 0);
    L_Missing_Files->setWordWrap(true);
    L_Missing_Files->setAlignment(Qt::AlignCenter);
    // A shaded notice, drawn through the palette: a style sheet here would slow every window's start.
    QPalette notice = L_Missing_Files->palette();
    notice.setColor(QPalette::WindowText, QColor(160, 0, 0));
    notice.setColor(QPalette::Window, QColor(255, 244, 214));
    L_Missing_Files->setPalette(notice);
    L_Missing_Files->setAutoFillBackground(true);
    L_Missing_Files->setFrameStyle(QFrame::Box | QFrame::Plain);
    L_Missing_Files->setCursor(Qt::PointingHandCursor);
    make_keyboard_link(L_Missing_Files);
    L_Missing_Files->installEventFilter(this);
    // The history on both pages, at the panel's right end; its name is in the hint.
    Btn_History = make_button(P_Button, "Btn_History", QRect(kClientWidth - 16 - 28, 6, 28, 28), ":/icons/info.png");
    const int notice_left = Btn_Next->geometry().right() + 1 + 8;
    L_Missing_Files->setGeometry(notice_left, 6, Btn_History->x() - 6 - notice_left, 28);
    L_Missing_Files->hide();

    QWidget* order[] = {E_IP[0], E_IP[1], E_IP[2], E_IP[3], Btn_Find, Btn_Ping, CB_Firmware, CB_Read_Firm, CB_Conf,
        CB_Read_Conf, Btn_Cancel, Btn_Next, Btn_Update, L_Missing_Files, Btn_History};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
    connect(Btn_Find, &QPushButton::clicked, this, &TFBootTCP::Btn_FindClick);
    connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFBootTCP::reject);
    connect(Btn_History, &QPushButton::clicked, this, &TFBootTCP::Show_History);
    connect(CB_Firmware, &QCheckBox::toggled, this, &TFBootTCP::show_missing_files);

    // Last, so that a search for a control by name meets this window's own first.
    m_find = new TFFindDevice(m_services, this);

    set_client_size(kClientWidth, kClientHeight);
    show_address_page(true);
    Set_Lang();
}

void TFBootTCP::Set_Lang()
{
    setWindowTitle(qtext(1700));
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(1700));
    L_Ping->setText(qtext(1702));
    Btn_Ping->setText(qtext(1703));
    Btn_Find->setText(qtext(kTextFind));
    Btn_Cancel->setText(qtext(1704));
    Btn_Next->setText(qtext(1705));
    L_Options->setText(qtext(1706));
    CB_Firmware->setText(qtext(1707));
    CB_Read_Firm->setText(qtext(1708));
    CB_Conf->setText(qtext(1709));
    CB_Read_Conf->setText(qtext(1710));
    Btn_Update->setText(qtext(1711));
    Btn_History->setToolTip(qtext(kTextHistoryButton));
    Btn_History->setAccessibleName(qtext(kTextHistoryButton));
    for (QWidget* w :
        std::initializer_list<QWidget*>{L_SW_Desc, L_Ping, L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf})
        w->adjustSize();
}

void TFBootTCP::show_address_page(bool address)
{
    for (QWidget* w : std::initializer_list<QWidget*>{L_IP_Address, E_IP[0], E_IP[1], E_IP[2], E_IP[3], Dots[0],
             Dots[1], Dots[2], Btn_Find, L_Ping, Btn_Ping, LPing, Btn_Cancel, Btn_Next})
        w->setVisible(address);
    for (QWidget* w :
        std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf, Btn_Update})
        w->setVisible(!address);
    // Enter goes forward: the check until the device has answered, then Next; Execute on the
    // options page.
    update_default_button();
    (address ? static_cast<QWidget*>(E_IP[0]) : CB_Firmware)->setFocus();
}

void TFBootTCP::update_default_button()
{
    // isHidden() asks about the button's own state. isVisible() would also be false on the options
    // page whenever the window itself is not shown.
    QPushButton* forward = !Btn_Update->isHidden() ? Btn_Update : Esegui_Ping ? Btn_Next : Btn_Ping;
    forward->setDefault(true);
}

void TFBootTCP::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance after minimizing. It must not
    // throw the user back to the first page.
    if (!event->spontaneous())
        FormShow();
    TFForm::showEvent(event);
}

void TFBootTCP::FormShow()
{
    ensure_built();
    show_address_page(true);
    LPing->clear();
    std::array<std::string, 4> octets;
    const auto& last = m_services.app.settings.Last_IP;
    // With no valid stored address the boxes keep what they hold: the zeros from build() or the
    // last entry.
    if (!last.empty() && Valid_IP(last, octets))
        for (int i = 0; i < 4; ++i)
            E_IP[i]->setText(qs(octets[i]));
    L_IP_Address->setText(qtext(1701) + QStringLiteral(" ") + qs(product::kDeviceCode));
    L_IP_Address->adjustSize();
    // show_address_page() above chose the default button by the previous opening's result. After a
    // successful check that was Next, so the flag is cleared and the choice made again, now giving
    // Btn_Ping.
    Esegui_Ping = false;
    update_default_button();
    show_missing_files();
    centre_on_screen();
}

void TFBootTCP::show_missing_files()
{
    QStringList lines;
    for (const auto& message : UpdateDevice(m_services).missing_files(CB_Firmware->isChecked()))
        lines << breakable_paths(message);
    L_Missing_Files->setText(qtext(kTextMissingFiles));
    L_Missing_Files->setToolTip(lines.join(QLatin1Char('\n')));
    L_Missing_Files->setVisible(!lines.isEmpty());
}

void TFBootTCP::changeEvent(QEvent* event)
{
    // Back from the file manager, say, where the updater or the firmware was just put.
    if (event->type() == QEvent::ActivationChange && built() && isActiveWindow())
        show_missing_files();
    TFForm::changeEvent(event);
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == L_Missing_Files && is_activation(event)) {
        // toolTip() returns a copy, so the tooltip itself keeps its break points.
        m_services.prompt.info(L_Missing_Files->toolTip().remove(QChar(0x200B)).toStdString());
        return true;
    }
    // The typed text is compared, not the key code, so any key that yields a dot counts. The dot
    // is swallowed: typing "192." in the first box leaves "192" there and moves to the second.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
        for (int i = 0; i < 3; ++i) {
            if (watched != E_IP[i])
                continue;
            QLineEdit* next = E_IP[i + 1];
            if (next->isVisible() && next->isEnabled())
                next->setFocus(Qt::TabFocusReason); // selects its text, so typing replaces it
            return true;
        }
    }
    return TFForm::eventFilter(watched, event);
}

std::array<std::string, 4> TFBootTCP::boxes() const
{
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[i] = E_IP[i]->text().toStdString();
    return texts;
}

void TFBootTCP::show_in_lping(const QString& text, const QColor& colour)
{
    LPing->setText(text);
    QPalette pal = LPing->palette();
    pal.setColor(QPalette::WindowText, colour);
    LPing->setPalette(pal);
    LPing->adjustSize();
}

void TFBootTCP::show_verdict(int text_index, bool found)
{
    show_in_lping(qtext(text_index), found ? QColor(0, 128, 0) : QColor(255, 0, 0));
}

void TFBootTCP::LbButton1Click()
{
    ensure_built();
    if (m_checking)
        return;
    m_checking = true;
    m_cancel_check = false;
    Esegui_Ping = false;
    LPing->clear();
    QPointer<QWidget> focused = focusWidget();
    Btn_Ping->setEnabled(false);
    Btn_Next->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A silent device takes ten seconds to give up: the seconds are counted meanwhile.
    const auto start = m_services.clock.now();
    auto show_running = [this, start] {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_services.clock.now() - start);
        show_in_lping(qs(fill_in(text(kTextChecking), {std::to_string(seconds.count())})), QColor(128, 128, 128));
    };
    show_running();

    const auto verdict =
        UpdateDevice(m_services).check(join_ip(boxes()), [this, &show_running](std::chrono::milliseconds pause) {
            show_running();
            QEventLoop loop;
            QTimer::singleShot(pause, &loop, &QEventLoop::quit);
            loop.exec();
            return !m_cancel_check;
        });

    QApplication::restoreOverrideCursor();
    Btn_Ping->setEnabled(true);
    Btn_Next->setEnabled(true);
    m_checking = false;
    if (verdict == ConnectionCheck::Verdict::Cancelled) {
        LPing->clear();
        return;
    }
    Esegui_Ping = verdict == ConnectionCheck::Verdict::Found;
    show_verdict(verdict_text(verdict), Esegui_Ping);
    update_default_button();
    // Disabling the buttons pushed the focus on, possibly to Cancel, where the next Enter would
    // close the window: it goes where the user goes next.
    if (Esegui_Ping)
        Btn_Next->setFocus();
    else if (focused && focused->isEnabled() && focused->isVisible())
        focused->setFocus();
    else
        Btn_Ping->setFocus();
}

void TFBootTCP::Btn_FindClick()
{
    ensure_built();
    if (m_checking || m_find->exec() != QDialog::Accepted)
        return;
    std::array<std::string, 4> octets;
    if (!Valid_IP(m_find->chosen_address(), octets))
        return;
    for (int i = 0; i < 4; ++i)
        E_IP[i]->setText(qs(octets[i]));
    // Another address: the device there has not answered an echo yet.
    Esegui_Ping = false;
    LPing->clear();
    update_default_button();
    Btn_Ping->setFocus();
}

void TFBootTCP::reject()
{
    // The check notices at its next pause and returns; the window closes meanwhile.
    m_cancel_check = true;
    TFForm::reject();
}

void TFBootTCP::LbButton2Click()
{
    ensure_built();
    // Next can be clicked before any check has succeeded, so the condition is tested here and the
    // user is told.
    if (!Esegui_Ping) {
        m_services.prompt.error(text(1715));
        return;
    }
    show_address_page(false);
    UpdateDevice(m_services).remember_address(join_ip(boxes()));
    show_missing_files();
}

void TFBootTCP::LbButton4Click()
{
    ensure_built();
    // Files may have been put in place, or taken away, since the notice was last decided.
    show_missing_files();
    const JobOptions options{boxes(), CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(),
        CB_Read_Conf->isChecked()};
    const UpdateDevice update(m_services);
    if (const auto refused = update.nothing_to_write(options); !refused.empty()) {
        m_services.prompt.error(refused);
        return;
    }
    const auto run = update.execute(options, updater_limit);
    // Told after the update's own outcome, which matters more; the update is never undone.
    const std::string unrecorded = run.outcome == UpdaterRun::Outcome::JobNotWritten ? std::string()
                                                                                     : update.record(options, run);
    if (run.outcome == UpdaterRun::Outcome::JobNotWritten || run.outcome == UpdaterRun::Outcome::NotStarted) {
        m_services.prompt.error(run.message);
        if (!unrecorded.empty())
            m_services.prompt.error(unrecorded);
        return;
    }
    // The updater runs without a window of its own here: this box is all the user learns of it.
    const auto report = update.report(run, updater_limit);
    if (report.succeeded)
        m_services.prompt.info(report.text);
    else
        m_services.prompt.error(report.text);
    if (!unrecorded.empty())
        m_services.prompt.error(unrecorded);
}

void TFBootTCP::Show_History()
{
    // The main window's History when there is one; a window of its own otherwise.
    auto* history = parentWidget() ? parentWidget()->findChild<TFHistory*>(QString(), Qt::FindDirectChildrenOnly)
                                   : nullptr;
    if (!history) {
        if (!m_history)
            m_history = new TFHistory(m_services, this);
        history = m_history;
    }
    history->exec();
}

} // namespace trelmar
