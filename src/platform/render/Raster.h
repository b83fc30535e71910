#pragma once

#include <SDL.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/Math.h"

namespace ash {

// Software drawing into 32-bit ARGB surfaces (SDL_PIXELFORMAT_ARGB8888, straight alpha), or their
// red-first twins (ABGR8888: the bytes a browser's canvas takes), always inside the surface's clip
// rectangle. Shapes are paths of closed contours filled by the non-zero
// rule with anti-aliased edges: contours made with the same orientation add up, and one made as
// a hole cuts it out. Anything else is left alone. A picture composited onto a surface of the other
// order is turned as it is read.
class Raster {
 public:
  using Contour = std::vector<Vec2>;
  using Path = std::vector<Contour>;
  // A factor in [0, 1] for the pixel whose centre is (x, y); used for radial fills.
  using Mask = std::function<float(float x, float y)>;

  [[nodiscard]] static bool Supports(const SDL_Surface* surface);
  [[nodiscard]] static SDL_Surface* CreateSurface(int width, int height,
                                                  bool redFirst = false);  // cleared to transparent
  [[nodiscard]] static Uint32 Pack(Color color);                           // opaque unless color.a < 1
  [[nodiscard]] static Color Unpack(Uint32 pixel);

  static void FillRect(SDL_Surface* target, const SDL_Rect& rect, Color color);
  static void FillPath(SDL_Surface* target, const Path& path, Color color, const Mask& mask = {});
  static void FillRoundedRect(SDL_Surface* target, Rect rect, float radius, Color color, const Mask& mask = {});
  // A border of the given width just inside the rectangle.
  static void StrokeRoundedRect(SDL_Surface* target, Rect rect, float radius, float width, Color color);
  // Composites the part `from` of a picture with its top-left at (x, y), its alpha
  // scaled by `alpha`.
  static void Blend(SDL_Surface* target, SDL_Surface* source, const SDL_Rect& from, int x, int y, float alpha,
                    const Mask& mask = {});
  // The same part copied as it is, alpha and all: for a picture known to be opaque, where
  // compositing would give the same pixels at many times the cost.
  static void Copy(SDL_Surface* target, SDL_Surface* source, const SDL_Rect& from, int x, int y);

  // Resamples all of `source` into the box `to` of `target` (bilinear; a halving is the mean of
  // each 2x2 block, the same size a copy), writing only the target pixels inside `part` and the target's clip. Both
  // surfaces 32-bit, xRGB or xBGR (a browser canvas), either way round; the result is opaque. Any part gives the same
  // pixels as the whole.
  static void Scale(SDL_Surface* source, SDL_Surface* target, const SDL_Rect& to, const SDL_Rect& part);

  // Contour builders; `hole` gives the orientation that cuts out of a filled contour.
  [[nodiscard]] static Contour Oriented(Contour contour, bool hole = false);
  [[nodiscard]] static Contour Polygon(std::initializer_list<Vec2> points, bool hole = false);
  [[nodiscard]] static Contour Circle(Vec2 centre, float radius, bool hole = false);
  [[nodiscard]] static Contour RoundedRect(Rect rect, float radius, bool hole = false);
  // Part of a ring between two angles (radians, clockwise on screen from the +x axis).
  [[nodiscard]] static Contour Sector(Vec2 centre, float innerRadius, float outerRadius, float fromAngle, float toAngle,
                                      bool hole = false);
  // A straight bar from a to b.
  [[nodiscard]] static Contour Bar(Vec2 a, Vec2 b, float thickness, bool hole = false);
  // Points given in a unit square, placed into a box.
  [[nodiscard]] static Contour InBox(const Contour& unit, Rect box);
};

}  // namespace ash
