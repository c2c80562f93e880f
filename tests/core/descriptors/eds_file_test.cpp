/*
 * Runs the EDS generator on small PDO and SDO server documents in a temporary home and checks the
 * text it writes, or its reason for writing nothing. Each test builds a Project, writes the XML
 * inputs through it, calls write() and reads the result back with text(). Exact expectations go
 * through section() and section_names(), which rest on lines_of() and so on CR LF line ends.
 * Besides those, eds_problems() parses the whole file on its own and checks that its parts agree
 * with one another. The last test feeds that reader broken files, to prove that an empty problem
 * list means something.
 */
#include "core/descriptors/eds_file.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include "support/fake_ports.h"
#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace trelmar {
namespace {

using testing::FakeWallClock;
using testing::TempHome;

// The file when the project has neither document, at 13:07 on 3 July 2024, one line each.
const char* const kFixedFile = R"([FileInfo]
FileName=EtherNetIP_CANopen.eds
FileVersion=1
FileRevision=0
EDSVersion=4.0
Description=Converter EtherNet/IP / CANopen
CreationTime=01:07PM
CreationDate=07-03-2024
CreatedBy=Vantrel
ModificationTime=01:07PM
ModificationDate=07-03-2024
ModifiedBy=Vantrel

[DeviceInfo]
VendorName=Vantrel
VendorNumber=0x00
ProductName=Converter EtherNet/IP / CANopen
ProductNumber=827
RevisionNumber=0x0
OrderCode=GX4827
BaudRate_10=1
BaudRate_20=1
BaudRate_50=1
BaudRate_125=1
BaudRate_250=1
BaudRate_500=1
BaudRate_800=0
BaudRate_1000=1
DynamicChannelsSupported=0
GroupMessaging=0
LSS_Supported=0
Granularity=0
SimpleBootUpSlave=1
SimpleBootUpMaster=0
NrOfRXPDO=0
NrOfTXPDO=0

[Comments]
Lines=0

[DummyUsage]
Dummy0001=0
Dummy0002=0
Dummy0003=0
Dummy0004=0
Dummy0005=0
Dummy0006=0
Dummy0007=0

[MandatoryObjects]
SupportedObjects=3
1=0x1000
2=0x1001
3=0x1018

[OptionalObjects]
SupportedObjects=8
1=0x1005
2=0x1006
3=0x1008
4=0x1014
5=0x1016
6=0x1017
7=0x1029
8=0x1280

[ManufacturerObjects]
SupportedObjects=0

[1000]
ParameterName=Device Type
ObjectType=0x07
DataType=0x0007
AccessType=const
DefaultValue=0x000101A4
PDOMapping=0

[1001]
ParameterName=Error Register
ObjectType=0x07
DataType=0x0005
AccessType=ro
DefaultValue=0x00
PDOMapping=0

[1005]
ParameterName=COB-ID SYNC
ObjectType=0x07
DataType=0x0007
AccessType=rw
DefaultValue=0x80000080
PDOMapping=0

[1006]
ParameterName=Communication Cycle Period
ObjectType=0x07
DataType=0x0007
AccessType=rw
DefaultValue=0x00000000
PDOMapping=0

[1008]
ParameterName=Manufacturer Device Name
ObjectType=0x07
DataType=0x0009
AccessType=const
DefaultValue=s1
PDOMapping=0

[1014]
ParameterName=COB-ID EMCY
ObjectType=0x07
DataType=0x0007
AccessType=ro
DefaultValue=$NODEID+0x80
PDOMapping=0

[1016]
SubNumber=3
ParameterName=Heartbeat Consumer Entries
ObjectType=0x08

[1016sub0]
ParameterName=Number of Entries
ObjectType=0x07
DataType=0x0005
AccessType=ro
DefaultValue=0x02
PDOMapping=0

[1016sub1]
ParameterName=Consumer Heartbeat Time 1
ObjectType=0x07
DataType=0x0007
AccessType=rw
DefaultValue=0x00000000
PDOMapping=0

[1016sub2]
ParameterName=Consumer Heartbeat Time 2
ObjectType=0x07
DataType=0x0007
AccessType=rw
DefaultValue=0x00000000
PDOMapping=0

[1017]
ParameterName=Producer Heartbeat Time
ObjectType=0x07
DataType=0x0006
AccessType=rw
DefaultValue=0x000003E8
PDOMapping=0

[1018]
SubNumber=5
ParameterName=Identity Object
ObjectType=0x09

[1018sub0]
ParameterName=number of entries
ObjectType=0x07
DataType=0x0005
AccessType=ro
DefaultValue=0x4
PDOMapping=0

[1018sub1]
ParameterName=Vendor Id
ObjectType=0x07
DataType=0x0007
AccessType=ro
PDOMapping=0

[1018sub2]
ParameterName=Product Code
ObjectType=0x07
DataType=0x0007
AccessType=ro
PDOMapping=0

[1018sub3]
ParameterName=Revision number
ObjectType=0x07
DataType=0x0007
AccessType=ro
PDOMapping=0

[1018sub4]
ParameterName=Serial number
ObjectType=0x07
DataType=0x0007
AccessType=ro
PDOMapping=0

[1029]
SubNumber=2
ParameterName=Error Behaviour
ObjectType=0x08

[1029sub0]
ParameterName=Number of Entries
ObjectType=0x07
DataType=0x0005
AccessType=ro
DefaultValue=1
PDOMapping=0

[1029sub1]
ParameterName=Communication Error
ObjectType=0x07
DataType=0x0005
AccessType=rw
DefaultValue=0x0
PDOMapping=0

[1280]
SubNumber=4
ParameterName=Client SDO Parameter 1
ObjectType=0x09

[1280sub0]
ParameterName=Number of Entries
ObjectType=0x07
DataType=0x0005
AccessType=ro
DefaultValue=0x03
PDOMapping=0

[1280sub1]
ParameterName=COB-ID Client -> Server
ObjectType=0x07
DataType=0x0007
AccessType=rw
PDOMapping=0

[1280sub2]
ParameterName=COB-ID Server -> Client
ObjectType=0x07
DataType=0x0007
AccessType=rw
PDOMapping=0

[1280sub3]
ParameterName=Node ID of the SDO Server
ObjectType=0x07
DataType=0x0005
AccessType=rw
PDOMapping=0


)";

// The file's lines; a line end other than CR LF is recorded as a line "<bare LF>" or "<bare CR>".
std::vector<std::string> lines_of(const std::string& text)
{
    // The line ends are part of what is tested, so the text is split by hand: std::getline would
    // leave the CR on each line and accept a bare LF without a trace.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound on i + 1 comes before the read of the next character, so a CR at the very end
        // of the text counts as bare.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            // Steps over the LF of the pair, which would otherwise be taken for a bare one on the
            // next turn.
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            // The marker matches no expected line and is no key line for eds_problems(), so one
            // wrong line end makes either check fail.
            lines.push_back(text[i] == '\n' ? "<bare LF>" : "<bare CR>");
        } else {
            line += text[i];
        }
    }
    // Text left over means that the last line was not ended. The suffix keeps it from comparing
    // equal to the same line with its CR LF.
    if (!line.empty())
        lines.push_back(line + "<no line end>");
    return lines;
}

// Splits the expected text, whose source has plain LF ends. As in lines_of(), a final line end
// adds no empty last line: "a\n\n" gives "a" and "", just as "a\r\n\r\n" does there, so both
// vectors can be compared by position.
std::vector<std::string> split_lf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of one section, from its name up to the empty line after it.
std::vector<std::string> section(const std::string& text, const std::string& name)
{
    // The result starts with the bracketed name, so keys begin at index 1. In a plain data entry
    // that makes 1 ParameterName, 2 ObjectType, 3 DataType, 4 AccessType, 5 DefaultValue and 6
    // PDOMapping, the positions that the tests below use.
    const auto lines = lines_of(text);
    // Stays empty when the name is not in the file, which the tests use to prove that a section is
    // absent. Indexing the result is valid only for a section that exists.
    std::vector<std::string> out;
    bool inside = false;
    for (const auto& l : lines) {
        // The brackets make this a whole-name match: "1400" does not stop at [1400sub0].
        if (l == "[" + name + "]")
            inside = true;
        else if (inside && l.empty())
            break;
        if (inside)
            out.push_back(l);
    }
    return out;
}

// The section names in file order.
std::vector<std::string> section_names(const std::string& text)
{
    std::vector<std::string> names;
    for (const auto& l : lines_of(text))
        if (l.size() > 2 && l.front() == '[' && l.back() == ']')
            names.push_back(l.substr(1, l.size() - 2));
    return names;
}

// An INI reader of its own, and what a CANopen tool would require of the file: each listed
// object has its section and each object section is listed once, each SubNumber counts its
// sub-sections, each PDO mapping entry points at an existing data object's entry, the PDO
// counts match their sections, no section twice. Returns what is wrong, empty when nothing.
std::vector<std::string> eds_problems(const std::string& text)
{
    // Problems are collected instead of stopping at the first, so that a failed comparison prints
    // the full list.
    std::vector<std::string> problems;
    // File order is kept beside the map, which sorts its names. A section that appears twice is
    // also in here twice, while the map merges both under one name.
    std::vector<std::string> order;
    std::map<std::string, std::map<std::string, std::string>> ini;
    std::string current;
    for (const auto& l : lines_of(text)) {
        if (l.empty())
            continue;
        if (l.front() == '[') {
            current = l.substr(1, l.size() - 2);
            if (ini.count(current))
                problems.push_back("section twice: " + current);
            // Creates the section even if no key follows. Without this an empty section would
            // count as missing, and its second appearance would go unnoticed.
            ini[current];
            order.push_back(current);
            continue;
        }
        const auto eq = l.find('=');
        // A key line needs a section above it and an equals sign. A closing bracket at the end is
        // refused too, as it hints at a section name with something in front of it.
        if (current.empty() || eq == std::string::npos || l.back() == ']') {
            problems.push_back("not a key line: " + l);
            continue;
        }
        // emplace keeps the first value and reports false for a repeated key, so a repetition
        // becomes a problem and does not replace what was read before.
        if (!ini[current].emplace(l.substr(0, eq), l.substr(eq + 1)).second)
            problems.push_back("key twice in " + current + ": " + l);
    }
    // Section names carry upper-case hex digits, so a listed value such as 0x1a00 has to become
    // 1A00 before it is looked up.
    const auto upper = [](std::string s) {
        for (auto& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // A missing section or key comes back as text in angle brackets. It equals no number or flag
    // that the checks compare it with, and it shows up readably in the problem messages.
    const auto value = [&](const std::string& sec, const std::string& key) -> std::string {
        const auto s = ini.find(sec);
        if (s == ini.end())
            return "<no section " + sec + ">";
        const auto k = s->second.find(key);
        return k == s->second.end() ? "<no key " + key + " in " + sec + ">" : k->second;
    };
    // Four upper-case hex digits and nothing else: 1018 is an object, while 1018sub0 and FileInfo
    // are not.
    const auto is_object = [](const std::string& name) {
        return name.size() == 4 && name.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    };

    // Counts how often each object is named across the three lists together, so an object in both
    // the optional and the manufacturer list shows up as 2.
    std::map<std::string, int> listed;
    for (const char* list : {"MandatoryObjects", "OptionalObjects", "ManufacturerObjects"}) {
        const auto& keys = ini[list];
        const int n = std::stoi(value(list, "SupportedObjects"));
        // The extra one is the SupportedObjects key itself: the mandatory list has 3 objects and
        // therefore 4 keys.
        if (static_cast<int>(keys.size()) != n + 1)
            problems.push_back(std::string(list) + ": SupportedObjects=" + std::to_string(n) + " but "
                + std::to_string(keys.size() - 1) + " entries");
        // Entries must be numbered from 1 to n without a gap. A gap makes value() return its
        // bracketed text, which lacks the 0x prefix and is reported below.
        for (int k = 1; k <= n; ++k) {
            const auto v = value(list, std::to_string(k));
            if (v.rfind("0x", 0) != 0) {
                problems.push_back(std::string(list) + " entry " + std::to_string(k) + ": " + v);
                continue;
            }
            const auto object = upper(v.substr(2));
            ++listed[object];
            if (!ini.count(object))
                problems.push_back(std::string(list) + " names " + v + " without its section");
        }
    }
    // Communication objects stand for the PDOs here: 14xx for receive, 18xx for transmit. They are
    // compared with the two counts in DeviceInfo after the loop.
    int rx = 0, tx = 0;
    for (const auto& name : order) {
        if (is_object(name)) {
            // An object that no list names gets a count of 0 from the map, so sections without a
            // listing are caught here as well as double listings.
            if (listed[name] != 1)
                problems.push_back(name + " listed " + std::to_string(listed[name]) + " times");
            rx += name.rfind("14", 0) == 0;
            tx += name.rfind("18", 0) == 0;
            int subs = 0;
            // Counts in the file, not in the map, so that a sub-section written twice is counted
            // twice.
            for (const auto& other : order)
                subs += other.rfind(name + "sub", 0) == 0;
            const auto& keys = ini[name];
            // SubNumber includes sub0: 1016 says 3 and has sub0, sub1 and sub2. An object without
            // the key, such as 1000, must have no sub-sections.
            const int expected = keys.count("SubNumber") ? std::stoi(keys.at("SubNumber")) : 0;
            if (subs != expected)
                problems.push_back(
                    name + ": SubNumber " + std::to_string(expected) + ", sub-sections " + std::to_string(subs));
            // A matching count alone is not enough, because sub1 to sub3 would also add up to 3.
            if (expected > 0 && !ini.count(name + "sub0"))
                problems.push_back(name + " without sub0");
        } else if (name.find("sub") == 4) {
            // The other direction: a sub-section such as 1029sub1 needs its parent [1029], which
            // the loop over objects would not miss by itself.
            if (!ini.count(name.substr(0, 4)))
                problems.push_back(name + " without its object");
        }
    }
    if (value("DeviceInfo", "NrOfRXPDO") != std::to_string(rx)
        || value("DeviceInfo", "NrOfTXPDO") != std::to_string(tx))
        problems.push_back("PDO counts do not match their sections");

    // Mapping entries 0xIIIISSLL: a data object's entry of 8 bits.
    for (const auto& name : order) {
        // Leaves the sub-sections of 16xx and 1Axx except sub0, which holds the number of entries
        // and no mapping. The name has "sub" at position 4 once the first two tests pass, so
        // substr(7) is within range.
        if (!(name.rfind("16", 0) == 0 || name.rfind("1A", 0) == 0) || name.find("sub") != 4 || name.substr(7) == "0")
            continue;
        const auto v = value(name, "DefaultValue");
        // Ten characters, 0x plus eight digits. In 0x70000108 characters 2 to 5 are the object
        // 7000, 6 and 7 the sub-index 01, and 8 and 9 the length of 8 bits.
        if (v.size() != 10 || v.rfind("0x", 0) != 0 || v.substr(8) != "08") {
            problems.push_back(name + ": mapping " + v);
            continue;
        }
        // Read as a number and printed again to lose the leading zero: 01 becomes 1, giving
        // 7000sub1, and 0A would become A. The raw digits would name 7000sub01, which does not
        // exist.
        const int sub = std::stoi(v.substr(6, 2), nullptr, 16);
        std::ostringstream target;
        target << v.substr(2, 4) << "sub" << std::uppercase << std::hex << sub;
        // Existing is not enough: the target must also declare PDOMapping=1, or a tool could not
        // map it.
        if (!ini.count(target.str()))
            problems.push_back(name + " maps " + v + ", but there is no " + target.str());
        else if (value(target.str(), "PDOMapping") != "1")
            problems.push_back(name + " maps " + target.str() + ", which cannot be mapped");
    }
    return problems;
}

// One generator run with its own home directory, so tests and loop turns that build a new Project
// share no files. A fresh one has neither input document nor output.
struct Project
{
    TempHome home;
    // Used as constructed throughout this file, which is why the fixed text can hold a literal
    // time and date.
    FakeWallClock clock;
    std::filesystem::path pdo() const { return home / "PDO.xml"; }
    std::filesystem::path sdo() const { return home / "SDO_Server.xml"; }
    std::filesystem::path eds() const { return home / "out.eds"; }

    // <row COB-ID=... Dimension=.../> for each pair.
    void pdos(const std::vector<std::pair<std::string, std::string>>& rx,
        const std::vector<std::pair<std::string, std::string>>& tx) const
    {
        // Values go into the attributes as given, unescaped and unchecked, so tests can pass bad
        // numbers but no quotes or markup.
        const auto rows = [](const std::vector<std::pair<std::string, std::string>>& list) {
            std::string s;
            for (const auto& [cob, dim] : list)
                s += R"(<row COB-ID=")" + cob + R"(" Dimension=")" + dim
                    + R"(" Address_B1="0" TimeOut="0" Mnemonic=""/>)";
            return s;
        };
        // Both lists are written even when empty, and a second call replaces the document. Tests
        // that need a missing list or attribute write the XML themselves.
        home.write("PDO.xml",
            "<EtherNetIP_to_SDO_CANopen><Receive_PDO>" + rows(rx) + "</Receive_PDO><Transmit_PDO>" + rows(tx)
                + "</Transmit_PDO></EtherNetIP_to_SDO_CANopen>");
    }
    // Rows of Index, SubIndex, NByte.
    void sdos(const std::vector<std::vector<std::string>>& read,
        const std::vector<std::vector<std::string>>& write) const
    {
        // Each row must hold three strings, as r[0] to r[2] are read without a check. The
        // addresses and the mnemonic are the same for each row, since the tests that call this
        // look only at the objects.
        const auto rows = [](const std::vector<std::vector<std::string>>& list) {
            std::string s;
            for (const auto& r : list)
                s += R"(<row Index=")" + r[0] + R"(" SubIndex=")" + r[1] + R"(" NByte=")" + r[2]
                    + R"(" Address_B1="0" Address_B2="1" Address_B3="2" Address_B4="3" Mnemonic="v"/>)";
            return s;
        };
        home.write("SDO_Server.xml",
            "<EtherNetIP_to_SDO_CANopen><SDO_Read>" + rows(read) + "</SDO_Read><SDO_Write>" + rows(write)
                + "</SDO_Write></EtherNetIP_to_SDO_CANopen>");
    }
    // Missing inputs are passed as paths all the same; the generator has to find out by itself
    // that a file is not there.
    EdsRun write() const { return Write_EDS_File(eds(), pdo(), sdo(), clock); }
    std::string text() const { return home.read("out.eds"); }
};

TEST(EdsTime, ATrueTwelveHourClock)
{
    // Hours 0 and 12 are the edges: both print as 12, and only the suffix tells them apart. Hour
    // 13 becomes 01, with two digits.
    const struct
    {
        int hour, minute;
        const char* time;
    } cases[] = {
        {0, 0, "12:00AM"},
        {0, 5, "12:05AM"},
        {1, 0, "01:00AM"},
        {11, 59, "11:59AM"},
        {12, 0, "12:00PM"},
        {12, 30, "12:30PM"},
        {13, 7, "01:07PM"},
        {23, 59, "11:59PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eds_time({2024, 7, 3, c.hour, c.minute, 0}), c.time) << c.hour << ':' << c.minute;
    // Month before day: 3 July is 07-03, not 03-07. The second date has a day above 12, so swapped
    // parts could not pass for a valid date.
    EXPECT_EQ(eds_date({2024, 7, 3, 0, 0, 0}), "07-03-2024");
    EXPECT_EQ(eds_date({2025, 12, 31, 23, 59, 59}), "12-31-2025");
}

TEST(EdsFile, WithoutDocumentsOnlyTheFixedPartsLineByLine)
{
    Project p;
    // Two absent documents are not a failure and do not even give a note: a project may have
    // neither.
    const auto run = p.write();
    ASSERT_TRUE(run.written) << run.write_error;
    EXPECT_TRUE(run.notes.empty());
    const auto written = lines_of(p.text());
    const auto expected = split_lf(kFixedFile);
    // Fatal on purpose, since the loop below indexes both vectors with the same i.
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    // Checked on the raw text, because the ending is two empty lines: the one that closes the last
    // section and one more. The lines alone would not show the bytes as plainly.
    EXPECT_TRUE(p.text().ends_with("PDOMapping=0\r\n\r\n\r\n"));
    EXPECT_EQ(eds_problems(p.text()), std::vector<std::string>{});

    // Documents without their lists describe nothing either.
    for (const char* xml : {"<Other><Unknown/></Other>", "<R/>"}) {
        p.home.write("PDO.xml", xml);
        p.home.write("SDO_Server.xml", xml);
        ASSERT_TRUE(p.write().written);
        EXPECT_EQ(lines_of(p.text()), expected) << xml;
    }
}

TEST(EdsFile, OneReceivePdo)
{
    Project p;
    // Two bytes of data, so the mapping and the data object each get sub0 plus two entries.
    p.pdos({{"0x201", "2"}}, {});
    ASSERT_TRUE(p.write().written);
    const auto t = p.text();
    // The 8 fixed objects plus 3 for the PDO make 11: communication at 1400, mapping at 1600 and
    // data at 7000.
    EXPECT_EQ(section(t, "OptionalObjects"),
        (std::vector<std::string>{"[OptionalObjects]", "SupportedObjects=11", "1=0x1005", "2=0x1006", "3=0x1008",
            "4=0x1014", "5=0x1016", "6=0x1017", "7=0x1029", "8=0x1280", "9=0x1400", "10=0x1600", "11=0x7000"}));
    EXPECT_EQ(section(t, "1400"),
        (std::vector<std::string>{"[1400]", "SubNumber=4", "ParameterName=Receive PDO Communication Parameter 1",
            "ObjectType=0x09"}));
    // 0x201 is padded to eight digits, the width of the 32-bit type 0x0007.
    EXPECT_EQ(section(t, "1400sub1"),
        (std::vector<std::string>{"[1400sub1]", "ParameterName=COB-ID", "ObjectType=0x07", "DataType=0x0007",
            "AccessType=rw", "DefaultValue=0x00000201", "PDOMapping=0"}));
    EXPECT_EQ(section(t, "1400sub2")[5], "DefaultValue=0xFE");
    EXPECT_EQ(section(t, "1400sub3")[3], "DataType=0x0006");
    // SubNumber is 3 for a Dimension of 2 because it counts sub0, while the DefaultValue of sub0
    // is 2, the entries alone. The receive mapping name has no number at its end, unlike the
    // transmit one tested below.
    EXPECT_EQ(section(t, "1600"),
        (std::vector<std::string>{"[1600]", "SubNumber=3", "ParameterName=Receive PDO Mapping Parameter",
            "ObjectType=0x09"}));
    EXPECT_EQ(section(t, "1600sub0"),
        (std::vector<std::string>{"[1600sub0]", "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
            "AccessType=ro", "DefaultValue=0x02", "PDOMapping=0"}));
    // 7000 is the object, 01 the sub-index and 08 the bits of one byte; the second byte differs
    // only in its sub-index, 02.
    EXPECT_EQ(section(t, "1600sub1"),
        (std::vector<std::string>{"[1600sub1]", "ParameterName=Mapping Entry 1", "ObjectType=0x07", "DataType=0x0007",
            "AccessType=ro", "DefaultValue=0x70000108", "PDOMapping=0"}));
    EXPECT_EQ(section(t, "1600sub2")[5], "DefaultValue=0x70000208");
    EXPECT_EQ(section(t, "7000"),
        (std::vector<std::string>{"[7000]", "SubNumber=3", "ParameterName=RPDO1", "ObjectType=0x08"}));
    EXPECT_EQ(section(t, "7000sub0")[4], "AccessType=ro");
    // The one byte that 1600sub1 points at. PDOMapping=1 is what makes the mapping valid, and rww
    // is the access of receive data.
    EXPECT_EQ(section(t, "7000sub1"),
        (std::vector<std::string>{"[7000sub1]", "ParameterName=b1", "ObjectType=0x07", "DataType=0x0005",
            "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1"}));
    EXPECT_EQ(section(t, "7000sub2")[1], "ParameterName=b2");
    // Index 21 of DeviceInfo is the receive count, after the section name and twenty keys. It was
    // 0 in the fixed file.
    EXPECT_EQ(section(t, "DeviceInfo")[21], "NrOfRXPDO=1");
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});
}

TEST(EdsFile, TwoReceiveAndOneTransmitInTheirOrder)
{
    Project p;
    p.pdos({{"0x201", "1"}, {"0x202", "2"}}, {{"0x181", "1"}});
    ASSERT_TRUE(p.write().written);
    const auto t = p.text();
    auto names = section_names(t);
    // Cuts everything up to and including 1280sub3, the last fixed section, so that only what the
    // PDOs add is compared.
    names.erase(names.begin(), std::find(names.begin(), names.end(), "1280sub3") + 1);
    // Sections are grouped by kind, not by PDO: receive communication, receive mapping, transmit
    // communication, transmit mapping, then the data objects. A writer that finished one PDO
    // before starting the next would fail here.
    EXPECT_EQ(names,
        (std::vector<std::string>{"1400", "1400sub0", "1400sub1", "1400sub2", "1400sub3", "1401", "1401sub0",
            "1401sub1", "1401sub2", "1401sub3", "1600", "1600sub0", "1600sub1", "1601", "1601sub0", "1601sub1",
            "1601sub2", "1800", "1800sub0", "1800sub1", "1800sub2", "1800sub3", "1A00", "1A00sub0", "1A00sub1", "7000",
            "7000sub0", "7000sub1", "7001", "7001sub0", "7001sub1", "7001sub2", "7050", "7050sub0", "7050sub1"}));
    // 8 fixed objects plus 3 for each of the three PDOs make 17. Transmit data starts at 7050, so
    // it comes after the receive data.
    EXPECT_EQ(section(t, "OptionalObjects").back(), "17=0x7050");
    EXPECT_EQ(section(t, "1401")[2], "ParameterName=Receive PDO Communication Parameter 2");
    EXPECT_EQ(section(t, "1800")[2], "ParameterName=Transmit PDO Communication Parameter 1");
    EXPECT_EQ(section(t, "1800sub1")[5], "DefaultValue=0x00000181");
    EXPECT_EQ(section(t, "1A00")[2], "ParameterName=Transmit PDO Mapping Parameter 1");
    // The transmit mapping points into 7050, not 7000: 0x7050, sub-index 01, 8 bits.
    EXPECT_EQ(section(t, "1A00sub1")[5], "DefaultValue=0x70500108");
    EXPECT_EQ(section(t, "7050"),
        (std::vector<std::string>{"[7050]", "SubNumber=2", "ParameterName=TPDO1", "ObjectType=0x08"}));
    // Differs from 7000sub0, which is ro. The data bytes differ as well: rwr for transmit, rww for
    // receive.
    EXPECT_EQ(section(t, "7050sub0")[4], "AccessType=rw");
    EXPECT_EQ(section(t, "7050sub1"),
        (std::vector<std::string>{"[7050sub1]", "ParameterName=l1", "ObjectType=0x07", "DataType=0x0005",
            "AccessType=rwr", "DefaultValue=0x00", "PDOMapping=1"}));
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});
}

TEST(EdsFile, PdoEntryNamesFollowTheDevicesLetters)
{
    Project p;
    std::vector<std::pair<std::string, std::string>> rx, tx;
    // Thirty of each, the most that are described, so the names are tested up to their last
    // letters. The COB-IDs go in as decimal text: 0x200 becomes "512".
    for (int i = 0; i < 30; ++i) {
        rx.emplace_back(std::to_string(0x200 + i), "1");
        tx.emplace_back(std::to_string(0x180 + i), "1");
    }
    p.pdos(rx, tx);
    ASSERT_TRUE(p.write().written);
    const auto t = p.text();
    // The letters are not in plain alphabetical order. Receive object 7 is j, 8 is k and 9 is i;
    // the double letters run from aa at 10 to ai at 18 and then jump to al at 19. Transmit starts
    // at l, has u at 9, and goes on with ca at 10 and cl at 19. The digit after the letters is the
    // sub-index.
    const std::pair<const char*, const char*> names[] = {
        {"7000sub1", "b1"},
        {"7007sub1", "j1"},
        {"7008sub1", "k1"},
        {"7009sub1", "i1"},
        {"700Asub1", "aa1"},
        {"7012sub1", "ai1"},
        {"7013sub1", "al1"},
        {"701Dsub1", "av1"},
        {"7050sub1", "l1"},
        {"7059sub1", "u1"},
        {"705Asub1", "ca1"},
        {"7063sub1", "cl1"},
        {"706Dsub1", "cv1"},
    };
    for (const auto& [sec, name] : names)
        EXPECT_EQ(section(t, sec).at(1), std::string("ParameterName=") + name) << sec;
    // 8 fixed objects plus 3 for each of 60 PDOs make 188.
    EXPECT_EQ(section(t, "OptionalObjects")[1], "SupportedObjects=188");
    // Object numbers count in hex from 0 and names in decimal from 1, so 1A1D is number 30.
    EXPECT_EQ(section(t, "1A1D")[2], "ParameterName=Transmit PDO Mapping Parameter 30");
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});
}

TEST(EdsFile, PdoFieldsThatAreNotIntegers)
{
    Project p;
    // COB-ID: missing or not an integer is 0; Dimension: missing or not an integer is 8;
    // Dimension 0: the objects without entries.
    p.home.write("PDO.xml",
        R"(<R><Receive_PDO><row Dimension="1"/><row COB-ID="x" Dimension="y"/>)"
        R"(<row COB-ID="$7FF" Dimension="0"/></Receive_PDO></R>)");
    // The document has no Transmit_PDO at all, which is taken as an empty list.
    ASSERT_TRUE(p.write().written);
    const auto t = p.text();
    EXPECT_EQ(section(t, "1400sub1")[5], "DefaultValue=0x00000000");
    EXPECT_EQ(section(t, "1401sub1")[5], "DefaultValue=0x00000000");
    // The dollar sign marks hex, just as 0x does.
    EXPECT_EQ(section(t, "1402sub1")[5], "DefaultValue=0x000007FF");
    // Dimension "y" falls back to 8 bytes, so SubNumber is 9 with sub0.
    EXPECT_EQ(section(t, "1601")[1], "SubNumber=9");
    // The last of those bytes: object 7001, sub-index 08, 8 bits.
    EXPECT_EQ(section(t, "1601sub8")[5], "DefaultValue=0x70010808");
    // With a Dimension of 0 both the mapping and the data object still exist, each with sub0
    // alone, so the numbers of later PDOs do not shift.
    EXPECT_EQ(section(t, "1602")[1], "SubNumber=1");
    EXPECT_EQ(section(t, "1602sub0")[5], "DefaultValue=0x00");
    EXPECT_TRUE(section(t, "1602sub1").empty());
    EXPECT_EQ(section(t, "7002")[1], "SubNumber=1");
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});
}

// The whole 32-bit field, as the device takes it: bit 31 marks a PDO that is not valid.
TEST(EdsFile, CobIdKeepsAllThirtyTwoBits)
{
    // Values from bit 31 upward would not fit a signed 32-bit integer, so 2147484161 must still
    // give 0x80000201. -1 gives all bits set. Values beyond 32 bits and a number with a blank
    // after it are written as 0, like any text that is not an integer.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0x00000000"},
        {"0x7FF", "0x000007FF"},
        {"0x7FFFFFFF", "0x7FFFFFFF"},
        {"0x80000201", "0x80000201"},
        {"$C0000181", "0xC0000181"},
        {"2147484161", "0x80000201"},
        {"4294967295", "0xFFFFFFFF"},
        {"0xffffffff", "0xFFFFFFFF"},
        {"-1", "0xFFFFFFFF"},
        {"4294967296", "0x00000000"},
        {"0x100000000", "0x00000000"},
        {"0x80000201 ", "0x00000000"},
    };
    for (const auto& [cob_id, written] : cases) {
        // A new Project for each case, so a failed write cannot leave the file of the previous
        // case to be read.
        Project p;
        // The same text goes into both directions, which must treat the field alike.
        p.pdos({{cob_id, "1"}}, {{cob_id, "1"}});
        ASSERT_TRUE(p.write().written) << cob_id;
        const auto t = p.text();
        EXPECT_EQ(section(t, "1400sub1")[5], std::string("DefaultValue=") + written) << cob_id;
        EXPECT_EQ(section(t, "1800sub1")[5], std::string("DefaultValue=") + written) << cob_id;
    }
}

TEST(EdsFile, ManufacturerObjectsFromTheSdoServerTable)
{
    Project p;
    // Read (0x2000, 2, 2 bytes), write (0x2000, 1, 1 byte): one object, a generated sub0,
    // its entries by sub-index.
    p.sdos({{"0x2000", "2", "2"}}, {{"8192", "1", "1"}});
    ASSERT_TRUE(p.write().written);
    // Not const, because the second half of the test reads a new file into it.
    auto t = p.text();
    // 0x2000 and 8192 are the same index, so the read row and the write row join in one object.
    EXPECT_EQ(section(t, "ManufacturerObjects"),
        (std::vector<std::string>{"[ManufacturerObjects]", "SupportedObjects=1", "1=0x2000"}));
    EXPECT_EQ(section(t, "2000"),
        (std::vector<std::string>{"[2000]", "SubNumber=3", "ParameterName=App Vars", "ObjectType=0x9"}));
    // Generated, as no row gave sub-index 0. Its default is the largest sub-index, 2, not the
    // number of entries.
    EXPECT_EQ(section(t, "2000sub0"),
        (std::vector<std::string>{"[2000sub0]", "ParameterName=Largest Sub-Index supported", "ObjectType=0x7",
            "DataType=0x0005", "AccessType=ro", "DefaultValue=0x02", "PDOMapping=0"}));
    // From the write row, so access is rw. One byte gives type 0x0005 and a HighLimit of 0xFF; it
    // comes before sub2 although its row was read later.
    EXPECT_EQ(section(t, "2000sub1"),
        (std::vector<std::string>{"[2000sub1]", "ParameterName=Application Variable", "ObjectType=0x7",
            "DataType=0x0005", "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00", "AccessType=rw",
            "PDOMapping=0"}));
    // From the read row, so access is ro. Limits and default are padded to the two bytes of type
    // 0x0006.
    EXPECT_EQ(section(t, "2000sub2"),
        (std::vector<std::string>{"[2000sub2]", "ParameterName=Application Variable", "ObjectType=0x7",
            "DataType=0x0006", "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000", "AccessType=ro",
            "PDOMapping=0"}));
    auto names = section_names(t);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
        (std::vector<std::string>{"2000", "2000sub0", "2000sub1", "2000sub2"}));
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});

    // Sub-index 0 given: no generated sub0; sub-index 10 is A; four bytes are 32 bits; indexes
    // in the order first met, read rows before write rows.
    p.sdos({{"0x3000", "10", "4"}, {"0x2500", "0", "1"}, {"0x3000", "1", "4"}},
        {{"0x2000", "7", "2"}, {"0x2500", "3", "2"}});
    ASSERT_TRUE(p.write().written);
    t = p.text();
    EXPECT_EQ(section(t, "ManufacturerObjects"),
        (std::vector<std::string>{"[ManufacturerObjects]", "SupportedObjects=3", "1=0x3000", "2=0x2500", "3=0x2000"}));
    // Sub-indexes 0 and 3, both from rows. A generated sub0 on top would make this 3 and give the
    // section twice.
    EXPECT_EQ(section(t, "2500")[1], "SubNumber=2");
    EXPECT_EQ(section(t, "2500sub0")[1], "ParameterName=Application Variable");
    EXPECT_EQ(section(t, "3000")[1], "SubNumber=3");
    // The largest sub-index is 10, written as 0x0A with two digits, while the section name
    // 3000subA has no leading zero.
    EXPECT_EQ(section(t, "3000sub0")[5], "DefaultValue=0x0A");
    EXPECT_EQ(section(t, "3000subA"),
        (std::vector<std::string>{"[3000subA]", "ParameterName=Application Variable", "ObjectType=0x7",
            "DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000",
            "AccessType=ro", "PDOMapping=0"}));
    EXPECT_EQ(section(t, "3000sub1")[3], "DataType=0x0007");
    names = section_names(t);
    // Objects keep the order in which they were first met, 3000, 2500, 2000, but within one object
    // the entries are sorted by number: 1 comes before A.
    EXPECT_EQ(std::vector<std::string>(names.end() - 10, names.end()),
        (std::vector<std::string>{"3000", "3000sub0", "3000sub1", "3000subA", "2500", "2500sub0", "2500sub3", "2000",
            "2000sub0", "2000sub7"}));
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});
}

TEST(EdsFile, AWholeProjectPassesAnIndependentReader)
{
    Project p;
    std::vector<std::pair<std::string, std::string>> rx, tx;
    for (int i = 0; i < 30; ++i) {
        // The decimal digits of 200 to 229 are put behind 0x, so the COB-IDs run from 0x200 to
        // 0x229 with gaps. Dimensions go through 0 to 8 here and from 8 down to 0 for transmit.
        rx.emplace_back("0x" + std::to_string(200 + i), std::to_string(i % 9));
        tx.emplace_back(std::to_string(0x180 + i), std::to_string(8 - i % 9));
    }
    p.pdos(rx, tx);
    std::vector<std::vector<std::string>> read, write;
    for (int i = 0; i < 40; ++i)
        read.push_back({std::to_string(0x2000 + i % 7), std::to_string((i * 37) % 256), i % 2 ? "2" : "4"});
    for (int i = 0; i < 20; ++i)
        write.push_back({"$" + std::to_string(5000 + i % 3), std::to_string(i + 100), "1"});
    p.sdos(read, write);
    ASSERT_TRUE(p.write().written);
    EXPECT_EQ(eds_problems(p.text()), std::vector<std::string>{});
}

TEST(EdsFile, MoreThanThirtyPdosDescribesTheFirstThirtyAndSaysSo)
{
    Project p;
    // Receive is two over the limit and transmit exactly at it, so only receive may be reported.
    std::vector<std::pair<std::string, std::string>> rx(32, {"0x201", "1"}), tx(30, {"0x181", "1"});
    // Rows 30 and 31 get COB-IDs of their own, which shows below where the cut falls.
    rx[29].first = "0x21E";
    rx[30].first = "0x21F";
    p.pdos(rx, tx);
    const auto run = p.write();
    ASSERT_TRUE(run.written);
    // One note for the whole list, with the list, the document, the rows found and the rows
    // described. Too many PDOs is a note beside a written file, not a refusal.
    EXPECT_EQ(run.notes, (std::vector<TextMessage>{{kTextEdsTooManyPdos, {"Receive_PDO", "PDO.xml", "32", "30"}}}));
    const auto t = p.text();
    // The count gives the PDOs described, not the 32 rows, so it agrees with the sections.
    EXPECT_EQ(section(t, "DeviceInfo")[21], "NrOfRXPDO=30");
    // 0x1D is 29, the thirtieth PDO, and it carries the COB-ID of row 30. The next one, 141E, must
    // not exist.
    EXPECT_EQ(section(t, "141Dsub1")[5], "DefaultValue=0x0000021E");
    EXPECT_TRUE(section(t, "141E").empty());
    EXPECT_EQ(eds_problems(t), std::vector<std::string>{});
}

TEST(EdsFile, WhatCannotBeDescribedWritesNothing)
{
    // Put in place before each run, so that a writer which empties or deletes the file before its
    // checks would be noticed.
    const std::string kOld = "the previous file\r\n";
    struct Case
    {
        const char* what;
        std::string pdo, sdo; // empty: no document
        // The whole message is compared, text and arguments. For a bad field these are the row
        // counted from 1 within its own list, the list, the document and the attribute; for a
        // Dimension, the value as it was typed comes last.
        TextMessage refusal;
    };
    const std::string sdo_head = "<EtherNetIP_to_SDO_CANopen><SDO_Read>";
    const std::string ok = R"(<row Index="0x2000" SubIndex="1" NByte="2"/>)";
    // A field that is not an integer is refused in the SDO table, while in the PDO table it gets a
    // default. A Dimension that is an integer must still fit the 8 data bytes of a CAN frame, so
    // 9, -1 and 0x7FFFFFFF are refused.
    const Case cases[] = {
        {"an Index in words", "",
            sdo_head + R"(<row Index="twenty" SubIndex="1" NByte="2"/></SDO_Read></EtherNetIP_to_SDO_CANopen>)",
            {kTextEdsNotInteger, {"1", "SDO_Read", "SDO_Server.xml", "Index"}}},
        {"a SubIndex missing", "",
            sdo_head + ok + R"(<row Index="0x2000" NByte="2"/></SDO_Read></EtherNetIP_to_SDO_CANopen>)",
            {kTextEdsNotInteger, {"2", "SDO_Read", "SDO_Server.xml", "SubIndex"}}},
        {"an NByte with a blank after it", "",
            sdo_head + "</SDO_Read><SDO_Write>" + ok + ok + R"(<row Index="0x2000" SubIndex="1" NByte="2 "/>)"
                + "</SDO_Write></EtherNetIP_to_SDO_CANopen>",
            {kTextEdsNotInteger, {"3", "SDO_Write", "SDO_Server.xml", "NByte"}}},
        {"a Dimension of 9", R"(<R><Receive_PDO/><Transmit_PDO><row COB-ID="1" Dimension="9"/></Transmit_PDO></R>)", "",
            {kTextEdsDimension, {"1", "Transmit_PDO", "PDO.xml", "9"}}},
        {"a Dimension of -1",
            R"(<R><Receive_PDO><row COB-ID="1" Dimension="1"/><row COB-ID="1" Dimension="-1"/></Receive_PDO></R>)", "",
            {kTextEdsDimension, {"2", "Receive_PDO", "PDO.xml", "-1"}}},
        {"a huge Dimension", R"(<R><Receive_PDO><row COB-ID="1" Dimension="0x7FFFFFFF"/></Receive_PDO></R>)", "",
            {kTextEdsDimension, {"1", "Receive_PDO", "PDO.xml", "0x7FFFFFFF"}}},
        // The editor loads nothing from these, so they are not empty lists.
        {"a PDO document after a declaration", R"(<?xml version="1.0"?><R><Receive_PDO/></R>)", "",
            {kTextEdsNoRoot, {"PDO.xml"}}},
        {"an SDO document after a comment", "", "<!--x-->" + sdo_head + "</SDO_Read></EtherNetIP_to_SDO_CANopen>",
            {kTextEdsNoRoot, {"SDO_Server.xml"}}},
    };
    for (const auto& c : cases) {
        Project p;
        if (!c.pdo.empty())
            p.home.write("PDO.xml", c.pdo);
        if (!c.sdo.empty())
            p.home.write("SDO_Server.xml", c.sdo);
        // Written after the inputs but before the run; the same text must be read back at the end.
        p.home.write("out.eds", kOld);
        const auto run = p.write();
        EXPECT_FALSE(run.written) << c.what;
        EXPECT_EQ(run.refusal, c.refusal) << c.what;
        EXPECT_TRUE(run.notes.empty()) << c.what;
        EXPECT_EQ(p.text(), kOld) << c.what;
    }

    // A document that is not XML: its reader's message, nothing written.
    Project p;
    // The root and SDO_Read are left open, so the text ends too early.
    p.home.write("SDO_Server.xml", "<EtherNetIP_to_SDO_CANopen><SDO_Read>");
    const auto run = p.write();
    EXPECT_FALSE(run.written);
    ASSERT_TRUE(run.refusal);
    EXPECT_EQ(run.refusal->text, kTextEdsUnreadable);
    // Checked before args[0] is read. The argument is the message of the XML reader, searched only
    // for the document and line, not for its wording.
    ASSERT_EQ(run.refusal->args.size(), 1u);
    EXPECT_NE(run.refusal->args[0].find("SDO_Server.xml: line 1"), std::string::npos) << run.refusal->args[0];
    // This Project had no earlier file, so none may appear, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(p.eds()));
}

// What the SDO server editor would refuse is refused here too, by its own words: such rows
// would give the file objects twice or outside the manufacturer's range.
TEST(EdsFile, SdoRowsTheTablesCheckRefusesWriteNothing)
{
    // Default-constructed, and the expected texts below are the English ones it gives.
    const LangTable lang;
    const std::string head = "<EtherNetIP_to_SDO_CANopen><SDO_Read>";
    const std::string tail = "</SDO_Read></EtherNetIP_to_SDO_CANopen>";
    const auto row = [](const char* index, const char* extra = "") {
        return std::string(R"(<row Index=")") + index + R"(" SubIndex="1" NByte="1" Address_B1="0")" + extra + "/>";
    };
    const std::string prefix = "The EDS file was not written, as SDO_Server.xml does not pass its table's check: ";
    std::string many_rows;
    // One row more than the 500 the table takes. The rows are all alike, yet the expected message
    // is about the count.
    for (int i = 0; i < 501; ++i)
        many_rows += row("0x2000");
    const struct
    {
        const char* what;
        std::string sdo, pargen; // pargen empty: no ParGen.xml
        // Empty where only the start of the message is compared.
        std::string text;
    } cases[] = {
        {"an Index below the range", head + row("0x2000") + row("4096") + tail, "",
            prefix + "Error row 2!! [SDO in Read] Index must be between 0x2000 and 0x5FFF"},
        {"an Index beyond 16 bits", head + row("0x11400") + tail, "",
            prefix + "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x5FFF"},
        {"a negative Index", head + row("-1") + tail, "",
            prefix + "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x5FFF"},
        {"an address past the communication document's bytes", head + row("0x2000", R"( NByte="1")") + tail,
            "<Par_Gen><EtherNetIP_NB_Output>0</EtherNetIP_NB_Output></Par_Gen>", ""},
        {"more rows than the table holds", head + many_rows + tail, "",
            prefix
                + "SDO_Read holds 501 rows, but the table takes only 500: the rows after row 500 were not loaded "
                  "and will be dropped at the next save."},
    };
    for (const auto& c : cases) {
        Project p;
        p.home.write("SDO_Server.xml", c.sdo);
        if (!c.pargen.empty())
            p.home.write("ParGen.xml", c.pargen);
        const auto run = p.write();
        EXPECT_FALSE(run.written) << c.what;
        ASSERT_TRUE(run.refusal) << c.what;
        // The same message for each case; what differs is the text from the table's check, which
        // eds_refusal_text() puts after the prefix.
        EXPECT_EQ(run.refusal->text, kTextEdsTableRefused) << c.what;
        if (!c.text.empty())
            EXPECT_EQ(eds_refusal_text(lang, run), c.text) << c.what;
        else
            EXPECT_TRUE(eds_refusal_text(lang, run).starts_with(prefix + "Error row 1!! [SDO in Read] Address Byte1"))
                << eds_refusal_text(lang, run);
        EXPECT_FALSE(std::filesystem::exists(p.eds())) << c.what;
    }
}

// Well-formed only in part: the parser alone would read the first element and drop the rest.
TEST(EdsFile, MalformedDocumentsAreRefusedWithLineAndColumn)
{
    const struct
    {
        const char* file;
        std::string xml;
        // The end of the message: document, line and column, both counted from 1, then the reason.
        // In the last case the reference begins at column 32, after 13 characters of Receive_PDO
        // tag, 13 up to the opening quote and the 5 of 0x201.
        std::string where;
    } cases[] = {
        {"PDO.xml", "<R><Receive_PDO/></R>\n<R><Receive_PDO><row COB-ID=\"1\" Dimension=\"1\"/></Receive_PDO></R>",
            "PDO.xml: line 2, column 1: a second top-level element, <R>, after the root element"},
        {"SDO_Server.xml", "<EtherNetIP_to_SDO_CANopen/>\n  more",
            "SDO_Server.xml: line 2, column 3: text outside the root element"},
        {"PDO.xml", "<R>\n<Receive_PDO><row COB-ID=\"0x201&#0;\" Dimension=\"1\"/></Receive_PDO></R>",
            "PDO.xml: line 2, column 32: a character reference to NUL, which no document may hold"},
    };
    for (const auto& c : cases) {
        Project p;
        p.home.write(c.file, c.xml);
        const auto run = p.write();
        EXPECT_FALSE(run.written) << c.xml;
        ASSERT_TRUE(run.refusal) << c.xml;
        EXPECT_EQ(run.refusal->text, kTextEdsUnreadable) << c.xml;
        ASSERT_EQ(run.refusal->args.size(), 1u);
        // Only the end is compared, which leaves room for whatever stands before the file name.
        EXPECT_TRUE(run.refusal->args[0].ends_with(c.where)) << run.refusal->args[0];
        EXPECT_FALSE(std::filesystem::exists(p.eds()));
    }
}

TEST(EdsFile, AFileThatCannotBeWrittenSaysWhy)
{
    Project p;
    // A directory in the place of the output file makes opening it for writing fail on any
    // platform, without touching permissions.
    std::filesystem::create_directories(p.eds());
    const auto run = p.write();
    EXPECT_FALSE(run.written);
    // Refusal is for documents that cannot be described. A failed write is told through
    // write_error alone, so a caller can keep the two apart.
    EXPECT_FALSE(run.refusal);
    EXPECT_NE(run.write_error.find("out.eds"), std::string::npos) << run.write_error;
    // The failed write must not have removed what stood at the path.
    EXPECT_TRUE(std::filesystem::is_directory(p.eds()));
}

TEST(EdsFile, TheIndependentReaderCatchesWhatItLooksFor)
{
    // The reader itself must find faults, or its silence above means nothing.
    const std::string good = kFixedFile;
    // The expected text has LF ends, and eds_problems() would report each of them, so it is
    // rebuilt with CR LF first.
    std::string crlf;
    for (const auto& l : split_lf(good))
        crlf += l + "\r\n";
    // The starting point must pass, or the faults below would prove nothing about the reader.
    ASSERT_EQ(eds_problems(crlf), std::vector<std::string>{});
    // One change each: a SubNumber of 4 with 3 sub-sections, a list entry without its section that
    // also leaves 1280 unlisted, a section name used twice, and a PDO count without PDOs. The
    // first includes ParameterName so that it matches 1016 and no other object.
    const std::pair<std::string, std::string> faults[] = {
        {"SubNumber=3\r\nParameterName=Heartbeat", "SubNumber=4\r\nParameterName=Heartbeat"},
        {"8=0x1280\r\n", "8=0x1281\r\n"},
        {"[1029sub1]", "[1029sub0]"},
        {"NrOfRXPDO=0", "NrOfRXPDO=1"},
    };
    for (const auto& [from, to] : faults) {
        std::string bad = crlf;
        // If the fixed text changes and a pattern is no longer found, find() gives npos and
        // replace() throws, so the case cannot pass unchanged by accident.
        bad.replace(bad.find(from), from.size(), to);
        EXPECT_NE(eds_problems(bad), std::vector<std::string>{}) << to;
    }
}

} // namespace
} // namespace trelmar
