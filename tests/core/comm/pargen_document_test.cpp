/*
 * Follows the communication settings from ParGen.xml into a ParGen and back: ParGenReader parses
 * the file, load_pargen fills the struct, and pargen_xml or save_pargen writes it out again.
 * Loading does not reject odd values; a key that is missing or unusable takes its own fallback.
 * Judging the values is left to Controllo_Dati, which gives the number of a text, or 0 when the
 * entries pass. The editing tests add a FakePrompt that records the questions asked and supplies
 * the answers. Whole structs are compared through values_line, so a key that changed by accident
 * shows as well.
 */
#include "core/comm/pargen_document.h"
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "support/fake_prompt.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <optional>

namespace trelmar {
namespace {

using testing::TempHome;

// The exact bytes written for pargen_defaults: no XML declaration, no line breaks, and the version
// comment behind the root element. The hidden keys test edits a copy by searching for >496< twice,
// so both byte counts must keep that value here.
const char* const kDefaultXml = "<Par_Gen>"
                                "<EtherNetIP_IP1>192</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2>"
                                "<EtherNetIP_IP3>0</EtherNetIP_IP3><EtherNetIP_IP4>5</EtherNetIP_IP4>"
                                "<EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
                                "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4>"
                                "<EtherNetIP_GAT1>192</EtherNetIP_GAT1><EtherNetIP_GAT2>168</EtherNetIP_GAT2>"
                                "<EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
                                "<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT><EtherNetIP_PORT>44818</EtherNetIP_PORT>"
                                "<EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
                                "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output>"
                                "<Serial_SERIAL>0</Serial_SERIAL><Serial_BAUDRATE>7</Serial_BAUDRATE>"
                                "<Serial_PARITY>0</Serial_PARITY><Serial_DATABITS>1</Serial_DATABITS>"
                                "</Par_Gen><!--SW_VERSION = 1.203-->";

// Overwrites ParGen.xml in the given home, so one home serves many calls. A document that cannot
// be parsed fails the test at once by EXPECT, but the load still goes on.
ParGen load(const TempHome& home, const std::string& xml)
{
    home.write("ParGen.xml", xml);
    const ParGenReader r(home / "ParGen.xml");
    EXPECT_TRUE(r.usable()) << r.error();
    return load_pargen(r);
}

// Flattens the struct into key=value; pairs, so one comparison covers each key that pargen_values
// gives and a failure prints them together. The semicolon marks the end of a value:
// EtherNetIP_SM4=; can only be an empty one.
std::string values_line(const ParGen& p)
{
    std::string s;
    for (const auto& [k, v] : pargen_values(p))
        s += k + "=" + v + ";";
    return s;
}

TEST(ParGenRead, MissingFileGivesTheWindowsFallbacks)
{
    TempHome home;
    const ParGenReader r(home / "ParGen.xml");
    // A missing file is no error: exists() is false but usable() stays true, and only a damaged
    // file makes the latter false.
    EXPECT_FALSE(r.exists());
    EXPECT_TRUE(r.usable());
    const ParGen p = load_pargen(r);
    EXPECT_EQ(values_line(p), values_line(pargen_defaults()));
    EXPECT_EQ(pargen_xml(p), kDefaultXml);
}

TEST(ParGenRead, EachKeyFallsBackAlone)
{
    TempHome home;
    ParGen expected = pargen_defaults();
    expected.IP[0] = "10";
    EXPECT_EQ(values_line(load(home, "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>")), values_line(expected));

    // An element holding elements counts as missing; an empty one is an empty text.
    expected = pargen_defaults();
    expected.IP[0] = "";
    // Three keys, three outcomes: IP1 is present but empty and gives an empty text, IP2 holds an
    // element and falls back to 168, and the lower-case e makes the IP3 element a different name,
    // so 0 stands and not 9.
    EXPECT_EQ(values_line(load(home,
                  "<Par_Gen><EtherNetIP_IP1></EtherNetIP_IP1><EtherNetIP_IP2><x>7</x></EtherNetIP_IP2>"
                  "<etherNetIP_IP3>9</etherNetIP_IP3></Par_Gen>")),
        values_line(expected));
}

TEST(ParGenRead, FirstNodeIsTheRootWhateverItIs)
{
    TempHome home;
    const std::string body = "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>";
    const std::string all_fallbacks = values_line(pargen_defaults());
    // Whatever precedes Par_Gen becomes the root here. None of these nodes has child elements, so
    // the 10 in the body is not found and IP1 stays 192.
    for (const std::string& head : {std::string("<?xml version=\"1.0\"?>"), std::string("<!-- note -->"),
             std::string("<!DOCTYPE Par_Gen>"), std::string("<?pi x?>")})
        EXPECT_EQ(values_line(load(home, head + body)), all_fallbacks) << head;

    // The root's name is not compared.
    EXPECT_EQ(load(home, "<Other><EtherNetIP_IP1>10</EtherNetIP_IP1></Other>").IP[0], "10");
    // Only the root's own children count.
    EXPECT_EQ(load(home, "<Par_Gen><Group><EtherNetIP_IP1>10</EtherNetIP_IP1></Group></Par_Gen>").IP[0], "192");
}

TEST(ParGenRead, ReorderedAndDuplicatedElements)
{
    TempHome home;
    // Order does not matter, and of two equal names the first wins: IP4 becomes 4 and not 40. The
    // PROFINET element must not be taken for EtherNetIP_IP1, which therefore keeps its fallback of
    // 192.
    const ParGen p = load(home,
        "<Par_Gen><Serial_DATABITS>0</Serial_DATABITS><EtherNetIP_IP4>4</EtherNetIP_IP4><PROFINET_IP1>1</PROFINET_IP1>"
        "<EtherNetIP_IP4>40</EtherNetIP_IP4><EtherNetIP_SM4>128</EtherNetIP_SM4></Par_Gen><!--c-->");
    EXPECT_EQ(p.IP[3], "4");
    EXPECT_EQ(p.SM[3], "128");
    EXPECT_EQ(p.Serial_DATABITS, 0);
    EXPECT_EQ(p.IP[0], "192");
}

TEST(ParGenRead, GatewayFlagIsOnlyTheExactTextOne)
{
    TempHome home;
    // The flag is compared as text, not as a number, so 01 and a 1 after a blank both leave the
    // gateway off. A missing element does the same.
    const std::pair<const char*, bool> cases[] = {
        {"<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT>", true},
        {"<EtherNetIP_EN_GAT>true</EtherNetIP_EN_GAT>", false},
        {"<EtherNetIP_EN_GAT>01</EtherNetIP_EN_GAT>", false},
        {"<EtherNetIP_EN_GAT> 1</EtherNetIP_EN_GAT>", false},
        {"<EtherNetIP_EN_GAT></EtherNetIP_EN_GAT>", false},
        {"<EtherNetIP_EN_GAT/>", false},
        {"", false},
    };
    for (const auto& [element, enabled] : cases)
        EXPECT_EQ(load(home, std::string("<Par_Gen>") + element + "</Par_Gen>").EN_GAT, enabled) << element;
}

TEST(ParGenRead, PortIsAlways44818AndByteCountsAsTheyStand)
{
    TempHome home;
    // The port in the file is ignored, so 502 loads as 44818. The byte counts are kept as text
    // without any check, which is why "lots" comes through.
    const ParGen p = load(home,
        "<Par_Gen><EtherNetIP_PORT>502</EtherNetIP_PORT><EtherNetIP_NB_Input>100</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>lots</EtherNetIP_NB_Output></Par_Gen>");
    EXPECT_EQ(p.PORT, "44818");
    EXPECT_EQ(p.NB_Input, "100");
    EXPECT_EQ(p.NB_Output, "lots");
}

TEST(ParGenRead, SerialKeysAreIntegersWithTheirOwnFallbacks)
{
    TempHome home;
    struct Case
    {
        const char* text;
        int serial, baud, parity, bits;
    };
    // The columns are the expected values of the four keys. Text that is no integer gives each key
    // its own fallback, 0, 7, 0 and 1, while any integer is kept, even one that is no index of the
    // list, such as 2 for the data bits.
    const Case cases[] = {
        {"x", 0, 7, 0, 1},
        {"", 0, 7, 0, 1},
        {"1.5", 0, 7, 0, 1},
        // Strict decimal: no blanks, no plus sign.
        {" 2", 0, 7, 0, 1},
        {"+2", 0, 7, 0, 1},
        {"2", 2, 2, 2, 2},
        // Outside the lists: kept, so a save leaves it as it was.
        {"9", 9, 9, 9, 9},
        {"-1", -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        std::string xml = "<Par_Gen>";
        // All four keys get the same text, so the differing results for "x" show that the fallback
        // belongs to the key.
        for (const char* key : {"Serial_SERIAL", "Serial_BAUDRATE", "Serial_PARITY", "Serial_DATABITS"})
            xml += std::string("<") + key + ">" + c.text + "</" + key + ">";
        const ParGen p = load(home, xml + "</Par_Gen>");
        EXPECT_EQ(p.Serial_SERIAL, c.serial) << c.text;
        EXPECT_EQ(p.Serial_BAUDRATE, c.baud) << c.text;
        EXPECT_EQ(p.Serial_PARITY, c.parity) << c.text;
        EXPECT_EQ(p.Serial_DATABITS, c.bits) << c.text;
    }
}

TEST(ParGenWrite, DocumentShapeIsExact)
{
    TempHome home;
    ParGen p = pargen_defaults();
    ASSERT_TRUE(save_pargen(home / "ParGen.xml", p));
    EXPECT_EQ(home.read("ParGen.xml"), kDefaultXml);

    // Values go out as they stand, escaped where XML needs it; indexes as decimal.
    p.IP[0] = "007";
    p.EN_GAT = true;
    p.NB_Input = "a<b&c";
    p.NB_Output = "";
    p.Serial_BAUDRATE = 9;
    ASSERT_TRUE(save_pargen(home / "ParGen.xml", p));
    const std::string xml = home.read("ParGen.xml");
    EXPECT_NE(xml.find("<EtherNetIP_IP1>007</EtherNetIP_IP1>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<EtherNetIP_NB_Input>a&lt;b&amp;c</EtherNetIP_NB_Input>"), std::string::npos) << xml;
    // An empty value is still written as an element. Were it left out, the next load would take
    // the fallback 496 instead of the empty text.
    EXPECT_NE(xml.find("<EtherNetIP_NB_Output></EtherNetIP_NB_Output>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Serial_BAUDRATE>9</Serial_BAUDRATE>"), std::string::npos) << xml;

    // What was written reads back the same, and the next save is byte for byte the same.
    const ParGen back = load_pargen(ParGenReader(home / "ParGen.xml"));
    EXPECT_EQ(values_line(back), values_line(p));
    // Guards against escaping twice: if a&lt;b&amp;c were loaded without being decoded, this
    // second document would hold &amp;lt; and differ.
    EXPECT_EQ(pargen_xml(back), xml);
}

TEST(ParGenWrite, ExtraElementsDoNotSurviveASave)
{
    TempHome home;
    const ParGen p = load(home,
        "<Par_Gen><PROFINET_IP1>1</PROFINET_IP1><Note>hand-made</Note><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>");
    // A ParGen has no place for names it does not know, so saving one rebuilds the document from
    // its own keys alone.
    ASSERT_TRUE(save_pargen(home / "ParGen.xml", p));
    const std::string xml = home.read("ParGen.xml");
    EXPECT_EQ(xml.find("PROFINET"), std::string::npos);
    EXPECT_EQ(xml.find("Note"), std::string::npos);
    // IP1 follows the root tag directly although two other elements stood before it in the source:
    // the writer sets the order, not the file that was read.
    EXPECT_EQ(xml.rfind("<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1>", 0), 0u);
}

TEST(ParGenWrite, FailuresLeaveTheOldFileAndSayWhy)
{
    TempHome home;
    home.write("ParGen.xml", "old");
    ParGen p = pargen_defaults();
    // XML 1.0 cannot hold the character 1 even when escaped, so this value cannot be written. The
    // literal is split because a hex escape takes every hex digit after it, and the 96 would
    // become part of it.
    p.NB_Output = std::string("4\x01") + "96";
    std::string error;
    EXPECT_FALSE(save_pargen(home / "ParGen.xml", p, &error));
    EXPECT_NE(error.find("EtherNetIP_NB_Output"), std::string::npos) << error;
    // The refusal must come before the old document is touched.
    EXPECT_EQ(home.read("ParGen.xml"), "old");

    error.clear();
    // The folder gone does not exist, so here the write itself fails, not the content. The error
    // has to name the file.
    EXPECT_FALSE(save_pargen(home / "gone" / "ParGen.xml", pargen_defaults(), &error));
    EXPECT_NE(error.find("ParGen.xml"), std::string::npos) << error;
}

TEST(ParGenEdit, DamagedFileIsOneQuestionAndNeverWrittenUnasked)
{
    TempHome home;
    const LangTable lang;
    const auto file = home / "ParGen.xml";
    testing::FakePrompt prompt;

    // Missing or readable: loaded without a word.
    auto p = load_pargen_for_editing(file, lang, prompt);
    ASSERT_TRUE(p);
    EXPECT_EQ(values_line(*p), values_line(pargen_defaults()));
    home.write("ParGen.xml", "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>");
    p = load_pargen_for_editing(file, lang, prompt);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->IP[0], "10");
    // Covers both loads above, the one without a file and the one with a readable file.
    EXPECT_TRUE(prompt.shown.empty());

    const std::string broken = "<Par_Gen>\n<EtherNetIP_IP1>10</EtherNetIP_IP2>";
    home.write("ParGen.xml", broken);
    for (const bool yes : {false, true}) {
        // Emptied in each round, so that the size of 1 below counts the questions of this call
        // alone.
        prompt.shown.clear();
        prompt.answers = {yes};
        p = load_pargen_for_editing(file, lang, prompt);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, 'q');
        // The question starts with the path and the place of the damage; the column number is left
        // open.
        EXPECT_EQ(prompt.shown[0].text.rfind(file.string() + ": line 2, column ", 0), 0u) << prompt.shown[0].text;
        EXPECT_NE(prompt.shown[0].text.find("\n\nThe communication settings cannot be read. Start from the default "
                                            "values instead? Only saving them replaces the damaged file; No leaves "
                                            "it untouched."),
            std::string::npos)
            << prompt.shown[0].text;
        // No gives an empty optional and Yes gives the defaults, so a caller must test the result
        // before using it.
        EXPECT_EQ(p.has_value(), yes);
        if (p) {
            EXPECT_EQ(values_line(*p), values_line(pargen_defaults()));
        }
        // Holds for Yes as well: starting from the defaults changes only what is in memory, and
        // the damaged file stays until a save.
        EXPECT_EQ(home.read("ParGen.xml"), broken);
    }
}

// The byte counts the window never shows come from the file as it is at the save, so OK cannot
// undo another program's change of them; the window's own entries are written as they stand.
TEST(ParGenEdit, OkTakesTheKeysTheWindowHidesFromTheFileAsItIsNow)
{
    // The counts 1 and 2 differ from the fallback 496 and from the 100 and 200 in the file, so
    // each result tells where it came from.
    ParGen shown = pargen_defaults();
    shown.IP[3] = "77";
    shown.NB_Input = "1";
    shown.NB_Output = "2";
    std::string with_counts = kDefaultXml;
    with_counts.replace(with_counts.find(">496<"), 5, ">100<");
    // The first search result is gone by now, replaced with 100, so the same search finds the
    // output count.
    with_counts.replace(with_counts.find(">496<"), 5, ">200<");
    // A readable file decides the counts even when it lacks them: the load then supplies 496, not
    // the 1 and 2 of the window. Only when there is no file, or a damaged one, do the window's own
    // counts stay.
    const struct
    {
        const char* name;
        std::optional<std::string> file;
        const char* in;
        const char* out;
    } cases[] = {
        {"counts in the file", with_counts, "100", "200"},
        {"counts missing in the file", "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>", "496", "496"},
        {"no file", std::nullopt, "1", "2"},
        {"damaged file", "<Par_Gen><EtherNetIP_IP1>", "1", "2"},
    };
    for (const auto& c : cases) {
        // A new home for each case, or the file of the case before would still be there for "no
        // file".
        TempHome home;
        if (c.file)
            home.write("ParGen.xml", *c.file);
        const ParGen p = with_hidden_keys_from(shown, home / "ParGen.xml");
        EXPECT_EQ(p.NB_Input, c.in) << c.name;
        EXPECT_EQ(p.NB_Output, c.out) << c.name;
        // Everything but the two counts must come from the window. In the second case the file has
        // 10 for IP1, and that must not be taken over.
        ParGen expected = shown;
        expected.NB_Input = c.in;
        expected.NB_Output = c.out;
        EXPECT_EQ(values_line(p), values_line(expected)) << c.name;
    }

    // Through the window's save: an unchanged file keeps its counts too.
    TempHome home;
    home.write("ParGen.xml", with_counts);
    const LangTable lang;
    testing::FakePrompt prompt;
    // Built after the file is written and before the save, so the save compares against the
    // present state, finds no change and asks nothing.
    const LoadedFiles loaded({home / "ParGen.xml"});
    std::string error;
    ASSERT_EQ(save_pargen_unless_changed(home / "ParGen.xml", shown, loaded, prompt, lang, &error), GuardedSave::saved)
        << error;
    EXPECT_TRUE(prompt.shown.empty());
    const ParGenReader r(home / "ParGen.xml");
    // The empty fallback makes a missing key fail the check, where a fallback equal to the
    // expected value would hide it.
    EXPECT_EQ(r.text("EtherNetIP_IP4", ""), "77");
    EXPECT_EQ(r.text("EtherNetIP_NB_Input", ""), "100");
    EXPECT_EQ(r.text("EtherNetIP_NB_Output", ""), "200");
}

TEST(ParGenEdit, SetValueTakesWhatTheWindowCouldEnter)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* error; // a part of it; empty when taken
        const char* line;  // how the key reads back after it was taken
    };
    // Addresses, port and byte counts are taken as typed. The gateway flag and the lists are
    // strict: Serial_BAUDRATE has the indexes 0 to 7, so 8 is refused here, although loading a
    // file keeps such a number. Key names must match in case too.
    const Case cases[] = {
        {"EtherNetIP_IP1", "007", "", "EtherNetIP_IP1=007"},
        {"EtherNetIP_SM4", "", "", "EtherNetIP_SM4="},
        {"EtherNetIP_GAT3", "x", "", "EtherNetIP_GAT3=x"}, // the check judges octets, not the setter
        {"EtherNetIP_PORT", "502", "", "EtherNetIP_PORT=502"},
        {"EtherNetIP_NB_Output", "200", "", "EtherNetIP_NB_Output=200"},
        {"EtherNetIP_EN_GAT", "1", "", "EtherNetIP_EN_GAT=1"},
        {"EtherNetIP_EN_GAT", "true", "must be 1 (enabled) or 0 (disabled), not \"true\"", ""},
        {"Serial_SERIAL", "1", "", "Serial_SERIAL=1"},
        {"Serial_BAUDRATE", "7", "", "Serial_BAUDRATE=7"},
        {"Serial_BAUDRATE", "8",
            "Serial_BAUDRATE must be a list index (0 1200, 1 2400, 2 4800, 3 9600, 4 19200, "
            "5 38400, 6 57600, 7 115200), not \"8\"",
            ""},
        {"Serial_PARITY", "-1", "Serial_PARITY must be a list index (0 NONE, 1 ODD, 2 EVEN)", ""},
        {"Serial_DATABITS", "+1", "Serial_DATABITS must be a list index (0 7 Bits, 1 8 Bits)", ""},
        {"Serial_DATABITS", " 1", "Serial_DATABITS must be a list index", ""},
        {"serial_databits", "1", "unknown key \"serial_databits\"", ""},
        {"EtherNetIP_IP5", "1", "unknown key", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        ParGen p = pargen_defaults();
        const std::string error = set_pargen_value(p, c.key, c.value);
        // Tests the first character, which is the terminating zero when the expected error is
        // empty.
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused value must leave the struct as it was, not half changed.
            EXPECT_EQ(values_line(p), values_line(pargen_defaults()));
        } else {
            EXPECT_EQ(error, "");
            // The semicolon makes the match cover the whole value, so EtherNetIP_IP1=007 followed
            // by more digits would not pass.
            EXPECT_NE(values_line(p).find(std::string(c.line) + ";"), std::string::npos) << values_line(p);
        }
    }
}

TEST(ControlloDati, FirstFailingEntryGivesItsText)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(ParGen&);
        int text;
    };
    // Entries are judged in a fixed order: IP from 445, SM from 449, the gateway from 453 and then
    // the port with 457. With SM2 empty and GAT1 at 300 the answer is therefore 450, not 453.
    // Gateway octets count only while EN_GAT is set. Byte counts and list indexes are not judged.
    const Case cases[] = {
        {"defaults", [](ParGen&) {}, 0},
        {"typed with zeros", [](ParGen& p) { p.IP[0] = "007"; }, 0},
        {"bounds", [](ParGen& p) { p.IP[0] = "0", p.IP[3] = "255"; }, 0},
        {"IP1 empty", [](ParGen& p) { p.IP[0] = ""; }, 445},
        {"IP2 empty before SM3 256", [](ParGen& p) { p.IP[1] = "", p.SM[2] = "256"; }, 446},
        {"IP3 letters", [](ParGen& p) { p.IP[2] = "1a"; }, 447},
        {"IP4 negative", [](ParGen& p) { p.IP[3] = "-1"; }, 448},
        // Written back as typed, so only what reads as a plain number passes.
        {"IP1 with a trailing blank", [](ParGen& p) { p.IP[0] = "7 "; }, 445},
        {"IP2 with a plus sign", [](ParGen& p) { p.IP[1] = "+7"; }, 446},
        {"SM1 with a leading blank", [](ParGen& p) { p.SM[0] = " 7"; }, 449},
        {"port with a plus sign", [](ParGen& p) { p.PORT = "+44818"; }, 457},
        {"SM1 256", [](ParGen& p) { p.SM[0] = "256"; }, 449},
        {"SM4 huge", [](ParGen& p) { p.SM[3] = "99999999999"; }, 452},
        {"gateway off ignores its octets", [](ParGen& p) { p.GAT[0] = "300", p.GAT[3] = "x"; }, 0},
        {"gateway on GAT1 300", [](ParGen& p) { p.EN_GAT = true, p.GAT[0] = "300"; }, 453},
        {"gateway on GAT4 letters", [](ParGen& p) { p.EN_GAT = true, p.GAT[3] = "x"; }, 456},
        {"SM before gateway", [](ParGen& p) { p.EN_GAT = true, p.GAT[0] = "300", p.SM[1] = ""; }, 450},
        {"port 502", [](ParGen& p) { p.PORT = "502"; }, 457},
        {"port empty", [](ParGen& p) { p.PORT = ""; }, 457},
        {"octet before port", [](ParGen& p) { p.PORT = "502", p.IP[3] = "256"; }, 448},
        {"byte counts and lists unchecked",
            [](ParGen& p) { p.NB_Input = "x", p.NB_Output = "", p.Serial_BAUDRATE = 9, p.Serial_PARITY = -1; }, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from defaults that pass, so the number returned can only stem from its
        // own change. The port cases set the field directly because loading a file would turn it
        // back into 44818.
        ParGen p = pargen_defaults();
        c.change(p);
        EXPECT_EQ(Controllo_Dati(p), c.text) << c.what;
    }
}

} // namespace
} // namespace trelmar
