#include "gui/app/UTrelmareFirmWare.h"

#include "core/app/product.h"
#include "core/update/bank_image.h"
#include "core/webcheck/version_check.h"
#include "gui/app/UAbout.h"
#include "gui/common/trelmar_style.h"
#include "gui/app/UNew_Project.h"
#include "gui/app/UOpenConf.h"
#include "gui/comm/UParGen.h"
#include "gui/lang/USoftOptions.h"
#include "gui/update/UBootTCP.h"
#include "gui/webcheck/options_update_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace trelmar {

namespace {

struct StepButton
{
    const char* name;
    int caption;
    int hint;
    bool shown;
    const char* icon;
};

// Every button of the family's main window; this product shows four steps.
constexpr StepButton kStepButtons[] = {
    {"Btn_New", 15, 30, true, ":/icons/new.png"},
    {"Btn_Open", 16, 31, true, ":/icons/open.png"},
    {"Btn_Prm_Gen", 20, 32, true, ":/icons/settings.png"},
    {"Btn_CreateBin", 17, 33, true, ":/icons/update.png"},
    {"Btn_Set_Access", 21, 35, false, nullptr},
    {"Btn_Receive_NMEA", 22, 36, false, nullptr},
    {"Btn_Transmit_NMEA", 23, 37, false, nullptr},
    {"Btn_SDO_Server_CANopen", 24, 39, false, nullptr},
    {"Btn_SDO_Client_CANopen", 25, 40, false, nullptr},
    {"Btn_PDO_CANopen", 26, 41, false, nullptr},
    {"Btn_PROFIBUS_GSD", 27, 38, false, nullptr},
    {"Btn_DMX_Default", 28, 43, false, nullptr},
    {"Btn_CANopen_EDS", 29, 42, false, nullptr},
    {"Btn_J1939_Rec_Frame", 44, 46, false, nullptr},
    {"Btn_J1939_Send_Frame", 45, 47, false, nullptr},
    {"Btn_CAN_Rec_Frame", 48, 52, false, nullptr},
    {"Btn_CAN_Rec_Info", 49, 53, false, nullptr},
    {"Btn_CAN_Send_Frame", 50, 54, false, nullptr},
    {"Btn_CAN_Send_Info", 51, 55, false, nullptr},
    {"Btn_NodeGuard_CANopen", 56, 57, false, nullptr},
    {"Btn_ReStart_Devices_CANopen", 58, 59, false, nullptr},
};

struct IconButton
{
    const char* name;
    int left;
    int hint;
    const char* icon;
};

constexpr IconButton kIconButtons[] = {
    {"Btn_Info", 516, 12, ":/icons/info.png"},
    {"Btn_Opz", 574, 13, ":/icons/options.png"},
    {"Btn_Close", 632, 14, ":/icons/close.png"},
};

} // namespace

TFTrelmareFirmWare::TFTrelmareFirmWare(Services& services, const std::filesystem::path& exe_dir)
    : TFForm(services, nullptr)
{
    setObjectName(QStringLiteral("FTrelmareFirmWare"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    set_client_size(694, 352);

    // 1. empty table; 3. folders; 4. settings; 7. language; 8. project (the core does these in order)
    m_services.app.start(exe_dir);

    layout_product();

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(60 * 1000);
    connect(Timer_Update, &QTimer::timeout, this, &TFTrelmareFirmWare::Timer_UpdateTimer);
    arm_update_timer();

    setWindowTitle(qs(product::SW_Title));
    L_SW_Desc->setText(qs(product::SW_Desc));
    L_SW_Desc->adjustSize();
    Set_Lang();
    centre_on_screen();
}

void TFTrelmareFirmWare::layout_product()
{
    L_SW_Desc = make_title_panel(69);

    LL_Update = make_label("LL_Update", 208, 19);
    LL_Update->setGeometry(208, 19, 294, 17);
    set_link_look(LL_Update);
    LL_Update->setCursor(Qt::PointingHandCursor);
    LL_Update->installEventFilter(this);
    LL_Update->hide();

    for (const auto& b : kIconButtons) {
        auto* button = make_button(b.name, QRect(b.left, 8, 50, 50), b.icon);
        button->setIconSize(QSize(36, 36));
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        m_buttons[b.name] = button;
    }

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape2->setLineWidth(1);
    set_text_colour(Shape2, QColor(192, 192, 192));
    L_Begin = make_label("L_Begin", 16, 84, true);
    L_Name_Conf = make_label("L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = make_label("L_Name_Conf_L2", 87, 88);
    for (auto* l : {L_Begin, L_Name_Conf, L_Name_Conf_L2})
        set_text_colour(l, QColor(128, 128, 128));

    const char* step_names[] = {"L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4", "L_Step_5", "L_Step_6",
        "L_Step_7", "L_Step_8", "L_Step_9"};
    for (int i = 0; i < 9; ++i) {
        auto* step = make_label(step_names[i], 16, 128 + 44 * i, true);
        set_text_colour(step, QColor(128, 128, 128));
        step->setVisible(i < 3);
        m_steps[step_names[i]] = step;
    }

    int hidden_top = 244;
    for (const auto& b : kStepButtons) {
        auto* button = make_button(b.name, QRect(80, hidden_top, 170, 36), b.icon);
        button->setIconSize(QSize(24, 24));
        set_left_aligned(button);
        button->setVisible(b.shown);
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        m_buttons[b.name] = button;
    }
    m_buttons["Btn_New"]->move(80, 112);
    m_buttons["Btn_Open"]->move(258, 112);
    m_buttons["Btn_Prm_Gen"]->move(80, 156);
    m_buttons["Btn_CreateBin"]->move(80, 200);

    const int create_top = m_buttons["Btn_CreateBin"]->y();
    L_Vantrel = make_label("L_Vantrel", 565, m_steps["L_Step_3"]->y(), true);
    L_Vantrel->setText(qs(product::kMakerWebAddress));
    set_text_colour(L_Vantrel, QColor(128, 128, 128));
    L_Vantrel->setCursor(Qt::PointingHandCursor);
    L_Vantrel->adjustSize();
    L_Vantrel->installEventFilter(this);

    make_keyboard_link(LL_Update);
    make_keyboard_link(L_Vantrel);
    // A longer address than the place was drawn for ends at the window's edge, not beyond it.
    L_Vantrel->move(std::min(L_Vantrel->x(), 694 - 10 - L_Vantrel->width()), L_Vantrel->y());
    // Reading order: the title row, the steps top to bottom, the maker's address last.
    QWidget* order[] = {LL_Update, m_buttons["Btn_Info"], m_buttons["Btn_Opz"], m_buttons["Btn_Close"],
        m_buttons["Btn_New"], m_buttons["Btn_Open"], m_buttons["Btn_Prm_Gen"], m_buttons["Btn_CreateBin"], L_Vantrel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_buttons["Btn_New"]->setFocus();

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setGeometry(10, create_top + 51, 674, 1);
    Shape1->setFrameStyle(QFrame::NoFrame);
    Shape1->setAutoFillBackground(true);
    QPalette line = Shape1->palette();
    line.setColor(QPalette::Window, QColor(192, 192, 192));
    Shape1->setPalette(line);
    set_client_size(694, create_top + 152);
}

void TFTrelmareFirmWare::create_windows()
{
    FNew_Project = new TFNew_Project(m_services, this);
    FOpenConf = new TFOpenConf(m_services, this);
    FAbout = new TFAbout(m_services, this);
    FParGen = new TFParGen(m_services, this);
    FSoftOptions = new TFSoftOptions(m_services, this);
    new OptionsUpdateCheck(*FSoftOptions, m_services);
    FBootTCP = new TFBootTCP(m_services, this);
    FBootTCP->Start_Program = [this](const std::string& program, const std::string& parameter, bool hidden,
                                  std::chrono::milliseconds limit) {
        return Start_Program(program, parameter, hidden, limit);
    };
}

void TFTrelmareFirmWare::Set_Lang()
{
    L_Begin->setText(qtext(0));
    for (int i = 1; i <= 8; ++i)
        m_steps["L_Step_" + std::to_string(i)]->setText(qtext(i));
    m_steps["L_Step_9"]->setText(qtext(60));
    for (const auto& b : kIconButtons)
        m_buttons[b.name]->setToolTip(qtext(b.hint));
    for (const auto& b : kStepButtons) {
        m_buttons[b.name]->setText(qtext(b.caption));
        m_buttons[b.name]->setToolTip(qtext(b.hint));
    }
    LL_Update->setText(qtext(19));
    for (auto& [name, step] : m_steps)
        step->adjustSize();
    L_Begin->adjustSize();
    update_project_labels();
}

void TFTrelmareFirmWare::update_project_labels()
{
    const auto& ws = m_services.app.ws;
    if (ws.project_open()) {
        L_Name_Conf->setText(qtext(11));
        L_Name_Conf_L2->setText(qs(ws.Proj_Name));
    } else {
        L_Name_Conf->setText(qtext(9));
        L_Name_Conf_L2->setText(qtext(10));
    }
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
}

void TFTrelmareFirmWare::Change_Language()
{
    Set_Lang();
    for (TFForm* w : std::initializer_list<TFForm*>{FBootTCP, FNew_Project, FOpenConf, FParGen, FSoftOptions})
        if (w)
            w->Set_Lang();
}

void TFTrelmareFirmWare::Btn_Click(QObject* sender)
{
    const std::string name = sender ? sender->objectName().toStdString() : std::string();
    if (name == "Btn_New")
        return Create_New_Project();
    if (name == "Btn_Open")
        return Open_Project();
    if (name == "Btn_Close") {
        close();
        return;
    }
    if (name == "Btn_Info") {
        if (FAbout)
            FAbout->exec();
        return;
    }
    if (name == "Btn_Opz") {
        if (FSoftOptions && FSoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            arm_update_timer();
        }
        return;
    }
    if (!m_services.app.ws.project_open()) {
        m_services.prompt.error(text(18));
        return;
    }
    if (name == "Btn_Prm_Gen") {
        if (FParGen)
            FParGen->exec();
        return;
    }
    if (name == "Btn_CreateBin")
        Update_Device();
    // The family's other steps have no window in this product.
}

void TFTrelmareFirmWare::Create_New_Project()
{
    if (FNew_Project && FNew_Project->exec() == QDialog::Accepted)
        update_project_labels();
}

void TFTrelmareFirmWare::Open_Project()
{
    if (!FOpenConf || FOpenConf->exec() != QDialog::Accepted)
        return;
    m_services.app.ws.open_project(FOpenConf->Name_Conf());
    update_project_labels();
}

void TFTrelmareFirmWare::Update_Device()
{
    // Going on after a failed build or write would send the device an old or missing image.
    std::string error;
    if (!compile_bank_file(m_services.app.ws, &error)) {
        m_services.prompt.error(error);
        return;
    }
    if (FBootTCP)
        FBootTCP->exec();
}

bool TFTrelmareFirmWare::Save_Setting()
{
    std::string error;
    if (m_services.app.save_settings(&error))
        return true;
    m_services.prompt.error(error);
    return false;
}

ProcessLauncher::Result TFTrelmareFirmWare::Start_Program(const std::string& NomeSW, const std::string& Parameter,
    bool tipo, std::chrono::milliseconds limit)
{
    std::vector<std::string> args;
    for (const auto& a : QProcess::splitCommand(qs(Parameter)))
        args.push_back(a.toStdString());

    // Modal and without a cancel button: nothing else may happen while the program runs,
    // but the windows keep painting and the user sees that time passes.
    QProgressDialog busy(this);
    busy.setObjectName(QStringLiteral("Start_Program_Busy"));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setRange(0, 0);
    busy.setMinimumDuration(0);
    busy.setWindowTitle(qs(product::SW_Code));
    const QString program = QString::fromStdString(std::filesystem::path(NomeSW).filename().string());
    busy.setLabelText(tr("Running %1 …").arg(program));
    busy.show();

    auto result = m_services.launcher.run_and_wait(NomeSW, args, tipo, limit, [&](std::chrono::milliseconds elapsed) {
        busy.setLabelText(tr("Running %1 … %2 s").arg(program).arg(elapsed.count() / 1000));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    busy.hide();
    return result;
}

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
    Timer_Update->stop();
    m_update_check_running = true;
    // The answer comes later, bounded by the check's time-out; the window stays usable meanwhile.
    check_version_async(m_services.http, [self = QPointer<TFTrelmareFirmWare>(this)](bool newer) {
        if (!self)
            return;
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
        m_settings_saved = true;
        Save_Setting();
    }
    event->accept();
    QApplication::quit();
}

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
    TFForm::keyPressEvent(event);
}

bool TFTrelmareFirmWare::eventFilter(QObject* watched, QEvent* event)
{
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
