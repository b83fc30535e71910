// The anomaly field's pictures, drawn by our own code like the item pictures: each reads at a
// glance on the cell colours (black hidden, grey safe, red anomaly, purple artifact).

#include <cmath>
#include <numbers>

#include "anomaly/AnomalyComponents.h"
#include "platform/render/Pen.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Three blades around a hub, the old warning sign.
void PaintRadiation(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.86f);
  Raster::Path blades;
  for (int i = 0; i < 3; ++i) {
    const float mid = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 3;
    blades.push_back(p.Arc(0.5f, 0.5f, 0.17f, 0.47f, mid - kPi / 6, mid + kPi / 6));
  }
  blades.push_back(p.Disc(0.5f, 0.5f, 0.11f));
  p.Fill(blades);
}

// A horseshoe magnet with its pole tips shaded, and two field arcs beside it.
void PaintMagnetic(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.86f);
  p.Fill({p.Arc(0.5f, 0.42f, 0.16f, 0.34f, kPi, 2 * kPi), p.Box(0.16f, 0.42f, 0.34f, 0.80f),
          p.Box(0.66f, 0.42f, 0.84f, 0.80f)});
  p.Shade({p.Box(0.16f, 0.68f, 0.34f, 0.80f), p.Box(0.66f, 0.68f, 0.84f, 0.80f)}, 0.4f);
  p.Faint({p.Arc(0.5f, 0.42f, 0.42f, 0.46f, kPi * 1.15f, kPi * 1.85f)}, 0.6f);
}

// A hex nut: what a wanderer throws to test the ground.
void PaintBolt(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.7f);
  Raster::Contour hex;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kPi / 3;
    hex.push_back(p.At(0.5f + 0.46f * std::cos(a), 0.5f + 0.46f * std::sin(a)));
  }
  p.Fill({Raster::Oriented(std::move(hex)), p.Disc(0.5f, 0.5f, 0.2f, true)});
  p.Shade({p.Arc(0.5f, 0.5f, 0.2f, 0.27f, 0.0f, kPi)});
}

// The wanderer: a hooded head over a cloak.
void PaintPlayer(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.8f);
  p.Fill({p.Disc(0.5f, 0.24f, 0.15f),
          p.Poly({{0.5f, 0.38f}, {0.78f, 0.48f}, {0.86f, 0.94f}, {0.14f, 0.94f}, {0.22f, 0.48f}})});
  p.Shade({p.Line(0.5f, 0.46f, 0.5f, 0.92f, 0.04f)});
}

// Four corner marks around a cell that a step can reach.
void PaintStep(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.96f);
  const float a = 0.04f, b = 0.28f, w = 0.07f;
  p.Fill({p.Box(a, a, b, a + w), p.Box(a, a, a + w, b), p.Box(1 - b, a, 1 - a, a + w), p.Box(1 - a - w, a, 1 - a, b),
          p.Box(a, 1 - a - w, b, 1 - a), p.Box(a, 1 - b, a + w, 1 - a), p.Box(1 - b, 1 - a - w, 1 - a, 1 - a),
          p.Box(1 - a - w, 1 - b, 1 - a, 1 - a)});
}

// A glowing shard inside a halo.
void PaintArtifact(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.86f);
  p.Faint({p.Disc(0.5f, 0.5f, 0.48f)}, 0.25f);
  p.Fill({p.Poly({{0.5f, 0.08f}, {0.72f, 0.42f}, {0.5f, 0.92f}, {0.28f, 0.42f}})});
  p.Shade({p.Poly({{0.5f, 0.08f}, {0.56f, 0.42f}, {0.5f, 0.92f}})}, 0.6f);
}

}  // namespace

void RegisterAnomalySprites() {
  SpritePainter::Register("anomaly_radiation", PaintRadiation);
  SpritePainter::Register("anomaly_magnetic", PaintMagnetic);
  SpritePainter::Register("anomaly_bolt", PaintBolt);
  SpritePainter::Register("anomaly_player", PaintPlayer);
  SpritePainter::Register("anomaly_step", PaintStep);
  SpritePainter::Register("anomaly_artifact", PaintArtifact);
}

}  // namespace ash
