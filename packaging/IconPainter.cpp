// Paints the game's menu icon at the sizes the desktop asks for: ash_icon OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/ashwalker.png (the hicolor theme's layout); ash_icon --web OUTDIR
// writes the browser page's icons.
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

constexpr Color kTile{0.07f, 0.09f, 0.11f, 1};

// The ember over its ridge, drawn into the square at (x, y) with side s.
void PaintArt(SDL_Surface* surface, float x, float y, float s) {
  auto at = [x, y, s](float u, float v) { return Vec2{x + s * u, y + s * v}; };
  Raster::FillPath(surface, {Raster::Polygon({at(0.08f, 0.86f), at(0.36f, 0.62f), at(0.55f, 0.74f), at(0.92f, 0.56f),
                                              at(0.92f, 0.86f)})},
                   Color{0.30f, 0.33f, 0.36f, 1});
  const Vec2 centre = at(0.5f, 0.42f);
  auto glow = [centre, s](float px, float py) {
    const float dx = (px - centre.x) / (s * 0.3f), dy = (py - centre.y) / (s * 0.3f);
    return std::max(0.0f, 1.0f - (dx * dx + dy * dy));
  };
  Raster::FillPath(surface, {Raster::Circle(centre, s * 0.3f)}, Color{0.94f, 0.45f, 0.15f, 0.55f}, glow);
  Raster::FillPath(surface, {Raster::Polygon({at(0.5f, 0.18f), at(0.66f, 0.42f), at(0.5f, 0.66f), at(0.34f, 0.42f)})},
                   Color{0.96f, 0.62f, 0.22f, 1});
  Raster::FillPath(surface, {Raster::Polygon({at(0.5f, 0.28f), at(0.58f, 0.42f), at(0.5f, 0.56f), at(0.42f, 0.42f)})},
                   Color{1.0f, 0.88f, 0.55f, 1});
}

// A dark tile with an ember: a glowing diamond over a low ash-grey ridge. The maskable form (a
// phone's launcher cuts its own shape out of it) fills the whole square and keeps the art inside
// the middle 80% that every cut-out leaves.
SDL_Surface* Paint(int size, bool maskable = false) {
  SDL_Surface* surface = Raster::CreateSurface(size, size);
  if (!surface) return nullptr;
  const float s = static_cast<float>(size);
  if (maskable) {
    Raster::FillRect(surface, SDL_Rect{0, 0, size, size}, kTile);
    PaintArt(surface, s * 0.14f, s * 0.14f, s * 0.72f);
    return surface;
  }
  Raster::FillRoundedRect(surface, Rect{0, 0, s, s}, s * 0.18f, kTile);
  Raster::StrokeRoundedRect(surface, Rect{s * 0.02f, s * 0.02f, s * 0.96f, s * 0.96f}, s * 0.17f, s * 0.025f,
                            Color{0.94f, 0.75f, 0.42f, 1});
  PaintArt(surface, 0, 0, s);
  return surface;
}

bool Save(SDL_Surface* surface, const std::string& file) {
  const bool ok = surface && IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "ash_icon: cannot write %s\n", file.c_str());
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

// The browser page's icons: the installed app's (192, 512, and 512 maskable), the home-screen
// icon of iPhones (180) and the tab's (32).
int PaintWebIcons(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  struct Icon {
    const char* file;
    int size;
    bool maskable;
  };
  for (const Icon& icon : {Icon{"icon-192.png", 192, false}, Icon{"icon-512.png", 512, false},
                           Icon{"icon-maskable-512.png", 512, true}, Icon{"apple-touch-icon.png", 180, true},
                           Icon{"favicon.png", 32, false}}) {
    if (!Save(Paint(icon.size, icon.maskable), (folder / icon.file).string())) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--web") return PaintWebIcons(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: ash_icon OUTDIR SIZE...  or  ash_icon --web OUTDIR\n");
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
    if (!Save(Paint(size), (folder / "ashwalker.png").string())) return 1;
  }
  return 0;
}
