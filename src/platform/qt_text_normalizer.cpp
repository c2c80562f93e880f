/*
 * Composes UTF-8 text to NFC through QString: e followed by U+0301 becomes é.
 */
#include "platform/qt_text_normalizer.h"

#include <QString>

namespace trelmar {

std::string QtTextNormalizer::composed(const std::string& utf8) const
{
    return QString::fromStdString(utf8).normalized(QString::NormalizationForm_C).toStdString();
}

} // namespace trelmar
