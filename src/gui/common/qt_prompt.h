// Prompt answered with real message boxes.
#pragma once

#include "core/ports/prompt.h"

class QWidget;

namespace trelmar {

struct AppContext;

class QtPrompt : public Prompt
{
public:
    // Questions label their buttons in the language the table holds.
    explicit QtPrompt(const AppContext& app)
        : m_app(app)
    {
    }
    void error(const std::string& text) override;
    void info(const std::string& text) override;
    bool ask(const std::string& text) override;
    std::size_t choose(const std::string& text, const std::vector<std::string>& choices, std::size_t safe) override;

private:
    const AppContext& m_app;
};

} // namespace trelmar
