/*
 * Describes the Receive_J1939 table and checks its used rows. For each row check_walk tests the
 * cells from left to right, works out how many bytes the row takes, and adds them to one budget
 * for the whole table. That count is 8 for a plain frame, or TP_NByte when TP is ticked or a part
 * of a single frame is given. The first broken rule returns at once, so a failing row is not added
 * to the budget.
 */
#include "core/tables/receive_j1939.h"

#include "core/app/text_convert.h"
#include "core/tables/byte_budget.h"

namespace trelmar::receive_j1939 {

namespace {

// Used as indexes into the columns and cells, so the order has to be that of t.columns in
// make_document. A column moved in only one of the two places would be checked by another column's
// rules.
enum Column { DataPage, PGN, SA, TP, TP_Start, TP_NByte, Delete, Mnemonic };

constexpr int kPrefix = 1515;
// 255 packets of 7 bytes each give 1785.
constexpr int kTransportMax = 1785; // bytes a transport-protocol message carries
constexpr int kFrameBytes = 8;

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Receive_J1939";
    TableDesc t;
    t.capacity = 62;
    t.key_column = PGN;
    // Only a PGN with no characters at all ends the table. One made of blanks still counts as
    // used, so its row is checked.
    t.key_trimmed = false;
    t.number_title = 1506;
    t.bound = {"Eth_NumByte_IN", 496};
    t.columns = {
        with_hint(Optional(list_column(1507, 65, "DataPage", {"0", "1"}), ""), 1535),
        with_hint(Optional(text_column(1508, 85, "PGN"), ""), 1536),
        with_hint(Optional(text_column(1509, 95, "SA"), ""), 1537),
        with_hint(Optional(check_column(1510, 113, "TP"), kUnticked), 1538),
        with_hint(Optional(text_column(1511, 65, "TP_Start"), ""), 1539),
        with_hint(Optional(text_column(1512, 55, "TP_NByte"), ""), 1540),
        with_hint(Optional(check_column(1513, 75, "Delete"), kUnticked), 1541),
        with_hint(Optional(text_column(1514, 180, "Mnemonic"), ""), 1542),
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
    // Built on the first call and kept until the program ends. RuleTable holds a pointer to its
    // TableDesc, so the description has to outlive each table made from it.
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    const RuleTable& table = tables.at(0);
    ByteBudget budget(0, bounds.at(0), 1521);
    const auto& page_column = table.desc().columns[DataPage];
    walk_used_rows(
        table,
        [&](int row) -> std::optional<CheckFailure> {
            const auto fail = [row](int column, int message) {
                return CheckFailure{0, row + 1, kPrefix, message, std::nullopt, {}, column};
            };
            // Text that is not a decimal number becomes -1, which each test below rejects.
            const auto number = [&](int column) { return decimal_or(table.cell(row, column), -1); };

            // The message asks for 0 or 1, and the data page is one bit on the bus.
            if (list_item_index(page_column, table.cell(row, DataPage)) < 0)
                return fail(DataPage, 1516);
            if (!in(number(PGN), 0, 65535))
                return fail(PGN, 1517);
            if (!in(number(SA), 0, 239))
                return fail(SA, 1518);
            long long bytes = kFrameBytes;
            if (table.cell(row, TP) == kTicked) {
                // Here the start counts from 0, in a single frame from 1. It is checked before the
                // sum because a start of -1 with 1786 bytes would add up to 1785 and pass. A start
                // of 1780 leaves room for 5 bytes; a count of 0 is accepted.
                const long long start = number(TP_Start);
                if (!in(start, 0, kTransportMax))
                    return fail(TP_Start, 1519);
                bytes = number(TP_NByte);
                if (bytes < 0 || start + bytes > kTransportMax)
                    return fail(TP_NByte, 1520);
            } else {
                // A single frame: its bytes from Start Byte on, or the whole frame when both are
                // left empty.
                const bool no_start = trim(table.cell(row, TP_Start)).empty();
                const bool no_count = trim(table.cell(row, TP_NByte)).empty();
                // Blanks count as empty. When just one of the two cells is filled the failure
                // points at TP_Start, whichever of them is missing.
                if (no_start != no_count)
                    return fail(TP_Start, 1523);
                if (!no_start) {
                    const long long start = number(TP_Start);
                    if (!in(start, 1, kFrameBytes))
                        return fail(TP_Start, 1524);
                    bytes = number(TP_NByte);
                    if (!in(bytes, 1, kFrameBytes))
                        return fail(TP_NByte, 1525);
                    if (start + bytes > kFrameBytes)
                        return fail(TP_NByte, 1526);
                }
            }
            return budget.add(row, bytes);
        },
        report);
}

} // namespace trelmar::receive_j1939
