// The row clipboard every table editor shares, and the row copy and paste that use it.
#pragma once

#include "core/tables/rule_table.h"

#include <string>
#include <vector>

namespace trelmar {

class RowClipboard
{
public:
    const std::vector<std::string>& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    friend void Copy_Row(const RuleTable& table, int row, RowClipboard& clipboard);
    std::vector<std::string> m_texts;
};

// Replaces the clipboard with the data cells of row.
void Copy_Row(const RuleTable& table, int row, RowClipboard& clipboard);

// What a paste into row would do; the front end asks the question for ask_overwrite and then
// calls Paste_Row on Yes. The values are the language texts to show.
enum class PasteOutcome {
    ready = 0,
    ask_overwrite = 1800,   // the row holds entries: ask before overwriting
    refused_shape = 1801,   // the copied row comes from a table of another width
    refused_no_copy = 1802, // nothing was copied in this grid since the editor was shown
};

// copied: the editor's copied flag for this grid.
PasteOutcome paste_row_outcome(const RuleTable& table, int row, bool copied, const RowClipboard& clipboard);

// Sets row to the copied texts, check-box cells included. False, changing nothing, when the
// clipboard's width differs or row is out of range.
bool Paste_Row(RuleTable& table, int row, const RowClipboard& clipboard);

} // namespace trelmar
