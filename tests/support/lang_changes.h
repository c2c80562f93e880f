// What a language file changed: every slot that differs from the built-in texts.
#pragma once

#include "core/lang/lang_table.h"

#include <map>
#include <string>

namespace trelmar::testing {

inline std::map<int, std::string> changed_texts(const LangTable& t)
{
    const LangTable builtin;
    std::map<int, std::string> out;
    for (int i = 0; i < builtin.size(); ++i)
        if (t[i] != builtin[i])
            out[i] = t[i];
    return out;
}

} // namespace trelmar::testing
