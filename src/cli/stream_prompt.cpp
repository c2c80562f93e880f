/*
 * Writes each message to the given stream through escape_for_terminal and answers questions at
 * once, without reading any input.
 */
#include "cli/stream_prompt.h"

#include "core/app/utf8_text.h"

#include <ostream>
#include <string>

namespace trelmar::cli {

void StreamPrompt::error(const std::string& text)
{
    m_err << escape_for_terminal(text) << '\n';
}

void StreamPrompt::info(const std::string& text)
{
    m_err << escape_for_terminal(text) << '\n';
}

bool StreamPrompt::ask(const std::string& text)
{
    m_err << escape_for_terminal(text) << "\n(trelmar-cli cannot ask: answered No)\n";
    return false;
}

std::size_t StreamPrompt::choose(const std::string& text, const std::vector<std::string>& choices, std::size_t safe)
{
    std::string taken = safe < choices.size() ? choices[safe] : std::string();
    // Labels can carry '&' marks: "&No" is shown as "No". A safe index past the end shows an empty
    // answer and is still returned as given.
    std::erase(taken, '&');
    m_err << escape_for_terminal(text) << "\n(trelmar-cli cannot ask: answered " << escape_for_terminal(taken) << ")\n";
    return safe;
}

} // namespace trelmar::cli
