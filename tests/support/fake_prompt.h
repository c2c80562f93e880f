// Prompt that records every message and answers questions from a script.
#pragma once

#include "core/ports/prompt.h"

#include <deque>
#include <string>
#include <vector>

namespace trelmar::testing {

class FakePrompt : public Prompt
{
public:
    struct Shown
    {
        char kind; // 'e' error, 'i' info, 'q' question
        std::string text;
    };

    void error(const std::string& text) override { shown.push_back({'e', text}); }
    void info(const std::string& text) override { shown.push_back({'i', text}); }
    bool ask(const std::string& text) override
    {
        shown.push_back({'q', text});
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
};

} // namespace trelmar::testing
