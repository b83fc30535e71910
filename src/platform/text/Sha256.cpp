/*
 * Feeds the whole input to Nettle in one update and writes the digest out as hexadecimal text,
 * keeping no state between calls.
 */
#include "platform/text/Sha256.h"

#include <nettle/sha2.h>

#include <array>
#include <cstdint>

namespace ash {

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context{};
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (std::uint8_t byte : digest) {
    // The high half goes first, so 0x3f becomes "3f".
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

}  // namespace ash
