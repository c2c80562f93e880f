// Unicode normalisation, which needs the platform's Unicode tables.
#pragma once

#include <string>

namespace trelmar {

class TextNormalizer
{
public:
    virtual ~TextNormalizer() = default;
    // The composed form (NFC) of valid UTF-8 text: "Cafe" + U+0301 gives "Caf" + U+00E9.
    virtual std::string composed(const std::string& utf8) const = 0;
};

} // namespace trelmar
