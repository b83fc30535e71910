#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ash {

// Pictures drawn by our own code, by sprite name, until there is art. A paint function draws its
// picture inside `rect` of an ARGB8888 surface, filled with `tint` (use platform/render/Raster.h).
// The renderer hands it a transparent scratch surface, so whatever it draws stays inside the
// image's box and fades, fills and clips like the rest of the image.
//
// Built in: circle, ring, diamond, triangle, star, cross, shield, bolt, skull, radiation.
class SpritePainter {
 public:
  using PaintFunction = std::function<void(SDL_Surface*, SDL_Rect, Color)>;

  // Adds or replaces a picture. Names are case-sensitive. An opaque picture paints every pixel
  // of its box at the tint's own alpha, so what lies under it need not be drawn.
  static void Register(std::string name, PaintFunction paint, bool opaque = false);
  [[nodiscard]] static bool IsOpaque(std::string_view name);
  [[nodiscard]] static bool Has(std::string_view name);
  // Draws the named picture. An unknown name draws a tinted rounded box instead and returns
  // false, so the caller can put the name's first letter on it.
  static bool Paint(std::string_view name, SDL_Surface* target, SDL_Rect rect, Color tint);
  // The box drawn for an unknown name.
  static void PaintPlaceholder(SDL_Surface* target, SDL_Rect rect, Color tint);
  // Work a picture can do before it is first drawn (the zone map works out its ground once),
  // run on a thread of its own: it may touch nothing but its own data, and its paint function
  // must wait for it where they share that data.
  using PrepareFunction = std::function<void()>;
  static void RegisterPreparation(std::string name, PrepareFunction prepare);
  // Starts, once each, the preparations of the named pictures (those a scene shows or is about
  // to), one after another on a thread of their own; a picture no scene names costs nothing, so
  // the title screen does not hold the zone map's ground. The browser build has no threads:
  // there the first draw does the work, as before. The threads are joined at exit.
  static void PrepareInBackground(const std::vector<std::string>& names);
  // True from the start of the preparations until the last has ended (tools wait for it).
  [[nodiscard]] static bool Preparing();
  // Changes whenever a picture is registered, so cached frames know to redraw.
  [[nodiscard]] static std::uint64_t Generation();
};

}  // namespace ash
