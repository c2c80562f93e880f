/*
 * Builds a CANopen EDS file from the PDO and SDO server table documents. Write_EDS_File drives it:
 * the loaders fill one EdsSource and stop at the first refusal, the sub-indexes are sorted,
 * eds_text renders the sections, and the text is written whole. A refusal stops the run before
 * writing and is put into words by eds_refusal_text, while notes accompany a run that goes on. The
 * renderers check nothing themselves: they count on dimensions of 0 to 8, at most kEdsPdoMax PDOs
 * per direction, and sub-indexes in ascending order.
 */
#include "core/descriptors/eds_file.h"

#include "core/app/atomic_file.h"
#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_builtin.h"
#include "core/tables/pdo.h"
#include "core/tables/sdo_server.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_document.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace trelmar {

namespace {

namespace fs = std::filesystem;

// Both the largest Dimension accepted and the one assumed when the cell holds no number.
constexpr int kPdoBytes = 8;

// The data objects' entry names: PDO n's entries are its prefix followed by the entry number.
// The letters are the converter's own, irregular order included: do not tidy them.
constexpr std::array<const char*, kEdsPdoMax> kReceivePrefixes = {"b", "c", "d", "e", "f", "g", "h", "j", "k", "i",
    "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au",
    "av"};
// Shares no prefix with the receive list, so entry names differ between the directions.
// data_objects indexes both lists by PDO position, so each needs kEdsPdoMax prefixes: a shorter
// one would end in null pointers.
constexpr std::array<const char*, kEdsPdoMax> kTransmitPrefixes = {"l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu",
    "cv"};

// digits is a minimum width, not a limit: 5 with two digits gives "05", while 0x123 with two
// digits still gives "123".
std::string hex(std::uint32_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    // Runs at least once, so that 0 gives "0" even when digits is 0, as sub_section asks.
    do {
        s.insert(s.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

std::string two_digits(int v)
{
    std::string s = std::to_string(v);
    if (s.size() < 2)
        s.insert(s.begin(), '0');
    return s;
}

// The document as its editor loads it; false with the refusal when it exists but the editor
// can read nothing of it, which describing it as empty would hide.
bool load_document(const fs::path& file, const DocumentDesc& desc, TableLoad& load, EdsSource& source)
{
    load = load_table_document(file, desc);
    if (!load.error.empty()) {
        source.refusal = TextMessage{kTextEdsUnreadable, {load.error}};
        return false;
    }
    // A missing root comes as one of the issues, not as an error, so it is looked up by its
    // message. Other issues do not refuse the document here.
    if (std::find(load.issues.begin(), load.issues.end(), TextMessage{kTextTableNoRoot, {}}) != load.issues.end()) {
        source.refusal = TextMessage{kTextEdsNoRoot, {file.filename().string()}};
        return false;
    }
    return true;
}

// The SDO server table as its editor's OK checks it, with the byte bounds of the communication
// document beside it: a row the editor would refuse would give the file duplicate objects.
void check_sdo_table(const fs::path& file, const TableLoad& load, EdsSource& source)
{
    const DocumentDesc& desc = sdo_server::document();
    if (!load.complete()) {
        // With no error text, the detail is the first issue, so a load that is incomplete without
        // an error must carry at least one.
        source.refusal = TextMessage{kTextEdsTableRefused, {file.filename().string()}};
        source.refusal_detail = load.error.empty() ? load.issues.front()
                                                   : TextMessage{kTextTableUnreadable, {load.error}};
        return;
    }
    const ParGenReader pargen(file.parent_path() / product::kParGenFile);
    // Checks the loaded tables themselves, not the grouped list in source, whose numbers are
    // already narrowed to 8 and 16 bits.
    if (auto failure = first_failure(&sdo_server::check_walk, load.tables, read_bounds(desc, pargen))) {
        source.refusal = TextMessage{kTextEdsTableRefused, {file.filename().string()}};
        source.refused_row = std::move(failure);
    }
}

// Every row the editor read counts, whatever its key: a PDO's place is its number.
void load_pdos(const fs::path& file, const TableLoad& load, int t, std::vector<PDO_Entry>& out, EdsSource& source)
{
    const RuleTable& table = load.tables.at(static_cast<size_t>(t));
    const std::string& list = table.desc().section;
    const int cob_id = table.desc().column_of("COB-ID");
    const int dimension = table.desc().column_of("Dimension");
    // Rows past kEdsPdoMax are left out of the file, not refused; the note at the end tells the
    // user.
    const int described = std::min(load.read.at(static_cast<size_t>(t)), kEdsPdoMax);
    for (int k = 0; k < described; ++k) {
        PDO_Entry e;
        // The whole 32-bit field, its flag bits (bit 31: the PDO is not valid) included.
        e.COB_ID = parse_decimal_or_hex_u32(table.cell(k, cob_id)).value_or(0);
        // No number in the cell means the full 8 bytes; a number out of range, such as 9, is
        // refused below. 0 is accepted and gives a PDO without entries.
        e.Dimension = decimal_or_hex_or(table.cell(k, dimension), kPdoBytes);
        // A PDO carries at most 8 bytes; a larger count would describe entries the device
        // cannot map (and a huge one would not fit in memory).
        if (e.Dimension < 0 || e.Dimension > kPdoBytes) {
            source.refusal = TextMessage{kTextEdsDimension,
                {std::to_string(k + 1), list, file.filename().string(), table.cell(k, dimension)}};
            return;
        }
        out.push_back(e);
    }
    // Reached only when no row was refused. The note does not stop the file from being written.
    const int held = load.held.at(static_cast<size_t>(t));
    if (held > described)
        source.notes.push_back(
            {kTextEdsTooManyPdos, {list, file.filename().string(), std::to_string(held), std::to_string(kEdsPdoMax)}});
}

// Adds the rows of one table to SDO_Index_List, grouped by Index. It runs for the read table and
// then the write table on the same list, so an object with rows in both becomes one entry whose
// sub-indexes differ in read_only. False at the first cell that is not a number.
bool load_sdo_rows(const fs::path& file, const TableLoad& load, int t, bool read_only, EdsSource& source)
{
    const RuleTable& table = load.tables.at(static_cast<size_t>(t));
    const char* attributes[3] = {"Index", "SubIndex", "NByte"};
    for (int k = 0; k < load.read.at(static_cast<size_t>(t)); ++k) {
        int values[3] = {};
        // Fills values in the order of attributes, Index, SubIndex, NByte, which the casts below
        // rely on.
        for (int a = 0; a < 3; ++a) {
            const auto v = parse_decimal_or_hex(table.cell(k, table.desc().column_of(attributes[a])));
            if (!v) {
                source.refusal = TextMessage{kTextEdsNotInteger,
                    {std::to_string(k + 1), table.desc().section, file.filename().string(), attributes[a]}};
                return false;
            }
            values[a] = *v;
        }
        const auto index = static_cast<std::uint16_t>(values[0]);
        int at = Find_SDO_Index(source.SDO_Index_List, index);
        // A new index goes to the end, so objects keep the order in which the tables first name
        // them. The later sort touches only their sub-indexes.
        if (at < 0) {
            source.SDO_Index_List.push_back({index, {}});
            at = static_cast<int>(source.SDO_Index_List.size()) - 1;
        }
        source.SDO_Index_List[static_cast<size_t>(at)].Sub_Indexs.push_back(
            {static_cast<std::uint8_t>(values[1]), static_cast<std::uint8_t>(values[2]), read_only, {}});
    }
    return true;
}

// The lines of the file, section by section.
class EdsLines
{
public:
    void section(const std::string& name)
    {
        // Puts a blank line between sections. Before the first one m_open is still false, so the
        // text starts directly with its header.
        close_section();
        m_text += '[' + name + "]\r\n";
        m_open = true;
    }
    void line(std::string_view key, std::string_view value)
    {
        m_text.append(key).append("=").append(value).append("\r\n");
    }
    // The views may point at temporaries of the caller, such as a std::to_string result. These
    // live until the end of the calling statement, and their text is copied before that.
    void lines(std::initializer_list<std::pair<std::string_view, std::string_view>> keys)
    {
        for (const auto& [k, v] : keys)
            line(k, v);
    }
    std::string finish()
    {
        close_section();
        // Follows the line break that closes the last section, so the text ends in two blank
        // lines.
        m_text += "\r\n";
        // Moves the text out, so this must be the last call on the object.
        return std::move(m_text);
    }

private:
    void close_section()
    {
        if (m_open)
            m_text += "\r\n";
        m_open = false;
    }
    std::string m_text;
    bool m_open = false;
};

// The sub-index is hex without padding: index 0x1018 with sub 10 gives "1018subA".
std::string sub_section(std::uint32_t index, std::uint32_t sub)
{
    return hex(index, 4) + "sub" + hex(sub, 0);
}

// One sub-entry of the communication objects: a variable with a value the tool fixes.
void variable(EdsLines& out, std::string_view name, std::string_view type, std::string_view access,
    std::string_view value)
{
    out.lines({{"ParameterName", name}, {"ObjectType", "0x07"}, {"DataType", type}, {"AccessType", access}});
    if (!value.empty())
        out.line("DefaultValue", value);
    out.line("PDOMapping", "0");
}

// Writes the objects that do not depend on the tables. SubNumber counts sub0 too, while the value
// of sub0 is the highest sub-index: 1016 has sub0 to sub2, hence "3" and 0x02. An object added or
// removed here must also change in the lists eds_text writes under MandatoryObjects or
// OptionalObjects, with their counts.
void fixed_objects(EdsLines& out)
{
    struct Variable
    {
        const char* section;
        const char* name;
        const char* type;
        const char* access;
        const char* value; // empty: no default value line
    };
    struct Record
    {
        const char* section;
        const char* sub_number;
        const char* name;
        const char* object_type;
    };
    const auto var = [&](const Variable& v) {
        out.section(v.section);
        variable(out, v.name, v.type, v.access, v.value);
    };
    const auto record = [&](const Record& r) {
        out.section(r.section);
        out.lines({{"SubNumber", r.sub_number}, {"ParameterName", r.name}, {"ObjectType", r.object_type}});
    };
    var({"1000", "Device Type", "0x0007", "const", "0x000101A4"});
    var({"1001", "Error Register", "0x0005", "ro", "0x00"});
    var({"1005", "COB-ID SYNC", "0x0007", "rw", "0x80000080"});
    var({"1006", "Communication Cycle Period", "0x0007", "rw", "0x00000000"});
    var({"1008", "Manufacturer Device Name", "0x0009", "const", "s1"});
    var({"1014", "COB-ID EMCY", "0x0007", "ro", "$NODEID+0x80"});
    record({"1016", "3", "Heartbeat Consumer Entries", "0x08"});
    var({"1016sub0", "Number of Entries", "0x0005", "ro", "0x02"});
    var({"1016sub1", "Consumer Heartbeat Time 1", "0x0007", "rw", "0x00000000"});
    var({"1016sub2", "Consumer Heartbeat Time 2", "0x0007", "rw", "0x00000000"});
    var({"1017", "Producer Heartbeat Time", "0x0006", "rw", "0x000003E8"});
    record({"1018", "5", "Identity Object", "0x09"});
    var({"1018sub0", "number of entries", "0x0005", "ro", "0x4"});
    var({"1018sub1", "Vendor Id", "0x0007", "ro", ""});
    var({"1018sub2", "Product Code", "0x0007", "ro", ""});
    var({"1018sub3", "Revision number", "0x0007", "ro", ""});
    var({"1018sub4", "Serial number", "0x0007", "ro", ""});
    record({"1029", "2", "Error Behaviour", "0x08"});
    var({"1029sub0", "Number of Entries", "0x0005", "ro", "1"});
    var({"1029sub1", "Communication Error", "0x0005", "rw", "0x0"});
    record({"1280", "4", "Client SDO Parameter 1", "0x09"});
    var({"1280sub0", "Number of Entries", "0x0005", "ro", "0x03"});
    var({"1280sub1", "COB-ID Client -> Server", "0x0007", "rw", ""});
    var({"1280sub2", "COB-ID Server -> Client", "0x0007", "rw", ""});
    var({"1280sub3", "Node ID of the SDO Server", "0x0005", "rw", ""});
}

void communication(EdsLines& out, const std::vector<PDO_Entry>& pdos, std::uint32_t base, const char* name)
{
    for (size_t i = 0; i < pdos.size(); ++i) {
        // A PDO's object index follows from its place in the list: the third receive PDO, i = 2,
        // is 1402.
        const auto x = base + static_cast<std::uint32_t>(i);
        out.section(hex(x, 4));
        // Four sub-entries, sub0 to sub3, though sub0 itself says 0x03, the highest of them.
        out.lines({{"SubNumber", "4"}, {"ParameterName", name + std::to_string(i + 1)}, {"ObjectType", "0x09"}});
        out.section(sub_section(x, 0));
        variable(out, "Number of Entries", "0x0005", "ro", "0x03");
        out.section(sub_section(x, 1));
        // Eight digits keep the flag bits visible: 0x80000181 is written as such. A COB-ID that
        // could not be read was loaded as 0 and shows as 0x00000000.
        variable(out, "COB-ID", "0x0007", "rw", "0x" + hex(pdos[i].COB_ID, 8));
        out.section(sub_section(x, 2));
        variable(out, "Transmission Type", "0x0005", "rw", "0xFE");
        out.section(sub_section(x, 3));
        variable(out, "Inhibit Time", "0x0006", "rw", "0x0");
    }
}

// numbered: the transmit mapping's name carries the PDO's number, the receive one's does not.
void mapping(EdsLines& out, const std::vector<PDO_Entry>& pdos, std::uint32_t base, std::uint32_t data_base,
    const char* name, bool numbered)
{
    for (size_t i = 0; i < pdos.size(); ++i) {
        const auto x = base + static_cast<std::uint32_t>(i);
        // One mapping entry per data byte. SubNumber is d + 1 because sub0 counts too; a Dimension
        // of 0 leaves sub0 alone, with the value 0x00.
        const int d = pdos[i].Dimension;
        out.section(hex(x, 4));
        out.lines({{"SubNumber", std::to_string(d + 1)},
            {"ParameterName", numbered ? name + std::to_string(i + 1) : std::string(name)}, {"ObjectType", "0x09"}});
        out.section(sub_section(x, 0));
        variable(out, "Number of Entries", "0x0005", "ro", "0x" + hex(static_cast<std::uint32_t>(d), 2));
        for (int j = 1; j <= d; ++j) {
            out.section(sub_section(x, static_cast<std::uint32_t>(j)));
            // The value joins the data object's index, the entry number and the size of 8 bits.
            // The third byte of the second receive PDO, i = 1 and j = 3, gives 0x70010308.
            const auto target = data_base + static_cast<std::uint32_t>(i);
            variable(out, "Mapping Entry " + std::to_string(j), "0x0007", "ro",
                "0x" + hex(target, 4) + hex(static_cast<std::uint32_t>(j), 2) + "08");
        }
    }
}

// Defines the byte entries that mapping points at. Both must get the same base and the same list,
// or the mapping values would name objects the file does not have.
void data_objects(EdsLines& out, const std::vector<PDO_Entry>& pdos, std::uint32_t base, const char* name,
    const std::array<const char*, kEdsPdoMax>& prefixes, const char* count_access, const char* entry_access)
{
    for (size_t i = 0; i < pdos.size(); ++i) {
        const auto x = base + static_cast<std::uint32_t>(i);
        const int d = pdos[i].Dimension;
        out.section(hex(x, 4));
        out.lines({{"SubNumber", std::to_string(d + 1)}, {"ParameterName", name + std::to_string(i + 1)},
            {"ObjectType", "0x08"}});
        out.section(sub_section(x, 0));
        variable(out, "Number of Entries", "0x0005", count_access, "0x" + hex(static_cast<std::uint32_t>(d), 2));
        for (int j = 1; j <= d; ++j) {
            out.section(sub_section(x, static_cast<std::uint32_t>(j)));
            // The name is the PDO's prefix and the entry number: entry 3 of the second transmit
            // PDO is "m3". The mapping gives each entry 8 bits, so the type here must stay one
            // byte wide.
            out.lines({{"ParameterName", prefixes[i] + std::to_string(j)}, {"ObjectType", "0x07"},
                {"DataType", "0x0005"}, {"AccessType", entry_access}, {"DefaultValue", "0x00"}, {"PDOMapping", "1"}});
        }
    }
}

// Needs the sub-indexes of each object sorted, as front() tells whether sub 0 exists and back()
// gives the largest. The list of subs is not empty, since load_sdo_rows adds one along with each
// new object.
void manufacturer_objects(EdsLines& out, const std::vector<SDO_Index>& list)
{
    for (const auto& object : list) {
        const auto& subs = object.Sub_Indexs;
        const bool has_sub0 = subs.front().Sub == 0;
        out.section(hex(object.Index, 4));
        // An object without a row for sub 0 gets one made up and counted: subs 1, 2 and 5 give
        // SubNumber 4 and a sub0 with default 0x05.
        out.lines({{"SubNumber", std::to_string(subs.size() + (has_sub0 ? 0 : 1))}, {"ParameterName", "App Vars"},
            {"ObjectType", "0x9"}});
        if (!has_sub0) {
            out.section(sub_section(object.Index, 0));
            out.lines({{"ParameterName", "Largest Sub-Index supported"}, {"ObjectType", "0x7"}, {"DataType", "0x0005"},
                {"AccessType", "ro"}, {"DefaultValue", "0x" + hex(subs.back().Sub, 2)}, {"PDOMapping", "0"}});
        }
        for (const auto& sub : subs) {
            out.section(sub_section(object.Index, sub.Sub));
            out.lines({{"ParameterName", "Application Variable"}, {"ObjectType", "0x7"}});
            // Type, limits and default follow the byte count; any count other than 1 or 2 is
            // described as 32 bits wide.
            if (sub.Quantity == 1)
                out.lines(
                    {{"DataType", "0x0005"}, {"LowLimit", "0x00"}, {"HighLimit", "0xFF"}, {"DefaultValue", "0x00"}});
            else if (sub.Quantity == 2)
                out.lines({{"DataType", "0x0006"}, {"LowLimit", "0x0000"}, {"HighLimit", "0xFFFF"},
                    {"DefaultValue", "0x0000"}});
            else
                out.lines({{"DataType", "0x0007"}, {"LowLimit", "0x00000000"}, {"HighLimit", "0xFFFFFFFF"},
                    {"DefaultValue", "0x00000000"}});
            out.lines({{"AccessType", sub.Readonly ? "ro" : "rw"}, {"PDOMapping", "0"}});
        }
    }
}

} // namespace

void Load_PDO_List(const fs::path& file, EdsSource& source)
{
    // load_pdos only appends, so a source used before must be emptied first.
    source.pdos = {};
    TableLoad load;
    if (!load_document(file, pdo::document(), load, source))
        return;
    load_pdos(file, load, pdo::Receive, source.pdos.receive, source);
    // load_pdos reports failure only through refusal. Going on after one could replace the receive
    // table's message with the transmit table's.
    if (!source.refusal)
        load_pdos(file, load, pdo::Transmit, source.pdos.transmit, source);
}

void Load_SDO_Server_List(const fs::path& file, EdsSource& source)
{
    source.SDO_Index_List.clear();
    TableLoad load;
    if (!load_document(file, sdo_server::document(), load, source))
        return;
    // The table check comes last, so that a cell without a number is reported with its row and
    // attribute first. && skips the write table once the read table has failed.
    if (load_sdo_rows(file, load, sdo_server::Read, true, source)
        && load_sdo_rows(file, load, sdo_server::Write, false, source))
        check_sdo_table(file, load, source);
}

int Find_SDO_Index(const std::vector<SDO_Index>& list, std::uint16_t index)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Index == index)
            return static_cast<int>(i);
    return -1;
}

void Sort_SDO_Sub_Indexs(std::vector<SDO_Index>& list)
{
    // Puts sub 0 first and the largest last, as manufacturer_objects needs. Being stable, the sort
    // keeps equal sub-indexes in the order loaded, read rows before write rows.
    for (auto& object : list)
        std::stable_sort(object.Sub_Indexs.begin(), object.Sub_Indexs.end(),
            [](const SDO_Sub_Type& a, const SDO_Sub_Type& b) { return a.Sub < b.Sub; });
}

// Month first, then day, both padded to two digits: month 3 and day 5 start the text with
// "03-05-".
std::string eds_date(const LocalDateTime& t)
{
    return two_digits(t.month) + "-" + two_digits(t.day) + "-" + std::to_string(t.year);
}

std::string eds_time(const LocalDateTime& t)
{
    // Hours 0 and 12 both show as 12, told apart by the suffix: 00:05 gives "12:05AM", 12:05 gives
    // "12:05PM" and 15:30 gives "03:30PM".
    const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return two_digits(hour) + ":" + two_digits(t.minute) + (t.hour < 12 ? "AM" : "PM");
}

std::string eds_text(const PdoLists& pdos, const std::vector<SDO_Index>& sdo, const LocalDateTime& now)
{
    const auto& rx = pdos.receive;
    const auto& tx = pdos.transmit;
    // One reading of the clock serves both the creation and the modification entries, so they
    // agree within a file.
    const std::string date = eds_date(now);
    const std::string time = eds_time(now);
    EdsLines out;

    out.section("FileInfo");
    out.lines({{"FileName", product::kEdsFileName}, {"FileVersion", "1"}, {"FileRevision", "0"}, {"EDSVersion", "4.0"},
        {"Description", product::kEdsDescription}, {"CreationTime", time}, {"CreationDate", date},
        {"CreatedBy", product::kMakerName}, {"ModificationTime", time}, {"ModificationDate", date},
        {"ModifiedBy", product::kMakerName}});

    out.section("DeviceInfo");
    out.lines({{"VendorName", product::kMakerName}, {"VendorNumber", "0x00"}, {"ProductName", product::kEdsDescription},
        {"ProductNumber", product::kEdsProductNumber}, {"RevisionNumber", "0x0"}, {"OrderCode", product::kEdsOrderCode},
        {"BaudRate_10", "1"}, {"BaudRate_20", "1"}, {"BaudRate_50", "1"}, {"BaudRate_125", "1"}, {"BaudRate_250", "1"},
        {"BaudRate_500", "1"}, {"BaudRate_800", "0"}, {"BaudRate_1000", "1"}, {"DynamicChannelsSupported", "0"},
        {"GroupMessaging", "0"}, {"LSS_Supported", "0"}, {"Granularity", "0"}, {"SimpleBootUpSlave", "1"},
        {"SimpleBootUpMaster", "0"}, {"NrOfRXPDO", std::to_string(rx.size())},
        {"NrOfTXPDO", std::to_string(tx.size())}});

    out.section("Comments");
    out.line("Lines", "0");

    out.section("DummyUsage");
    for (int k = 1; k <= 7; ++k)
        out.line("Dummy000" + std::to_string(k), "0");

    out.section("MandatoryObjects");
    out.lines({{"SupportedObjects", "3"}, {"1", "0x1000"}, {"2", "0x1001"}, {"3", "0x1018"}});

    out.section("OptionalObjects");
    // Eight fixed objects, plus a communication, a mapping and a data object for each PDO: 2
    // receive and 1 transmit PDOs give 8 + 6 + 3 = 17. The lines below must come to exactly this
    // number.
    out.line("SupportedObjects", std::to_string(8 + 3 * rx.size() + 3 * tx.size()));
    // One counter runs through the fixed objects and all six PDO lists, so the numbering has no
    // gaps or restarts.
    int entry = 0;
    for (const char* index : {"1005", "1006", "1008", "1014", "1016", "1017", "1029", "1280"})
        out.line(std::to_string(++entry), std::string("0x") + index);
    const auto list_pdos = [&](size_t count, std::uint32_t base) {
        for (size_t i = 0; i < count; ++i)
            out.line(std::to_string(++entry), "0x" + hex(base + static_cast<std::uint32_t>(i), 4));
    };
    list_pdos(rx.size(), 0x1400);
    list_pdos(rx.size(), 0x1600);
    list_pdos(tx.size(), 0x1800);
    list_pdos(tx.size(), 0x1A00);
    list_pdos(rx.size(), 0x7000);
    // The data objects of the two directions share one range: from 0x7000 to 0x7050 there is room
    // for 80 receive objects before they would meet the transmit ones.
    list_pdos(tx.size(), 0x7050);

    out.section("ManufacturerObjects");
    out.line("SupportedObjects", std::to_string(sdo.size()));
    for (size_t i = 0; i < sdo.size(); ++i)
        out.line(std::to_string(i + 1), "0x" + hex(sdo[i].Index, 4));

    // From here on come the objects listed above. The bases passed below repeat those given to
    // list_pdos and must change together with them.
    fixed_objects(out);
    communication(out, rx, 0x1400, "Receive PDO Communication Parameter ");
    mapping(out, rx, 0x1600, 0x7000, "Receive PDO Mapping Parameter", false);
    communication(out, tx, 0x1800, "Transmit PDO Communication Parameter ");
    mapping(out, tx, 0x1A00, 0x7050, "Transmit PDO Mapping Parameter ", true);
    data_objects(out, rx, 0x7000, "RPDO", kReceivePrefixes, "ro", "rww");
    data_objects(out, tx, 0x7050, "TPDO", kTransmitPrefixes, "rw", "rwr");
    manufacturer_objects(out, sdo);
    return out.finish();
}

EdsRun Write_EDS_File(const fs::path& path, const fs::path& pdo_file, const fs::path& sdo_server_file,
    const WallClock& clock)
{
    EdsRun run;
    EdsSource source;
    Load_PDO_List(pdo_file, source);
    // Skipped after a refusal, so that the PDO document's message is not overwritten by one about
    // the SDO table.
    if (!source.refusal)
        Load_SDO_Server_List(sdo_server_file, source);
    // Nothing has been written yet, so a file already at path stays as it was. Notes gathered
    // before the refusal are not passed on.
    if (source.refusal) {
        run.refusal = std::move(source.refusal);
        run.refusal_detail = std::move(source.refusal_detail);
        run.refused_row = std::move(source.refused_row);
        return run;
    }
    run.notes = std::move(source.notes);
    // Has to come before eds_text: the loader leaves the sub-indexes in row order.
    Sort_SDO_Sub_Indexs(source.SDO_Index_List);
    const std::string text = eds_text(source.pdos, source.SDO_Index_List, clock.now());
    // A failed write shows in written and write_error only. refusal stays unset, so
    // eds_refusal_text gives an empty text for it.
    run.written = write_file_atomic(path, text, &run.write_error);
    return run;
}

std::string eds_refusal_text(const LangTable& lang, const EdsRun& run)
{
    if (!run.refusal)
        return {};
    // A copy, since run is const and the detail is added as one more argument, after the file name
    // that check_sdo_table put in. A refused row takes precedence over refusal_detail.
    TextMessage message = *run.refusal;
    if (run.refused_row)
        message.args.push_back(render_failure(lang, *run.refused_row));
    else if (run.refusal_detail)
        message.args.push_back(render_message(lang, *run.refusal_detail));
    return render_message(lang, message);
}

} // namespace trelmar
