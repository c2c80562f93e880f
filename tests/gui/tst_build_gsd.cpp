// Build_GSD_File of the family's main window: what it asks on the way, and the file it writes,
// which is trelmar-cli gsd write's.
#include "core/descriptors/gsd_file.h"
#include "core/lang/lang_table.h"
#include "gui/common/save_file_dialog.h"
#include "support/cli_ports.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// Stands in for the save dialog: answers with a name in the folder it is opened in, or cancels.
struct Chooser
{
    // One entry per opening of the dialog, so the size of calls also tells how often it was
    // opened.
    struct Call
    {
        std::filesystem::path folder;
        std::string filter;
    };
    // Filled even when the answer is a cancel, so an empty vector proves that the dialog was not
    // reached.
    std::vector<Call> calls;
    std::string answer; // empty: cancelled

    // The returned function keeps a pointer to this object, so the Chooser must stay where it is
    // for as long as the window may call it. It reads answer at the time of the call, which lets a
    // test change the answer between two builds.
    SaveFileChooser chooser()
    {
        return [this](QWidget*, const std::filesystem::path& folder, std::string_view filter, const QString&) {
            calls.push_back({folder, std::string(filter)});
            return answer.empty() ? std::filesystem::path() : folder / answer;
        };
    }
};

// A family project whose window asks the Chooser instead of a real dialog. The base and dialog are
// both constructed before the constructor's body runs, so main can be given the chooser there.
struct Fixture : FamilyProject
{
    Chooser dialog;
    Fixture() { main->save_dialog = dialog.chooser(); }
    // Hands the button to the click handler directly instead of simulating a mouse click.
    void build() { main->Btn_Click(main->findChild<QPushButton*>("Btn_PROFIBUS_GSD")); }
    // The counts go in as text, exactly as given, so a test can also write "0x41", an empty string
    // or a number that is too large.
    void pargen(const std::string& in, const std::string& out)
    {
        write("ParGen.xml",
            "<Par_Gen><EtherNetIP_NB_Input>" + in + "</EtherNetIP_NB_Input><EtherNetIP_NB_Output>" + out
                + "</EtherNetIP_NB_Output></Par_Gen>");
    }
};

// What a reader of the file would object to: lines not ended by CR LF, a byte-order mark, a
// module not closed, module and slot numbers out of step, lengths that do not add up.
QStringList gsd_problems(const std::string& file)
{
    // Problems are collected rather than stopping at the first, so one failing run shows all that
    // was found. An empty list means the file passed.
    QStringList problems;
    if (file.starts_with("\xEF\xBB\xBF"))
        problems << "byte-order mark";
    if (!file.ends_with("\r\n"))
        problems << "the last line has no CR LF";
    const QString text = QString::fromStdString(file);
    // Text that ends in CR LF leaves an empty piece after the last separator, which removeLast()
    // drops. Without a final CR LF it drops the unfinished last line instead, already reported
    // above. The split gives at least one piece even for an empty file, so there is something to
    // remove.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString& line : lines)
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            problems << "a line break other than CR LF near: " + line.left(40);

    // Takes the first line that starts with the key and "=", so a longer key with the same
    // beginning does not match. A missing key gives -1, which no count or sum below can equal, so
    // the comparisons that use it report it as well.
    const auto value = [&lines, &problems](const QString& key) {
        for (const QString& line : lines)
            if (line.startsWith(key + "="))
                return line.mid(key.size() + 1).toInt();
        problems << key + " missing";
        return -1;
    };
    const int max_module = value("Max_Module");
    const int max_in = value("Max_Input_Len");
    const int max_out = value("Max_Output_Len");
    const int max_data = value("Max_Data_Len");

    // Captures the direction, the port number in decimal, the type byte, the length byte and the
    // module number in hexadecimal. The blanks and the upper-case digits must match exactly.
    static const QRegularExpression module_line(
        QStringLiteral(R"re(^Module="(DI|DO)  \(PORT(\d+)\)    " 0x(42|82),0x([0-9A-F]{2}),0x00,0x([0-9A-F]{2})$)re"));
    int modules = 0, in = 0, out = 0, ends = 0;
    bool outputs_begun = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Counted apart from the module lines, so that a surplus EndModule shows up in the
        // comparison after the loop.
        if (lines[i] == QLatin1String("EndModule"))
            ++ends;
        if (!lines[i].startsWith(QLatin1String("Module=")))
            continue;
        const auto m = module_line.match(lines[i]);
        if (!m.hasMatch()) {
            problems << "unexpected module line: " + lines[i];
            // A line that does not match is not counted, so the modules after it are reported as
            // misnumbered too.
            continue;
        }
        ++modules;
        const bool input = m.captured(1) == QLatin1String("DI");
        // The expression admits only DI or DO and only 42 or 82, so this one comparison ties DI to
        // 42 and DO to 82.
        if (input != (m.captured(3) == QLatin1String("42")))
            problems << "direction and type byte disagree: " + lines[i];
        if (input && outputs_begun)
            problems << "an input module after an output module";
        outputs_begun = outputs_begun || !input;
        // The byte holds the length less one: 0x3F is 64 bytes, 0x2F is 48 and 0x00 is 1.
        const int length = m.captured(4).toInt(nullptr, 16) + 1;
        (input ? in : out) += length;
        // Inputs and outputs share one numbering: after 8 input modules the first output must be
        // PORT9. The port is read as decimal and the last byte as hexadecimal, so module 16 has
        // PORT16 and 0x10.
        if (m.captured(2).toInt() != modules || m.captured(5).toInt(nullptr, 16) != modules)
            problems << QStringLiteral("module %1 numbered otherwise: ").arg(modules) + lines[i];
        // The bounds test comes first, so a file cut off after a module line is reported instead
        // of being read past its end.
        if (i + 2 >= lines.size() || lines[i + 1] != QString::number(modules) || lines[i + 2] != "EndModule")
            problems << QStringLiteral("module %1 is not followed by its number and EndModule").arg(modules);
    }
    if (ends != modules)
        problems << QStringLiteral("%1 modules, %2 EndModule").arg(modules).arg(ends);
    if (modules != max_module)
        problems << QStringLiteral("%1 modules, Max_Module=%2").arg(modules).arg(max_module);
    if (in != max_in || out != max_out || max_data != in + out)
        problems << QStringLiteral("modules of %1 + %2 bytes, Max_Input_Len=%3 Max_Output_Len=%4 Max_Data_Len=%5")
                        .arg(in)
                        .arg(out)
                        .arg(max_in)
                        .arg(max_out)
                        .arg(max_data);

    const qsizetype begin = lines.indexOf(QStringLiteral("SlotDefinition"));
    const qsizetype end = lines.indexOf(QStringLiteral("EndSlotDefinition"));
    // indexOf() gives -1 for a missing line. A missing end is therefore smaller than any begin
    // found, and the second test covers it.
    if (begin < 0 || end < begin) {
        problems << "no SlotDefinition block";
    } else {
        if (end - begin - 1 != modules)
            problems << QStringLiteral("%1 slot lines for %2 modules").arg(end - begin - 1).arg(modules);
        // arg() replaces every %1 at once, so the third line must read Slot(3) = "Slot 3" 3 3.
        for (qsizetype s = 1; begin + s < end; ++s)
            if (lines[begin + s] != QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(s))
                problems << "slot line out of step: " + lines[begin + s];
    }
    return problems;
}

std::string read_file(const std::filesystem::path& p)
{
    // Binary mode keeps the CR LF pairs as they are on every platform, which a byte-for-byte
    // comparison needs.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// The slots share no state: each builds its own folder and window, so they can be run singly or in
// any order.
class TestBuildGsd : public QObject
{
    Q_OBJECT
private slots:
    void nothingIsAskedWithoutProjectOrSizes();
    void writesTheCommandLinesFile_data();
    void writesTheCommandLinesFile();
    void anExistingFileIsReplacedOnlyAfterYes();
    void theSaveDialogOpensInTheFolderAndLeavesTheQuestionToItsCaller();
};

void TestBuildGsd::nothingIsAskedWithoutProjectOrSizes()
{
    {
        GuiPorts<> ports;
        TFTrelmareFirmWare main(ports.services, ports.home.path(), TFTrelmareFirmWare::Layout::family);
        main.create_windows();
        Chooser dialog;
        main.save_dialog = dialog.chooser();
        auto* button = main.findChild<QPushButton*>("Btn_PROFIBUS_GSD");
        // The button stays enabled without a project; the refusal comes as a message after the
        // click.
        QVERIFY(button->isEnabled());
        main.Btn_Click(button);
        QCOMPARE(texts(ports.prompt), std::vector<std::string>{"e: Error! Project not Valid"});
        QVERIFY(dialog.calls.empty());
    }

    Fixture f;
    f.build();
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{"e: Error! Please set the Set Communication Parameter before to create the GSD file"});
    // XML that breaks off inside an element. Only the file's name is looked for in the message, so
    // its other wording is left open.
    f.write("ParGen.xml", "<Par_Gen><EtherNetIP_NB_Input>");
    f.prompt.shown.clear();
    f.build();
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QVERIFY2(f.prompt.shown[0].text.find("ParGen.xml") != std::string::npos, f.prompt.shown[0].text.c_str());
    // 255 modules of 64 bytes hold 16320 bytes, so 16321 inputs need 256 modules. The 10 outputs
    // need one more, which makes 257.
    f.pargen("16321", "10");
    f.prompt.shown.clear();
    f.build();
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{"e: The EtherNet/IP data of 16321 input and 10 output bytes needs 257 modules of up "
                                 "to 64 bytes, but a GSD file can number at most 255. No file was written."});
    // An empty count is refused and not taken as 0, whereas a written "0" is valid, as the rows of
    // the next test show.
    f.pargen("16", "");
    f.prompt.shown.clear();
    f.build();
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{"e: EtherNetIP_NB_Output in ParGen.xml is \"\", which is not a byte count, so the GSD "
                                 "file was not written."});
    // The calls were not cleared between the attempts, so this covers each build of this fixture:
    // the refusal comes before the dialog opens.
    QVERIFY(f.dialog.calls.empty());
    // ParGen.xml and bin only.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(f.home / "PROJECTS/Plant"), {}), 2);
}

void TestBuildGsd::writesTheCommandLinesFile_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("modules");
    QTest::addColumn<QString>("last_input_module");
    // 496 is 7 times 64 plus 48, so each direction takes 8 modules and the last input module has
    // length byte 0x2F. The name typed without an extension gets .gsd.
    QTest::newRow("496 and 496") << "496"
                                 << "496"
                                 << "device"
                                 << "device.gsd" << 16 << R"(Module="DI  (PORT8)    " 0x42,0x2F,0x00,0x08)";
    // Exactly 64 bytes must not spill into a second module, and 0 outputs give no module at all.
    // An extension in capitals counts as present and is kept.
    QTest::newRow("one full module") << "64"
                                     << "0"
                                     << "device.GSD"
                                     << "device.GSD" << 1 << R"(Module="DI  (PORT1)    " 0x42,0x3F,0x00,0x01)";
    // 0x41 is 65, so hexadecimal counts are read too; the one byte left over makes a second module
    // with length byte 0x00. A name that ends in another extension still has .gsd appended.
    QTest::newRow("65 bytes") << "0x41"
                              << "0"
                              << "station.gsd.bak"
                              << "station.gsd.bak.gsd" << 2 << R"(Module="DI  (PORT2)    " 0x42,0x00,0x00,0x02)";
    // There is no input module to look for, so the last column is empty and the test skips that
    // check.
    QTest::newRow("outputs only") << "0"
                                  << "10"
                                  << "out"
                                  << "out.gsd" << 1 << "";
}

void TestBuildGsd::writesTheCommandLinesFile()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(int, modules);
    QFETCH(QString, last_input_module);
    Fixture f;
    f.pargen(in.toStdString(), out.toStdString());
    f.dialog.answer = chosen.toStdString();
    f.build();
    // Success is silent: no message is shown after the file is written.
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(f.dialog.calls.size(), size_t(1));
    QCOMPARE(f.dialog.calls[0].folder, f.app.ws.Proj_Path);
    QCOMPARE(f.dialog.calls[0].filter, std::string("Generic Station Description (*.gsd)|*.gsd"));
    QVERIFY2(f.exists(written.toStdString()), qPrintable(written));
    const std::string file = f.home.read("PROJECTS/Plant/" + written.toStdString());

    const QStringList problems = gsd_problems(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // The line break in front ties the match to the start of a line.
    QVERIFY(file.find("\r\nMax_Module=" + std::to_string(modules) + "\r\n") != std::string::npos);
    if (!last_input_module.isEmpty())
        QVERIFY(file.find(last_input_module.toStdString() + "\r\n") != std::string::npos);
    QVERIFY(file.find("\r\nSlave_Family = 9@Vantrel@GX48253\r\n") != std::string::npos);

    // The command line works on the same home and project, but writes outside the project folder
    // so that it cannot replace the window's file before the two are compared.
    CliPorts cli;
    const auto elsewhere = f.home / "cli.gsd";
    QCOMPARE(cli.run(f.home.path(), {"gsd", "write", elsewhere.string(), "--project", "Plant"}), 0);
    QCOMPARE(read_file(elsewhere), file);
}

void TestBuildGsd::anExistingFileIsReplacedOnlyAfterYes()
{
    Fixture f;
    f.pargen("8", "8");
    f.write("device.gsd", "kept");
    // Typed without the extension while device.gsd exists, so the question must be about the
    // completed name and not the typed one.
    f.dialog.answer = "device";
    f.prompt.answers = {false};
    f.build();
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"q: File already exists! Do you want to overwrite the file?"});
    QCOMPARE(f.read("device.gsd"), QStringLiteral("kept"));

    f.prompt.shown.clear();
    f.prompt.answers = {true};
    f.build();
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"q: File already exists! Do you want to overwrite the file?"});
    // 8 input and 8 output bytes add up to 16, which shows that the old content is gone.
    QVERIFY(f.read("device.gsd").contains("Max_Data_Len=16\r\n"));

    // Asked in the chosen language.
    Load_Language(f.app.lang, std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE", "Italiano");
    // The language changed while the window was already open, so the question's text has to be
    // looked up when it is asked.
    f.prompt.shown.clear();
    f.prompt.answers = {false};
    f.build();
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"q: Il file esiste già! Vuoi sovrascrivere il file?"});

    // Cancelled: nothing asked, nothing written.
    f.prompt.shown.clear();
    f.dialog.answer.clear();
    // Removed first, so that its absence after the build proves nothing was written.
    std::filesystem::remove(f.home / "PROJECTS/Plant/device.gsd");
    f.build();
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!f.exists("device.gsd"));
}

void TestBuildGsd::theSaveDialogOpensInTheFolderAndLeavesTheQuestionToItsCaller()
{
    TempHome home;
    home.write("device.gsd", "kept");
    // The filter text is label and pattern pairs split by "|". A label that already shows its
    // pattern is left alone; one that does not gets it in brackets, with ";" turned into a blank.
    QCOMPARE(qt_name_filters("Generic Station Description (*.gsd)|*.gsd"),
        QStringList{"Generic Station Description (*.gsd)"});
    QCOMPARE(qt_name_filters("Electronic Data Sheet|*.eds|All|*.eds;*.txt"),
        (QStringList{"Electronic Data Sheet (*.eds)", "All (*.eds *.txt)"}));

    // An existing name, a new one, and an empty string for cancelling.
    for (const char* typed : {"device.gsd", "other", ""}) {
        QString folder, title;
        QStringList filters;
        // Both start at the opposite of what is expected, so a handler that never reads the dialog
        // cannot pass.
        bool confirms = true, saves = false;
        // Must be set up before choose_save_file(), which does not return until its dialog is
        // closed. The handler fills the locals by reference from inside that call.
        auto done = when_modal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) {
                // Another dialog is dismissed so that the test does not hang; folder and title
                // then stay empty and the comparisons below fail.
                qobject_cast<QDialog*>(w)->reject();
                return;
            }
            folder = d->directory().absolutePath();
            title = d->windowTitle();
            filters = d->nameFilters();
            confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
            saves = d->acceptMode() == QFileDialog::AcceptSave;
            if (*typed) {
                // Typed as the user types it: selectFile() leaves a name box that has the focus alone.
                control<QLineEdit>(d, "fileNameEdit")->setText(QString::fromLatin1(typed));
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog*>(d)->accept();
            } else {
                d->reject();
            }
        });
        const auto chosen = choose_save_file(nullptr, home.path(), kGsdFilter, QStringLiteral("Write it"));
        QVERIFY(*done);
        QCOMPARE(folder, QString::fromStdString(home.path().string()));
        QCOMPARE(title, QStringLiteral("Write it"));
        QVERIFY(saves);
        QCOMPARE(filters, QStringList{"Generic Station Description (*.gsd)"});
        QVERIFY2(!confirms, "the dialog asks nothing about an existing file");
        // "other" comes back without .gsd, so adding the extension is left to the caller, like the
        // question about an existing file.
        QCOMPARE(chosen, *typed ? home.path() / typed : std::filesystem::path());
    }
    QCOMPARE(home.read("device.gsd"), std::string("kept"));

    // A writer that has the dialog add its extension adds it to a name typed without any.
    const std::pair<const char*, const char*> suffixed[] = {{"/p/Converter", "/p/Converter.eds"},
        {"/p/Converter.eds", "/p/Converter.eds"}, {"/p/Converter.EDS", "/p/Converter.EDS"},
        {"/p/plant.v2", "/p/plant.v2"}, {"/p.d/Converter", "/p.d/Converter.eds"}, {"", ""}};
    // The extension is compared without regard to case, and any extension counts, so plant.v2
    // stays as it is. A dot in a folder's name does not count. An empty path stays empty, so a
    // cancel can still be recognised.
    for (const auto& [chosen, written] : suffixed)
        QCOMPARE(with_default_suffix(chosen, "eds"), std::filesystem::path(written));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBuildGsd)
#include "tst_build_gsd.moc"
