// Every text of every window fits its control, and every control its window, in each shipped
// language, measured with the windows' own fonts as this platform resolves them.
#include "core/app/workspace.h"
#include "core/tables/table_kind.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/lang/USoftOptions.h"
#include "gui/service/UAdvanceFunctions.h"
#include "gui/tables/byte_map_editor.h"
#include "gui/tables/rule_table_editor.h"
#include "core/lang/lang_table.h"
#include "gui/tables/rule_table_model.h"
#include "gui/update/UBootTCP.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gui_ports.h"
#include "support/temp_home.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>

using namespace trelmar;
using namespace trelmar::testing;
using Reply = Pinger::Reply;

namespace {

// The shipped files are read straight from the source tree. The fixture copies them into its home,
// and the data function makes one row for each .lng file, so a language added there is tested
// without a change here.
const std::filesystem::path kShippedLanguages = std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE";

// The windows of the program, built on the test's own ports and temporary home and switched to one
// language. The ports and the home belong to the base class, which is built before main and
// destroyed after it, so they outlive the windows that use them.
struct Fixture : GuiPorts<>
{
    // Built in the constructor's body, not in an initializer, because the language files must be
    // in the home first.
    std::unique_ptr<TFTrelmareFirmWare> main;

    explicit Fixture(const std::string& language,
        TFTrelmareFirmWare::Layout layout = TFTrelmareFirmWare::Layout::product)
    {
        std::filesystem::create_directories(home / "LANGUAGE");
        // The iterator does not go into subdirectories, and copy_file throws on anything but a
        // regular file or on a target that exists, so a bad copy stops the test before a window is
        // measured.
        for (const auto& file : std::filesystem::directory_iterator(kShippedLanguages))
            std::filesystem::copy_file(file.path(), home / "LANGUAGE" / file.path().filename());
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path(), layout);
        // The order matters: the windows exist first, then the language is chosen, then
        // Change_Language is called, so that what is measured later carries the chosen language's
        // texts.
        main->create_windows();
        app.use_language(language);
        main->Change_Language();
    }
    ~Fixture()
    {
        // A failed QVERIFY or QCOMPARE returns at once and can leave windows open. They are hidden
        // here, before main is destroyed, so that the next row does not start among them.
        for (auto* w : QApplication::topLevelWidgets())
            w->hide();
    }
    // The cast is unchecked: T must be the real class of the window with that name, or a base of
    // it.
    template <class T = TFForm> T* window(const char* name) const { return static_cast<T*>(main->window(name)); }
};

QString describe(const QWidget* w)
{
    // Falls back to the class name, so that an unnamed label is still reported, as "QLabel".
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width a control's text needs, or -1 when it shows no text of its own to measure.
int needed_width(const QWidget* w)
{
    // Covers push buttons, check boxes and tool buttons alike. The size hint counts the frame or
    // the check mark besides the text. The result for a button without text, -1, can never exceed
    // a width, so overflows passes over it.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text().isEmpty() ? -1 : b->sizeHint().width();
    // A wrapping label has no single width it needs; overflows checks its height instead.
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text().isEmpty() || l->wordWrap() ? -1 : l->sizeHint().width();
    // The title is measured by itself, with 8 px allowed at each side: a title 90 px long needs
    // 106.
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title().isEmpty() ? -1 : g->fontMetrics().horizontalAdvance(g->title()) + 2 * 8;
    // The hint is for all tabs side by side, which is why available_width compares it with the
    // whole page control.
    if (const auto* t = qobject_cast<const QTabBar*>(w))
        return t->sizeHint().width();
    // Every entry is measured, not just the selected one, since the user may pick the longest. An
    // empty combo box falls through to -1.
    if (const auto* c = qobject_cast<const QComboBox*>(w); c && c->count() > 0) {
        int widest = 0;
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(c);
        // The style adds its own frame and arrow to the widest text, so the result follows the
        // platform's look.
        return c->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, c->fontMetrics().height()), c)
            .width();
    }
    return -1;
}

// The width the style would give a section with this text. The text is a parameter so that
// cut_titles can ask the same for the English title. The style works from the text and font
// metrics in the option, so the contents size is left empty.
int title_width(const QHeaderView* header, int section, const QString& text)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = section;
    option.text = text;
    option.fontMetrics = header->fontMetrics();
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

// The column titles a header cuts off, as its style sizes a section to its title. The rule
// tables' widths are the layout's own: a title may need as much as its English one does.
QStringList cut_titles(const QHeaderView* header)
{
    // A table as constructed, with no language file loaded, supplies the English titles. It is
    // static so that it is built once, not for each header.
    static const LangTable english;
    QStringList found;
    if (header->orientation() != Qt::Horizontal || !header->model())
        return found;
    // Null for the models of other tables; their titles then get the section's own width and no
    // more.
    const auto* rules = qobject_cast<const RuleTableModel*>(header->model());
    for (int i = 0; i < header->count(); ++i) {
        // A hidden or zero-width section shows no title that could be cut.
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        const int needed = title_width(header, i, text);
        int allowed = header->sectionSize(i);
        // core_column turns the view's column into an index of the table's description, and a
        // negative result means there is none to look up. For example, in a section 40 px wide
        // whose English title needs 52, a translation needing 50 passes and one needing 55 is
        // reported, with 40 as the width it has.
        if (const int core = RuleTableModel::core_column(i); rules && core >= 0)
            allowed = std::max(allowed,
                title_width(header, i, qs(english[rules->table().desc().columns.at(core).title])));
        if (needed > allowed)
            found << QStringLiteral("column %1 needs %2 px for \"%3\", has %4")
                         .arg(i)
                         .arg(needed)
                         .arg(text)
                         .arg(header->sectionSize(i));
    }
    return found;
}

int available_width(const QWidget* w)
{
    // A tab bar may take the whole width of its page control.
    if (qobject_cast<const QTabBar*>(w) && w->parentWidget())
        return w->parentWidget()->width();
    return w->width();
}

// What does not fit in window as it stands now: texts cut off by their controls, controls
// reaching out of their window, their box or page, or out of a frame drawn round them.
QStringList overflows(QWidget* window, const QString& state)
{
    QStringList found;
    const QString where = QStringLiteral("%1 (%2): ").arg(window->objectName(), state);
    // The search goes through all levels, so controls on pages and in boxes are included, as are
    // the inner parts of composite controls.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asks whether the control would show if the window did, which leaves out pages that are
        // not current. Callers therefore have to switch to each page and call this again.
        if (!w->isVisibleTo(window))
            continue;
        const int needed = needed_width(w);
        if (needed > available_width(w))
            found << where
                    + QStringLiteral("%1 needs %2 px for \"%3\", has %4")
                          .arg(describe(w))
                          .arg(needed)
                          .arg(w->property("text").toString())
                          .arg(available_width(w));
        // The title is reported under the header's parent, the table, whose name tells more than
        // the header's.
        if (const auto* h = qobject_cast<const QHeaderView*>(w))
            for (const QString& title : cut_titles(h))
                found << where + describe(h->parentWidget()) + QStringLiteral(": ") + title;
        // The height is computed for the width the label has now: if its text breaks into three
        // lines of 15 px, it needs 45 px and a label 30 px high is reported.
        if (const auto* l = qobject_cast<const QLabel*>(w);
            l && l->wordWrap() && !l->text().isEmpty() && l->heightForWidth(l->width()) > l->height())
            found << where
                    + QStringLiteral("%1 needs %2 px of height for \"%3\", has %4")
                          .arg(describe(w))
                          .arg(l->heightForWidth(l->width()))
                          .arg(l->text())
                          .arg(l->height());
        // Parts of composite controls place themselves.
        if (w->objectName().startsWith(QLatin1String("qt_")) || !w->parentWidget())
            continue;
        // mapTo adds up the offsets of all parents, so a deeply nested control can be compared
        // with the window's own rectangle.
        const QRect in_window(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(in_window))
            found << where + QStringLiteral("%1 reaches out of the window").arg(describe(w));
        QWidget* parent = w->parentWidget();
        // geometry() and the parent's rect() share the parent's coordinates. Direct children of
        // the window are left out, as the check above has covered them.
        if (parent != window && !parent->rect().contains(w->geometry()))
            found << where + QStringLiteral("%1 reaches out of %2").arg(describe(w), describe(parent));
        // Looks for frames that are drawn beside the controls as siblings and do not hold them as
        // children. Labels must be ruled out by name because QLabel is itself a QFrame.
        for (const QObject* o : parent->children()) {
            const auto* frame = qobject_cast<const QFrame*>(o);
            if (!frame || frame == w || !frame->isVisibleTo(window) || qobject_cast<const QLabel*>(frame)
                || !frame->children().isEmpty() || frame->frameShape() != QFrame::Box)
                continue;
            // A control belongs to a frame when its top left corner lies inside it. With a frame
            // covering x 10 to 109, a control from 60 to 129 is reported, while one starting at 5
            // is not held against this frame.
            if (frame->geometry().contains(w->pos()) && !frame->geometry().contains(w->geometry()))
                found << where + QStringLiteral("%1 runs out of the frame %2").arg(describe(w), describe(frame));
        }
    }
    return found;
}

// Qt settles fonts, styles and layouts when a window is first shown, so measuring comes after. The
// window is left open, and hiding it is up to the caller.
QStringList shown_and_checked(QWidget* window, const QString& state)
{
    window->show();
    return overflows(window, state);
}

} // namespace

// Each row builds a fresh Fixture for one language and walks its windows through their states.
// Misfits are collected in a list and fail the test only at the end, so one run names them all;
// the checks in between make sure that the intended state was really on screen.
class TestCaptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyTextFitsInEveryShippedLanguage_data();
    void everyTextFitsInEveryShippedLanguage();
    void familyTextsFitInEveryShippedLanguage_data();
    void familyTextsFitInEveryShippedLanguage();
};

void TestCaptions::initTestCase()
{
    // The windows ask for their font; this says what the platform gave them, as a failure here
    // means something only for that font.
    GuiPorts<> ports;
    TFTrelmareFirmWare main(ports.services, ports.home.path());
    // QFontInfo describes the font the system matched, while main.font() keeps the family and size
    // asked for. The two differ when that family is not installed.
    const QFontInfo resolved(main.font());
    qInfo("windows ask for %s %d pt and get %s %d pt", qPrintable(main.font().family()), main.font().pointSize(),
        qPrintable(resolved.family()), resolved.pointSize());
}

void TestCaptions::everyTextFitsInEveryShippedLanguage_data()
{
    QTest::addColumn<QString>("language");
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(kShippedLanguages)) {
        if (file.path().extension() != ".lng")
            continue;
        // The file name without its extension is both the row's name and the language name given
        // to use_language.
        const std::string name = file.path().stem().string();
        QTest::newRow(name.c_str()) << QString::fromStdString(name);
        ++count;
    }
    // Guards against a directory with few or no languages, where the tests would pass having
    // measured next to nothing.
    QVERIFY(count >= 3);
}

void TestCaptions::everyTextFitsInEveryShippedLanguage()
{
    QFETCH(QString, language);
    Fixture f(language.toStdString());
    // Without this, a language that failed to load would have another one's texts measured under
    // its name.
    QCOMPARE(f.app.settings.Lang_Name, language.toStdString());
    QStringList problems;

    auto* main = f.main.get();
    main->show_update_notice(true);
    problems << shown_and_checked(main, QStringLiteral("no project, new version"));
    // These comparisons prove that the labels carry the language's own texts in this state, so the
    // measurement above was of the right words.
    QCOMPARE(control<QLabel>(main, "LL_Update")->text(), QString::fromStdString(f.app.text(19)));
    QCOMPARE(control<QLabel>(main, "L_Name_Conf_L2")->text(), QString::fromStdString(f.app.text(10)));
    QCOMPARE(Create_New_Project(f.app.ws, "Plant_North"), 0);
    // Called again once the project is open, so that the labels are written for the new state; the
    // check of L_Name_Conf confirms it. The window is still shown, so overflows is called
    // directly.
    main->Change_Language();
    problems << overflows(main, QStringLiteral("project open"));
    QCOMPARE(control<QLabel>(main, "L_Name_Conf")->text(), QString::fromStdString(f.app.text(11)));

    for (const char* name : {"TFAbout", "TFNew_Project", "TFOpenConf", "TFParGen"}) {
        problems << shown_and_checked(f.window(name), QString());
        f.window(name)->hide();
    }

    auto* options = f.window<TFSoftOptions>("TFSoftOptions");
    options->show();
    auto* tabs = control<QTabWidget>(options, "PC_Options");
    // Only the current page counts as visible, so each one is selected in turn. Hidden tabs are
    // skipped, as the user cannot reach them.
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        problems << overflows(options, tabs->tabText(i));
    }
    tabs->setCurrentWidget(control(options, "TS_Con_Options"));
    control<QCheckBox>(options, "CB_En_Con")->setChecked(true);
    control<QCheckBox>(options, "CB_Update")->setChecked(true);
    // One answer lies far above any likely version and one below, so that the texts for both
    // outcomes are measured.
    for (const char* answer : {"VER. 9.999", "VER. 0.000"}) {
        f.http.response = {true, 200, answer, {}};
        control<QPushButton>(options, "Btn_Check_Update")->click();
        problems << overflows(options, QString::fromLatin1(answer));
    }
    options->reject();

    // Update Device with the firmware and the updater missing, through each verdict to the
    // options page.
    auto* update = f.window<TFBootTCP>("TFBootTCP");
    problems << shown_and_checked(update, QStringLiteral("address page"));
    // Reply::Answered comes last on purpose: the step to the options page below starts from a
    // device that was found.
    const std::pair<Reply, const char*> verdicts[] = {{Reply::Unresolvable, "unresolvable"},
        {Reply::NoAnswer, "no answer"}, {Reply::Answered, "found"}};
    for (const auto& [reply, state] : verdicts) {
        f.pinger.fallback = reply;
        // The timer fires once events are processed. It is set before the click so that it can
        // measure the page while LbButton1Click is still waiting for the reply; after that call,
        // the verdict is on the page.
        QTimer::singleShot(0, update,
            [&problems, update] { problems << overflows(update, QStringLiteral("checking")); });
        update->LbButton1Click();
        problems << overflows(update, QString::fromLatin1(state));
    }
    update->LbButton2Click();
    // Proves that the page changed; otherwise the address page would be measured twice.
    QVERIFY(control(update, "Btn_Update")->isVisible());
    problems << overflows(update, QStringLiteral("options page"));

    // One line each: the whole list, not the part a failure message would keep.
    for (const QString& p : problems)
        qWarning("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 texts or controls do not fit").arg(problems.size())));
}

void TestCaptions::familyTextsFitInEveryShippedLanguage_data()
{
    // The columns and rows go to the test being prepared, whichever function adds them, so this
    // test gets the same languages.
    everyTextFitsInEveryShippedLanguage_data();
}

// The family's layout: its step buttons and entries, the Options window's extra tab, the table
// editors on each of their pages and the Advanced Functions window.
void TestCaptions::familyTextsFitInEveryShippedLanguage()
{
    QFETCH(QString, language);
    Fixture f(language.toStdString(), TFTrelmareFirmWare::Layout::family);
    QStringList problems;

    auto* main = f.main.get();
    main->show_update_notice(true);
    // Here the project is created before the window is first shown, as the state without a project
    // is left to the other test.
    QCOMPARE(Create_New_Project(f.app.ws, "Plant_North"), 0);
    main->Change_Language();
    problems << shown_and_checked(main, QStringLiteral("family, project open, new version"));

    auto* options = f.window<TFSoftOptions>("TFSoftOptions");
    options->show();
    auto* tabs = control<QTabWidget>(options, "PC_Options");
    auto* advance = control(options, "TS_AdvanceFunctions");
    // With the tab hidden, another page would be measured in its place and the test would still
    // pass.
    QVERIFY(tabs->isTabVisible(tabs->indexOf(advance)));
    tabs->setCurrentWidget(advance);
    problems << overflows(options, tabs->tabText(tabs->currentIndex()));
    options->reject();

    // Every table of the family in its window, on each of its pages; the byte maps with a frame
    // whose last bytes are not in use.
    f.home.write("PROJECTS/Plant_North/Receive_Frame.xml",
        R"(<R><Receive_Frames><row Cob_Id="1" Dimension="3"/></Receive_Frames></R>)");
    f.home.write("PROJECTS/Plant_North/Send_Frame.xml",
        R"(<S><Send_Frames><row Cob_Id="1" Dimension="3"/></Send_Frames></S>)");
    // Both editor classes are gathered under their kind's name, so that the loop below can treat
    // them alike.
    std::map<std::string, QWidget*> editors;
    for (auto* w : f.main->findChildren<TFRuleTableEditor*>())
        editors[w->kind().name] = w;
    for (auto* w : f.main->findChildren<TFByteMapEditor*>())
        editors[w->kind().name] = w;
    for (const auto& kind : table_kinds()) {
        // A kind without a window gets a null entry here, and the next line fails with the kind's
        // name.
        QWidget* editor = editors[kind.name];
        QVERIFY2(editor, kind.name.c_str());
        editor->show();
        auto* pages = editor->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        // An editor without a page control skips this loop and is measured once below.
        for (int i = 0; pages && i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            problems << overflows(editor, pages->tabText(i));
        }
        if (!pages)
            problems << overflows(editor, QString());
        // Null for the byte maps, which leaves them out of this step. The find line takes room in
        // the window, so it is measured as a state of its own.
        if (auto* table_editor = qobject_cast<TFRuleTableEditor*>(editor)) {
            table_editor->Find_Click();
            problems << overflows(editor, QStringLiteral("find line"));
        }
        editor->hide();
    }
    // The byte maps without a frame: the hint and its button in place of the boxes.
    f.home.write("PROJECTS/Plant_North/Receive_Frame.xml", "<R/>");
    f.home.write("PROJECTS/Plant_North/Send_Frame.xml", "<S/>");
    // The emptied frame files are in place before each show. The check of P_No_Frames proves that
    // they were read, so the hint is measured and not the boxes.
    for (const char* map : {"TF_Rec_Info", "TF_Sen_Info"}) {
        auto* editor = f.main->window(map);
        editor->show();
        QVERIFY(control(editor, "P_No_Frames")->isVisible());
        problems << overflows(editor, QStringLiteral("no frames"));
        editor->hide();
    }

    // It keeps the texts of its creation: one created now has this language's. Its answers and
    // its notice are shown too.
    TFAdvanceFunctions advance_window(f.services, main);
    // The window is a local object with main as its parent. Being declared after the fixture, it
    // is destroyed first and leaves main's children, so main does not delete it a second time.
    advance_window.show();
    auto* service_pages = control<QTabWidget>(&advance_window, "PageControl1");
    for (int i = 0; i < service_pages->count(); ++i) {
        service_pages->setCurrentIndex(i);
        problems << overflows(&advance_window, service_pages->tabText(i));
    }
    // The click sends the request and the fake port then delivers the reply. The label's text
    // proves that the reply was accepted before the result is measured.
    control<QPushButton>(&advance_window, "Btn_Read_Status_Transparent_Mode")->click();
    f.udp.arrive({"192.168.0.5", {0xB4, 0x02}, 10000});
    QCOMPARE(control<QLabel>(&advance_window, "L_Status_TransparenMode")->text(), qs(f.app.text(1237)));
    problems << overflows(&advance_window, QStringLiteral("mode read"));
    control<QPushButton>(&advance_window, "Btn_Read_Errors")->click();
    // The fake clock is moved on by the whole wait and the timer is fired by hand, so no real time
    // passes. QTimer's timeout cannot be emitted from outside the class, so it is invoked by name.
    f.clock.t += service::kAnswerWait;
    QMetaObject::invokeMethod(control<QTimer>(&advance_window, "Timer_Answer_Wait"), "timeout");
    QVERIFY(control(&advance_window, "L_No_Answer")->isVisible());
    // The repeat is switched on while the missing answer is still reported, so that both notices
    // are measured together.
    control<QCheckBox>(&advance_window, "CB_Auto_Refresh")->click();
    QVERIFY(control(&advance_window, "L_Refresh_Count")->isVisible());
    problems << overflows(&advance_window, QStringLiteral("no answer, repeating"));
    advance_window.hide();

    for (const QString& p : problems)
        qWarning("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 texts or controls do not fit").arg(problems.size())));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
