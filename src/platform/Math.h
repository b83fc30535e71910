#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

// Screen rectangle in logical pixels, origin top-left, y growing downwards.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  [[nodiscard]] Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  [[nodiscard]] Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
  [[nodiscard]] Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// "#RRGGBB", "#RRGGBBAA" or a named colour ("white", "red", ...). None for anything else.
std::optional<Color> ParseColor(std::string_view text);
// Six-digit upper-case hexadecimal RGB, each channel x 255 rounded to the nearest integer.
std::string ColorToHex(const Color& color);

}  // namespace ash
