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
        char kind; // 'e' error, 'i' info, 'q' question, 'c' choice
        std::string text;
    };

    void error(const std::string& text) override { shown.push_back({'e', text}); }
    // The texts of the error boxes shown, in order.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const auto& s : shown)
            if (s.kind == 'e')
                out.push_back(s.text);
        return out;
    }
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

    // The choice from choices, else the safe one; offered keeps each choice question's buttons.
    std::size_t choose(const std::string& text, const std::vector<std::string>& choices, std::size_t safe) override
    {
        shown.push_back({'c', text});
        offered.push_back(choices);
        if (choices_taken.empty())
            return safe;
        const std::size_t c = choices_taken.front();
        choices_taken.pop_front();
        return c;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<std::size_t> choices_taken;
    std::vector<std::vector<std::string>> offered;
};

} // namespace trelmar::testing
