#include "core/tables/transmit_nmea.h"

#include "core/app/text_convert.h"
#include "core/tables/byte_budget.h"

namespace trelmar::transmit_nmea {

namespace {

// Indexes both t.columns and the cells, so a column moved in make_document must move here too.
enum Column { Priority, PGN, SA, TP, FP, TP_NByte, T_Type, SendTimer, Mnemonic };
// Matches the item order of the T_Type list: "On Data Change" is 0 and "On Timer" is 1.
enum TransmissionType { OnDataChange, OnTimer };

constexpr int kPrefix = 816;
constexpr int kFastPacketMax = 223;

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Transmit_NMEA_2000";
    TableDesc t;
    t.capacity = 62;
    t.key_column = PGN;
    t.key_trimmed = false;
    t.number_title = 806;
    t.bound = {"EtherNetIP_NB_Output", 500};
    t.columns = {
        Optional(text_column(807, 50, "Priority"), ""),
        Optional(text_column(808, 80, "PGN"), ""),
        Optional(text_column(809, 95, "SA"), ""),
        Optional(check_column(810, 115, "TP"), kUnticked),
        Optional(check_column(811, 75, "FP"), kUnticked),
        Optional(text_column(812, 60, "TP_NByte"), ""),
        Optional(list_column(813, 110, "T_Type", {"On Data Change", "On Timer"}), ""),
        Optional(text_column(814, 70, "SendTimer"), ""),
        Optional(text_column(815, 90, "Mnemonic"), ""),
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
    const int limit = bounds.at(0);
    ByteBudget budget(0, limit, 822);
    const auto& type_column = table.desc().columns[T_Type];
    walk_used_rows(
        table,
        [&](int row) -> std::optional<CheckFailure> {
            const auto fail = [row](int column, int message, std::optional<long long> shown = std::nullopt) {
                return CheckFailure{0, row + 1, kPrefix, message, shown, {}, column};
            };
            const auto number = [&](int column) { return decimal_or(table.cell(row, column), -1); };

            if (!in(number(Priority), 0, 7))
                return fail(Priority, 817);
            if (!in(number(PGN), 0, 131071))
                return fail(PGN, 818);
            if (!in(number(SA), 0, 239))
                return fail(SA, 819);
            long long bytes = 8;
            // Transport Protocol wins over Fast Packet when both are ticked.
            if (table.cell(row, TP) == kTicked) {
                bytes = number(TP_NByte);
                if (!in(bytes, 0, limit))
                    return fail(TP_NByte, 820, limit);
            } else if (table.cell(row, FP) == kTicked) {
                bytes = number(TP_NByte);
                if (!in(bytes, 0, kFastPacketMax))
                    return fail(TP_NByte, 821);
            }
            if (auto f = budget.add(row, bytes))
                return f;
            const int type = list_item_index(type_column, table.cell(row, T_Type));
            if (type < 0)
                return fail(T_Type, 823);
            if (type == OnTimer && !in(number(SendTimer), 1, 65535))
                return fail(SendTimer, 824);
            return std::nullopt;
        },
        report);
}

} // namespace trelmar::transmit_nmea
