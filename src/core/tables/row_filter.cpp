/*
 * Decides whether a row stays in view by searching its cells for a text, ignoring the case of the
 * letters A to Z.
 */
#include "core/tables/row_filter.h"

#include <algorithm>

namespace trelmar {

namespace {

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool contains_folded(std::string_view haystack, std::string_view needle)
{
    const auto equal = [](char a, char b) { return folded(a) == folded(b); };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), equal) != haystack.end();
}

} // namespace

bool row_matches(const RuleTable& table, int row, const RowFilter& filter)
{
    if (filter.used_only && row >= table.used_rows())
        return false;
    // This has to come before the search. An empty text is found at begin(), which in an empty
    // cell is also end(), so a row of empty cells would count as no match.
    if (filter.text.empty())
        return true;
    const auto& columns = table.desc().columns;
    for (int c = 0; c < table.columns(); ++c)
        if (columns[static_cast<size_t>(c)].editor != CellEditor::check_box
            && contains_folded(table.cell(row, c), filter.text))
            return true;
    return false;
}

bool cells_match(const std::vector<std::string_view>& cells, std::string_view text)
{
    return text.empty()
        || std::any_of(cells.begin(), cells.end(), [text](std::string_view c) { return contains_folded(c, text); });
}

} // namespace trelmar
