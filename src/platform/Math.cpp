/*
 * Converts between colour text and float channels. Parsing accepts hex digits after "#" or a name
 * from a fixed table, while formatting writes only red, green and blue, so alpha is lost on a
 * round trip.
 */
#include "platform/Math.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace ash {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names are compared whole and by case, so "Red" finds nothing.
constexpr std::array<std::pair<std::string_view, Color>, 14> kNamedColors{{
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
    {"orange", {1, 0.64705884f, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"clear", {0, 0, 0, 0}},
}};

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" becomes 1, 128/255 (about
    // 0.502), 0 and 1.
    std::array<float, 4> channels{1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (const auto& [name, color] : kNamedColors) {
    if (name == text) return color;
  }
  return std::nullopt;
}

std::string ColorToHex(const Color& color) {
  auto channel = [](float v) {
    // Clamping first keeps a channel such as 1.2 at two digits. Halves round away from zero: 0.5
    // gives 127.5, then 128, printed as 80.
    long n = std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f);
    return static_cast<unsigned>(n);
  };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
  return buffer;
}

}  // namespace ash
