// SHA-256 of a byte string, as the lowercase hex digits a manifest or a history entry keeps.
#pragma once

#include <string>
#include <string_view>

namespace trelmar {

std::string sha256_hex(std::string_view data);

} // namespace trelmar
