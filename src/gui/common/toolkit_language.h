// The toolkit's own texts (standard buttons, file dialogs, context menus) in our language.
#pragma once

#include <QTranslator>

#include <string>

namespace trelmar {

class ToolkitLanguage
{
public:
    // Installs the toolkit's translation for locale (the language file's LOCALE); an empty
    // locale, or one the system has no translation for, leaves the toolkit's English.
    void follow(const std::string& locale);
    // The locale whose translation is installed; empty when none is.
    const std::string& installed() const { return m_installed; }

private:
    QTranslator m_translator;
    std::string m_locale;
    std::string m_installed;
};

} // namespace trelmar
