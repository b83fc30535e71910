// The class portraits, drawn by our own code until there is art: the same bust on a faint disc,
// told apart by headgear and a chest emblem, all in the colour the image asks for. The selection
// screen shows them on the cards, and battle will show the chosen one as the player's icon.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "platform/render/Pen.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "player/PlayerComponents.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The disc behind every portrait and the bust in front of it.
void Backdrop(const Pen& p) {
  p.Faint({p.Disc(0.5f, 0.5f, 0.5f)}, 0.14f);
  p.Faint({p.Disc(0.5f, 0.5f, 0.5f), p.Disc(0.5f, 0.5f, 0.475f, true)}, 0.6f);
}

void Bust(const Pen& p) {
  p.Fill({p.Box(0.17f, 0.70f, 0.83f, 0.99f, 0.16f), p.Box(0.44f, 0.55f, 0.56f, 0.72f), p.Disc(0.5f, 0.45f, 0.15f)});
  p.Shade({p.Box(0.36f, 0.69f, 0.64f, 0.715f, 0.01f)}, 0.6f);
}

// A hood with a breathing mask: the one who walks the ash alone.
void PaintWanderer(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  p.Fill({p.Box(0.17f, 0.70f, 0.83f, 0.99f, 0.16f), p.Disc(0.5f, 0.44f, 0.21f),
          p.Poly({{0.29f, 0.46f}, {0.71f, 0.46f}, {0.80f, 0.76f}, {0.20f, 0.76f}})});
  p.Shade({p.Disc(0.5f, 0.47f, 0.12f)});
  p.Fill({p.Box(0.425f, 0.425f, 0.475f, 0.45f, 0.01f), p.Box(0.525f, 0.425f, 0.575f, 0.45f, 0.01f),
          p.Disc(0.5f, 0.535f, 0.05f), p.Disc(0.425f, 0.565f, 0.035f), p.Disc(0.575f, 0.565f, 0.035f)});
  p.Shade({p.Poly({{0.5f, 0.80f}, {0.55f, 0.86f}, {0.5f, 0.92f}, {0.45f, 0.86f}})});
}

// Goggles and a coat collar with a flask on the breast.
void PaintResearcher(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Bust(p);
  p.Shade({p.Box(0.33f, 0.40f, 0.67f, 0.47f, 0.03f)});
  p.Fill({p.Disc(0.42f, 0.435f, 0.045f), p.Disc(0.58f, 0.435f, 0.045f)});
  p.Shade({p.Poly({{0.36f, 0.72f}, {0.42f, 0.72f}, {0.5f, 0.82f}, {0.58f, 0.72f}, {0.64f, 0.72f}, {0.5f, 0.90f}}),
           p.Poly({{0.68f, 0.78f}, {0.72f, 0.78f}, {0.72f, 0.82f}, {0.77f, 0.93f}, {0.63f, 0.93f}, {0.68f, 0.82f}})});
}

// A hard hat and a cog.
void PaintTinkerer(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Bust(p);
  p.Fill({p.Arc(0.5f, 0.41f, 0.0f, 0.175f, kPi, 2 * kPi), p.Box(0.27f, 0.39f, 0.73f, 0.44f, 0.02f)});
  p.Shade({p.Box(0.31f, 0.44f, 0.69f, 0.46f), p.Line(0.5f, 0.25f, 0.5f, 0.39f, 0.03f)});
  Raster::Path cog{p.Disc(0.5f, 0.85f, 0.055f), p.Disc(0.5f, 0.85f, 0.022f, true)};
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    cog.push_back(p.Line(0.5f + 0.04f * std::cos(a), 0.85f + 0.04f * std::sin(a), 0.5f + 0.08f * std::cos(a),
                         0.85f + 0.08f * std::sin(a), 0.025f));
  }
  p.Shade(cog);
}

// A combat helmet with a visor and rank chevrons.
void PaintSentinel(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Bust(p);
  p.Fill({p.Arc(0.5f, 0.43f, 0.0f, 0.19f, kPi, 2 * kPi), p.Box(0.29f, 0.41f, 0.71f, 0.46f),
          p.Box(0.30f, 0.41f, 0.36f, 0.54f, 0.02f), p.Box(0.64f, 0.41f, 0.70f, 0.54f, 0.02f)});
  p.Shade({p.Box(0.37f, 0.445f, 0.63f, 0.49f, 0.01f),
           p.Poly({{0.40f, 0.76f}, {0.5f, 0.82f}, {0.60f, 0.76f}, {0.60f, 0.80f}, {0.5f, 0.86f}, {0.40f, 0.80f}}),
           p.Poly({{0.40f, 0.84f}, {0.5f, 0.90f}, {0.60f, 0.84f}, {0.60f, 0.88f}, {0.5f, 0.94f}, {0.40f, 0.88f}})});
}

// A cap and a face mask, and the cross.
void PaintFieldMedic(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Bust(p);
  p.Fill({p.Box(0.36f, 0.27f, 0.64f, 0.37f, 0.045f)});
  p.Shade({p.Box(0.36f, 0.365f, 0.64f, 0.38f), p.Box(0.39f, 0.48f, 0.61f, 0.565f, 0.03f),
           p.Line(0.39f, 0.50f, 0.35f, 0.46f, 0.012f), p.Line(0.61f, 0.50f, 0.65f, 0.46f, 0.012f)});
  constexpr float cx = 0.5f, cy = 0.855f, arm = 0.028f, reach = 0.08f;
  p.Shade({p.Cross(cx, cy, arm, reach)});
}

// A wide-brimmed hat, a scarf and a coin.
void PaintBarterer(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Bust(p);
  p.Fill({p.Box(0.36f, 0.19f, 0.64f, 0.36f, 0.045f), p.Box(0.15f, 0.33f, 0.85f, 0.39f, 0.03f)});
  p.Shade({p.Box(0.36f, 0.30f, 0.64f, 0.33f), p.Box(0.36f, 0.39f, 0.64f, 0.41f),
           p.Poly({{0.40f, 0.60f}, {0.60f, 0.60f}, {0.66f, 0.72f}, {0.34f, 0.72f}}), p.Disc(0.30f, 0.86f, 0.065f),
           p.Disc(0.30f, 0.86f, 0.04f, true)});
  p.Shade({p.Box(0.29f, 0.835f, 0.31f, 0.885f)});
}

// A fur cap with ear flaps, a rifle strap and claw marks.
void PaintTracker(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Bust(p);
  p.Fill({p.Arc(0.5f, 0.40f, 0.0f, 0.17f, kPi, 2 * kPi), p.Box(0.31f, 0.355f, 0.69f, 0.42f, 0.03f),
          p.Box(0.315f, 0.38f, 0.38f, 0.57f, 0.03f), p.Box(0.62f, 0.38f, 0.685f, 0.57f, 0.03f)});
  p.Shade({p.Box(0.38f, 0.415f, 0.62f, 0.43f), p.Line(0.25f, 0.73f, 0.72f, 0.99f, 0.04f),
           p.Line(0.60f, 0.76f, 0.67f, 0.88f, 0.02f), p.Line(0.66f, 0.75f, 0.73f, 0.87f, 0.02f),
           p.Line(0.72f, 0.74f, 0.79f, 0.86f, 0.02f)});
}

// A crown of light with rays behind it and a star.
void PaintLanternBearer(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Backdrop(p);
  Raster::Path rays;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * kPi / 6 + kPi / 12;
    rays.push_back(p.Line(0.5f + 0.26f * std::cos(a), 0.44f + 0.26f * std::sin(a), 0.5f + 0.43f * std::cos(a),
                          0.44f + 0.43f * std::sin(a), 0.018f));
  }
  p.Faint(rays, 0.5f);
  Bust(p);
  p.Fill({p.Poly({{0.36f, 0.31f},
                  {0.35f, 0.20f},
                  {0.43f, 0.26f},
                  {0.5f, 0.15f},
                  {0.57f, 0.26f},
                  {0.65f, 0.20f},
                  {0.64f, 0.31f}})});
  p.Shade({p.Box(0.36f, 0.30f, 0.64f, 0.32f), p.Star(0.5f, 0.855f, 0.075f, 0.03f)});
}

}  // namespace

void RegisterClassPortraits() {
  SpritePainter::Register("portrait_stalker", PaintWanderer);
  SpritePainter::Register("portrait_scientist", PaintResearcher);
  SpritePainter::Register("portrait_technician", PaintTinkerer);
  SpritePainter::Register("portrait_soldier", PaintSentinel);
  SpritePainter::Register("portrait_medic", PaintFieldMedic);
  SpritePainter::Register("portrait_trader", PaintBarterer);
  SpritePainter::Register("portrait_hunter", PaintTracker);
  SpritePainter::Register("portrait_premium", PaintLanternBearer);
}

}  // namespace ash
