#include "gui/common/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace trelmar {

void ToolkitLanguage::follow(const std::string& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    if (!m_installed.empty()) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed.clear();
    }
    if (locale.empty())
        return;
    // "qtbase_de_CH" falls back to "qtbase_de" when the system has no translation of its own.
    if (m_translator.load(QStringLiteral("qtbase_") + QString::fromStdString(locale),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&m_translator))
        m_installed = locale;
}

} // namespace trelmar
