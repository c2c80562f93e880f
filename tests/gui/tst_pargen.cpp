// Set Communication window.
#include "core/app/app_context.h"
#include "core/comm/pargen_document.h"
#include "gui/comm/UParGen.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// Exercises the communication settings window on a freshly created project, from loading its
// document through editing and checking to saving. The constructor starts the application, creates
// the project and builds the window; a test may then write a document, and open() loads it and
// shows the window. Controls are reached by object name, the prompt is answered in advance through
// its queue, and results are read from the boxes, the recorded messages and the raw text of the
// file. Most checks compare whole strings, so a change in entry order, defaults or file layout
// shows up at once.
struct Fixture : GuiPorts<>
{
    std::unique_ptr<TFParGen> w;

    // The order matters: the project needs a started application, and the window is built when a
    // project is already open. qFatal ends the run, whereas QVERIFY would only leave the
    // constructor and let the test go on without a project.
    Fixture()
    {
        app.start(home.path());
        if (Create_New_Project(app.ws, "Plant1") != 0)
            qFatal("no project");
        w = std::make_unique<TFParGen>(services, nullptr);
    }
    // Writes the text as it is, so a test can also plant an incomplete or malformed document.
    void write_doc(const std::string& xml) const { home.write("PROJECTS/Plant1/ParGen.xml", xml); }
    std::string doc() const { return home.read("PROJECTS/Plant1/ParGen.xml"); }
    // Asks by the workspace's own path, so it fails to find a file saved elsewhere than the
    // project's document.
    bool has_doc() const { return std::filesystem::exists(app.ws.ParGen_File); }

    template <class T> T* get(const char* name) const { return control<T>(w.get(), name); }
    QLineEdit* edit(const char* name) const { return get<QLineEdit>(name); }
    QComboBox* list(const char* name) const { return get<QComboBox>(name); }
    QGroupBox* box(const char* name) const { return get<QGroupBox>(name); }
    // Goes through QAbstractButton, so one helper serves push buttons, fold arrows and the gateway
    // tick box. Like a real click, it does nothing on a disabled button.
    void click(const char* name) const { get<QAbstractButton>(name)->click(); }

    // Opens as exec() would, but without a nested event loop.
    [[nodiscard]] bool open()
    {
        // False means that the window declined to open, for example when the user refuses to
        // replace a damaged document; it is then not shown.
        if (!w->FormShow())
            return false;
        w->show();
        return QTest::qWaitForWindowExposed(w.get());
    }
    // Joins the values into one string in a fixed order: fifteen text boxes, the gateway tick,
    // then the text of the four serial lists. The hidden input and output sizes are included. A
    // list without a selection adds an empty field.
    std::string entries() const
    {
        std::string s;
        for (const char* n : {"E_IP1", "E_IP2", "E_IP3", "E_IP4", "E_SM1", "E_SM2", "E_SM3", "E_SM4", "E_GAT1",
                 "E_GAT2", "E_GAT3", "E_GAT4", "E_PORT", "E_NB_Input", "E_NB_Output"})
            s += edit(n)->text().toStdString() + "|";
        s += get<QCheckBox>("CB_EN_GAT")->isChecked() ? "on|" : "off|";
        for (const char* n : {"CB_Serial_Serial", "CB_Serial_Baud", "CB_Serial_Parity", "CB_Serial_DataBits"})
            s += list(n)->currentText().toStdString() + "|";
        return s;
    }
};

// The document a save of the default entries writes.
const char* const kDefaultDocument =
    "<Par_Gen><EtherNetIP_IP1>192</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
    "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
    "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
    "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
    "<EtherNetIP_GAT1>192</EtherNetIP_GAT1><EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
    "<EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
    "<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
    "<EtherNetIP_NB_Input>496</EtherNetIP_NB_Input><EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
    "<Serial_SERIAL>0</Serial_SERIAL><Serial_BAUDRATE>7</Serial_BAUDRATE>"
    "<Serial_PARITY>0</Serial_PARITY><Serial_DATABITS>1</Serial_DATABITS>"
    "</Par_Gen><!--SW_VERSION = 1.203-->";

// The same defaults as entries() reports them. The document holds list positions where this holds
// texts: baud rate 7 is 115200, parity 0 is NONE, data bits 1 is 8 Bits.
const char* const kDefaultEntries = "192|168|0|5|255|255|255|0|192|168|0|1|44818|496|496|off|RS232|115200|NONE|8 Bits|";

} // namespace

class TestParGen : public QObject
{
    Q_OBJECT
private slots:
    void newProjectShowsFallbacksAndCancelsAtOnce();
    void layoutAndCaptions();
    void collapseAndExpandRelayout();
    void enterOnAFoldArrowFoldsTheBox();
    void loadsWithFallbacksAndSavesExactly();
    void serialIndexOutsideItsList();
    void failedCheckShowsOneTextAndKeepsEntries_data();
    void failedCheckShowsOneTextAndKeepsEntries();
    void cancelAsksOnlyAfterAChange();
    void closeBoxWritesNothing();
    void dotKeyMovesAlongTheOctets();
    void damagedDocumentIsNeverOverwrittenUnasked();
    void writeFailureKeepsTheWindowOpen();
    void execOkAndActivation();
};

// Loading the fallbacks fills the boxes but must not count as a change by the user, or Cancel
// would ask. Opening alone creates no document either.
void TestParGen::newProjectShowsFallbacksAndCancelsAtOnce()
{
    Fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.entries(), std::string(kDefaultEntries));
    QVERIFY(!f.edit("E_PORT")->isEnabled());
    f.click("Btn_Cancel");
    QVERIFY(f.prompt.shown.empty());
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    QVERIFY(!f.w->isVisible());
    QVERIFY(!f.has_doc());
}

void TestParGen::layoutAndCaptions()
{
    Fixture f;
    QVERIFY(f.open());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Set Communication"));
    QCOMPARE(f.get<QLabel>("L_SW_Code")->text(), QStringLiteral("PX4821"));
    QCOMPARE(f.get<QLabel>("L_SW_Desc")->text(), QStringLiteral("Set Communication Setting"));
    QCOMPARE(f.box("GB_EtherNetIP")->title(), QStringLiteral(" EtherNet/IP "));
    QCOMPARE(f.box("GB_Serial")->title(), QStringLiteral(" Serial "));
    QCOMPARE(f.get<QCheckBox>("CB_EN_GAT")->text(), QStringLiteral("GATEWAY"));
    QCOMPARE(f.edit("E_IP3")->geometry(), QRect(148, 43, 60, 21));
    QCOMPARE(f.edit("E_GAT4")->geometry(), QRect(214, 154, 60, 21));
    // The box is as wide as three octets and the gaps between them, 3 x 60 + 2 x 6 = 192, and ends
    // at 274 in line with the last octet above it.
    QCOMPARE(f.edit("E_PORT")->geometry(), QRect(82, 188, 192, 21));
    QCOMPARE(f.list("CB_Serial_Baud")->geometry(), QRect(82, 55, 192, 21));
    // Eight entries give positions 0 to 7, so the default 7 is the last one.
    QCOMPARE(f.list("CB_Serial_Baud")->count(), 8);
    QVERIFY(!f.list("CB_Serial_Baud")->isEditable());
    QCOMPARE(f.get<QToolButton>("Btn_Serial_Collapse")->toolTip(), QStringLiteral("Collapse"));
    QCOMPARE(f.get<QToolButton>("Btn_EtherNetIP_Expande")->toolTip(), QStringLiteral("Expand"));

    // Present for the family, hidden in this product.
    for (const char* name :
        {"E_NB_Input", "E_NB_Output", "L_EtherNetIP_NumIn", "CB_PROFINET_En_Diagnostic", "E_EtherNetIP_CANopen_CMD"})
        QVERIFY2(f.get<QWidget>(name)->isHidden(), name);
    const std::pair<const char*, const char*> hidden[] = {{"GB_Modbus_Master", " Modbus Master "},
        {"GB_NMEA2000", " NMEA 2000 "}, {"GB_CANopen", " CANopen "}, {"GB_Modbus_Slave", " Modbus Slave "},
        {"GB_PROFIBUS_Slave", " PROFIBUS Slave "}, {"GB_DNET_Slave", " DeviceNet Slave "},
        {"GB_Modbus_TCP_Master", " Modbus TCP Master "}, {"GB_Modbus_TCP_Slave", " Modbus TCP Slave "},
        {"GB_DMX", " DMX "}, {"GB_J1939", " J1939 "}, {"GB_CAN", " CAN "}};
    for (const auto& [name, title] : hidden) {
        QVERIFY2(f.box(name)->isHidden(), name);
        QCOMPARE(f.box(name)->title(), QString::fromLatin1(title));
    }
    QCOMPARE(f.get<QLabel>("L_CANopen_ID")->text(), qs(f.app.text(412)));
    QCOMPARE(f.list("CB_DMX_DMX")->currentText(), qs(f.app.text(522)));
    QVERIFY(f.get<QToolButton>("Btn_DMX_Collapse")->toolTip().isEmpty());

    // A new language reaches the window through Set_Lang.
    f.app.lang.set(404, " EIP ");
    // Changing the text table does not touch captions already on screen; the window takes them
    // over only in this call.
    f.w->Set_Lang();
    QCOMPARE(f.box("GB_EtherNetIP")->title(), QStringLiteral(" EIP "));
}

void TestParGen::collapseAndExpandRelayout()
{
    Fixture f;
    QVERIFY(f.open());
    // Puts the whole vertical layout in one list: position and height of both boxes, the two
    // buttons, then the window's size. One comparison thus catches a part that failed to move
    // along.
    auto state = [&f] {
        const auto* eip = f.box("GB_EtherNetIP");
        const auto* ser = f.box("GB_Serial");
        return QList<int>{eip->y(), eip->height(), ser->y(), ser->height(), f.get<QPushButton>("Btn_OK")->y(),
            f.get<QPushButton>("Btn_Cancel")->y(), f.w->width(), f.w->height()};
    };
    // The second box starts 6 below the first (70 + 224 + 6 = 300), the buttons 13 below the
    // second (300 + 160 + 13 = 473), and the window ends 41 below their top, at 514.
    QCOMPARE(state(), (QList<int>{70, 224, 300, 160, 473, 473, 312, 514}));
    QCOMPARE(f.box("GB_EtherNetIP")->x(), 8);

    f.click("Btn_EtherNetIP_Collapse");
    // The box shrinks from 224 to 26, so everything under it rises by 198: 300 becomes 102, 473
    // becomes 275, and the window's height goes from 514 to 316.
    QCOMPARE(state(), (QList<int>{70, 26, 102, 160, 275, 275, 312, 316}));
    QVERIFY(f.get<QLabel>("L_EtherNetIP_IP")->isHidden());
    QVERIFY(f.get<QToolButton>("Btn_EtherNetIP_Collapse")->isHidden());
    QVERIFY(!f.get<QToolButton>("Btn_EtherNetIP_Expande")->isHidden());

    f.click("Btn_Serial_Collapse");
    // Folding the second box takes away another 134 (160 - 26): the buttons rise from 275 to 141
    // and the window shrinks from 316 to 182.
    QCOMPARE(state(), (QList<int>{70, 26, 102, 26, 141, 141, 312, 182}));
    QVERIFY(f.get<QLabel>("L_Serial_Serial")->isHidden() && f.list("CB_Serial_Serial")->isHidden());

    // Collapsed boxes stay collapsed when the window is shown again.
    f.w->hide();
    QVERIFY(f.open());
    QCOMPARE(state(), (QList<int>{70, 26, 102, 26, 141, 141, 312, 182}));

    f.click("Btn_EtherNetIP_Expande");
    f.click("Btn_Serial_Expande");
    QCOMPARE(state(), (QList<int>{70, 224, 300, 160, 473, 473, 312, 514}));
    QVERIFY(!f.get<QLabel>("L_EtherNetIP_IP")->isHidden() && !f.list("CB_Serial_Serial")->isHidden());
    // Unfolding shows the box's controls again but must leave out those that this product hides;
    // showing every child would bring them back.
    QVERIFY(f.edit("E_NB_Input")->isHidden());
    QVERIFY(f.box("GB_CANopen")->isHidden());
}

void TestParGen::enterOnAFoldArrowFoldsTheBox()
{
    Fixture f;
    QVERIFY(f.open());
    // Keyboard focus is reported only for the active window, so the test activates it and waits
    // before it looks at focusWidget().
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // Each key as Space does it: the box folds, the focus stays on its arrow, nothing is saved.
    const struct
    {
        Qt::Key key;
        // Enter on the numeric pad carries its own modifier, which a check for no modifiers at all
        // would miss.
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& k : keys) {
        auto* collapse = f.get<QToolButton>("Btn_Serial_Collapse");
        collapse->setFocus(Qt::TabFocusReason);
        QTest::keyClick(collapse, k.key, k.modifiers);
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.box("GB_Serial")->height(), 26);
        auto* expand = f.get<QToolButton>("Btn_Serial_Expande");
        // The arrow just used is hidden by the fold, so the focus has to be handed to its partner;
        // the same key then folds and unfolds in turn.
        QCOMPARE(QApplication::focusWidget(), expand);
        QTest::keyClick(expand, k.key, k.modifiers);
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.box("GB_Serial")->height(), 160);
        QCOMPARE(QApplication::focusWidget(), collapse);
    }
    // In a dialog Return normally presses the default button. Had the key got past the arrow, OK
    // would have saved the document.
    QVERIFY(!f.has_doc());
    QVERIFY(f.prompt.shown.empty());
    // Elsewhere Enter is still OK.
    QTest::keyClick(f.edit("E_IP1"), Qt::Key_Return);
    QVERIFY(f.has_doc());
}

void TestParGen::loadsWithFallbacksAndSavesExactly()
{
    Fixture f;
    // A partial document with one case of each kind: IP1 is taken over, the missing octets fall
    // back, the port 502 gives way to the fixed 44818, the unreadable baud rate falls back to
    // 115200, and parity 2 becomes EVEN.
    f.write_doc("<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1><EtherNetIP_PORT>502</EtherNetIP_PORT>"
                "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_NB_Input>100</EtherNetIP_NB_Input>"
                "<EtherNetIP_NB_Output>200</EtherNetIP_NB_Output><Serial_BAUDRATE>x</Serial_BAUDRATE>"
                "<Serial_PARITY>2</Serial_PARITY><PROFINET_IP1>1</PROFINET_IP1></Par_Gen>");
    QVERIFY(f.open());
    QCOMPARE(f.entries(),
        std::string("10|168|0|5|255|255|255|0|192|168|0|1|44818|100|200|on|RS232|115200|EVEN|8 Bits|"));

    // The octet is stored as typed: 007 passes the range check and is written with its zeros.
    f.edit("E_SM4")->setText(QStringLiteral("007"));
    f.list("CB_Serial_DataBits")->setCurrentIndex(0);
    f.click("Btn_OK");
    QVERIFY(f.prompt.shown.empty());
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    // The save writes the full set of entries in a fixed order, including those the document
    // lacked. PROFINET_IP1, which was in the loaded text, is not carried over.
    QCOMPARE(f.doc(),
        std::string("<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
                    "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
                    "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
                    "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>007</EtherNetIP_SM4>"
                    "<EtherNetIP_GAT1>192</EtherNetIP_GAT1><EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
                    "<EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
                    "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
                    "<EtherNetIP_NB_Input>100</EtherNetIP_NB_Input><EtherNetIP_NB_Output>200</EtherNetIP_NB_Output>"
                    "<Serial_SERIAL>0</Serial_SERIAL><Serial_BAUDRATE>7</Serial_BAUDRATE>"
                    "<Serial_PARITY>2</Serial_PARITY><Serial_DATABITS>0</Serial_DATABITS>"
                    "</Par_Gen><!--SW_VERSION = 1.203-->"));

    // Each showing reloads: what a cancelled showing left in the boxes is gone.
    f.edit("E_IP2")->setText(QStringLiteral("99"));
    // Queues the answer to the coming question: true agrees to leave without saving.
    f.prompt.answers = {true};
    f.click("Btn_Cancel");
    QVERIFY(f.open());
    QCOMPARE(f.edit("E_IP2")->text(), QStringLiteral("168"));
    QCOMPARE(f.edit("E_SM4")->text(), QStringLiteral("007"));
}

// Positions that the lists do not have: 9 is past the last baud rate, and -1 is before the first
// parity.
void TestParGen::serialIndexOutsideItsList()
{
    Fixture f;
    f.write_doc("<Par_Gen><Serial_BAUDRATE>9</Serial_BAUDRATE><Serial_PARITY>-1</Serial_PARITY></Par_Gen>");
    QVERIFY(f.open());
    // No entry is selected, so nothing on screen suggests a value that the document does not hold.
    QCOMPARE(f.list("CB_Serial_Baud")->currentIndex(), -1);
    QCOMPARE(f.list("CB_Serial_Parity")->currentIndex(), -1);
    f.click("Btn_OK");
    // Saving without a choice by the user writes back the numbers that were loaded. The position
    // shown in the list cannot serve for that, as it would turn 9 into -1.
    QVERIFY(f.doc().find("<Serial_BAUDRATE>9</Serial_BAUDRATE><Serial_PARITY>-1</Serial_PARITY>") != std::string::npos);

    // What the user picks replaces it.
    QVERIFY(f.open());
    f.list("CB_Serial_Baud")->setCurrentIndex(3);
    f.click("Btn_OK");
    // Only the list that was changed gets a new number; the parity next to it keeps its -1.
    QVERIFY(f.doc().find("<Serial_BAUDRATE>3</Serial_BAUDRATE><Serial_PARITY>-1</Serial_PARITY>") != std::string::npos);
}

void TestParGen::failedCheckShowsOneTextAndKeepsEntries_data()
{
    QTest::addColumn<QStringList>("changes"); // "control=value"; CB_EN_GAT=1 ticks the gateway
    QTest::addColumn<int>("text");            // 0: saved
    // Two entries are wrong but one text is expected, that of the earlier octet. The rows fit a
    // run of texts in octet order starting at 445: the second address octet gives 446, the first
    // mask octet 449, the last gateway octet 456.
    QTest::newRow("ip2 empty before mask 256") << QStringList{"E_IP2=", "E_SM3=256"} << 446;
    QTest::newRow("letter") << QStringList{"E_SM1=2a5"} << 449;
    QTest::newRow("256") << QStringList{"E_IP4=256"} << 448;
    QTest::newRow("gateway ticked") << QStringList{"CB_EN_GAT=1", "E_GAT1=300"} << 453;
    // Without the tick the gateway octets are not checked, so even 300 is saved.
    QTest::newRow("gateway not ticked") << QStringList{"E_GAT1=300"} << 0;
    QTest::newRow("empty last gateway octet") << QStringList{"CB_EN_GAT=1", "E_GAT4="} << 456;
}

void TestParGen::failedCheckShowsOneTextAndKeepsEntries()
{
    QFETCH(QStringList, changes);
    QFETCH(int, text);
    Fixture f;
    QVERIFY(f.open());
    for (const auto& c : changes) {
        // Splits the change at the equals sign. "E_IP2=" gives an empty value, which clears the
        // box.
        const auto name = c.section('=', 0, 0).toLatin1();
        const auto value = c.section('=', 1);
        if (name == "CB_EN_GAT")
            f.get<QCheckBox>("CB_EN_GAT")->setChecked(value == QLatin1String("1"));
        else
            f.edit(name.constData())->setText(value);
    }
    // Taken after the changes and before OK, so it shows that a refusal leaves even the wrong
    // entries in place for correction.
    const std::string before = f.entries();
    f.click("Btn_OK");
    if (text == 0) {
        QVERIFY(f.prompt.shown.empty());
        QCOMPARE(f.w->result(), int(QDialog::Accepted));
        // The out-of-range octet goes into the file as it is, together with the switch that says
        // the gateway is off.
        QVERIFY(f.doc().find("<EtherNetIP_GAT1>300</EtherNetIP_GAT1>") != std::string::npos);
        QVERIFY(f.doc().find("<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT>") != std::string::npos);
        return;
    }
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    QCOMPARE(f.prompt.shown[0].text, f.app.text(text));
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.entries(), before);
    QVERIFY(!f.has_doc());
}

void TestParGen::cancelAsksOnlyAfterAChange()
{
    Fixture f;
    QVERIFY(f.open());
    // Changed and changed back is still a change.
    f.edit("E_IP1")->setText(QStringLiteral("10"));
    f.edit("E_IP1")->setText(QStringLiteral("192"));
    // An answer of false means staying: the window remains open with its entries.
    f.prompt.answers = {false};
    f.click("Btn_Cancel");
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'q');
    QCOMPARE(f.prompt.shown[0].text, std::string("Do you want to exit without saving changes?"));
    QVERIFY(f.w->isVisible());

    // Escape is Cancel: it asks too.
    f.prompt.answers = {false};
    QTest::keyClick(f.w.get(), Qt::Key_Escape);
    // The messages are not cleared in between, so this is the total: one question for the button
    // and one for Escape.
    QCOMPARE(f.prompt.shown.size(), size_t(2));
    QVERIFY(f.w->isVisible());

    f.prompt.answers = {true};
    f.click("Btn_Cancel");
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    QVERIFY(!f.has_doc());

    // Each kind of entry counts; a fresh load clears the mark.
    for (const char* kind : {"check", "list"}) {
        f.prompt.shown.clear();
        QVERIFY(f.open());
        // The tick box is clicked and the list is set by position, so both ways of changing an
        // entry without typing are covered. Exactly one question per pass also shows that the
        // reload itself was not taken for a change.
        if (std::string(kind) == "check")
            f.click("CB_EN_GAT");
        else
            f.list("CB_Serial_Parity")->setCurrentIndex(1);
        f.prompt.answers = {true};
        f.click("Btn_Cancel");
        QCOMPARE(f.prompt.shown.size(), size_t(1));
    }
}

// Unlike Cancel and Escape, closing the window drops a change without a question.
void TestParGen::closeBoxWritesNothing()
{
    Fixture f;
    QVERIFY(f.open());
    f.edit("E_IP1")->setText(QStringLiteral("10"));
    f.w->close();
    QVERIFY(!f.w->isVisible());
    QVERIFY(f.prompt.shown.empty());
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    QVERIFY(!f.has_doc());
}

void TestParGen::dotKeyMovesAlongTheOctets()
{
    Fixture f;
    QVERIFY(f.open());
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));

    // The dot typed at the end of one row has to lead to the first octet of the next, and must not
    // land in either box.
    f.edit("E_IP4")->setFocus();
    QTest::keyClick(f.edit("E_IP4"), '.');
    QCOMPARE(QApplication::focusWidget(), f.edit("E_SM1"));
    QCOMPARE(f.edit("E_IP4")->text(), QStringLiteral("5"));
    QCOMPARE(f.edit("E_SM1")->text(), QStringLiteral("255"));

    // The octet is selected on arrival, so typing replaces it; other keys pass unchanged.
    QTest::keyClicks(f.edit("E_SM1"), "2x");
    // The letter is accepted while typing; wrong characters are refused only at OK, as the failed
    // check rows show.
    QCOMPARE(f.edit("E_SM1")->text(), QStringLiteral("2x"));

    f.edit("E_GAT4")->setFocus();
    QTest::keyClick(f.edit("E_GAT4"), '.');
    // There is no octet after the last one, so the focus stays, and the dot is swallowed here too.
    QCOMPARE(QApplication::focusWidget(), f.edit("E_GAT4"));
    QCOMPARE(f.edit("E_GAT4")->text(), QStringLiteral("1"));

    // Across rows without a tick in the gateway box.
    f.edit("E_SM4")->setFocus();
    QTest::keyClick(f.edit("E_SM4"), '.');
    QCOMPARE(QApplication::focusWidget(), f.edit("E_GAT1"));
}

void TestParGen::damagedDocumentIsNeverOverwrittenUnasked()
{
    Fixture f;
    const std::string broken = "<Par_Gen>\n<EtherNetIP_IP1>10</EtherNetIP_IP2>\n</Par_Gen>";
    f.write_doc(broken);

    // Declined: the window does not open and the file stays as it was.
    f.prompt.answers = {false};
    // exec() can be called without a closer here: the refused question ends it before any window
    // is shown.
    QCOMPARE(f.w->exec(), int(QDialog::Rejected));
    QVERIFY(!f.w->isVisible());
    // One question, naming what is wrong, with nothing said before it that it then contradicts.
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'q');
    // A reference into the recorded messages, so it is valid only until the list is cleared below.
    const std::string& question = f.prompt.shown[0].text;
    QVERIFY2(question.find("ParGen.xml: line 2") != std::string::npos, question.c_str());
    QVERIFY2(question.find("Start from the default values instead?") != std::string::npos, question.c_str());
    QCOMPARE(f.doc(), broken);

    // Accepted: the defaults are shown; Cancel still leaves the file alone, OK replaces it.
    f.prompt.shown.clear();
    f.prompt.answers = {true};
    QVERIFY(f.open());
    QCOMPARE(f.entries(), std::string(kDefaultEntries));
    f.click("Btn_Cancel");
    QCOMPARE(f.doc(), broken);
    // The question comes back at every opening as long as the damaged file is there, so a new
    // answer is queued.
    f.prompt.answers = {true};
    QVERIFY(f.open());
    f.click("Btn_OK");
    QCOMPARE(f.w->result(), int(QDialog::Accepted));
    QCOMPARE(f.doc(), std::string(kDefaultDocument));

    // Asked in the user's language.
    f.write_doc(broken);
    // Languages are read from the home folder, so the real translation is copied there from the
    // source tree before it is selected.
    std::filesystem::copy_file(std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE/Italiano.lng",
        f.home / "LANGUAGE/Italiano.lng");
    f.app.use_language("Italiano");
    f.prompt.shown.clear();
    QCOMPARE(f.w->exec(), int(QDialog::Rejected));
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QVERIFY2(f.prompt.shown[0].text.find("Partire invece dai valori predefiniti?") != std::string::npos,
        f.prompt.shown[0].text.c_str());
}

void TestParGen::writeFailureKeepsTheWindowOpen()
{
    Fixture f;
    QVERIFY(f.open());
    // With the project's folder gone the document has nowhere to be written, which makes the save
    // fail after the entries have passed their checks.
    std::filesystem::remove_all(f.app.ws.Proj_Path);
    f.click("Btn_OK");
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    QVERIFY(f.prompt.shown[0].text.find("ParGen.xml") != std::string::npos);
    QVERIFY(f.w->isVisible());
    // The entries must still be there after the message, so that the user can try again without
    // typing them anew.
    QCOMPARE(f.entries(), std::string(kDefaultEntries));
}

void TestParGen::execOkAndActivation()
{
    Fixture f;
    QWidget* modal_seen = nullptr;
    // Registered before exec(), which blocks until the window is closed. The widget is kept so
    // that the test can tell that the modal window was this one and not a message over it.
    const auto clicked = when_modal([&modal_seen](QWidget* modal) {
        modal_seen = modal;
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("Btn_OK")))
            ok->click();
    });
    QCOMPARE(f.w->exec(), int(QDialog::Accepted));
    QVERIFY(*clicked);
    QCOMPARE(modal_seen, static_cast<QWidget*>(f.w.get()));
    // OK without any change still writes the document: the defaults become the project's stored
    // settings.
    QCOMPARE(f.doc(), std::string(kDefaultDocument));

    // A window pushed above the screen comes back to its top edge when activated.
    QVERIFY(f.open());
    f.w->move(40, -30);
    // Makes sure that the platform really placed the window above the screen; otherwise the check
    // after FormActivate() would prove nothing.
    QCOMPARE(f.w->frameGeometry().top(), -30);
    f.w->FormActivate();
    QCOMPARE(f.w->frameGeometry().top(), 0);
    // Only the vertical position is corrected; the window keeps its place from left to right.
    QCOMPARE(f.w->frameGeometry().left(), 40);
}

// Supplies main() for this test alone. The main window tests have one of their own, so the two
// files have to be built as separate programs.
QTEST_MAIN(TestParGen)
#include "tst_pargen.moc"
