// Undo and redo for an editor's tables: every change the user makes in one go (a cell, a pasted
// block, a row inserted or deleted, a column ticked, an import) is one step.
#pragma once

#include "core/tables/rule_table.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trelmar {

// Where a step changed its table: rows and columns from 0, as the table counts them.
struct EditSpan
{
    int table = 0;
    int first_row = 0, last_row = 0; // inclusive
    int first_column = 0;            // of the first changed cell, where the cursor goes
    friend bool operator==(const EditSpan&, const EditSpan&) = default;
};

class EditHistory
{
public:
    // The oldest steps go first once either limit is passed, so that a long session's history
    // does not grow without end.
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kMaxCells = 1'000'000;

    // Runs change on table, table t of the editor, keeping what it changed as one step; the
    // steps undone before are then gone. change may touch only rows first_row to last_row
    // (the whole table by default): only those are kept. Returns the span changed, none when
    // change left every cell as it was (no step then).
    std::optional<EditSpan> apply(RuleTable& table, int t, const std::function<void(RuleTable&)>& change,
        int first_row = 0, int last_row = -1);

    // Puts back the table of the last step as it was before it (undo) or again after it (redo);
    // none when there is nothing to undo or redo. tables are the editor's, in the order of t.
    std::optional<EditSpan> undo(std::vector<RuleTable>& tables);
    std::optional<EditSpan> redo(std::vector<RuleTable>& tables);

    bool can_undo() const { return m_done > 0; }
    bool can_redo() const { return m_done < m_steps.size(); }
    std::size_t steps() const { return m_steps.size(); }

    // At every showing: what was done before belongs to another session.
    void clear();

private:
    struct Step
    {
        EditSpan span;
        int columns = 0;
        std::vector<std::string> before, after; // rows first_row .. last_row, row by row
    };
    std::optional<EditSpan> put(std::vector<RuleTable>& tables, const Step& step, bool forward);
    void trim();

    std::deque<Step> m_steps;
    std::size_t m_done = 0; // steps applied; those after it can be redone
    std::size_t m_cells = 0;
};

} // namespace trelmar
