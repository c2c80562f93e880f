/*
 * Copies one row's texts into a clipboard and writes them back into a row of equal width.
 * paste_row_outcome only decides and changes nothing; Paste_Row repeats the width test itself.
 */
#include "core/tables/row_clipboard.h"

namespace trelmar {

void Copy_Row(const RuleTable& table, int row, RowClipboard& clipboard)
{
    clipboard.m_texts = table.row_texts(row);
}

PasteOutcome paste_row_outcome(const RuleTable& table, int row, bool copied, const RowClipboard& clipboard)
{
    // Both refusals come before the overwrite question, so nobody is asked about a paste that
    // cannot happen.
    if (!copied)
        return PasteOutcome::refused_no_copy;
    if (static_cast<int>(clipboard.texts().size()) != table.columns())
        return PasteOutcome::refused_shape;
    if (table.row_holds_entries(row))
        return PasteOutcome::ask_overwrite;
    return PasteOutcome::ready;
}

bool Paste_Row(RuleTable& table, int row, const RowClipboard& clipboard)
{
    if (row < 0 || row >= table.rows() || static_cast<int>(clipboard.texts().size()) != table.columns())
        return false;
    for (int c = 0; c < table.columns(); ++c)
        table.set_cell(row, c, clipboard.texts()[static_cast<size_t>(c)]);
    return true;
}

} // namespace trelmar
