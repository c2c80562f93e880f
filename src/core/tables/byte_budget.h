// The bytes that a table's rows move together, held to the table's budget as the rows are
// checked in order.
#pragma once

#include "core/tables/check_failure.h"

#include <optional>

namespace trelmar {

class ByteBudget
{
public:
    // message: the text that the budget follows, shown without the row prefix.
    ByteBudget(int table, int budget, int message)
        : m_table(table)
        , m_budget(budget)
        , m_message(message)
    {
    }

    // Adds the bytes of row (from 0); the failure when they take the total over the budget for
    // the first time. The total only grows, so every later row would be over as well: a report
    // of the whole table names the budget once, at the row where it is crossed.
    std::optional<CheckFailure> add(int row, long long bytes);

private:
    int m_table;
    int m_budget;
    int m_message;
    long long m_total = 0; // wide: 62 rows of a budget near the int limit
    bool m_over = false;
};

} // namespace trelmar
