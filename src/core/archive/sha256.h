// SHA-256 of a byte string, as the lowercase hex digits a manifest or a history entry keeps;
// defined with the zip codec over libarchive (libarchive_zip_codec.cpp).
#pragma once

#include <string>
#include <string_view>

namespace trelmar {

std::string sha256_hex(std::string_view data);

} // namespace trelmar
