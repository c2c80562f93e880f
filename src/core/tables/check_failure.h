// What an editor's data check finds, and the two ways of running it: up to the first failure,
// as the window's OK does, or through every row, as a report of the whole document.
#pragma once

#include "core/tables/rule_table.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trelmar {

class LangTable;

struct CheckFailure
{
    int table = 0;   // index in the document's tables
    int row = 0;     // as the grid numbers it, from 1
    int prefix = -1; // "Error row " text; -1: the message stands alone, without the row number
    int message = 0;
    std::optional<long long> bound;                     // written right after the message: a bound, or what it is about
    std::vector<std::pair<int, std::string>> more = {}; // further texts, each followed by its value
    int column = -1; // the cell found wrong, where the window puts the cursor; -1: the row's key
    // Where the cursor goes is no part of what the check says.
    friend bool operator==(const CheckFailure& a, const CheckFailure& b)
    {
        return a.table == b.table && a.row == b.row && a.prefix == b.prefix && a.message == b.message
            && a.bound == b.bound && a.more == b.more;
    }
};

// Receives each failing row's first failure; answers false to end the walk there.
using ReportFailure = std::function<bool(const CheckFailure&)>;

// An editor's check: walks its tables in order, and each table's used rows, reporting the
// first failure of every failing row. bounds holds one value per table.
using CheckWalk = void (*)(const std::vector<RuleTable>& tables, const std::vector<int>& bounds,
    const ReportFailure& report);

std::optional<CheckFailure> first_failure(CheckWalk walk, const std::vector<RuleTable>& tables,
    const std::vector<int>& bounds);
std::vector<CheckFailure> all_failures(CheckWalk walk, const std::vector<RuleTable>& tables,
    const std::vector<int>& bounds);

// The text of the window's error box: prefix, row number, message, bound and the further texts
// with their values, joined as they stand (the texts carry their own blanks).
std::string render_failure(const LangTable& lang, const CheckFailure& failure);

// Runs row_check on each used row of table; false when report ended the walk.
bool walk_used_rows(const RuleTable& table, const std::function<std::optional<CheckFailure>(int row)>& row_check,
    const ReportFailure& report);

} // namespace trelmar
