// Letter-case helpers for names: ASCII only, as names are compared the same on every system.
#pragma once

#include <string>
#include <string_view>

namespace trelmar {

inline std::string ascii_upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Sorts ignoring ASCII letter case, ties broken by bytes so the order is total.
inline bool less_ignoring_case(const std::string& a, const std::string& b)
{
    const auto ua = ascii_upper(a), ub = ascii_upper(b);
    return ua != ub ? ua < ub : a < b;
}

} // namespace trelmar
