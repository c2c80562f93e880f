/*
 * Describes a table of 127 check boxes with mnemonics that has no key and no data check, and ticks
 * or unticks all the boxes in one call.
 */
#include "core/tables/restart.h"

namespace trelmar::restart {

namespace {

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Enable_ReStart_CANopen";
    d.comment = "SW_VERSION = 1.303";
    TableDesc t;
    t.capacity = 127;
    // Without a key used_rows gives all 127 rows, so a blank row in the middle does not end the
    // table.
    t.key_column = -1;
    t.number_title = 2406;
    t.number_width = 80;
    auto enable = Optional(check_column(2407, 100, "Enable_ReStart"), kUnticked);
    enable.blank = enable.load_default; // a cleared row reads as a missing one
    t.columns = {std::move(enable), Optional(text_column(2408, 590, "Mnemonic"), "")};
    d.tables = {std::move(t)};
    return d;
}

} // namespace

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>&, const std::vector<int>&, const ReportFailure&)
{
}

void Select_Clear_All(RuleTable& table, bool select)
{
    table.fill_column(table.desc().column_of("Enable_ReStart"), select ? kTicked : kUnticked);
}

} // namespace trelmar::restart
