// Messages of the table machinery that the editors' own texts do not cover: a language text
// whose %1, %2, ... take the arguments, so that a translation may reorder them.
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

// The text with %1 .. %9 replaced by the arguments (fill_in), each as escape_for_message
// writes it.
std::string render_message(const LangTable& lang, const TextMessage& message);

} // namespace trelmar
