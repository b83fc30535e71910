#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "platform/Math.h"
#include "platform/render/Raster.h"

namespace ash {

// Draws a picture in unit coordinates (0..1, y down) inside the centred square it gets, filled
// with one ink and its darker shades: what the painted item pictures and portraits are made of.
class Pen {
 public:
  // `margin` is the share of the square's side the picture may use.
  Pen(SDL_Surface* surface, SDL_Rect rect, Color tint, float margin = 0.92f, float shadeFactor = 0.45f)
      : target(surface), ink(tint), defaultShade(shadeFactor) {
    const float side = static_cast<float>(std::min(rect.w, rect.h)) * margin;
    box = {static_cast<float>(rect.x) + (static_cast<float>(rect.w) - side) * 0.5f,
           static_cast<float>(rect.y) + (static_cast<float>(rect.h) - side) * 0.5f, side, side};
  }

  [[nodiscard]] Vec2 At(float u, float v) const { return {box.x + u * box.w, box.y + v * box.h}; }
  [[nodiscard]] float Len(float u) const { return u * box.w; }

  [[nodiscard]] Raster::Contour Poly(std::initializer_list<Vec2> unit, bool hole = false) const {
    return Raster::Oriented(Raster::InBox(Raster::Contour(unit), box), hole);
  }
  // A plus sign centred on (cx, cy): arms `arm` wide on each side, reaching `reach` out.
  [[nodiscard]] Raster::Contour Cross(float cx, float cy, float arm, float reach, bool hole = false) const {
    return Poly({{cx - arm, cy - reach},
                 {cx + arm, cy - reach},
                 {cx + arm, cy - arm},
                 {cx + reach, cy - arm},
                 {cx + reach, cy + arm},
                 {cx + arm, cy + arm},
                 {cx + arm, cy + reach},
                 {cx - arm, cy + reach},
                 {cx - arm, cy + arm},
                 {cx - reach, cy + arm},
                 {cx - reach, cy - arm},
                 {cx - arm, cy - arm}},
                hole);
  }
  [[nodiscard]] Raster::Contour Disc(float u, float v, float r, bool hole = false) const {
    return Raster::Circle(At(u, v), Len(r), hole);
  }
  [[nodiscard]] Raster::Contour Box(float u0, float v0, float u1, float v1, float radius = 0.0f,
                                    bool hole = false) const {
    const Vec2 a = At(u0, v0), b = At(u1, v1);
    return Raster::RoundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, Len(radius), hole);
  }
  [[nodiscard]] Raster::Contour Line(float u0, float v0, float u1, float v1, float thickness, bool hole = false) const {
    return Raster::Bar(At(u0, v0), At(u1, v1), Len(thickness), hole);
  }
  // Angles in radians, clockwise on screen from +x; pi to 2 pi is the upper half.
  [[nodiscard]] Raster::Contour Arc(float u, float v, float inner, float outer, float from, float to,
                                    bool hole = false) const {
    return Raster::Sector(At(u, v), Len(inner), Len(outer), from, to, hole);
  }
  // A five-pointed star, one point up.
  [[nodiscard]] Raster::Contour Star(float u, float v, float outer, float inner) const {
    constexpr float kPi = std::numbers::pi_v<float>;
    Raster::Contour star;
    for (int i = 0; i < 10; ++i) {
      const float r = i % 2 == 0 ? outer : inner;
      const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
      star.push_back(At(u + r * std::cos(a), v + r * std::sin(a)));
    }
    return Raster::Oriented(std::move(star));
  }

  void Fill(const Raster::Path& path) const { Raster::FillPath(target, path, ink); }
  // Details in a darker shade of the same ink.
  void Shade(const Raster::Path& path) const { Shade(path, defaultShade); }
  void Shade(const Raster::Path& path, float factor) const {
    Raster::FillPath(target, path, {ink.r * factor, ink.g * factor, ink.b * factor, ink.a});
  }
  void Faint(const Raster::Path& path, float alpha) const {
    Raster::FillPath(target, path, ink.WithAlpha(ink.a * alpha));
  }

 private:
  SDL_Surface* target;
  Color ink;
  float defaultShade;
  Rect box;
};

}  // namespace ash
