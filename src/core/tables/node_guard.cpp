/*
 * Describes the single node guarding table and checks its rows against fixed ranges. The
 * description is built once, and the rules find their columns in it by attribute name before
 * walk_range_tables applies them.
 */
#include "core/tables/node_guard.h"

#include "core/tables/range_row_check.h"

namespace trelmar::node_guard {

namespace {

// Missing attributes load as empty cells, and loading goes on.
ColumnDesc text(int title, int width, const char* attribute)
{
    return Optional(text_column(title, width, attribute), "");
}

DocumentDesc make_document()
{
    DocumentDesc d;
    d.root = "Node_Guarding";
    d.comment = "SW_VERSION = 1.303";
    TableDesc t;
    t.capacity = 32;
    t.key_column = 0;
    t.number_title = 2306;
    t.columns = {
        text(2307, 70, "NodeID"),
        text(2308, 80, "GuardTime"),
        text(2309, 100, "LifeTimeFactor"),
        text(2310, 390, "Mnemonic"),
    };
    d.tables = {std::move(t)};
    return d;
}

// Each entry pairs a column with its lowest and highest value and its message. The attribute names
// must match those in make_document. CANopen node IDs run from 1 to 127, so 0 is out of range.
RangeRowRules rules()
{
    const TableDesc& t = document().tables[0];
    RangeRowRules r;
    r.prefix = 2311;
    r.rules = {
        in_range(t, "NodeID", 1, 127, 2312),
        in_range(t, "GuardTime", 1, 65535, 2313),
        in_range(t, "LifeTimeFactor", 1, 255, 2314),
    };
    return r;
}

} // namespace

const DocumentDesc& document()
{
    static const DocumentDesc d = make_document();
    return d;
}

void check_walk(const std::vector<RuleTable>& tables, const std::vector<int>& bounds, const ReportFailure& report)
{
    // One rule set for the one table of the document.
    static const std::vector<RangeRowRules> all = {rules()};
    walk_range_tables(tables, bounds, all, report);
}

} // namespace trelmar::node_guard
