/*
 * Holds the grids' texts and moves statuses through them: an answer fills read_status, Copy_Status
 * carries it into write_status, and write_disabled turns that column into the flags to send.
 * PollHistory wraps changes to the write column, comparing it before and after so that a step
 * holds just the rows that differ.
 */
#include "core/service/poll_grids.h"

#include <algorithm>

namespace trelmar::service {

void PollGrids::FormShow()
{
    for (int r = 0; r < kPolls; ++r) {
        write_status[r] = kEnable;
        description[r].clear();
    }
    project_polls = 0;
}

void PollGrids::describe(const std::vector<std::string>& descriptions)
{
    // Rows past n keep their earlier description, so FormShow has to run first when a shorter
    // table may follow a longer one.
    const size_t n = std::min(descriptions.size(), description.size());
    std::copy_n(descriptions.begin(), n, description.begin());
    project_polls = static_cast<int>(n);
}

void PollGrids::Copy_Status()
{
    // A row not yet read is empty and matches neither text, so the user's choice there survives.
    for (int r = 0; r < kPolls; ++r)
        if (read_status[r] == kEnable || read_status[r] == kDisable)
            write_status[r] = read_status[r];
}

PollFlags PollGrids::write_disabled() const
{
    PollFlags disabled(kPolls);
    for (int r = 0; r < kPolls; ++r)
        disabled[r] = write_status[r] == kDisable;
    return disabled;
}

void PollGrids::apply(const StatusAnswer& answer)
{
    for (size_t r = 0; r < answer.disabled.size() && r < read_status.size(); ++r)
        read_status[r] = answer.disabled[r] ? kDisable : kEnable;
}

void PollGrids::apply(const ErrorsAnswer& answer)
{
    for (size_t r = 0; r < answer.counters.size() && r < errors.size(); ++r)
        errors[r] = std::to_string(answer.counters[r]);
}

std::optional<int> PollHistory::apply(PollGrids& grids, const std::function<void(PollGrids&)>& change)
{
    // Only this column is compared; whatever else change alters in the grids cannot be undone.
    // Edits made outside apply are not recorded, and a later undo may overwrite them.
    const std::vector<std::string> before = grids.write_status;
    change(grids);
    Step step;
    for (size_t r = 0; r < before.size() && r < grids.write_status.size(); ++r)
        if (before[r] != grids.write_status[r])
            step.push_back({static_cast<int>(r), before[r], grids.write_status[r]});
    if (step.empty())
        return std::nullopt;
    // Read before the move, which takes the rows out of step. Rows were gathered in ascending
    // order, so the front one is the lowest.
    const int first = step.front().row;
    m_steps.push(std::move(step));
    return first;
}

std::optional<int> PollHistory::undo(PollGrids& grids)
{
    const Step* step = m_steps.undo();
    if (!step)
        return std::nullopt;
    // Each row occurs once in a step, so the order of writing back does not matter.
    for (const Change& c : *step)
        grids.write_status[static_cast<size_t>(c.row)] = c.before;
    return step->front().row;
}

std::optional<int> PollHistory::redo(PollGrids& grids)
{
    const Step* step = m_steps.redo();
    if (!step)
        return std::nullopt;
    for (const Change& c : *step)
        grids.write_status[static_cast<size_t>(c.row)] = c.after;
    return step->front().row;
}

} // namespace trelmar::service
