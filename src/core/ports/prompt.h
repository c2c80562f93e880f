// How the core and the windows talk to the user: message boxes in the GUI, scripted in tests.
#pragma once

#include <string>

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
};

} // namespace trelmar
