// The painted map picture, worked out from the locations.
// Sections: deterministic noise, pixels, the plan, painting, the map's sprites.
#include "world/MapPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/io/Assets.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- deterministic noise -----------------------------------------------------------------------

// Integer hash to [0, 1]; unsigned arithmetic so that it wraps the same everywhere.
float Hash(int x, int y, std::uint32_t seed) {
  // Casting to unsigned first makes negative coordinates wrap in a defined way. The low 24 bits
  // are kept because a float holds every integer up to 0xFFFFFF exactly, so both 0 and 1 can come
  // out.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Expects t in 0..1. The slope is zero at both ends, which hides the joins between noise cells:
// 0.25 gives about 0.16 and 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float ValueNoise(float x, float y, std::uint32_t seed) {
  // Floor, not a plain cast, keeps cells continuous below zero: x = -0.25 falls in cell -1 with
  // fraction 0.75, where a cast would give cell 0 and fraction -0.25.
  const float fx0 = std::floor(x), fy0 = std::floor(y);
  const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  const float tx = Smooth(x - fx0), ty = Smooth(y - fy0);
  const float top = Lerp(Hash(x0, y0, seed), Hash(x0 + 1, y0, seed), tx);
  const float bottom = Lerp(Hash(x0, y0 + 1, seed), Hash(x0 + 1, y0 + 1, seed), tx);
  return Lerp(top, bottom, ty);
}

// Sums octaves of halving strength and divides by their total weight, so the result stays in 0..1.
// With 3 octaves the weights are 0.5, 0.25 and 0.125, total 0.875. At least one octave is needed,
// or the division is 0 / 0.
float Fbm(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
    total += amplitude;
    x *= 2.03f;
    y *= 2.03f;
    amplitude *= 0.5f;
  }
  return sum / total;
}

// --- pixels ------------------------------------------------------------------------------------

struct Rgb {
  float r, g, b;
};

// Channels are floats in 0..255 throughout the painting code, and t is not clamped here, so
// callers pass 0..1.
Rgb Mix(Rgb a, Rgb b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }
Rgb Hex(std::uint32_t v) {
  return {static_cast<float>((v >> 16) & 0xFF), static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)};
}

Uint32 PackOpaque(Rgb c) {
  // Clamping before adding the half rounds to nearest without overflow: 254.6 becomes 255, and the
  // largest value, 255.5, still truncates to 255.
  auto byte = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 255.0f) + 0.5f) & 0xFFu; };
  return 0xFF000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

Rgb UnpackRgb(Uint32 p) {
  return {static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF), static_cast<float>(p & 0xFF)};
}

Uint32* Row(SDL_Surface* s, int y) {
  // Pitch is in bytes and may be larger than the width times four, so the row is found through a
  // byte pointer. The pixels are taken to be 32-bit.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// A soft-edged disc blended over an opaque picture.
void BlendDisc(SDL_Surface* s, float cx, float cy, float r, Rgb color, float alpha, float feather = 1.0f) {
  // The box is clipped to the surface, so a disc partly outside is cut and one wholly outside
  // leaves an empty loop.
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - r - feather)));
  const int x1 = std::min(s->w - 1, static_cast<int>(std::ceil(cx + r + feather)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - r - feather)));
  const int y1 = std::min(s->h - 1, static_cast<int>(std::ceil(cy + r + feather)));
  for (int y = y0; y <= y1; ++y) {
    Uint32* row = Row(s, y);
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      // The edge ramp is feather pixels wide and centred on r. With r = 10 and feather = 2,
      // coverage is full at distance 9, half at 10 and zero at 11. Feather must be above zero.
      const float cover = Clamp01((r - std::sqrt(dx * dx + dy * dy)) / feather + 0.5f) * alpha;
      if (cover <= 0.0f) continue;
      row[x] = PackOpaque(Mix(UnpackRgb(row[x]), color, cover));
    }
  }
}

// Coverage gathered from many overlapping discs (a river, a road) and laid down once, so that
// the overlaps do not darken where the strokes meet.
class Coverage {
 public:
  // One float per pixel. The size must match the surface later given to Lay, which uses the same
  // indices for both.
  Coverage(int width, int height)
      : w(width), h(height), cover(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f) {}

  void Disc(float cx, float cy, float r) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r - 1)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(cx + r + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + r + 1)));
    // Leaving before the bounds are updated keeps a disc that lies off the picture from widening
    // the area Lay walks.
    if (x0 > x1 || y0 > y1) return;
    minX = std::min(minX, x0), maxX = std::max(maxX, x1), minY = std::min(minY, y0), maxY = std::max(maxY, y1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        const float c = Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
        float& slot = cover[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        // The maximum, not the sum: discs covering a pixel by 0.6 and 0.8 leave 0.8, so repeated
        // stamps along a stroke do not build up.
        slot = std::max(slot, c);
      }
    }
  }

  // Discs every pixel along the polyline.
  void Stroke(const std::vector<Vec2>& points, float r) {
    // Written as i + 1 < size so that an empty list does not underflow. Neighbouring segments both
    // stamp their shared point, which the maximum in Disc makes harmless.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec2 a = points[i], b = points[i + 1];
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      // At least one step, so a zero-length segment still makes a disc and t never divides by
      // zero. Truncation keeps stamps less than 2 pixels apart: a length of 2.7 gives 2 steps of
      // 1.35.
      const int steps = std::max(1, static_cast<int>(len));
      for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        Disc(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), r);
      }
    }
  }

  void Lay(SDL_Surface* s, Rgb color, float alpha) const {
    for (int y = minY; y <= maxY; ++y) {
      Uint32* row = Row(s, y);
      for (int x = minX; x <= maxX; ++x) {
        // Alpha is applied here and not while stamping, so a whole river or road network gets one
        // even strength.
        const float c = cover[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] * alpha;
        if (c > 0.0f) row[x] = PackOpaque(Mix(UnpackRgb(row[x]), color, c));
      }
    }
  }

 private:
  int w, h;
  std::vector<float> cover;
  // The bounds start inside out: the first disc replaces them all, and Lay on an untouched
  // coverage runs no loop.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// A smooth course through control points (Catmull-Rom), about every `spacing` pixels.
std::vector<Vec2> SmoothCourse(const std::vector<Vec2>& control, float spacing) {
  std::vector<Vec2> out;
  if (control.size() < 2) return control;
  for (size_t i = 0; i + 1 < control.size(); ++i) {
    // At both ends the missing neighbour is replaced by the end point itself, so the curve also
    // covers the first and last segments.
    const Vec2 p0 = control[i == 0 ? 0 : i - 1], p1 = control[i], p2 = control[i + 1];
    const Vec2 p3 = control[std::min(control.size() - 1, i + 2)];
    const float len = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // A 60-unit segment at spacing 12 gets 5 steps; short ones still get 2.
    const int steps = std::max(2, static_cast<int>(len / spacing));
    // The end of each segment is left out because the next one begins there; the very last control
    // point is added after the loop.
    for (int k = 0; k < steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
      auto axis = [&](float a, float b, float c, float d) {
        // At t = 0 this gives b and at t = 1 it gives c, so the course passes through every
        // control point.
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  out.push_back(control.back());
  return out;
}

// Colours of the zone.
const Rgb kAshDark = Hex(0x3F3D3A);
const Rgb kAshLight = Hex(0x6F6A62);
const Rgb kSick = Hex(0x59603A);
const Rgb kForest = Hex(0x2E3229);
const Rgb kDeadTree = Hex(0x1F211C);
const Rgb kMud = Hex(0x34302A);
const Rgb kWater = Hex(0x3A5260);
const Rgb kWaterLight = Hex(0x4F6B78);
const Rgb kRoadEdge = Hex(0x2A2622);
const Rgb kRoad = Hex(0x8C7C60);
const Rgb kRuin = Hex(0x77726B);
const Rgb kRuinShadow = Hex(0x24221F);
const Rgb kCraterRim = Hex(0x2B2926);
const Rgb kCraterFloor = Hex(0x4C4A40);
const Rgb kClearing = Hex(0x8A8378);

}  // namespace

// --- the plan ------------------------------------------------------------------------------------

ZoneMapPlan ZoneMapPlan::Load(std::string_view file) {
  ZoneMapPlan plan;
  auto json = Assets::LoadJson(file);
  // A file that cannot be loaded, or whose root is not an object, gives the plan's default values
  // instead of an error.
  if (!json || !json->is_object()) return plan;
  // Writes to out only after both numbers are checked, so a malformed mapSize leaves the default
  // size in place.
  auto vec = [](const nlohmann::json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  };
  if (auto it = json->find("mapSize"); it != json->end()) vec(*it, plan.size);
  if (auto it = json->find("river"); it != json->end() && it->is_array()) {
    for (const auto& p : *it) {
      Vec2 point;
      // A malformed point is dropped and its neighbours are joined directly.
      if (vec(p, point)) plan.river.push_back(point);
    }
  }
  if (auto it = json->find("locations"); it != json->end() && it->is_array()) {
    for (const auto& record : *it) {
      Place place;
      // A place without a usable position is skipped altogether, since every later step draws
      // around it.
      if (!record.is_object() || !record.contains("position") || !vec(record["position"], place.position)) continue;
      place.id = record.value("id", 0);
      // "plain" matches none of the terrain branches in PaintFeatures, so such a place gets just
      // its clearing and roads.
      place.terrain = record.value("terrain", std::string("plain"));
      plan.places.push_back(place);
    }
  }
  // PaintRoads joins neighbours in this list, so the order decides the route: ids 3, 1, 2 become
  // roads 1-2 and 2-3. The stable sort keeps file order for equal ids.
  std::stable_sort(plan.places.begin(), plan.places.end(), [](const Place& a, const Place& b) { return a.id < b.id; });
  return plan;
}

// Detail is picture pixels per map unit; the plan itself stays in map units and is scaled while
// painting.
MapPainter::MapPainter(ZoneMapPlan zonePlan, float pictureDetail) : plan(std::move(zonePlan)), detail(pictureDetail) {}

// --- painting ------------------------------------------------------------------------------------

MapPainter::~MapPainter() {
  // The painter owns the surface, so pointers from Picture are valid only as long as the painter
  // lives.
  if (picture) SDL_FreeSurface(picture);
}

SDL_Surface* MapPainter::Picture() {
  // The first caller builds and any other thread waits for it to finish. A failed allocation also
  // counts as built, so later calls return null without another try.
  std::call_once(built, [this] { Build(); });
  return picture;
}

void MapPainter::Build() {
  // Truncated to whole pixels but at least 1, so a tiny or zero map size still asks for a valid
  // surface.
  const int w = std::max(1, static_cast<int>(plan.size.x * detail));
  const int h = std::max(1, static_cast<int>(plan.size.y * detail));
  picture = Raster::CreateSurface(w, h);
  if (!picture) return;
  // The order matters because each layer blends over the ones before: roads cross the river, and
  // clearings lie over the road ends.
  PaintGround(picture);
  PaintFeatures(picture);
  PaintRiver(picture);
  PaintRoads(picture);
  PaintClearings(picture);
}

// The smooth noise fields are sampled on a coarse grid and blended in between; only the grain
// is worked out per pixel. That keeps the first draw of the map short.
void MapPainter::PaintGround(SDL_Surface* s) const {
  const float k = detail;
  // Forest grows thicker around the places authored as woods.
  std::vector<Vec2> woods;
  for (const auto& p : plan.places) {
    if (p.terrain == "forest") woods.push_back(p.position);
  }
  constexpr int kGrid = 4;
  // Two extra nodes because sample reads the next node right and below. A width of 10 gives 4
  // nodes at 0, 4, 8 and 12, and pixel 9 reads nodes 2 and 3.
  const int gw = s->w / kGrid + 2, gh = s->h / kGrid + 2;
  std::vector<float> broadField(static_cast<size_t>(gw) * static_cast<size_t>(gh));
  std::vector<float> fineField(broadField.size()), forestField(broadField.size());
  for (int gy = 0; gy < gh; ++gy) {
    for (int gx = 0; gx < gw; ++gx) {
      // Nodes are converted to map units, so the same landscape appears at any detail.
      const float mx = static_cast<float>(gx * kGrid) / k, my = static_cast<float>(gy * kGrid) / k;
      const size_t i = static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx);
      broadField[i] = Fbm(mx / 420.0f, my / 420.0f, 11u, 3);
      fineField[i] = ValueNoise(mx / 55.0f, my / 55.0f, 23u);
      float forest = Fbm(mx / 300.0f + 40.0f, my / 300.0f + 9.0f, 31u, 3);
      // Each wood adds 0.32 at its centre, fading evenly to nothing at 360 map units; at 180 it
      // adds 0.16. Overlapping woods add up.
      for (const Vec2& wpos : woods) forest += 0.32f * Clamp01(1.0f - std::hypot(mx - wpos.x, my - wpos.y) / 360.0f);
      forestField[i] = forest;
    }
  }
  auto sample = [&](const std::vector<float>& field, int x, int y) {
    const int gx = x / kGrid, gy = y / kGrid;
    // Pixel 9 lies a quarter of the way from node 2 to node 3, so tx is 0.25.
    const float tx = static_cast<float>(x % kGrid) / kGrid, ty = static_cast<float>(y % kGrid) / kGrid;
    const size_t i = static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx);
    const float top = Lerp(field[i], field[i + 1], tx);
    const float bottom = Lerp(field[i + static_cast<size_t>(gw)], field[i + static_cast<size_t>(gw) + 1], tx);
    return Lerp(top, bottom, ty);
  };
  // This is 1.2 picture pixels expressed in map units. Pixel centres are 1 / k apart, so a line
  // cannot slip between two of them and vanish at low detail.
  const float gridWidth = 1.2f / k;
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = Row(s, y);
    const float my = (static_cast<float>(y) + 0.5f) / k;
    // The route climbs north into the zone: the further up, the sicker the ground.
    const float depth = Clamp01(1.0f - my / plan.size.y);
    const bool gridRow = std::fmod(my, 250.0f) < gridWidth;
    for (int x = 0; x < s->w; ++x) {
      const float mx = (static_cast<float>(x) + 0.5f) / k;
      const float broad = sample(broadField, x, y);
      const float fine = sample(fineField, x, y);
      const float grain = Hash(x, y, 5u);
      // The weights add up to 1 with the 0.2 base, so the mix runs from 0.2 to 1 and the clamp is
      // just a guard.
      Rgb c = Mix(kAshDark, kAshLight, Clamp01(0.2f + 0.55f * broad + 0.15f * fine + 0.1f * grain));
      // Squaring depth holds the tint back in the south: with broad at 0.5 it is 0.55 at the top
      // edge but about 0.14 halfway down.
      c = Mix(c, kSick, Clamp01(depth * depth * 0.55f * (0.5f + broad)));
      const float forest = sample(forestField, x, y);
      // The forest tint fades in between 0.62 and 0.70 rather than starting at a hard edge; at
      // 0.66 it has half its strength.
      if (forest > 0.62f) c = Mix(c, kForest, 0.85f * Smooth(Clamp01((forest - 0.62f) / 0.08f)) * (0.8f + 0.2f * fine));
      // A faint survey grid every 250 map pixels.
      if (gridRow || std::fmod(mx, 250.0f) < gridWidth) c = Mix(c, kAshLight, 0.18f);
      row[x] = PackOpaque(c);
    }
  }
  // Dead trees: dark crowns scattered on a jittered grid wherever the forest is thick.
  const float cell = 24.0f;
  // The walk is in map units, so the number and places of the trees do not change with detail.
  for (float gy = 0; gy < plan.size.y; gy += cell) {
    for (float gx = 0; gx < plan.size.x; gx += cell) {
      const int ix = static_cast<int>(gx / cell), iy = static_cast<int>(gy / cell);
      const float tx = gx + Hash(ix, iy, 71u) * cell, ty = gy + Hash(ix, iy, 72u) * cell;
      // The same formula and seed as forestField, worked out at the tree's exact point. The two
      // must be changed together, or crowns would stand outside the tinted forest.
      float forest = Fbm(tx / 300.0f + 40.0f, ty / 300.0f + 9.0f, 31u, 3);
      for (const Vec2& wpos : woods) forest += 0.32f * Clamp01(1.0f - std::hypot(tx - wpos.x, ty - wpos.y) / 360.0f);
      // Slightly above the tint's threshold of 0.62, so crowns start a little inside the forest
      // edge.
      if (forest < 0.65f) continue;
      const float r = (3.5f + 3.0f * Hash(ix, iy, 73u)) * k;
      BlendDisc(s, tx * k, ty * k, r, kDeadTree, 0.75f);
    }
  }
}

void MapPainter::PaintFeatures(SDL_Surface* s) const {
  const float k = detail;
  for (const auto& p : plan.places) {
    // Everything random about a place follows from its id, and each property adds its own offset
    // to the seed. The features therefore stay the same however the places are listed.
    const auto seed = static_cast<std::uint32_t>(p.id) * 97u;
    if (p.terrain == "craters") {
      // A field of craters around the place, the larger ones further out.
      for (int i = 0; i < 14; ++i) {
        const float angle = Hash(i, p.id, seed + 1u) * 2 * kPi;
        // Distances run from 90 to 350 map units and radii from 14 to 44, each from its own hash.
        const float dist = 90.0f + 260.0f * Hash(i, p.id, seed + 2u);
        const float r = (14.0f + 30.0f * Hash(i, p.id, seed + 3u)) * k;
        const float cx = (p.position.x + std::cos(angle) * dist) * k, cy = (p.position.y + std::sin(angle) * dist) * k;
        BlendDisc(s, cx, cy, r * 1.35f, kAshLight, 0.25f, 3.0f * k);  // thrown-out ash
        BlendDisc(s, cx, cy, r, kCraterRim, 0.9f);
        // The floor is moved down and right, leaving the rim thicker at the upper left. For r = 20
        // it shifts by 2.4 each way with radius 14.4, so it stays within the rim.
        BlendDisc(s, cx + r * 0.12f, cy + r * 0.12f, r * 0.72f, kCraterFloor, 0.95f, 2.0f);
      }
    } else if (p.terrain == "ruins") {
      // Broken blocks of buildings, some roofless (only their shadow is left).
      for (int i = 0; i < 11; ++i) {
        const float angle = Hash(i, p.id, seed + 4u) * 2 * kPi;
        const float dist = 80.0f + 200.0f * Hash(i, p.id, seed + 5u);
        const float bw = 30.0f + 50.0f * Hash(i, p.id, seed + 6u), bh = 22.0f + 36.0f * Hash(i, p.id, seed + 7u);
        const float turn = (Hash(i, p.id, seed + 8u) - 0.5f) * 0.9f;
        const Vec2 c{(p.position.x + std::cos(angle) * dist) * k, (p.position.y + std::sin(angle) * dist) * k};
        // The turn is captured, so the shadow, walls and inner opening of one block share the same
        // rotation. Centre and half sizes are in picture pixels.
        auto box = [&](Vec2 centre, float hw, float hh, bool hole = false) {
          const float cs = std::cos(turn), sn = std::sin(turn);
          auto at = [&](float u, float v) { return Vec2{centre.x + u * cs - v * sn, centre.y + u * sn + v * cs}; };
          return Raster::Oriented({at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)}, hole);
        };
        const float hw = bw * k / 2, hh = bh * k / 2;
        // The shadow goes down first, shifted right and down, so the walls cover most of it.
        // Raster takes colours in 0..1, hence the division by 255.
        Raster::FillPath(s, {box({c.x + 4 * k, c.y + 5 * k}, hw, hh)},
                         {kRuinShadow.r / 255, kRuinShadow.g / 255, kRuinShadow.b / 255, 0.8f});
        // About seven blocks in ten pass this test and get walls.
        if (Hash(i, p.id, seed + 9u) > 0.3f) {
          Raster::FillPath(s, {box(c, hw, hh), box(c, hw * 0.55f, hh * 0.45f, true)},
                           {kRuin.r / 255, kRuin.g / 255, kRuin.b / 255, 0.95f});
        }
      }
    } else if (p.terrain == "water") {
      // A pond with a ragged shore beside the place.
      const Vec2 c{p.position.x + 150.0f * (Hash(p.id, 0, seed) > 0.5f ? 1.0f : -1.0f), p.position.y + 110.0f};
      Raster::Contour shore;
      Raster::Contour inner;
      for (int i = 0; i < 48; ++i) {
        const float a = static_cast<float>(i) / 48.0f * 2 * kPi;
        // The noise is read along a circle, so the last shore point meets the first without a
        // jump. The radius varies from 120 to 165 map units.
        const float r = 120.0f + 45.0f * ValueNoise(std::cos(a) * 1.6f + 5.0f, std::sin(a) * 1.6f + 5.0f, seed + 10u);
        // The shore is the water's outline widened by 14 units, and both are flattened to 0.7 in
        // height. Filling mud first leaves it showing as a rim.
        shore.push_back({(c.x + std::cos(a) * (r + 14)) * k, (c.y + std::sin(a) * (r + 14) * 0.7f) * k});
        inner.push_back({(c.x + std::cos(a) * r) * k, (c.y + std::sin(a) * r * 0.7f) * k});
      }
      Raster::FillPath(s, {Raster::Oriented(shore)}, {kMud.r / 255, kMud.g / 255, kMud.b / 255, 0.9f});
      Raster::FillPath(s, {Raster::Oriented(inner)}, {kWater.r / 255, kWater.g / 255, kWater.b / 255, 1.0f});
    }
  }
}

void MapPainter::PaintRiver(SDL_Surface* s) const {
  if (plan.river.size() < 2) return;
  const float k = detail;
  std::vector<Vec2> course = SmoothCourse(plan.river, 12.0f);
  // Scaling comes after smoothing, so the 12-unit spacing and the curve's shape do not depend on
  // detail.
  for (Vec2& p : course) p = {p.x * k, p.y * k};
  // One band at a time: each coverage is as large as the picture (6.6 MB for the zone map), and
  // three alive at once were the largest moment of the session's memory.
  const auto band = [&](float width, Rgb color, float alpha) {
    Coverage cover(s->w, s->h);
    // Width acts as a radius here: 40 gives a strip 80 map units across.
    cover.Stroke(course, width * k);
    cover.Lay(s, color, alpha);
  };
  // Widest first: the water covers the middle of the mud and leaves a bank of 13 units on each
  // side.
  band(40.0f, kMud, 0.85f);
  band(27.0f, kWater, 1.0f);
  band(8.0f, kWaterLight, 0.5f);
}

void MapPainter::PaintRoads(SDL_Surface* s) const {
  if (plan.places.size() < 2) return;
  const float k = detail;
  std::vector<std::vector<Vec2>> lines;
  for (size_t i = 0; i + 1 < plan.places.size(); ++i) {
    const Vec2 a = plan.places[i].position, b = plan.places[i + 1].position;
    // A gentle bend to one side, the same every time for the same pair.
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    // The control point moves sideways by at most 0.175 of the length, and the curve's middle by
    // half of that. For a 400-unit road this is up to 70 and 35 units.
    const float bend = (Hash(plan.places[i].id, plan.places[i + 1].id, 404u) - 0.5f) * 0.35f * len;
    // Two places at the same position have no direction, so the normal is zero instead of a
    // division by zero.
    const Vec2 normal = len > 0 ? Vec2{-(b.y - a.y) / len, (b.x - a.x) / len} : Vec2{0, 0};
    const Vec2 mid{(a.x + b.x) / 2 + normal.x * bend, (a.y + b.y) / 2 + normal.y * bend};
    std::vector<Vec2> line;
    const int steps = std::max(2, static_cast<int>(len / 10.0f));
    for (int j = 0; j <= steps; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(steps), u = 1 - t;
      // A quadratic Bezier curve: it starts exactly at a, ends exactly at b and is pulled towards
      // mid without reaching it.
      line.push_back(
          {(u * u * a.x + 2 * u * t * mid.x + t * t * b.x) * k, (u * u * a.y + 2 * u * t * mid.y + t * t * b.y) * k});
    }
    lines.push_back(std::move(line));
  }
  // One band at a time, as the river's: a coverage is as large as the picture.
  const auto band = [&](float width, Rgb color, float alpha) {
    Coverage cover(s->w, s->h);
    // All roads share one coverage, so where two meet at a place the colour is not laid twice.
    for (const auto& line : lines) cover.Stroke(line, width * k);
    cover.Lay(s, color, alpha);
  };
  // The dark band is 4 units wider on each side than the road laid over it, which leaves an edge.
  band(11.0f, kRoadEdge, 0.9f);
  band(7.0f, kRoad, 0.95f);
}

void MapPainter::PaintClearings(SDL_Surface* s) const {
  const float k = detail;
  for (const auto& p : plan.places) {
    // A wide soft disc, then a darker one and a slightly smaller light one, which together leave a
    // thin dark ring. Their low alphas let the road ends show through.
    BlendDisc(s, p.position.x * k, p.position.y * k, 62.0f * k, kClearing, 0.35f, 18.0f * k);
    BlendDisc(s, p.position.x * k, p.position.y * k, 50.0f * k, kRoadEdge, 0.25f, 2.0f);
    BlendDisc(s, p.position.x * k, p.position.y * k, 46.0f * k, kClearing, 0.3f, 2.0f);
  }
}

void MapPainter::Paint(SDL_Surface* target, SDL_Rect rect, Color tint) {
  SDL_Surface* src = Picture();
  if (!Raster::Supports(target) || rect.w <= 0 || rect.h <= 0) return;
  if (!src) {
    Raster::FillRect(target, rect, tint);  // the picture is registered as covering its box
    return;
  }
  SDL_Rect area;
  // Only the part inside the clip rectangle is worked out, and nothing is drawn if they do not
  // meet.
  if (!SDL_IntersectRect(&rect, &target->clip_rect, &area)) return;
  const bool lockTarget = SDL_MUSTLOCK(target);
  if (lockTarget && SDL_LockSurface(target) != 0) return;
  // Bilinear resampling in 8-bit fixed point; the column weights are the same for every row.
  struct Tap {
    int i0, i1;
    Uint32 f;  // weight of i1, 0..256
  };
  auto tap = [](int at, int origin, int length, int size) {
    const float scale = static_cast<float>(size) / static_cast<float>(length);
    // Pixel centres are matched, not corners: drawing 200 source pixels into 100 puts the first
    // target pixel at 0.5, an even blend of pixels 0 and 1. The clamp stops the edges from reading
    // outside the source.
    const float u =
        std::clamp((static_cast<float>(at - origin) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(size - 1));
    const int i0 = static_cast<int>(u);
    return Tap{i0, std::min(size - 1, i0 + 1), static_cast<Uint32>((u - static_cast<float>(i0)) * 256.0f)};
  };
  std::vector<Tap> columns(static_cast<size_t>(area.w));
  // Positions are measured from rect, not from the clipped area, so a partial redraw picks the
  // same source pixels as a full one.
  for (int x = 0; x < area.w; ++x) columns[static_cast<size_t>(x)] = tap(area.x + x, rect.x, rect.w, src->w);
  // Full tint is 256, not 255, so that the shift by 8 leaves a channel unchanged; at 0.5 a value
  // of 200 becomes 100.
  const Uint32 tr = static_cast<Uint32>(Clamp01(tint.r) * 256.0f), tg = static_cast<Uint32>(Clamp01(tint.g) * 256.0f);
  const Uint32 tb = static_cast<Uint32>(Clamp01(tint.b) * 256.0f);
  // The tint's alpha is written into each pixel as it is; the target's earlier colour is replaced,
  // not blended.
  const Uint32 alpha = static_cast<Uint32>(Clamp01(tint.a) * 255.0f + 0.5f) << 24;
  const bool white = tr == 256 && tg == 256 && tb == 256;
  // Red and blue blend together in 16-bit lanes of one word (a lane's sum never passes 255 x 256),
  // green on its own: the same integers as three separate channels, in two multiplies not three.
  constexpr Uint32 kRedBlue = 0x00FF00FFu, kGreen = 0x0000FF00u;
  auto lerp = [](Uint32 a, Uint32 b, Uint32 f) {
    const Uint32 rb = (((a & kRedBlue) * (256 - f) + (b & kRedBlue) * f) >> 8) & kRedBlue;
    // Green is shifted down before multiplying so the sum fits, and the result lands back in
    // green's own byte. Mixing 100 and 200 at f = 64 gives 32000, which is 125 in that byte.
    const Uint32 g = (((a & kGreen) >> 8) * (256 - f) + ((b & kGreen) >> 8) * f) & kGreen;
    return rb | g;
  };
  for (int y = area.y; y < area.y + area.h; ++y) {
    const Tap row = tap(y, rect.y, rect.h, src->h);
    const Uint32* r0 = Row(src, row.i0);
    const Uint32* r1 = Row(src, row.i1);
    Uint32* out = Row(target, y) + area.x;
    for (int x = 0; x < area.w; ++x) {
      const Tap& c = columns[static_cast<size_t>(x)];
      // Blends across in both source rows first, then down between the two results.
      Uint32 mixed = lerp(lerp(r0[c.i0], r0[c.i1], c.f), lerp(r1[c.i0], r1[c.i1], c.f), row.f);
      if (!white) {
        mixed = std::min<Uint32>(255u, (((mixed >> 16) & 0xFFu) * tr) >> 8) << 16 |
                std::min<Uint32>(255u, (((mixed >> 8) & 0xFFu) * tg) >> 8) << 8 |
                std::min<Uint32>(255u, ((mixed & 0xFFu) * tb) >> 8);
      }
      out[x] = (mixed & 0x00FFFFFFu) | alpha;
    }
  }
  if (lockTarget) SDL_UnlockSurface(target);
}

// --- the map's sprites ---------------------------------------------------------------------------

void RegisterMapSprites() {
  // One painter for the run: its picture is worked out on the first draw and kept.
  // It costs about 200 ms, so the window has it worked out on another thread ahead of time.
  struct Shared {
    std::mutex mutex;  // over making the painter; the painter guards its own picture
    std::unique_ptr<MapPainter> painter;
    MapPainter& Get() {
      // The lock covers just the creation of the painter. The slow build runs outside it in
      // Picture, where a draw that arrives early waits. The painter is not replaced afterwards, so
      // the reference stays valid once the lock is gone.
      std::lock_guard lock(mutex);
      if (!painter) painter = std::make_unique<MapPainter>(ZoneMapPlan::Load());
      return *painter;
    }
  };
  // Static, so the registered callbacks can use it after this function has returned.
  static Shared shared;
  static bool registered = false;
  SpritePainter::Register(
      "zone_map", [](SDL_Surface* target, SDL_Rect rect, Color tint) { shared.Get().Paint(target, rect, tint); },
      /*opaque=*/true);
  // The flag keeps a repeated call from adding a second preparation, while the sprite itself is
  // registered again each time.
  if (!registered) SpritePainter::RegisterPreparation("zone_map", [] { (void)shared.Get().Picture(); });
  registered = true;
}

}  // namespace ash
