#include "cli/stream_prompt.h"

#include <ostream>

namespace trelmar::cli {

void StreamPrompt::error(const std::string& text)
{
    m_err << text << '\n';
}

void StreamPrompt::info(const std::string& text)
{
    m_err << text << '\n';
}

bool StreamPrompt::ask(const std::string& text)
{
    m_err << text << "\n(trelmar-cli cannot ask: answered No)\n";
    return false;
}

} // namespace trelmar::cli
