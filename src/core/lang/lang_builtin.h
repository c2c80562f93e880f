// The built-in English texts, fixed at build time.
#pragma once

#include <string_view>
#include <vector>

namespace trelmar {

struct BuiltinText
{
    int index;
    std::string_view text;
};

// Only the slots that carry a text, in index order.
const std::vector<BuiltinText>& builtin_texts();

} // namespace trelmar
