/*
 * Runs a check in one of two ways, set by what the callback answers, and turns a failure into
 * text. The walks themselves are passed in; walk_used_rows() is the row loop they can share.
 */
#include "core/tables/check_failure.h"

#include "core/lang/lang_table.h"

namespace trelmar {

std::optional<CheckFailure> first_failure(CheckWalk walk, const std::vector<RuleTable>& tables,
    const std::vector<int>& bounds)
{
    std::optional<CheckFailure> first;
    walk(tables, bounds, [&first](const CheckFailure& f) {
        first = f;
        // Ends the walk, so a later failure cannot overwrite the first.
        return false;
    });
    return first;
}

std::vector<CheckFailure> all_failures(CheckWalk walk, const std::vector<RuleTable>& tables,
    const std::vector<int>& bounds)
{
    std::vector<CheckFailure> all;
    walk(tables, bounds, [&all](const CheckFailure& f) {
        all.push_back(f);
        return true;
    });
    return all;
}

// Row 3 with a prefix, a bound of 495 and one further text reads: prefix, 3, message, 495, further
// text, its value.
std::string render_failure(const LangTable& lang, const CheckFailure& failure)
{
    std::string text;
    if (failure.prefix >= 0)
        text = lang[failure.prefix] + std::to_string(failure.row);
    text += lang[failure.message];
    if (failure.bound)
        text += std::to_string(*failure.bound);
    for (const auto& [index, value] : failure.more)
        text += lang[index] + value;
    return text;
}

bool walk_used_rows(const RuleTable& table, const std::function<std::optional<CheckFailure>(int row)>& row_check,
    const ReportFailure& report)
{
    const int used = table.used_rows();
    for (int r = 0; r < used; ++r)
        if (auto f = row_check(r); f && !report(*f))
            return false;
    return true;
}

} // namespace trelmar
