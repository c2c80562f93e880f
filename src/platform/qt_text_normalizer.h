// TextNormalizer on QString.
#pragma once

#include "core/ports/text_normalizer.h"

namespace trelmar {

class QtTextNormalizer : public TextNormalizer
{
public:
    std::string composed(const std::string& utf8) const override;
};

} // namespace trelmar
