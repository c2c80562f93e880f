#include "core/archive/sha256.h"

#include <nettle/sha2.h>

#include <array>

namespace trelmar {

std::string sha256_hex(std::string_view data)
{
    // Nettle, as libarchive brings it anyway: OpenSSL's libcrypto would add 1.4 MiB of resident
    // pages to every start of the configurator for this one digest.
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

} // namespace trelmar
