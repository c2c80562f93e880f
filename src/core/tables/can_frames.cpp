/*
 * Describes the received and the sent CAN frame documents and checks their rows. Each namespace
 * builds its DocumentDesc once, on first use, from the shared frame_table and its own columns and
 * text numbers. Its check_walk finds the columns in that description, adds its own limits and
 * message numbers, and lets walk_frames run check_frame_row over the used rows of the first table.
 * controllo_dati puts the same walk through first_failure to get a single result.
 */
#include "core/tables/can_frames.h"

#include "core/app/text_convert.h"
#include "core/app/text_util.h"

namespace trelmar {

namespace {

// The largest identifier of 11 bits (2047); the next constant is the largest of 29 bits
// (536870911). Both limits are inclusive.
constexpr int kMaxCobIdA = 0x7FF;
constexpr int kMaxCobIdB = 0x1FFFFFFF;
constexpr int kMaxTime = 10000000;

// Every attribute may be missing: the cell is then empty.
ColumnDesc empty_when_missing(ColumnDesc column)
{
    return Optional(std::move(column), "");
}

struct FrameRules
{
    int cob_id = 0, type = 0, dimension = 0, time = 0; // columns
    int dimension_min = 0;
    int prefix = 0, m_type = 0, m_cob_id_a = 0, m_cob_id_b = 0, m_dimension = 0, m_time = 0;
};

// Fills in the column positions only. The caller must still set dimension_min and the message
// numbers, which stay 0 here.
FrameRules find_columns(const TableDesc& desc, const char* time_attribute)
{
    FrameRules r;
    r.cob_id = desc.column_of("Cob_Id");
    r.type = desc.column_of("Type");
    r.dimension = desc.column_of("Dimension");
    r.time = desc.column_of(time_attribute);
    return r;
}

// Returns the first broken rule of a row. Type has to come first because the Cob_Id limit depends
// on it: 0x800 (2048) fails as "2.0A (11 bits)" but passes as "2.0B (29 bits)".
std::optional<CheckFailure> check_frame_row(const RuleTable& table, int row, const FrameRules& rules)
{
    const auto fail = [&](int column, int message) {
        return CheckFailure{0, row + 1, rules.prefix, message, std::nullopt, {}, column};
    };
    // Text that is no number becomes -1, which lies below every lower limit used here, so the
    // range tests refuse it without a case of its own.
    const auto number = [&](int column) { return decimal_or_hex_or(table.cell(row, column), -1); };
    const auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };

    // The list offers its two items only; a document or an import may hold anything, and
    // taking any other text for 29 bits would save a type nobody chose.
    const std::string type = ascii_upper(trim(table.cell(row, rules.type)));
    const auto& items = can_type_items();
    if (type != ascii_upper(items[0]) && type != ascii_upper(items[1]))
        return fail(rules.type, rules.m_type);
    const bool standard = type == ascii_upper(items[0]);
    if (!in(number(rules.cob_id), 0, standard ? kMaxCobIdA : kMaxCobIdB))
        return fail(rules.cob_id, standard ? rules.m_cob_id_a : rules.m_cob_id_b);
    if (!in(number(rules.dimension), rules.dimension_min, 8))
        return fail(rules.dimension, rules.m_dimension);
    if (!in(number(rules.time), 0, kMaxTime))
        return fail(rules.time, rules.m_time);
    return std::nullopt;
}

void walk_frames(const std::vector<RuleTable>& tables, const FrameRules& rules, const ReportFailure& report)
{
    const auto& table = tables.at(0);
    walk_used_rows(
        table, [&](int row) { return check_frame_row(table, row, rules); }, report);
}

TableDesc frame_table(std::string section, int number_title)
{
    TableDesc t;
    t.section = std::move(section);
    t.capacity = 500;
    // Cob_Id must therefore stay the first column in both make_document functions.
    t.key_column = 0;
    t.key_trimmed = false; // the table ends at the first Cob-ID that is empty, blanks or not
    t.number_title = number_title;
    t.number_width = 64;
    return t;
}

} // namespace

// The order is part of the rules: check_frame_row takes item 0 as the 11-bit type and item 1 as
// the 29-bit one.
const std::vector<std::string>& can_type_items()
{
    static const std::vector<std::string> items = {"2.0A (11 bits)", "2.0B (29 bits)"};
    return items;
}

} // namespace trelmar

namespace trelmar::can_rec_frames {

namespace {

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "PROFINET_to_Receive_CAN";
    d.comment = "SW_VERSION = 1.100";
    TableDesc t = frame_table("Receive_Frames", 1906);
    t.columns = {
        empty_when_missing(text_column(1907, 110, "Cob_Id")),
        empty_when_missing(list_column(1908, 85, "Type", can_type_items())),
        empty_when_missing(text_column(1909, 75, "Dimension")),
        empty_when_missing(text_column(1910, 85, "TimeOut")),
        empty_when_missing(text_column(1911, 310, "Mnemonic")),
    };
    d.tables = {std::move(t)};
    return d;
}

} // namespace

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>&, const ReportFailure& report)
{
    // Built on the first call and kept, since the description it reads does not change. A received
    // frame needs at least one data byte, so its Dimension runs from 1 to 8.
    static const FrameRules rules = [] {
        FrameRules r = find_columns(document().tables[0], "TimeOut");
        r.dimension_min = 1;
        r.prefix = 1912, r.m_type = 1913, r.m_cob_id_a = 1914, r.m_cob_id_b = 1915, r.m_dimension = 1916;
        r.m_time = 1917;
        return r;
    }();
    walk_frames(tables, rules, report);
}

std::optional<CheckFailure> controllo_dati(const std::vector<RuleTable>& tables)
{
    // check_walk ignores its bounds, so the single 0 only fills the place of one.
    return first_failure(&check_walk, tables, {0});
}

} // namespace trelmar::can_rec_frames

namespace trelmar::can_send_frame {

namespace {

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "PROFINET_to_Send_CAN";
    d.comment = "SW_VERSION = 1.100";
    TableDesc t = frame_table("Send_Frames", 2106);
    t.columns = {
        empty_when_missing(text_column(2107, 110, "Cob_Id")),
        empty_when_missing(list_column(2108, 85, "Type", can_type_items())),
        empty_when_missing(text_column(2109, 71, "Dimension")),
        empty_when_missing(list_column(2110, 106, "Send_Type", {"On Data Change", "On Timer"})),
        empty_when_missing(text_column(2111, 85, "Timer_Send")),
        empty_when_missing(text_column(2112, 210, "Mnemonic")),
    };
    d.tables = {std::move(t)};
    return d;
}

} // namespace

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>&, const ReportFailure& report)
{
    static const FrameRules rules = [] {
        FrameRules r = find_columns(document().tables[0], "Timer_Send");
        // A sent frame may carry no data: Dimension 0 passes here, while the receive table refuses
        // it.
        r.dimension_min = 0;
        r.prefix = 2113, r.m_type = 2114, r.m_cob_id_a = 2115, r.m_cob_id_b = 2116, r.m_dimension = 2117;
        r.m_time = 2118;
        return r;
    }();
    walk_frames(tables, rules, report);
}

std::optional<CheckFailure> controllo_dati(const std::vector<RuleTable>& tables)
{
    return first_failure(&check_walk, tables, {0});
}

} // namespace trelmar::can_send_frame
