// How the core and the windows talk to the user: message boxes in the GUI, scripted in tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trelmar {

class Prompt
{
public:
    virtual ~Prompt() = default;
    // Error icon, one OK button.
    virtual void error(const std::string& text) = 0;
    // Information icon, one OK button.
    virtual void info(const std::string& text) = 0;
    // Confirmation icon, Yes and No; true for Yes.
    virtual bool ask(const std::string& text) = 0;
    // Confirmation icon, one button per choice ("&" marks its key); the index of the one taken.
    // safe is the default button and what closing the box answers.
    virtual std::size_t choose(const std::string& text, const std::vector<std::string>& choices, std::size_t safe) = 0;
};

} // namespace trelmar
