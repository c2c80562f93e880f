/*
 * Describes the Receive_NMEA_2000 table and checks its used rows against field ranges and one byte
 * budget for the whole table. The two check boxes choose how start and count are treated: up to
 * 1785 bytes with TP, up to 223 with FP alone, and not read at all when neither is ticked, where
 * the row counts as 8 bytes. A row is added to the budget only after its own cells have passed.
 */
#include "core/tables/receive_nmea.h"

#include "core/app/text_convert.h"
#include "core/tables/byte_budget.h"

namespace trelmar::receive_nmea {

namespace {

// check_walk reads cells by these numbers, so they have to follow the order of t.columns in
// make_document.
enum Column { PGN, SA, TP, FP, TP_Start, TP_NByte, Delete, Mnemonic };

constexpr int kPrefix = 715;
constexpr int kTransportMax = 1785; // bytes a transport-protocol message carries
// The first frame carries 6 data bytes and up to 31 more carry 7 each: 6 + 31 * 7 = 223.
constexpr int kFastPacketMax = 223;

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Receive_NMEA_2000";
    TableDesc t;
    t.capacity = 62;
    t.key_column = PGN;
    t.key_trimmed = false;
    t.number_title = 706;
    t.bound = {"EtherNetIP_NB_Input", 500};
    t.columns = {
        Optional(text_column(707, 80, "PGN"), ""),
        Optional(text_column(708, 100, "SA"), ""),
        Optional(check_column(709, 115, "TP"), kUnticked),
        Optional(check_column(710, 75, "FP"), kUnticked),
        Optional(text_column(711, 65, "TP_Start"), ""),
        Optional(text_column(712, 55, "TP_NByte"), ""),
        Optional(check_column(713, 75, "Delete"), kUnticked),
        Optional(text_column(714, 180, "Mnemonic"), ""),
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
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    const RuleTable& table = tables.at(0);
    ByteBudget budget(0, bounds.at(0), 722);
    walk_used_rows(
        table,
        [&](int row) -> std::optional<CheckFailure> {
            const auto fail = [row](int column, int message) {
                return CheckFailure{0, row + 1, kPrefix, message, std::nullopt, {}, column};
            };
            const auto number = [&](int column) { return decimal_or(table.cell(row, column), -1); };

            // 131071 is the largest 17-bit number, so the data page bit is part of the PGN here,
            // while the J1939 table keeps it in a column of its own.
            if (!in(number(PGN), 0, 131071))
                return fail(PGN, 716);
            if (!in(number(SA), 0, 255))
                return fail(SA, 717);
            long long bytes = 8;
            // Transport Protocol wins over Fast Packet when both are ticked.
            const bool tp = table.cell(row, TP) == kTicked;
            if (tp || table.cell(row, FP) == kTicked) {
                const int max = tp ? kTransportMax : kFastPacketMax;
                const long long start = number(TP_Start);
                if (!in(start, 0, max))
                    return fail(TP_Start, tp ? 718 : 720);
                // With FP alone, start 220 and count 3 reach 223 and pass, while count 4 fails
                // with 721; under TP the same 224 would pass.
                bytes = number(TP_NByte);
                if (bytes < 0 || start + bytes > max)
                    return fail(TP_NByte, tp ? 719 : 721);
            }
            return budget.add(row, bytes);
        },
        report);
}

} // namespace trelmar::receive_nmea
