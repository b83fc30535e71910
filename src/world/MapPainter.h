#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ash {

// What the zone picture is drawn from: the map's size in map pixels (zoom 1), the locations in
// route order with the kind of ground around each, and the river's course.
struct ZoneMapPlan {
  struct Place {
    int id = 0;
    Vec2 position;
    std::string terrain;  // "plain", "forest", "ruins", "craters" or "water"
  };
  Vec2 size{2200, 3000};
  std::vector<Place> places;
  std::vector<Vec2> river;

  // Reads the locations file ("World/Locations"); a missing or broken file gives an empty plan
  // (bare ash), logged by the asset reader.
  [[nodiscard]] static ZoneMapPlan Load(std::string_view file = "World/Locations");
};

// Paints the zone map: ash plains, dead forest, the river, ruins, crater fields, the roads
// between neighbouring locations along the route and a clearing under every location. The
// picture is worked out once at a reduced detail (its noise is costly) and then resampled into
// whatever box the map image has at the current zoom, only where the target's clip lets it show.
// Fixed seeds: the same plan always gives the same picture.
class MapPainter {
 public:
  explicit MapPainter(ZoneMapPlan plan, float detail = 0.5f);
  ~MapPainter();
  MapPainter(const MapPainter&) = delete;
  MapPainter& operator=(const MapPainter&) = delete;

  // Draws the map scaled into rect of an ARGB8888 target, multiplied by tint.
  void Paint(SDL_Surface* target, SDL_Rect rect, Color tint);
  // The worked-out picture (built on first use; a call while another thread builds it waits for
  // it); null if it could not be made.
  [[nodiscard]] SDL_Surface* Picture();
  [[nodiscard]] const ZoneMapPlan& Plan() const { return plan; }

 private:
  void Build();
  void PaintGround(SDL_Surface* s) const;
  void PaintRiver(SDL_Surface* s) const;
  void PaintFeatures(SDL_Surface* s) const;
  void PaintRoads(SDL_Surface* s) const;
  void PaintClearings(SDL_Surface* s) const;

  ZoneMapPlan plan;
  float detail;
  SDL_Surface* picture = nullptr;
  std::once_flag built;
};

// Registers the sprite "zone_map" (the map screen's picture) with the sprite painter. The plan is
// read from the locations file and the picture worked out ahead, off the main thread, when the
// window prepares its screens (or at the first draw, whichever comes first).
void RegisterMapSprites();

}  // namespace ash
