// Paints the game's menu icon at the sizes the desktop asks for: ash_icon OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/ashwalker.png (the hicolor theme's layout).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/Raster.h"

namespace {

using ash::Color;
using ash::Raster;
using ash::Rect;
using ash::Vec2;

// A dark tile with an ember: a glowing diamond over a low ash-grey ridge.
SDL_Surface* Paint(int size) {
  SDL_Surface* surface = Raster::CreateSurface(size, size);
  if (!surface) return nullptr;
  const float s = static_cast<float>(size);
  Raster::FillRoundedRect(surface, Rect{0, 0, s, s}, s * 0.18f, Color{0.07f, 0.09f, 0.11f, 1});
  Raster::StrokeRoundedRect(surface, Rect{s * 0.02f, s * 0.02f, s * 0.96f, s * 0.96f}, s * 0.17f, s * 0.025f,
                            Color{0.94f, 0.75f, 0.42f, 1});
  Raster::FillPath(surface, {Raster::Polygon({{s * 0.08f, s * 0.86f}, {s * 0.36f, s * 0.62f}, {s * 0.55f, s * 0.74f},
                                              {s * 0.92f, s * 0.56f}, {s * 0.92f, s * 0.86f}})},
                   Color{0.30f, 0.33f, 0.36f, 1});
  const Vec2 centre{s * 0.5f, s * 0.42f};
  auto glow = [centre, s](float x, float y) {
    const float dx = (x - centre.x) / (s * 0.3f), dy = (y - centre.y) / (s * 0.3f);
    return std::max(0.0f, 1.0f - (dx * dx + dy * dy));
  };
  Raster::FillPath(surface, {Raster::Circle(centre, s * 0.3f)}, Color{0.94f, 0.45f, 0.15f, 0.55f}, glow);
  Raster::FillPath(surface, {Raster::Polygon({{centre.x, s * 0.18f}, {s * 0.66f, centre.y}, {centre.x, s * 0.66f},
                                              {s * 0.34f, centre.y}})},
                   Color{0.96f, 0.62f, 0.22f, 1});
  Raster::FillPath(surface, {Raster::Polygon({{centre.x, s * 0.28f}, {s * 0.58f, centre.y}, {centre.x, s * 0.56f},
                                              {s * 0.42f, centre.y}})},
                   Color{1.0f, 0.88f, 0.55f, 1});
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ash_icon OUTDIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "ash_icon: bad size %s\n", argv[i]);
      return 2;
    }
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (edge + "x" + edge) / "apps";
    std::filesystem::create_directories(folder);
    SDL_Surface* surface = Paint(size);
    const std::string file = (folder / "ashwalker.png").string();
    if (!surface || IMG_SavePNG(surface, file.c_str()) != 0) {
      std::fprintf(stderr, "ash_icon: cannot write %s\n", file.c_str());
      if (surface) SDL_FreeSurface(surface);
      return 1;
    }
    SDL_FreeSurface(surface);
  }
  return 0;
}
