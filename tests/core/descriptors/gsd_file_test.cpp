#include "core/descriptors/gsd_file.h"
#include "core/lang/lang_table.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace trelmar {
namespace {

using testing::TempHome;

// Splits at CR LF and drops the separators, so two in a row give an empty line. Text after the
// last CR LF is not returned; it only fails the expectation below. An empty text gives no lines
// and passes.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a vector cannot do.
    EXPECT_EQ(start, text.size()) << "the last line ends with CR LF";
    return lines;
}

struct Module
{
    bool input;
    // Data bytes the module carries, 1 to 256 as decoded from its length byte.
    int length;
    // Number taken from the PORT name, counted from 1 through both directions.
    int slot;
};

// Reads a GSD file as a station's configuration tool would, without the writer's help: the
// text's form, the keywords that size the station, the modules and the slots.
struct GsdReading
{
    std::vector<std::string> lines;
    std::map<std::string, long long> keywords;
    std::vector<Module> modules;
    // Gathered rather than asserted on the spot, so that one run shows every disagreement found.
    // Empty means the text passed.
    std::vector<std::string> faults;

    explicit GsdReading(const std::string& text)
    {
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
            faults.push_back("byte-order mark");
        for (const char c : text)
            if (static_cast<unsigned char>(c) > 0x7E
                || (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n'))
                faults.push_back("a byte that is not printable ASCII");
        if (text.find('\n') != std::string::npos && std::regex_search(text, std::regex("[^\r]\n|\r[^\n]")))
            faults.push_back("a line not ended by CR LF");
        lines = split_lines(text);

        static const std::regex keyword(R"(^(Max_Module|Max_Input_Len|Max_Output_Len|Max_Data_Len)=(-?\d+)$)");
        static const std::regex module(
            R"re(^Module="(DI|DO)  \(PORT(\d+)\)    " 0x(42|82),0x([0-9A-F]{2}),0x00,0x([0-9A-F]{2})$)re");
        static const std::regex slot(R"re(^Slot\((\d+)\) = "Slot (\d+)" (\d+) (\d+)$)re");
        bool in_slots = false;
        int slots = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            std::smatch m;
            if (line.rfind(";*", 0) == 0 && (line.size() != 85 || line.back() != '*'))
                faults.push_back("a frame line out of its columns: " + line);
            if (std::regex_match(line, m, keyword)) {
                keywords[m[1]] = std::stoll(m[2]);
            } else if (line.rfind("Module=", 0) == 0) {
                if (!std::regex_match(line, m, module)) {
                    faults.push_back("a module line of another form: " + line);
                    continue;
                }
                const int s = std::stoi(m[2]);
                const bool input = m[1] == "DI";
                if ((m[3] == "42") != input)
                    faults.push_back("the type byte disagrees with the name: " + line);
                if (std::stoi(m[5], nullptr, 16) != s)
                    faults.push_back("the slot byte disagrees with the name: " + line);
                if (i + 2 >= lines.size() || lines[i + 1] != std::to_string(s) || lines[i + 2] != "EndModule")
                    faults.push_back("module " + std::to_string(s) + " without its slot line and EndModule");
                modules.push_back({input, std::stoi(m[4], nullptr, 16) + 1, s});
            } else if (line == "EndModule") {
                if (i < 2 || lines[i - 2].rfind("Module=", 0) != 0)
                    faults.push_back("an EndModule without its Module");
            } else if (line == "SlotDefinition") {
                in_slots = true;
            } else if (line == "EndSlotDefinition") {
                in_slots = false;
            } else if (in_slots) {
                ++slots;
                const std::string f = std::to_string(slots);
                if (!std::regex_match(line, m, slot) || m[1] != f || m[2] != f || m[3] != f || m[4] != f)
                    faults.push_back("slot line " + f + " reads " + line);
            }
        }

        long long in = 0, out = 0;
        for (size_t i = 0; i < modules.size(); ++i) {
            const Module& mod = modules[i];
            if (mod.slot != static_cast<int>(i) + 1)
                faults.push_back("modules not numbered 1, 2, ... in order");
            if (i > 0 && mod.input && !modules[i - 1].input)
                faults.push_back("an input module after an output module");
            // Only the last module of a direction may be short.
            const bool last_of_its_kind = i + 1 == modules.size() || modules[i + 1].input != mod.input;
            if (!last_of_its_kind && mod.length != 64)
                faults.push_back("a module short of 64 bytes before the last");
            (mod.input ? in : out) += mod.length;
        }
        if (slots != static_cast<int>(modules.size()))
            faults.push_back(std::to_string(slots) + " slot lines for " + std::to_string(modules.size()) + " modules");
        if (keywords["Max_Module"] != static_cast<long long>(modules.size()))
            faults.push_back("Max_Module is not the number of modules");
        if (keywords["Max_Input_Len"] != in)
            faults.push_back("the input modules do not add up to Max_Input_Len");
        if (keywords["Max_Output_Len"] != out)
            faults.push_back("the output modules do not add up to Max_Output_Len");
        if (keywords["Max_Data_Len"] != in + out)
            faults.push_back("Max_Data_Len is not the sum");
    }

    // Lengths of one direction in file order, so that a test can compare the whole split at once.
    std::vector<int> lengths(bool input) const
    {
        std::vector<int> l;
        for (const auto& m : modules)
            if (m.input == input)
                l.push_back(m.length);
        return l;
    }
    bool has_line(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

TEST(GsdFile, ModulesAndSlotsFromTheDataSizes)
{
    const std::vector<int> seven_full(7, 64);
    const struct
    {
        int in, out;
        std::vector<int> in_modules, out_modules;
        std::vector<std::string> lines; // some of the lines, exactly
    } cases[] = {
        {496, 496,
            [&] {
                auto v = seven_full;
                v.push_back(48);
                return v;
            }(),
            [&] {
                auto v = seven_full;
                v.push_back(48);
                return v;
            }(),
            {"Max_Module=16", "Max_Input_Len=496", "Max_Output_Len=496", "Max_Data_Len=992",
                "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "Module=\"DI  (PORT8)    \" 0x42,0x2F,0x00,0x08",
                "Module=\"DO  (PORT9)    \" 0x82,0x3F,0x00,0x09", "Module=\"DO  (PORT16)    \" 0x82,0x2F,0x00,0x10",
                "16", "Slot(16) = \"Slot 16\" 16 16"}},
        {64, 0, {64}, {}, {"Max_Module=1", "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "Max_Output_Len=0"}},
        {65, 0, {64, 1}, {}, {"Max_Module=2", "Module=\"DI  (PORT2)    \" 0x42,0x00,0x00,0x02"}},
        {0, 10, {}, {10},
            {"Max_Module=1", "Max_Input_Len=0", "Max_Data_Len=10", "Module=\"DO  (PORT1)    \" 0x82,0x09,0x00,0x01",
                "Slot(1) = \"Slot 1\" 1 1"}},
        {0, 0, {}, {}, {"Max_Module=0", "Max_Data_Len=0"}},
        {1, 128, {1}, {64, 64},
            {"Module=\"DI  (PORT1)    \" 0x42,0x00,0x00,0x01", "Module=\"DO  (PORT3)    \" 0x82,0x3F,0x00,0x03"}},
        {8128, 8192, std::vector<int>(127, 64), std::vector<int>(128, 64),
            {"Max_Module=255", "Module=\"DO  (PORT255)    \" 0x82,0x3F,0x00,0xFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in) + "/" + std::to_string(c.out));
        const GsdReading gsd(gsd_text({c.in, c.out}));
        EXPECT_EQ(gsd.faults, std::vector<std::string>{});
        EXPECT_EQ(gsd.lengths(true), c.in_modules);
        EXPECT_EQ(gsd.lengths(false), c.out_modules);
        for (const auto& line : c.lines)
            EXPECT_TRUE(gsd.has_line(line)) << line;
    }
}

TEST(GsdFile, TheFixedTextAroundTheModules)
{
    const std::string text = gsd_text({65, 10});
    const auto lines = split_lines(text);
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
        (std::vector<std::string>{";",
            ";******************** EtherNet/IP / PROFIBUS Slave - Converter **********************",
            ";* ================================================================================ *",
            ";*                                                                                  *"}));
    // The maker's seven contact lines come next, in the frame.
    for (size_t i = 4; i < 11; ++i) {
        EXPECT_EQ(lines[i].substr(0, 3), ";* ") << i;
        EXPECT_NE(lines[i], lines[3]) << i << " holds text";
    }
    EXPECT_EQ(lines[11], lines[3]);
    EXPECT_EQ(lines[14], ";* Function:       EtherNet/IP / PROFIBUS Slave - Converter                         *");

    const GsdReading gsd(text);
    const auto at = [&](const std::string& line) {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    const size_t family = at("Slave_Family = 9@Vantrel@GX48253");
    ASSERT_LT(family, lines.size());
    EXPECT_EQ(lines[family - 1], "OrderNumber=\"GX48253\"");
    EXPECT_EQ(lines[family + 1], "Implementation_Type = \"VPC3+\"");
    const size_t max_module = at("Max_Module=3");
    EXPECT_EQ(lines[max_module - 1], "Modular_Station=1");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(max_module),
                  lines.begin() + static_cast<long>(max_module) + 6),
        (std::vector<std::string>{"Max_Module=3", "Modul_Offset=1", "Max_Input_Len=65", "Max_Output_Len=10",
            "Max_Data_Len=75", "Max_Diag_Data_Len=15"}));
    // One empty line after the module list's heading, three before the slots, four at the end.
    const size_t first = at("Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01");
    EXPECT_EQ(lines[first - 1], "");
    EXPECT_EQ(lines[first - 2], ";==============================================================================");
    const size_t slots = at("SlotDefinition");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(slots) - 4,
                  lines.begin() + static_cast<long>(slots)),
        (std::vector<std::string>{"EndModule", "", "", ""}));
    EXPECT_TRUE(text.ends_with("Slot(3) = \"Slot 3\" 3 3\r\nEndSlotDefinition\r\n\r\n\r\n\r\n\r\n"));
}

TEST(GsdFile, TheSizesFromTheCommunicationDocument)
{
    TempHome home;
    const LangTable lang;
    const auto file = home / "ParGen.xml";
    std::string message;
    EXPECT_EQ(read_gsd_sizes(file, lang, &message), std::nullopt);
    EXPECT_EQ(message, "Error! Please set the Set Communication Parameter before to create the GSD file");

    const struct
    {
        const char* xml;
        int in, out;
    } cases[] = {
        {"<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input><EtherNetIP_NB_Output>20</EtherNetIP_NB_Output></Par_Gen>",
            496, 20},
        {"<Par_Gen><EtherNetIP_NB_Input>0x40</EtherNetIP_NB_Input><EtherNetIP_NB_Output> $41</EtherNetIP_NB_Output></Par_Gen>",
            64, 65},
        {"<Par_Gen><EtherNetIP_NB_Input>X10</EtherNetIP_NB_Input><EtherNetIP_NB_Output>+7</EtherNetIP_NB_Output></Par_Gen>",
            16, 7},
        {"<Par_Gen><EtherNetIP_NB_Input>-5</EtherNetIP_NB_Input><EtherNetIP_NB_Output>10</EtherNetIP_NB_Output></Par_Gen>",
            0, 10},
        {"<Par_Gen/>", 0, 0},
        {"<!--first--><Par_Gen><EtherNetIP_NB_Input>8</EtherNetIP_NB_Input></Par_Gen>", 0, 0},
    };
    for (const auto& c : cases) {
        home.write("ParGen.xml", c.xml);
        const auto sizes = read_gsd_sizes(file, lang, &message);
        ASSERT_TRUE(sizes) << c.xml << ": " << message;
        EXPECT_EQ(sizes->GSD_Input_Len, c.in) << c.xml;
        EXPECT_EQ(sizes->GSD_Output_Len, c.out) << c.xml;
    }

    // A count that cannot be read is no count of 0: the file would describe no data.
    const std::pair<const char*, const char*> unreadable[] = {
        {"many", "EtherNetIP_NB_Input"},
        {"5 ", "EtherNetIP_NB_Output"},
        {"1e3", "EtherNetIP_NB_Input"},
        {"2147483648", "EtherNetIP_NB_Output"},
        {"", "EtherNetIP_NB_Input"},
    };
    for (const auto& [text, key] : unreadable) {
        const std::string other = std::string(key) == "EtherNetIP_NB_Input" ? "EtherNetIP_NB_Output"
                                                                            : "EtherNetIP_NB_Input";
        home.write("ParGen.xml",
            "<Par_Gen><" + other + ">8</" + other + "><" + key + ">" + text + "</" + key + "></Par_Gen>");
        EXPECT_EQ(read_gsd_sizes(file, lang, &message), std::nullopt) << text;
        EXPECT_EQ(message,
            std::string(key) + " in ParGen.xml is \"" + text
                + "\", which is not a byte count, so the GSD file was not written.");
    }

    // Slots are numbered in one byte: a station of more modules cannot be described.
    home.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>8128</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>8193</EtherNetIP_NB_Output></Par_Gen>");
    EXPECT_EQ(read_gsd_sizes(file, lang, &message), std::nullopt);
    EXPECT_EQ(message,
        "The EtherNet/IP data of 8128 input and 8193 output bytes needs 256 modules of up to 64 bytes, "
        "but a GSD file can number at most 255. No file was written.");
    home.write("ParGen.xml", "<Par_Gen><EtherNetIP_NB_Input>2147483647</EtherNetIP_NB_Input></Par_Gen>");
    EXPECT_EQ(read_gsd_sizes(file, lang, &message), std::nullopt);
    EXPECT_NE(message.find("33554432 modules"), std::string::npos) << message;

    home.write("ParGen.xml", "<Par_Gen><EtherNetIP_NB_Input>8");
    EXPECT_EQ(read_gsd_sizes(file, lang, &message), std::nullopt);
    EXPECT_NE(message.find("ParGen.xml"), std::string::npos) << message;
}

TEST(GsdFile, TheChosenNameAndTheWrite)
{
    // The extension is added unless the name already ends in .gsd in any letter case, and existing
    // case is kept. Only the end counts: .gsd in a folder name or before another extension does
    // not.
    const std::pair<const char*, const char*> names[] = {
        {"device", "device.gsd"},
        {"device.GSD", "device.GSD"},
        {"device.gsd", "device.gsd"},
        {"Device.Gsd", "Device.Gsd"},
        {"device.txt", "device.txt.gsd"},
        {"a.gsd.txt", "a.gsd.txt.gsd"},
        {"a.gsd.gsd", "a.gsd.gsd"},
        {"folder.gsd/device", "folder.gsd/device.gsd"},
        {"device.gs", "device.gs.gsd"},
    };
    for (const auto& [chosen, written] : names)
        EXPECT_EQ(gsd_file_name(chosen), written) << chosen;

    TempHome home;
    // An existing file, so the write below must replace its content and not add to it.
    home.write("device.gsd", "old");
    std::string error;
    ASSERT_TRUE(Write_GSD_File(home / "device.gsd", {496, 496}, &error)) << error;
    EXPECT_EQ(home.read("device.gsd"), gsd_text({496, 496}));
    // The folder "missing" was not created, so the write has to report failure through its result
    // and the error text.
    EXPECT_FALSE(Write_GSD_File(home / "missing/device.gsd", {496, 496}, &error));
    EXPECT_FALSE(error.empty());
    // 100000 bytes would take 1563 modules, more than 255. The refusal has to come before the
    // target is opened for writing, or the good file from above would be lost.
    EXPECT_FALSE(Write_GSD_File(home / "device.gsd", {100000, 0}, &error));
    EXPECT_EQ(home.read("device.gsd"), gsd_text({496, 496})) << "untouched";
}

} // namespace
} // namespace trelmar
