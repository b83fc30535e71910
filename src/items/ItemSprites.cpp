// The pictures of the item kinds, drawn by our own code until there is art. Each is a
// silhouette in the given colour with its details cut out or laid over in a darker shade, so it
// reads on any tile background and at the small sizes of a backpack slot.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "items/ItemComponents.h"
#include "platform/render/Pen.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"

namespace ash {

namespace {

// Angles are in radians and y grows downward, so kPi to 2 * kPi is the upper half of a circle and
// 0 to kPi the lower half. Shape coordinates are fractions of the target rectangle, from 0 at the
// left or top to 1 at the right or bottom.
constexpr float kPi = std::numbers::pi_v<float>;

void PaintHelmet(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The dome has radius 0.40 around (0.5, 0.58), so it spans x 0.10 to 0.90 and peaks at y 0.18.
  // The brim runs 0.05 further on each side and covers the dome's flat base. The final true marks
  // the slot as cut out.
  p.Fill({p.Arc(0.5f, 0.58f, 0.0f, 0.40f, kPi, 2 * kPi), p.Box(0.05f, 0.54f, 0.95f, 0.63f, 0.04f),
          p.Arc(0.5f, 0.62f, 0.21f, 0.25f, 0.0f, kPi), p.Box(0.27f, 0.40f, 0.73f, 0.48f, 0.035f, true)});
  // The ridge stays between the dome's top at 0.18 and the slot at 0.40.
  p.Shade({p.Line(0.5f, 0.20f, 0.5f, 0.38f, 0.05f)});
}

void PaintArmor(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The outline is mirrored about x = 0.5, so the x values of paired points add up to 1, as 0.18
  // and 0.82 do. Move both points of a pair together.
  p.Fill({p.Poly({{0.18f, 0.12f},
                  {0.38f, 0.07f},
                  {0.5f, 0.22f},
                  {0.62f, 0.07f},
                  {0.82f, 0.12f},
                  {0.95f, 0.36f},
                  {0.80f, 0.43f},
                  {0.79f, 0.92f},
                  {0.21f, 0.92f},
                  {0.20f, 0.43f},
                  {0.05f, 0.36f}}),
          p.Box(0.30f, 0.50f, 0.70f, 0.555f, 0.02f, true), p.Box(0.30f, 0.65f, 0.70f, 0.705f, 0.02f, true)});
  // The seam starts 0.04 below the neck point and stops 0.04 above the hem.
  p.Shade({p.Line(0.5f, 0.26f, 0.5f, 0.88f, 0.035f)});
}

void PaintPants(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The point at (0.5, 0.38) splits the legs; the gap widens from there to 0.16 at the hem,
  // between 0.42 and 0.58.
  p.Fill({p.Poly({{0.24f, 0.07f},
                  {0.76f, 0.07f},
                  {0.85f, 0.93f},
                  {0.58f, 0.93f},
                  {0.5f, 0.38f},
                  {0.42f, 0.93f},
                  {0.15f, 0.93f}})});
  p.Shade({p.Box(0.24f, 0.13f, 0.76f, 0.18f), p.Line(0.34f, 0.26f, 0.40f, 0.40f, 0.03f),
           p.Line(0.66f, 0.26f, 0.60f, 0.40f, 0.03f)});
}

void PaintBoots(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  p.Fill({p.Poly({{0.28f, 0.06f},
                  {0.60f, 0.06f},
                  {0.60f, 0.55f},
                  {0.86f, 0.65f},
                  {0.93f, 0.76f},
                  {0.93f, 0.90f},
                  {0.19f, 0.90f},
                  {0.19f, 0.78f},
                  {0.28f, 0.68f}})});
  // The sole band runs 0.02 past the outline at both ends and at the bottom, so no strip of the
  // plain tint is left under it. The three laces are 0.12 apart and stay within the shaft, x 0.28
  // to 0.60.
  p.Shade({p.Box(0.17f, 0.83f, 0.95f, 0.92f, 0.02f), p.Line(0.34f, 0.22f, 0.54f, 0.22f, 0.035f),
           p.Line(0.34f, 0.34f, 0.54f, 0.34f, 0.035f), p.Line(0.34f, 0.46f, 0.54f, 0.46f, 0.035f)});
}

void PaintBackpack(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The side pockets reach 0.02 into the body, and the handle's half ring ends at y 0.21, below
  // the body's top edge at 0.18, so the parts join without a gap.
  p.Fill({p.Arc(0.5f, 0.21f, 0.08f, 0.14f, kPi, 2 * kPi), p.Box(0.18f, 0.18f, 0.82f, 0.93f, 0.13f),
          p.Box(0.08f, 0.40f, 0.20f, 0.80f, 0.05f), p.Box(0.80f, 0.40f, 0.92f, 0.80f, 0.05f)});
  p.Shade({p.Box(0.18f, 0.18f, 0.82f, 0.44f, 0.12f), p.Box(0.31f, 0.58f, 0.69f, 0.82f, 0.05f)});
  // The buckle straddles the flap's lower edge at 0.44. It has to come after the shade, which
  // would otherwise darken its upper part.
  p.Fill({p.Box(0.45f, 0.38f, 0.55f, 0.50f, 0.02f)});
}

void PaintVest(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The two halves mirror each other about x = 0.5 and leave an opening 0.08 wide between 0.46 and
  // 0.54. The pouches below are mirrored the same way, while the belt is a single box across both
  // halves.
  p.Fill({p.Poly({{0.20f, 0.08f},
                  {0.34f, 0.08f},
                  {0.46f, 0.30f},
                  {0.46f, 0.92f},
                  {0.14f, 0.92f},
                  {0.14f, 0.46f},
                  {0.24f, 0.34f}}),
          p.Poly({{0.80f, 0.08f},
                  {0.66f, 0.08f},
                  {0.54f, 0.30f},
                  {0.54f, 0.92f},
                  {0.86f, 0.92f},
                  {0.86f, 0.46f},
                  {0.76f, 0.34f}})});
  p.Shade({p.Box(0.18f, 0.56f, 0.30f, 0.74f, 0.02f), p.Box(0.32f, 0.56f, 0.43f, 0.74f, 0.02f),
           p.Box(0.57f, 0.56f, 0.68f, 0.74f, 0.02f), p.Box(0.70f, 0.56f, 0.82f, 0.74f, 0.02f),
           p.Box(0.14f, 0.80f, 0.86f, 0.84f)});
}

void PaintDetector(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The antenna starts at y 0.32, just inside the case whose top is at 0.30, so the two stay
  // connected. The screen and the round button well are cut out.
  p.Fill({p.Line(0.62f, 0.32f, 0.75f, 0.07f, 0.05f), p.Disc(0.75f, 0.07f, 0.045f),
          p.Box(0.25f, 0.30f, 0.75f, 0.93f, 0.08f), p.Box(0.33f, 0.38f, 0.67f, 0.60f, 0.03f, true),
          p.Disc(0.5f, 0.76f, 0.085f, true)});
  // A second fill, because these parts lie inside the holes cut above. Each piece of the trace
  // starts where the last one ended, and all its points stay within the screen, x 0.33 to 0.67 and
  // y 0.38 to 0.60. The button of radius 0.035 leaves a ring 0.05 wide in its well.
  p.Fill({p.Line(0.36f, 0.50f, 0.43f, 0.44f, 0.025f), p.Line(0.43f, 0.44f, 0.50f, 0.55f, 0.025f),
          p.Line(0.50f, 0.55f, 0.57f, 0.42f, 0.025f), p.Line(0.57f, 0.42f, 0.64f, 0.50f, 0.025f),
          p.Disc(0.5f, 0.76f, 0.035f)});
}

void PaintRifle(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // Neighbouring parts overlap by at least 0.01 so that no seam shows. The scope mounts, for
  // example, run from y 0.37 to 0.42, between a scope that ends at 0.38 and a receiver that starts
  // at 0.41.
  p.Fill({p.Poly({{0.02f, 0.45f}, {0.22f, 0.41f}, {0.26f, 0.48f}, {0.22f, 0.56f}, {0.04f, 0.63f}}),
          p.Box(0.21f, 0.41f, 0.67f, 0.51f, 0.01f), p.Box(0.66f, 0.43f, 0.98f, 0.47f),
          p.Poly({{0.46f, 0.50f}, {0.55f, 0.50f}, {0.59f, 0.69f}, {0.50f, 0.71f}}),
          p.Poly({{0.30f, 0.50f}, {0.37f, 0.50f}, {0.35f, 0.65f}, {0.28f, 0.65f}}),
          p.Box(0.35f, 0.33f, 0.57f, 0.38f, 0.02f), p.Box(0.40f, 0.37f, 0.43f, 0.42f),
          p.Box(0.49f, 0.37f, 0.52f, 0.42f)});
  p.Shade({p.Line(0.24f, 0.46f, 0.64f, 0.46f, 0.02f)});
}

void PaintPistol(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  p.Fill({p.Box(0.12f, 0.28f, 0.86f, 0.44f, 0.03f),
          p.Poly({{0.60f, 0.43f}, {0.83f, 0.43f}, {0.89f, 0.84f}, {0.64f, 0.86f}}),
          p.Arc(0.50f, 0.46f, 0.07f, 0.11f, 0.0f, kPi)});
  // The lower grip band is shifted slightly to the right of the upper one, following the slant of
  // the grip.
  p.Shade({p.Line(0.50f, 0.45f, 0.47f, 0.53f, 0.03f), p.Box(0.18f, 0.31f, 0.80f, 0.34f),
           p.Box(0.67f, 0.56f, 0.82f, 0.60f), p.Box(0.68f, 0.68f, 0.84f, 0.72f)});
}

void PaintKnife(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // Laid along the diagonal: distance s from the pommel, offset t across the blade.
  const Vec2 from{0.12f, 0.88f}, to{0.93f, 0.07f};
  const float dx = to.x - from.x, dy = to.y - from.y;
  // Both deltas are 0.81 in size, so length is about 1.146, axis about (0.707, -0.707) and across
  // about (0.707, 0.707). A positive t therefore moves a point right and down.
  const float length = std::hypot(dx, dy);
  const Vec2 axis{dx / length, dy / length}, across{-axis.y, axis.x};
  // sPart is a fraction of the knife's length, while t is in plain tile units and is not scaled by
  // it. For example, along(0.40, 0) is (0.444, 0.556).
  auto along = [&](float sPart, float t) {
    return Vec2{from.x + axis.x * sPart * length + across.x * t, from.y + axis.y * sPart * length + across.y * t};
  };
  // Blade, guard and handle meet exactly at 0.40 and 0.35, so moving one of these edges means
  // moving it in both shapes.
  p.Fill({p.Poly({along(0.40f, -0.065f), along(0.86f, -0.065f), along(1.0f, 0.02f), along(0.72f, 0.085f),
                  along(0.40f, 0.07f)}),
          p.Poly({along(0.35f, -0.13f), along(0.40f, -0.13f), along(0.40f, 0.13f), along(0.35f, 0.13f)}),
          p.Poly({along(0.04f, -0.055f), along(0.35f, -0.055f), along(0.35f, 0.055f), along(0.04f, 0.055f)}),
          p.Disc(along(0.04f, 0.0f).x, along(0.04f, 0.0f).y, 0.065f)});
  p.Shade({p.Poly({along(0.12f, -0.02f), along(0.30f, -0.02f), along(0.30f, 0.02f), along(0.12f, 0.02f)}),
           p.Poly({along(0.44f, -0.03f), along(0.84f, -0.03f), along(0.84f, -0.012f), along(0.44f, -0.012f)})});
}

void PaintGrenade(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The body's top is at 0.61 - 0.30 = 0.31 and the neck reaches down to 0.35, which joins them.
  p.Fill({p.Disc(0.5f, 0.61f, 0.30f), p.Box(0.40f, 0.22f, 0.60f, 0.35f, 0.02f),
          p.Poly({{0.57f, 0.22f}, {0.66f, 0.24f}, {0.76f, 0.56f}, {0.69f, 0.59f}}),
          p.Arc(0.33f, 0.22f, 0.055f, 0.09f, 0.0f, 2 * kPi)});
  // The grooves stop short of the round edge: at y 0.44 the body is about 0.247 wide on each side
  // of the centre, and the line uses 0.22.
  p.Shade({p.Line(0.22f, 0.61f, 0.78f, 0.61f, 0.035f), p.Line(0.5f, 0.34f, 0.5f, 0.90f, 0.035f),
           p.Line(0.28f, 0.44f, 0.72f, 0.44f, 0.03f), p.Line(0.28f, 0.78f, 0.72f, 0.78f, 0.03f)});
}

void PaintMedkit(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // The cross is centred on the case, whose y range of 0.26 to 0.88 has its middle at 0.57; moving
  // the case means changing cy too.
  constexpr float cx = 0.5f, cy = 0.57f, arm = 0.085f, reach = 0.20f;
  p.Fill({p.Arc(0.5f, 0.27f, 0.09f, 0.15f, kPi, 2 * kPi), p.Box(0.08f, 0.26f, 0.92f, 0.88f, 0.08f),
          p.Cross(cx, cy, arm, reach, true)});
  p.Shade({p.Box(0.08f, 0.34f, 0.92f, 0.37f)});
}

void PaintAmulet(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  p.Fill({p.Line(0.22f, 0.06f, 0.5f, 0.48f, 0.035f), p.Line(0.78f, 0.06f, 0.5f, 0.48f, 0.035f),
          p.Disc(0.5f, 0.47f, 0.045f)});
  // The triangle bridges the knot at y 0.47 and the pendant, whose disc only begins at 0.51.
  p.Fill({p.Disc(0.5f, 0.70f, 0.19f), p.Poly({{0.37f, 0.62f}, {0.5f, 0.47f}, {0.63f, 0.62f}}),
          p.Disc(0.5f, 0.71f, 0.09f, true)});
  // Filled after the hole is cut, so the stone sits inside it with a ring 0.045 wide left open
  // around it.
  p.Fill({p.Disc(0.5f, 0.71f, 0.045f)});
}

void PaintArtifact(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  // A faint broken orbit behind a cluster of crystals.
  Raster::Path orbit;
  // An arc starts every 60 degrees and covers 36, which leaves gaps of 24: the second runs from 60
  // to 96 and the third starts at 120.
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kPi / 3;
    orbit.push_back(p.Arc(0.5f, 0.52f, 0.42f, 0.47f, a, a + kPi / 5));
  }
  // Drawn before the crystals so that they cover the orbit where they overlap.
  p.Faint(orbit, 0.55f);
  // The outer crystals mirror each other and keep a gap of about 0.04 to the middle one, so the
  // three stay distinct at small sizes.
  p.Fill({p.Poly({{0.5f, 0.08f}, {0.64f, 0.30f}, {0.60f, 0.80f}, {0.5f, 0.92f}, {0.40f, 0.80f}, {0.36f, 0.30f}}),
          p.Poly({{0.20f, 0.42f}, {0.33f, 0.47f}, {0.36f, 0.82f}, {0.26f, 0.86f}, {0.15f, 0.62f}}),
          p.Poly({{0.80f, 0.42f}, {0.67f, 0.47f}, {0.64f, 0.82f}, {0.74f, 0.86f}, {0.85f, 0.62f}})});
  // The facet lies only to the right of the middle crystal's axis, which makes that side look
  // turned away.
  p.Shade({p.Poly({{0.5f, 0.12f}, {0.53f, 0.30f}, {0.52f, 0.86f}, {0.5f, 0.89f}}),
           p.Line(0.27f, 0.50f, 0.27f, 0.80f, 0.025f), p.Line(0.73f, 0.50f, 0.73f, 0.80f, 0.025f)},
          0.55f);
}

}  // namespace

// The name is what ties a picture to its painter, so renaming one here means changing whatever
// asks for it. All painters share the same surface, rectangle and tint parameters.
void RegisterItemSprites() {
  SpritePainter::Register("item_helmet", PaintHelmet);
  SpritePainter::Register("item_armor", PaintArmor);
  SpritePainter::Register("item_pants", PaintPants);
  SpritePainter::Register("item_boots", PaintBoots);
  SpritePainter::Register("item_backpack", PaintBackpack);
  SpritePainter::Register("item_vest", PaintVest);
  SpritePainter::Register("item_detector", PaintDetector);
  SpritePainter::Register("item_rifle", PaintRifle);
  SpritePainter::Register("item_pistol", PaintPistol);
  SpritePainter::Register("item_knife", PaintKnife);
  SpritePainter::Register("item_grenade", PaintGrenade);
  SpritePainter::Register("item_medkit", PaintMedkit);
  SpritePainter::Register("item_amulet", PaintAmulet);
  SpritePainter::Register("item_artifact", PaintArtifact);
}

}  // namespace ash
