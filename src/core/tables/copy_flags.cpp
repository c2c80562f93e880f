/*
 * Keeps one flag per grid with at most one set, because copied_in clears them all first; a grid
 * number out of range sets none and reads as not copied.
 */
#include "core/tables/copy_flags.h"

#include <cstddef>

namespace trelmar {

CopyFlags::CopyFlags(int grids)
    : m_flags(static_cast<std::size_t>(grids > 0 ? grids : 1), false)
{
}

void CopyFlags::clear()
{
    m_flags.assign(m_flags.size(), false);
}

void CopyFlags::copied_in(int grid)
{
    clear();
    if (grid >= 0 && grid < static_cast<int>(m_flags.size()))
        m_flags[static_cast<std::size_t>(grid)] = true;
}

bool CopyFlags::copied(int grid) const
{
    return grid >= 0 && grid < static_cast<int>(m_flags.size()) && m_flags[static_cast<std::size_t>(grid)];
}

} // namespace trelmar
