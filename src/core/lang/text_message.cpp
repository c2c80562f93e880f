#include "core/lang/text_message.h"

#include "core/app/utf8_text.h"
#include "core/lang/lang_table.h"

#include <algorithm>
#include <utility>

namespace trelmar {

std::string render_message(const LangTable& lang, const TextMessage& message)
{
    // The values come from documents, CSV files and the network: none may reach a terminal or a
    // message box as a control sequence or as bytes that are not UTF-8.
    std::vector<std::string> values(message.args.size());
    std::transform(message.args.begin(), message.args.end(), values.begin(),
        [](const std::string& a) { return escape_for_message(a); });
    return fill_in(lang[message.text], values);
}

void ProblemList::add(TextMessage problem)
{
    if (problems.size() < kProblemsListed)
        problems.push_back(std::move(problem));
    else
        ++unlisted;
}

std::vector<std::string> listed_problems(const LangTable& lang, std::vector<std::string> texts, std::size_t unlisted)
{
    if (texts.size() > kProblemsListed) {
        unlisted += texts.size() - kProblemsListed;
        texts.resize(kProblemsListed);
    }
    if (unlisted)
        texts.push_back(fill_in(lang[kTextMoreProblems], {std::to_string(unlisted)}));
    return texts;
}

} // namespace trelmar
