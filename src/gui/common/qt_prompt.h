// Prompt answered with real message boxes.
#pragma once

#include "core/ports/prompt.h"

class QWidget;

namespace trelmar {

class QtPrompt : public Prompt
{
public:
    void error(const std::string& text) override;
    void info(const std::string& text) override;
    bool ask(const std::string& text) override;
};

} // namespace trelmar
