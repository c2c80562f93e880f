/*
 * Keeps a running byte total and reports only the add() that first exceeds the budget.
 */
#include "core/tables/byte_budget.h"

namespace trelmar {

std::optional<CheckFailure> ByteBudget::add(int row, long long bytes)
{
    m_total += bytes;
    if (m_over || m_total <= m_budget)
        return std::nullopt;
    m_over = true;
    return CheckFailure{m_table, row + 1, -1, m_message, m_budget};
}

} // namespace trelmar
