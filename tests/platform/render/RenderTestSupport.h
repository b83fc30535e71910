/*
 * Gives render tests a fixture with an engine, a 200 by 200 canvas and a renderer made on first
 * use, along with helpers that read the drawn surface. Build() puts a JSON layout under the scene
 * root, Frame() draws and returns the surface, and the free functions compare or count its pixels.
 * These read pixels as 32-bit words.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/io/Preferences.h"
#include "platform/render/Raster.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace ash::test {

// A bare engine with a small canvas (fast to draw) and a renderer over its scene.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences are shared by the whole process, so they are cleared before the engine starts
    // and again at the end.
    Preferences::Instance().Reset();
    engine = std::make_unique<Engine>();
    GetScene().canvas = {0, 0, 200, 200};
  }
  void TearDown() override {
    // The renderer draws a scene that the engine owns, so it has to go first.
    renderer.reset();
    engine.reset();
    Preferences::Instance().Reset();
  }

  Scene& GetScene() { return engine->GetScene(); }
  GameObject* Build(std::string_view json) { return Layout::Build(LayoutNode::parse(json), GetScene().Root()); }
  Renderer& Draw() {
    if (!renderer) renderer = std::make_unique<Renderer>(GetScene());
    renderer->Render();
    return *renderer;
  }
  // The surface belongs to the renderer: don't free it or use it after TearDown.
  SDL_Surface* Frame() { return Draw().Surface(); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Renderer> renderer;
};

// Every pixel of the surface, row after row (for comparing two frames whole).
inline std::vector<Uint32> Pixels(SDL_Surface* s) {
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which can be more than w * 4, so the step is taken in bytes.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

// Has no bounds check: x and y must lie on the surface.
inline Color PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  return Raster::Unpack(row[x]);
}

// Alpha is not compared.
inline bool Near(const Color& a, const Color& b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult ColorAt(SDL_Surface* s, int x, int y, const Color& expected,
                                          float tolerance = 0.03f) {
  if (!s) return ::testing::AssertionFailure() << "no surface";
  Color got = PixelAt(s, x, y);
  if (Near(got, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is #" << ColorToHex(got) << ", expected #"
                                       << ColorToHex(expected);
}

inline bool IsBackground(const Color& c) { return Near(c, Renderer::kBackground, 0.01f); }

// Pixels of an area that satisfy a test.
inline int Count(SDL_Surface* s, SDL_Rect area, const std::function<bool(const Color&)>& test) {
  int n = 0;
  // The area is cut to the surface, so it may reach past the edges.
  for (int y = std::max(0, area.y); y < std::min(s->h, area.y + area.h); ++y) {
    for (int x = std::max(0, area.x); x < std::min(s->w, area.x + area.w); ++x) n += test(PixelAt(s, x, y)) ? 1 : 0;
  }
  return n;
}

inline int Ink(SDL_Surface* s, SDL_Rect area) {
  return Count(s, area, [](const Color& c) { return !IsBackground(c); });
}

inline SDL_Rect Whole(SDL_Surface* s) { return {0, 0, s->w, s->h}; }

// The bounding box of everything that is not background.
inline SDL_Rect InkBounds(SDL_Surface* s) {
  // Starts inside out, so the first inked pixel sets all four; x1 stays -1 if there is none.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      if (IsBackground(PixelAt(s, x, y))) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  // Both ends are inclusive, hence + 1: ink from 20 to 119 is 100 wide.
  return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace ash::test
