// A message as the core hands it to a front end: a language text whose %1, %2, ... take the
// arguments, so that a translation may reorder them.
#pragma once

#include "core/lang/lang_builtin.h"

#include <string>
#include <vector>

namespace trelmar {

class LangTable;

struct TextMessage
{
    int text = 0;
    std::vector<std::string> args;
    friend bool operator==(const TextMessage&, const TextMessage&) = default;
};

// The text with %1 .. %9 replaced by the arguments (fill_in).
std::string render_message(const LangTable& lang, const TextMessage& message);

} // namespace trelmar
