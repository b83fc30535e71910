#pragma once

#include <string>
#include <string_view>

namespace ash {

// SHA-256 of the bytes, as 64 lower-case hexadecimal digits (Nettle).
std::string Sha256Hex(std::string_view bytes);

}  // namespace ash
