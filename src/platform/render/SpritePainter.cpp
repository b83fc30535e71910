/*
 * Keeps a table of pictures drawn by code, looked up by name, and paints the one asked for into a
 * surface. Pictures() builds the table with its built-in shapes on first use; Register changes it
 * and raises the generation, which PaintedSprite puts in its cache key. The built-in shapes are
 * laid out in fractions of a square that SquareIn fits into the rect, then filled by Raster.
 * RegisterPreparation only queues work; PrepareInBackground later hands the named entries to a
 * thread, and Preparing tells whether one is still busy.
 */
#include "platform/render/SpritePainter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Log.h"
#include "platform/render/Raster.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The square the picture is drawn in: centred in the rect, a little inset so edges stay smooth.
Rect SquareIn(SDL_Rect rect) {
  // The shorter side decides, so a picture is never stretched: a 100x60 rect at the origin gives a
  // square of 55.2 at (22.4, 2.4).
  const float side = static_cast<float>(std::min(rect.w, rect.h)) * 0.92f;
  return {static_cast<float>(rect.x) + (static_cast<float>(rect.w) - side) * 0.5f,
          static_cast<float>(rect.y) + (static_cast<float>(rect.h) - side) * 0.5f, side, side};
}

Vec2 At(const Rect& box, float u, float v) { return {box.x + u * box.w, box.y + v * box.h}; }

void PaintCircle(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Raster::FillPath(s, {Raster::Circle(At(box, 0.5f, 0.5f), box.w * 0.5f)}, tint);
}

void PaintRing(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Vec2 c = At(box, 0.5f, 0.5f);
  // The true flag makes the inner circle a hole, leaving a band from 0.32 to 0.5 of the side.
  Raster::FillPath(s, {Raster::Circle(c, box.w * 0.5f), Raster::Circle(c, box.w * 0.32f, true)}, tint);
}

void PaintDiamond(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Raster::FillPath(s, {Raster::InBox({{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}}, box)}, tint);
}

void PaintTriangle(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Raster::FillPath(s, {Raster::InBox({{0.5f, 0.04f}, {1.0f, 0.93f}, {0.0f, 0.93f}}, box)}, tint);
}

void PaintStar(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  // The centre sits below the middle because a five-pointed star reaches less far down than up:
  // its top tip lands at 0.03 and its lower tips at about 0.93.
  Vec2 c = At(box, 0.5f, 0.53f);
  Raster::Contour star;
  for (int i = 0; i < 10; ++i) {
    const float radius = box.w * (i % 2 == 0 ? 0.5f : 0.2f);
    // Ten corners, 36 degrees apart, starting straight up since y grows downwards; even ones are
    // tips, odd ones the notches between them.
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    star.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  Raster::FillPath(s, {star}, tint);
}

void PaintCross(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  constexpr float a = 0.34f, b = 0.66f;
  Raster::FillPath(
      s,
      {Raster::InBox({{a, 0}, {b, 0}, {b, a}, {1, a}, {1, b}, {b, b}, {b, 1}, {a, 1}, {a, b}, {0, b}, {0, a}, {a, a}},
                     box)},
      tint);
}

void PaintShield(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Raster::Contour unit{{0.5f, 0.0f}, {0.9f, 0.12f}, {0.9f, 0.45f}};
  // The lower edges bow towards the point.
  for (int i = 1; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8.0f;
    // Runs from the side (0.9, 0.45) to the point: t = 1 gives (0.5, 1.0).
    unit.push_back({0.9f - 0.4f * t * t, 0.45f + 0.55f * t});
  }
  // The left edge mirrors the right one (x becomes 1 - x) and is walked back up to keep the
  // outline in order. It starts at 7 because the point is already in, and stops at 1 because the
  // corner at t = 0 is added below.
  for (int i = 7; i >= 1; --i) {
    const float t = static_cast<float>(i) / 8.0f;
    unit.push_back({0.1f + 0.4f * t * t, 0.45f + 0.55f * t});
  }
  unit.push_back({0.1f, 0.45f});
  unit.push_back({0.1f, 0.12f});
  Raster::FillPath(s, {Raster::InBox(unit, box)}, tint);
}

void PaintBolt(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Raster::FillPath(
      s,
      {Raster::InBox(
          {{0.58f, 0.0f}, {0.72f, 0.0f}, {0.56f, 0.40f}, {0.82f, 0.40f}, {0.34f, 1.0f}, {0.46f, 0.56f}, {0.18f, 0.56f}},
          box)},
      tint);
}

void PaintSkull(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  const float w = box.w;
  Raster::Path path{
      Raster::Circle(At(box, 0.5f, 0.42f), w * 0.36f),
      Raster::RoundedRect({box.x + w * 0.30f, box.y + w * 0.58f, w * 0.40f, w * 0.34f}, w * 0.06f),
      Raster::Circle(At(box, 0.36f, 0.45f), w * 0.095f, true),
      Raster::Circle(At(box, 0.64f, 0.45f), w * 0.095f, true),
      Raster::InBox({{0.5f, 0.55f}, {0.55f, 0.64f}, {0.45f, 0.64f}}, box),
      Raster::RoundedRect({box.x + w * 0.425f, box.y + w * 0.80f, w * 0.03f, w * 0.12f}, 0, true),
      Raster::RoundedRect({box.x + w * 0.545f, box.y + w * 0.80f, w * 0.03f, w * 0.12f}, 0, true),
  };
  // The index is the nose's place in the list above, so it must change if a contour is put in
  // before it.
  path[4] = Raster::Oriented(path[4], true);  // the nose is cut out too
  Raster::FillPath(s, path, tint);
}

void PaintRadiation(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Rect box = SquareIn(rect);
  Vec2 c = At(box, 0.5f, 0.5f);
  const float w = box.w;
  Raster::Path path{Raster::Circle(c, w * 0.09f)};
  // Three blades a third of a turn apart, one pointing down.
  for (int i = 0; i < 3; ++i) {
    // The blades are centred on 90, 210 and 330 degrees and each spans 60, so the gaps are as wide
    // as the blades.
    const float mid = kPi / 2 + static_cast<float>(i) * 2 * kPi / 3;
    path.push_back(Raster::Sector(c, w * 0.15f, w * 0.5f, mid - kPi / 6, mid + kPi / 6));
  }
  Raster::FillPath(s, path, tint);
}

struct Registry {
  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, SpritePainter::PaintFunction, std::less<>> paints;
  std::set<std::string, std::less<>> opaque;
  struct Preparation {
    std::string name;
    SpritePainter::PrepareFunction prepare;
    bool started = false;
  };
  std::vector<Preparation> preparations;
  // Raised by each Register call, also when it removes a picture.
  std::uint64_t generation = 1;
};

// Joined when the program ends, before the pictures' own data (made earlier) is destroyed.
struct Preparer {
  std::vector<std::thread> threads;
  Preparer() = default;
  Preparer(const Preparer&) = delete;
  Preparer& operator=(const Preparer&) = delete;
  // A std::thread destroyed while still joinable ends the program, so exit waits here for running
  // preparations.
  ~Preparer() {
    for (auto& thread : threads)
      if (thread.joinable()) thread.join();
  }
};

std::atomic<int> preparing{0};  // threads still preparing; read by tools

// Built at the first call, so static initialisers elsewhere may register pictures in any order.
// The tables have no lock, so a preparation must not register anything from its thread.
Registry& Pictures() {
  static Registry registry = [] {
    Registry r;
    r.paints.emplace("circle", PaintCircle);
    r.paints.emplace("ring", PaintRing);
    r.paints.emplace("diamond", PaintDiamond);
    r.paints.emplace("triangle", PaintTriangle);
    r.paints.emplace("star", PaintStar);
    r.paints.emplace("cross", PaintCross);
    r.paints.emplace("shield", PaintShield);
    r.paints.emplace("bolt", PaintBolt);
    r.paints.emplace("skull", PaintSkull);
    r.paints.emplace("radiation", PaintRadiation);
    return r;
  }();
  return registry;
}

}  // namespace

void SpritePainter::Register(std::string name, PaintFunction paint, bool opaque) {
  auto& r = Pictures();
  // The flag follows the latest registration: replacing an opaque picture with a plain one clears
  // it, and an empty function removes both picture and flag. This has to come before the name is
  // moved from below.
  if (opaque && paint) {
    r.opaque.insert(name);
  } else {
    r.opaque.erase(name);
  }
  if (!paint) {
    r.paints.erase(name);
  } else {
    r.paints[std::move(name)] = std::move(paint);
  }
  ++r.generation;
}

void SpritePainter::RegisterPreparation(std::string name, PrepareFunction prepare) {
  if (prepare) Pictures().preparations.push_back({std::move(name), std::move(prepare)});
}

void SpritePainter::PrepareInBackground(const std::vector<std::string>& names) {
#ifndef ASH_WEB
  static Preparer preparer;
  std::vector<PrepareFunction> work;
  for (auto& p : Pictures().preparations) {
    if (p.started || std::find(names.begin(), names.end(), p.name) == names.end()) continue;
    // Marked before the work runs, so a later call naming the same picture does not start it
    // twice.
    p.started = true;
    // Copied, because the list may grow and move its entries while the thread runs.
    work.push_back(p.prepare);
  }
  if (work.empty()) return;
  // Counted before the thread exists, so Preparing() is already true when this call returns.
  ++preparing;
  preparer.threads.emplace_back([work = std::move(work)] {
    for (const auto& prepare : work) {
      // Caught for each preparation on its own, so that after a logged failure the next one still
      // runs.
      try {
        prepare();
      } catch (const std::exception& e) {
        Log::Error(std::string("[Sprite] Підготовка: ") + e.what());
      }
    }
    --preparing;
  });
#else
  (void)names;
#endif
}

bool SpritePainter::Preparing() { return preparing > 0; }

bool SpritePainter::IsOpaque(std::string_view name) { return Pictures().opaque.contains(name); }

bool SpritePainter::Has(std::string_view name) { return Pictures().paints.find(name) != Pictures().paints.end(); }

std::uint64_t SpritePainter::Generation() { return Pictures().generation; }

void SpritePainter::PaintPlaceholder(SDL_Surface* target, SDL_Rect rect, Color tint) {
  const float side = static_cast<float>(std::min(rect.w, rect.h));
  Raster::FillRoundedRect(
      target,
      {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w), static_cast<float>(rect.h)},
      side * 0.18f, tint);
}

// The result tells whether the name is known, not whether anything was drawn. An empty rect or
// null target gives true, so the caller adds no letter.
bool SpritePainter::Paint(std::string_view name, SDL_Surface* target, SDL_Rect rect, Color tint) {
  if (!target || rect.w <= 0 || rect.h <= 0) return true;
  auto& paints = Pictures().paints;
  auto it = paints.find(name);
  if (it == paints.end()) {
    PaintPlaceholder(target, rect, tint);
    return false;
  }
  // Copy first: a paint function may register pictures itself.
  PaintFunction paint = it->second;
  // A failing picture is logged and keeps whatever it had drawn; the result is still true.
  try {
    paint(target, rect, tint);
  } catch (const std::exception& e) {
    Log::Error("[Sprite] " + std::string(name) + ": " + e.what());
  } catch (...) {
    Log::Error("[Sprite] " + std::string(name) + ": невідома помилка");
  }
  return true;
}

}  // namespace ash
