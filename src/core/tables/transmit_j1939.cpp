#include "core/tables/transmit_j1939.h"

#include "core/app/text_convert.h"
#include "core/tables/byte_budget.h"

namespace trelmar::transmit_j1939 {

namespace {

// These values index t.columns and the cells of a row, so their order must match the list in
// make_document.
enum Column { Priority, DataPage, PGN, SA, TP_NumByte, On_Request, On_Data_Change, On_Timer, Send_Timer, Mnemonic };

constexpr int kPrefix = 1616;

DocumentDesc make_document()
{
    DocumentDesc d;
    // The stored root is the receive table's, which the devices read; the messages must not
    // name that table.
    d.root = "Receive_J1939";
    d.name = "Transmit_J1939";
    TableDesc t;
    t.capacity = 62;
    t.key_column = PGN;
    t.key_trimmed = false;
    t.number_title = 1606;
    t.bound = {"Eth_NumByte_OUT", 496};
    auto num_byte = Optional(text_column(1612, 60, "TP_NumByte"), "8");
    num_byte.presence = Presence::optional_nonempty;
    t.columns = {
        with_hint(Optional(text_column(1607, 50, "Priority"), ""), 1634),
        with_hint(Optional(list_column(1608, 65, "DataPage", {"0", "1"}), ""), 1635),
        with_hint(Optional(text_column(1609, 85, "PGN"), ""), 1636),
        with_hint(Optional(text_column(1610, 95, "SA"), ""), 1637),
        with_hint(num_byte, 1638),
        with_hint(Optional(check_column(1613, 55, "On_Request"), kUnticked), 1639),
        with_hint(Optional(check_column(1611, 80, "On_Data_Change"), kUnticked), 1640),
        with_hint(Optional(check_column(1625, 60, "On_Timer"), kUnticked), 1641),
        with_hint(Optional(text_column(1614, 70, "Send_Timer"), ""), 1642),
        with_hint(Optional(text_column(1615, 115, "Mnemonic"), ""), 1643),
    };
    d.tables = {std::move(t)};
    return d;
}

bool in(long long v, long long lo, long long hi)
{
    return v >= lo && v <= hi;
}

} // namespace

const DocumentDesc& document()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    const RuleTable& table = tables.at(0);
    const int limit = bounds.at(0);
    ByteBudget budget(0, limit, 1622);
    const auto& page_column = table.desc().columns[DataPage];
    walk_used_rows(
        table,
        [&](int row) -> std::optional<CheckFailure> {
            const auto fail = [row](int column, int message, std::optional<long long> shown = std::nullopt) {
                return CheckFailure{0, row + 1, kPrefix, message, shown, {}, column};
            };
            const auto number = [&](int column) { return decimal_or(table.cell(row, column), -1); };

            if (!in(number(Priority), 0, 7))
                return fail(Priority, 1617);
            // The message asks for 0 or 1, and the data page is one bit on the bus.
            if (list_item_index(page_column, table.cell(row, DataPage)) < 0)
                return fail(DataPage, 1618);
            if (!in(number(PGN), 0, 131071))
                return fail(PGN, 1619);
            if (!in(number(SA), 0, 255))
                return fail(SA, 1620);
            const long long bytes = number(TP_NumByte);
            if (!in(bytes, 1, limit))
                return fail(TP_NumByte, 1621, limit);
            if (auto f = budget.add(row, bytes))
                return f;
            if (table.cell(row, On_Timer) == kTicked && !in(number(Send_Timer), 1, 65535))
                return fail(Send_Timer, 1623);
            return std::nullopt;
        },
        report);
}

} // namespace trelmar::transmit_j1939
