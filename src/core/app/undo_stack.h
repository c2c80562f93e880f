// The steps of an undo history, whatever a step holds: a new step drops those undone before it.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace trelmar {

// The oldest steps go first beyond this, so that a long session's history does not grow without end.
inline constexpr std::size_t kUndoStepsKept = 200;

template <class Step> class UndoStack
{
public:
    void push(Step step)
    {
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
        m_steps.push_back(std::move(step));
        if (m_steps.size() > kUndoStepsKept)
            m_steps.pop_front();
        m_done = m_steps.size();
    }
    // The step to put back (undo) or to make again (redo), now counted so; null when none.
    const Step* undo() { return m_done > 0 ? &m_steps[--m_done] : nullptr; }
    const Step* redo() { return m_done < m_steps.size() ? &m_steps[m_done++] : nullptr; }

    bool can_undo() const { return m_done > 0; }
    bool can_redo() const { return m_done < m_steps.size(); }
    std::size_t size() const { return m_steps.size(); }
    void clear()
    {
        m_steps.clear();
        m_done = 0;
    }

private:
    std::deque<Step> m_steps;
    std::size_t m_done = 0; // steps applied; those after it can be redone
};

} // namespace trelmar
