// Drawing into 32-bit surfaces by hand: fills, paths, strokes, pictures composited or copied,
// scaling and the shapes' contours.
// Sections: surfaces and colours, fills and strokes, compositing pictures, scaling, contours.
#include "platform/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace ash {

namespace {

// Each sample row adds a quarter of a pixel's coverage, so a horizontal edge softens in steps of
// 1/4 while a vertical one is exact.
constexpr int kSubRows = 4;  // vertical samples per pixel row; horizontal coverage is exact
constexpr float kPi = std::numbers::pi_v<float>;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Division by 255 rounded down, without a divide. It is exact for the products used here, which
// reach at most 255 * 255 = 65025: 254 gives 0, 255 gives 1, 65025 gives 255.
inline Uint32 Div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// Straight-alpha "over" of one colour with alpha `a` (0..255) onto a pixel.
inline void BlendPixel(Uint32& d, Uint32 sr, Uint32 sg, Uint32 sb, Uint32 a) {
  if (a == 0) return;
  if (a >= 255) {
    d = 0xFF000000u | (sr << 16) | (sg << 8) | sb;
    return;
  }
  const Uint32 da = d >> 24;
  const Uint32 dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
  const Uint32 inv = 255 - a;
  // An opaque pixel stays opaque, so its channels are a plain weighted mean: 200 at alpha 128 over
  // 100 is (25600 + 12700) / 255 = 150. The weights add up to 255, so a channel cannot spill into
  // its neighbour.
  if (da == 255) {
    d = 0xFF000000u | (Div255(sr * a + dr * inv) << 16) | (Div255(sg * a + dg * inv) << 8) | Div255(sb * a + db * inv);
    return;
  }
  // Onto a see-through picture (sprites are painted on a transparent scratch surface).
  const Uint32 keep = Div255(da * inv);
  // What is left of the old pixel is its alpha scaled by what the new colour lets through. Alpha
  // 128 over alpha 128 keeps 128 * 127 / 255 = 63, so the result has alpha 191.
  const Uint32 oa = a + keep;
  if (oa == 0) return;
  // Straight alpha needs the colour divided by the new alpha again, with oa / 2 added to round to
  // nearest. With the numbers above, 200 over 100 is (25600 + 6300 + 95) / 191 = 167.
  const Uint32 r = (sr * a + dr * keep + oa / 2) / oa;
  const Uint32 g = (sg * a + dg * keep + oa / 2) / oa;
  const Uint32 b = (sb * a + db * keep + oa / 2) / oa;
  d = (oa << 24) | (r << 16) | (g << 8) | b;
}

// SDL keeps the clip rectangle inside the surface, so an area intersected with it can be written
// without further bounds checks.
SDL_Rect ClipOf(const SDL_Surface* s) { return s->clip_rect; }

bool RedFirst(const SDL_Surface* s) { return s->format->format == SDL_PIXELFORMAT_ABGR8888; }

// A colour's bytes in the order the target keeps them: (channel at bit 16, green, channel at bit 0).
struct Bytes {
  Uint32 high, g, low;
};
// The channels are put in the target's order once here, so BlendPixel and the fill loops can work
// on bits 16, 8 and 0 without knowing the format.
Bytes BytesFor(const SDL_Surface* target, const Color& c) {
  const Uint32 r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b);
  return RedFirst(target) ? Bytes{b, g, r} : Bytes{r, g, b};
}

// Alpha and green stay in place while the other two bytes change seats: 0x80112233 becomes
// 0x80332211. Applying it twice gives the pixel back, so one function serves both directions.
inline Uint32 SwapRedBlue(Uint32 p) { return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; }

// False also when either rectangle is empty or has a negative size. The band arithmetic below
// relies on that to drop strips that fall outside the clip.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// The pitch counts bytes and may include padding, so the step is taken on a byte pointer before
// the cast. The row number is not checked; callers pass rows already clipped.
Uint32* Row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

// The shoelace sum. With y down, a contour running clockwise on screen is positive: (0,0), (1,0),
// (1,1), (0,1) gives 1. An empty contour gives 0.
float SignedArea(const Raster::Contour& c) {
  float area = 0;
  for (size_t i = 0, n = c.size(); i < n; ++i) {
    const Vec2& p = c[i];
    const Vec2& q = c[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  return area * 0.5f;
}

// About 2 * sqrt(radius) segments per quarter turn, so larger arcs stay smooth without the count
// growing as fast as the radius: radius 16 takes 8 for a quarter and 32 for a full circle. The
// lower limit of 3 keeps a tiny circle a polygon with area.
int ArcSteps(float radius, float sweep) {
  int steps = static_cast<int>(std::ceil(std::sqrt(std::max(radius, 0.0f)) * 2.0f * sweep / (kPi / 2)));
  return std::clamp(steps, 3, 96);
}

// One side of a contour, stored from its top (x0, y0) down to y1, with slope as the change of x
// per unit of y. The dir is 1 if the contour ran downwards along it and -1 if upwards, which is
// what the winding count needs.
struct Edge {
  float x0, y0, y1, slope;
  int dir;
};

// Working memory of FillPath, kept between calls to save allocations. For one pixel row, direct
// holds the coverage of partly covered pixels, and run holds changes to a running sum that covers
// whole stretches of pixels.
struct Scratch {
  std::vector<float> direct;
  std::vector<float> run;
  std::vector<std::pair<float, int>> crossings;
  std::vector<Edge> edges;
  std::vector<const Edge*> active;
};

// One set per thread: pictures may be prepared off the main thread (SpritePainter).
Scratch& Buffers() {
  // FillPath holds on to these buffers while it calls the mask, so a mask must not fill a path
  // itself on the same thread.
  thread_local Scratch scratch;
  return scratch;
}

}  // namespace

// --- surfaces and colours ------------------------------------------------------------------------

bool Raster::Supports(const SDL_Surface* surface) {
  return surface && surface->pixels && surface->format &&
         (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_ABGR8888);
}

// Sizes below 1 are raised to 1, and the surface starts fully transparent. The result is null if
// SDL cannot create it; otherwise the caller owns it.
SDL_Surface* Raster::CreateSurface(int width, int height, bool redFirst) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                  redFirst ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    SDL_FillRect(s, nullptr, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  }
  return s;
}

// The order is ARGB whatever surface the value is meant for; code that writes to a target of
// either order goes through BytesFor instead.
Uint32 Raster::Pack(Color c) {
  return (static_cast<Uint32>(ToByte(c.a)) << 24) | (static_cast<Uint32>(ToByte(c.r)) << 16) |
         (static_cast<Uint32>(ToByte(c.g)) << 8) | ToByte(c.b);
}

Color Raster::Unpack(Uint32 p) {
  return {static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
          static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

// --- fills and strokes ---------------------------------------------------------------------------

void Raster::FillRect(SDL_Surface* target, const SDL_Rect& rect, Color color) {
  if (!Supports(target) || color.a <= 0.0f) return;
  SDL_Rect area;
  if (!Intersect(rect, ClipOf(target), area)) return;
  const Uint32 a = ToByte(color.a);
  // A positive alpha below about 0.002 still rounds to 0, and then there is nothing to draw.
  if (a == 0) return;
  const auto [r, g, b] = BytesFor(target, color);
  if (a == 255) {
    // Plain stores: SDL_FillRect streams past the cache, and what is filled is blended onto next.
    const Uint32 packed = 0xFF000000u | (r << 16) | (g << 8) | b;
    for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(Row(target, y) + area.x, area.w, packed);
    return;
  }
  for (int y = area.y; y < area.y + area.h; ++y) {
    Uint32* row = Row(target, y);
    for (int x = area.x; x < area.x + area.w; ++x) BlendPixel(row[x], r, g, b, a);
  }
}

void Raster::FillPath(SDL_Surface* target, const Path& path, Color color, const Mask& mask) {
  if (!Supports(target) || color.a <= 0.0f) return;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  Scratch& buf = Buffers();
  buf.edges.clear();
  for (const auto& contour : path) {
    // Contours with fewer than three points enclose nothing and are skipped. The empty contour
    // that Bar returns for a line without length ends here.
    for (size_t i = 0, n = contour.size(); n >= 3 && i < n; ++i) {
      const Vec2& p = contour[i];
      const Vec2& q = contour[(i + 1) % n];
      // One infinite or NaN coordinate drops the whole path, because the bounds are converted to
      // int below and that is undefined for such values.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      // A horizontal side crosses no sample row, and its slope would divide by zero. Its end
      // points have already been counted in the bounds.
      if (p.y == q.y) continue;
      const bool down = q.y > p.y;
      const Vec2& top = down ? p : q;
      const Vec2& bottom = down ? q : p;
      buf.edges.push_back({top.x, top.y, bottom.y, (bottom.x - top.x) / (bottom.y - top.y), down ? 1 : -1});
    }
  }
  if (buf.edges.empty()) return;
  SDL_Rect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
  box.w = static_cast<int>(std::ceil(maxX)) - box.x;
  box.h = static_cast<int>(std::ceil(maxY)) - box.y;
  SDL_Rect area;
  if (!Intersect(box, ClipOf(target), area)) return;

  const float alpha = std::clamp(color.a, 0.0f, 1.0f) * 255.0f;
  const auto [r, g, b] = BytesFor(target, color);
  const int width = area.w;
  // A span may end exactly at the right border, so index width is written to as well. The arrays
  // must therefore reach past the last pixel.
  buf.direct.assign(static_cast<size_t>(width) + 2, 0.0f);
  buf.run.assign(static_cast<size_t>(width) + 2, 0.0f);
  const float left = static_cast<float>(area.x), right = static_cast<float>(area.x + width);
  constexpr float weight = 1.0f / kSubRows;

  // Edges by their top, so each sample row looks only at the edges it crosses (a rounded box
  // has hundreds of edges and most rows cross two).
  std::sort(buf.edges.begin(), buf.edges.end(), [](const Edge& p, const Edge& q) { return p.y0 < q.y0; });
  // The active list points into buf.edges, so the edges must not be added to or sorted again from
  // here on.
  size_t nextEdge = 0;
  buf.active.clear();
  for (int y = area.y; y < area.y + area.h; ++y) {
    int lo = width, hi = -1;
    for (int s = 0; s < kSubRows; ++s) {
      // Samples lie in the middle of each quarter row: for y = 10 they are 10.125, 10.375, 10.625
      // and 10.875.
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
      while (nextEdge < buf.edges.size() && buf.edges[nextEdge].y0 <= sy) buf.active.push_back(&buf.edges[nextEdge++]);
      // An edge counts from its top inclusive to its bottom exclusive. Where two edges meet at a
      // vertex on a sample row, a contour passing through is thus counted once, not twice.
      std::erase_if(buf.active, [sy](const Edge* e) { return sy >= e->y1; });
      buf.crossings.clear();
      for (const Edge* e : buf.active) buf.crossings.emplace_back(e->x0 + (sy - e->y0) * e->slope, e->dir);
      if (buf.crossings.size() < 2) continue;
      std::sort(buf.crossings.begin(), buf.crossings.end());
      // Non-zero winding: a span opens when the count leaves 0 and closes when it returns. A shape
      // from 2 to 10 with a hole from 5 to 7 counts -1, 0, -1, 0, which fills 2 to 5 and 7 to 10.
      // Overlapping contours of the same direction merge into one span.
      int winding = 0;
      float start = 0;
      for (const auto& [x, dir] : buf.crossings) {
        const int before = winding;
        winding += dir;
        if (before == 0 && winding != 0) {
          start = x;
        } else if (before != 0 && winding == 0) {
          // Spans are cut to the drawn area and made relative to it. One that lies wholly to one
          // side collapses to zero width and is skipped.
          float xa = std::clamp(start, left, right) - left;
          float xb = std::clamp(x, left, right) - left;
          if (xb <= xa) continue;
          const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
          if (ia == ib) {
            buf.direct[ia] += (xb - xa) * weight;
          } else {
            // A span from 2.25 to 5.5 adds 0.75 / 4 to pixel 2 and 0.5 / 4 to pixel 5, while run
            // rises by 1/4 at 3 and falls by 1/4 at 5, so pixels 3 and 4 get the full quarter. The
            // cost does not depend on the span's length.
            buf.direct[ia] += (static_cast<float>(ia + 1) - xa) * weight;
            buf.run[ia + 1] += weight;
            buf.run[ib] -= weight;
            buf.direct[ib] += (xb - static_cast<float>(ib)) * weight;
          }
          lo = std::min(lo, ia);
          // The end pixel may be the one past the border, which has no place in the row, so hi
          // stops at the last real pixel.
          hi = std::max(hi, std::min(ib, width - 1));
        }
      }
    }
    if (hi < lo) continue;
    Uint32* row = Row(target, y);
    float running = 0;
    for (int i = lo; i <= hi; ++i) {
      // The sum of run up to here is the coverage from spans that cross this pixel completely;
      // direct adds the partial ends. Both are cleared as they are read, before the skip below, so
      // the next row starts from zeros.
      running += buf.run[i];
      float coverage = std::min(1.0f, buf.direct[i] + running);
      buf.direct[i] = 0;
      buf.run[i] = 0;
      if (coverage <= 0.002f) continue;
      const int px = area.x + i;
      if (mask) coverage *= std::clamp(mask(static_cast<float>(px) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
      BlendPixel(row[px], r, g, b, static_cast<Uint32>(coverage * alpha + 0.5f));
    }
    // A span that ended at the right border left its closing entry one past hi, where the loop did
    // not reach. Left there, it would leak into later rows.
    buf.run[hi + 1] = 0;
    buf.direct[hi + 1] = 0;
  }
}

void Raster::FillRoundedRect(SDL_Surface* target, Rect rect, float radius, Color color, const Mask& mask) {
  if (!Supports(target) || rect.w <= 0 || rect.h <= 0) return;
  const Path path{RoundedRect(rect, radius)};
  // The same limit that RoundedRect applies, so the rows worked out here match the corners of the
  // path.
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  // The first and last bounds of the rows that are full height and free of corners. A rectangle at
  // y = 10.5, 40 high with radius 6, has them from 17 up to but not including 44.
  const int y0 = static_cast<int>(std::ceil(rect.y + radius)),
            y1 = static_cast<int>(std::floor(rect.y + rect.h - radius));
  // A mask has to be asked for each pixel, which the plain band cannot do, and with fewer than two
  // straight rows splitting gains nothing.
  if (mask || y1 - y0 < 2) {
    FillPath(target, path, color, mask);
    return;
  }
  // Only the rows with corners need the rasteriser; between them it is a plain band.
  const SDL_Rect outer = target->clip_rect;
  const SDL_Rect bands[2] = {{outer.x, outer.y, outer.w, y0 - outer.y}, {outer.x, y1, outer.w, outer.y + outer.h - y1}};
  for (const SDL_Rect& band : bands) {
    SDL_Rect part;
    if (!Intersect(band, outer, part)) continue;
    // The clip is narrowed within the caller's own, so the path is drawn once per band without
    // reaching the rows between. It must be put back afterwards.
    SDL_SetClipRect(target, &part);
    FillPath(target, path, color);
  }
  SDL_SetClipRect(target, &outer);
  const int x0 = static_cast<int>(std::lround(rect.x)), x1 = static_cast<int>(std::lround(rect.x + rect.w));
  FillRect(target, {x0, y0, x1 - x0, y1 - y0}, color);
}

void Raster::StrokeRoundedRect(SDL_Surface* target, Rect rect, float radius, float width, Color color) {
  if (rect.w <= 0 || rect.h <= 0 || width <= 0) return;
  Path path{RoundedRect(rect, radius)};
  Rect inner{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
  // The inner outline runs the other way and so cuts a hole. Its radius is smaller by the width,
  // which keeps the line equally thick round the corners: radius 8 and width 2 give 6. If no
  // inside is left, the shape is filled solid.
  if (inner.w > 0 && inner.h > 0) path.push_back(RoundedRect(inner, std::max(0.0f, radius - width), true));
  if (!Supports(target) || inner.w <= 0 || inner.h <= 0) {
    FillPath(target, path, color);
    return;
  }
  // The outline covers little of its box: the rasteriser only visits the bands with corners and
  // the two thin side strips between them, not the hollow middle.
  const SDL_Rect outer = target->clip_rect;
  // The top and bottom bands must hold the corners and the full thickness of the horizontal sides,
  // whichever is larger, plus a pixel for soft edges.
  const float corner = std::max(radius, width) + 1.0f;
  const int top = static_cast<int>(std::ceil(rect.y + corner));
  const int bottom = static_cast<int>(std::floor(rect.y + rect.h - corner));
  const int left = static_cast<int>(std::ceil(rect.x + width + 1.0f));
  const int right = static_cast<int>(std::floor(rect.x + rect.w - width - 1.0f));
  if (bottom <= top || right <= left) {
    FillPath(target, path, color);
    return;
  }
  // The four strips do not overlap. If they did, a translucent outline would be blended twice and
  // show darker patches.
  const SDL_Rect parts[4] = {{outer.x, outer.y, outer.w, top - outer.y},
                             {outer.x, bottom, outer.w, outer.y + outer.h - bottom},
                             {outer.x, top, left - outer.x, bottom - top},
                             {right, top, outer.x + outer.w - right, bottom - top}};
  for (const SDL_Rect& part : parts) {
    SDL_Rect clip;
    if (!Intersect(part, outer, clip)) continue;
    SDL_SetClipRect(target, &clip);
    FillPath(target, path, color);
  }
  SDL_SetClipRect(target, &outer);
}

// --- compositing pictures ------------------------------------------------------------------------

namespace {

// The target pixels that the part `from` of a picture placed with that part's corner at (x, y)
// reaches inside the target's clip; (x, y) becomes where the picture's own corner lands.
bool Placement(const SDL_Surface* target, const SDL_Surface* source, const SDL_Rect& from, int& x, int& y,
               SDL_Rect& area) {
  SDL_Rect part;
  const SDL_Rect whole{0, 0, source->w, source->h};
  if (!Intersect(from, whole, part)) return false;
  // Keep (x, y) where `from`'s corner lands, even when `from` reached past the picture.
  x += part.x - from.x;
  y += part.y - from.y;
  // x and y may already have moved when this fails, so callers must not use them after a false
  // result.
  if (!Intersect({x, y, part.w, part.h}, ClipOf(target), area)) return false;
  // From here a target pixel tx reads source column tx - x. A part starting at column 10 and
  // placed at 100 puts the picture's corner at 90, so tx = 100 reads column 10.
  x -= part.x;
  y -= part.y;
  return true;
}

}  // namespace

// Pixels are replaced, alpha included, with no blending. Source and target memory must not
// overlap, as memcpy does not allow it.
void Raster::Copy(SDL_Surface* target, SDL_Surface* source, const SDL_Rect& from, int x, int y) {
  SDL_Rect area;
  if (!Supports(target) || !Supports(source) || !Placement(target, source, from, x, y, area)) return;
  const bool swap = RedFirst(source) != RedFirst(target);
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    Uint32* out = Row(target, ty) + area.x;
    const Uint32* in = Row(source, ty - y) + (area.x - x);
    if (!swap) {
      std::memcpy(out, in, static_cast<size_t>(area.w) * 4);
    } else {
      for (int i = 0; i < area.w; ++i) out[i] = SwapRedBlue(in[i]);
    }
  }
}

void Raster::Blend(SDL_Surface* target, SDL_Surface* source, const SDL_Rect& from, int x, int y, float alpha,
                   const Mask& mask) {
  SDL_Rect area;
  // Both surfaces are checked before Placement, which reads their fields without a null test.
  if (!Supports(target) || !Supports(source) || alpha <= 0.0f || !Placement(target, source, from, x, y, area)) return;
  const Uint32 scale = ToByte(alpha);
  // A picture kept in the other byte order is turned as it is read.
  const bool swap = RedFirst(source) != RedFirst(target);
  if (scale == 255 && !mask) {
    // The common case of a picture at full opacity: opaque pixels are copied as they are.
    for (int ty = area.y; ty < area.y + area.h; ++ty) {
      Uint32* out = Row(target, ty);
      const Uint32* in = Row(source, ty - y);
      for (int tx = area.x; tx < area.x + area.w; ++tx) {
        const Uint32 p = swap ? SwapRedBlue(in[tx - x]) : in[tx - x];
        const Uint32 a = p >> 24;
        if (a == 0xFF) {
          out[tx] = p;
        } else if (a != 0) {
          BlendPixel(out[tx], (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, a);
        }
      }
    }
    return;
  }
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    Uint32* out = Row(target, ty);
    const Uint32* in = Row(source, ty - y);
    for (int tx = area.x; tx < area.x + area.w; ++tx) {
      const Uint32 p = swap ? SwapRedBlue(in[tx - x]) : in[tx - x];
      // The pixel's own alpha and the overall opacity multiply: 128 with 128 gives 16384 / 255 =
      // 64.
      Uint32 a = Div255((p >> 24) * scale);
      if (a == 0) continue;
      if (mask) {
        a = static_cast<Uint32>(
            std::lround(static_cast<float>(a) *
                        std::clamp(mask(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f), 0.0f, 1.0f)));
      }
      BlendPixel(out[tx], (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, a);
    }
  }
}

namespace {

// --- scaling -------------------------------------------------------------------------------------

// Both channel pairs of two pixels at once, weight f of b in 0..256.
inline Uint32 Mix(Uint32 a, Uint32 b, Uint32 f) {
  // The two channels sit 16 bits apart, and each weighted sum is at most 255 * 256 = 65280, so
  // neither carries into the other. Mixing 100 and 200 with f = 64 gives 32000 >> 8 = 125.
  const Uint32 rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  // Alpha and green are moved down for the multiplication, and their results already land in the
  // upper byte of each lane, so no shift back is needed.
  const Uint32 ag = ((((a >> 8) & 0xFF00FFu) * (256 - f) + ((b >> 8) & 0xFF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

// Where the centre of each target pixel along one axis falls in the source: first sample and
// the weight (0..256) of the next one.
struct Tap {
  int at;
  Uint32 weight;
};
// Pixel centres are matched, hence the two halves. With 100 source pixels in a box of 40, index 10
// falls at 10.5 * 2.5 - 0.5 = 25.75: sample 25 and weight 192 for sample 26. Positions beyond the
// first or last centre repeat the border pixel.
Tap TapFor(int index, int boxSize, int sourceSize) {
  const double s = (index + 0.5) * sourceSize / boxSize - 0.5;
  if (s <= 0) return {0, 0};
  const int at = static_cast<int>(s);
  if (at >= sourceSize - 1) return {sourceSize - 1, 0};
  return {at, static_cast<Uint32>(std::lround((s - at) * 256.0))};
}

// The masks are compared and not the format's name, so 32-bit surfaces without an alpha channel
// pass too. A null surface gives false.
bool HasMasks(const SDL_Surface* s, Uint32 r, Uint32 g, Uint32 b) {
  return s && s->format->BytesPerPixel == 4 && s->format->Rmask == r && s->format->Gmask == g && s->format->Bmask == b;
}
bool IsXrgb(const SDL_Surface* s) { return HasMasks(s, 0xFF0000u, 0xFF00u, 0xFFu); }
// A browser's canvas takes its pixels red first (SDL gives its window surface that order there).
bool IsXbgr(const SDL_Surface* s) { return HasMasks(s, 0xFFu, 0xFF00u, 0xFF0000u); }

// The order is a template parameter, so the choice is made at compile time and not for each pixel.
// Alpha is forced to 255 whatever the source held.
template <bool kSwapRedBlue>
Uint32 Opaque(Uint32 xrgb) {
  if constexpr (kSwapRedBlue) xrgb = SwapRedBlue(xrgb);
  return 0xFF000000u | xrgb;
}

// The whole source is mapped onto `to`, and only `area` is written. The area must lie inside both
// `to` and the target, since positions in the source are worked out from it unchecked.
template <bool kSwapRedBlue>
void ScaleArea(SDL_Surface* source, SDL_Surface* target, const SDL_Rect& to, const SDL_Rect& area) {
  if (to.w == source->w && to.h == source->h) {
    // Drawn at the target's size (the browser's canvas): each pixel as it is, in the target's order.
    for (int y = area.y; y < area.y + area.h; ++y) {
      const Uint32* in = Row(source, y - to.y) + (area.x - to.x);
      Uint32* out = Row(target, y) + area.x;
      for (int x = 0; x < area.w; ++x) out[x] = Opaque<kSwapRedBlue>(in[x]);
    }
    return;
  }
  if (to.w * 2 == source->w && to.h * 2 == source->h) {
    // The usual window, half the canvas: the same means as below, two pixels at a time per lane.
    constexpr Uint32 kLanes = 0xFF00FFu;
    // Each lane's sum needs up to 9 bits and has 16, so one addition handles two channels. The
    // mask drops the bit that the shift pushes into the neighbouring lane. Means round down: 101
    // and 102 give 101.
    auto half = [](Uint32 a, Uint32 b) {
      return ((((a & kLanes) + (b & kLanes)) >> 1) & kLanes) |
             ((((a >> 8 & kLanes) + (b >> 8 & kLanes)) << 7) & ~kLanes);
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
      const Uint32* top = Row(source, 2 * (y - to.y));
      const Uint32* bottom = Row(source, 2 * (y - to.y) + 1);
      Uint32* out = Row(target, y);
      for (int x = area.x; x < area.x + area.w; ++x) {
        const int sx = 2 * (x - to.x);
        out[x] = Opaque<kSwapRedBlue>(half(half(top[sx], top[sx + 1]), half(bottom[sx], bottom[sx + 1])));
      }
    }
    return;
  }
  // The column positions are the same in each row, so they are worked out once. They count from
  // the box's corner and not the area's, so redrawing a part gives the same pixels as redrawing
  // the whole.
  std::vector<Tap> columns(static_cast<size_t>(area.w));
  for (int x = 0; x < area.w; ++x) columns[static_cast<size_t>(x)] = TapFor(area.x + x - to.x, to.w, source->w);
  const int lastColumn = source->w - 1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const Tap row = TapFor(y - to.y, to.h, source->h);
    const Uint32* top = Row(source, row.at);
    // On the last row there is no next one; the weight is 0 there, but the row is still read and
    // so must exist.
    const Uint32* bottom = Row(source, std::min(row.at + 1, source->h - 1));
    Uint32* out = Row(target, y) + area.x;
    for (const Tap& c : columns) {
      const int next = std::min(c.at + 1, lastColumn);
      *out++ = Opaque<kSwapRedBlue>(
          Mix(Mix(top[c.at], top[next], c.weight), Mix(bottom[c.at], bottom[next], c.weight), row.weight));
    }
  }
}

}  // namespace

void Raster::Scale(SDL_Surface* source, SDL_Surface* target, const SDL_Rect& to, const SDL_Rect& part) {
  if (!(IsXrgb(source) || IsXbgr(source)) || !(IsXrgb(target) || IsXbgr(target)) || source->w <= 0 || source->h <= 0)
    return;
  const bool swap = IsXbgr(source) != IsXbgr(target);
  SDL_Rect area, inBox;
  // An empty box ends here too, which keeps TapFor from dividing by a zero size.
  if (!Intersect(part, to, inBox) || !Intersect(inBox, ClipOf(target), area)) return;
  if (swap) {
    ScaleArea<true>(source, target, to, area);
  } else {
    ScaleArea<false>(source, target, to, area);
  }
}

// --- contours ------------------------------------------------------------------------------------

Raster::Contour Raster::Oriented(Contour contour, bool hole) {
  // Positive area is the filled orientation; a hole runs the other way.
  const bool positive = SignedArea(contour) >= 0;
  // A positive contour is reversed for a hole, a negative one for a fill; the other two cases are
  // already right.
  if (positive == hole) std::reverse(contour.begin(), contour.end());
  return contour;
}

Raster::Contour Raster::Polygon(std::initializer_list<Vec2> points, bool hole) {
  return Oriented(Contour(points), hole);
}

Raster::Contour Raster::Circle(Vec2 centre, float radius, bool hole) {
  return Sector(centre, 0.0f, radius, 0.0f, 2 * kPi, hole);
}

Raster::Contour Raster::RoundedRect(Rect rect, float radius, bool hole) {
  // The radius is held to half the shorter side, so 50 on a 100 by 20 rectangle becomes 10. The
  // sides must not be negative, because clamp needs its lower limit not above the upper.
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  if (radius < 0.5f) {
    return Oriented(
        {{rect.x, rect.y}, {rect.x + rect.w, rect.y}, {rect.x + rect.w, rect.y + rect.h}, {rect.x, rect.y + rect.h}},
        hole);
  }
  Contour c;
  const int steps = ArcSteps(radius, kPi / 2);
  // Clockwise from the top right, matching the angles below: corner 0 sweeps from straight up (-pi
  // / 2) to the right (0). Changing one order without the other would make the outline cross
  // itself.
  const Vec2 centres[4] = {{rect.x + rect.w - radius, rect.y + radius},
                           {rect.x + rect.w - radius, rect.y + rect.h - radius},
                           {rect.x + radius, rect.y + rect.h - radius},
                           {rect.x + radius, rect.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    const float from = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
    // Both ends of each arc are included, and the straight sides come from joining one corner's
    // last point to the next one's first.
    for (int i = 0; i <= steps; ++i) {
      const float a = from + (kPi / 2) * static_cast<float>(i) / static_cast<float>(steps);
      c.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
  return Oriented(std::move(c), hole);
}

Raster::Contour Raster::Sector(Vec2 centre, float innerRadius, float outerRadius, float fromAngle, float toAngle,
                               bool hole) {
  Contour c;
  const float sweep = toAngle - fromAngle;
  const bool full = std::abs(sweep) >= 2 * kPi - 1e-4f;
  const int steps = ArcSteps(outerRadius, std::abs(sweep));
  // On a full turn the last point would repeat the first, so it is left out. Such a contour is the
  // outer rim alone, whatever innerRadius is; a ring needs a second circle as a hole.
  const int last = full ? steps - 1 : steps;
  for (int i = 0; i <= last; ++i) {
    const float a = fromAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
    c.push_back({centre.x + outerRadius * std::cos(a), centre.y + outerRadius * std::sin(a)});
  }
  // Going back along the inner arc in reverse closes a ring segment in one outline. Without an
  // inner radius, the centre point below closes a pie slice.
  if (innerRadius > 0 && !full) {
    for (int i = steps; i >= 0; --i) {
      const float a = fromAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
      c.push_back({centre.x + innerRadius * std::cos(a), centre.y + innerRadius * std::sin(a)});
    }
  } else if (!full) {
    c.push_back(centre);
  }
  return Oriented(std::move(c), hole);
}

Raster::Contour Raster::Bar(Vec2 a, Vec2 b, float thickness, bool hole) {
  float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::hypot(dx, dy);
  if (length <= 0) return {};
  // Half the thickness along the line's normal. From (0, 0) to (10, 0) with thickness 4 this is
  // (0, 2), so the bar spans y from -2 to 2 and its ends are cut flat at the two points.
  const float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
  return Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, hole);
}

// Maps 0..1 onto the box: 0.25 in a box at x = 10, 40 wide, lands at 20. Points outside 0..1 are
// not clamped and land outside the box.
Raster::Contour Raster::InBox(const Contour& unit, Rect box) {
  Contour out;
  out.reserve(unit.size());
  for (const Vec2& p : unit) out.push_back({box.x + p.x * box.w, box.y + p.y * box.h});
  return out;
}

}  // namespace ash
