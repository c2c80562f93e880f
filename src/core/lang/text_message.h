// A message as the core hands it to a front end: a language text whose %1, %2, ... take the
// arguments, so that a translation may reorder them.
#pragma once

#include "core/lang/lang_builtin.h"

#include <cstddef>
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

// A list of problems is cut after this many, so that a file of a million faults fills neither
// a terminal nor a message box nor the memory.
inline constexpr std::size_t kProblemsListed = 50;

// The problems one operation finds, cut as such a list is: the first kProblemsListed kept, the
// rest only counted.
struct ProblemList
{
    std::vector<TextMessage> problems; // the first kProblemsListed
    std::size_t unlisted = 0;          // the problems after them
    bool ok() const { return problems.empty(); }
    void add(TextMessage problem);
};

// The first kProblemsListed of texts, then one "and N more" for the rest and for the unlisted
// problems never rendered.
std::vector<std::string> listed_problems(const LangTable& lang, std::vector<std::string> texts,
    std::size_t unlisted = 0);

// The text with %1 .. %9 replaced by the arguments (fill_in), each as escape_for_message
// writes it.
std::string render_message(const LangTable& lang, const TextMessage& message);

} // namespace trelmar
