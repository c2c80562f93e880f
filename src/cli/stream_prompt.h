// Prompt for a program without windows: messages go to standard error, and a question, which
// no one is there to answer, takes the answer that changes nothing.
#pragma once

#include "core/ports/prompt.h"

#include <iosfwd>

namespace trelmar::cli {

class StreamPrompt : public Prompt
{
public:
    explicit StreamPrompt(std::ostream& err)
        : m_err(err)
    {
    }

    void error(const std::string& text) override;
    void info(const std::string& text) override;
    // Prints the question and answers No.
    bool ask(const std::string& text) override;
    // Prints the question and takes the safe choice.
    std::size_t choose(const std::string& text, const std::vector<std::string>& choices, std::size_t safe) override;

private:
    std::ostream& m_err;
};

} // namespace trelmar::cli
