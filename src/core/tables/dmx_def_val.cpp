/*
 * Describes the document of channel default values, built once at the first call of document(),
 * and checks that each value lies within 0 to 255.
 */
#include "core/tables/dmx_def_val.h"

#include "core/app/text_convert.h"

namespace trelmar::dmx_def_val {

namespace {

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "DMX_Default_Values";
    d.comment = "SW_VERSION = 1.101";
    d.row_element = "Row";
    TableDesc t;
    t.capacity = kChannels;
    t.key_column = -1;
    t.number_title = 1404;
    t.number_width = 100;
    t.columns = {
        Optional(text_column(1405, 100, "Default_Value"), "0"),
        Optional(text_column(1406, 250, "Mnemonic"), ""),
    };
    // The load default covers only a missing attribute; a cleared grid takes its cells from blank,
    // so "0" is set here too.
    t.columns[0].blank = "0";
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
    const RuleTable& table = tables.at(0);
    walk_used_rows(
        table,
        [&table](int row) -> std::optional<CheckFailure> {
            // The fallback -1 lies outside the range, so text that is no number fails just as
            // "256" does.
            const int value = decimal_or_hex_or(table.cell(row, 0), -1);
            if (value >= 0 && value <= 255)
                return std::nullopt;
            return CheckFailure{0, row + 1, 1407, 1408, std::nullopt, {}, 0};
        },
        report);
}

} // namespace trelmar::dmx_def_val
