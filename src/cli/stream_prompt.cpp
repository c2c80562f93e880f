#include "cli/stream_prompt.h"

#include "core/app/utf8_text.h"

#include <ostream>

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

} // namespace trelmar::cli
