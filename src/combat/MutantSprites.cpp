// Enemy pictures drawn by our own code until there is art: a handful of body plans (four-legged
// beasts, swarms, serpents, fliers, walkers, crawlers, squat bloaters), each given its own
// proportions and marks per kind. The body takes the image's tint, the far limbs a darker shade of
// it and the eyes a glow, so one picture reads on any panel colour.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "combat/CombatComponents.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Unit coordinates (0..1, y down) placed into the square the picture is drawn in.
class Canvas {
 public:
  // Takes the largest centred square, less a margin of 3% of its side all round. A 100 by 60 rect
  // at the origin gives a side of 56.4 and a box starting at 21.8, 1.8. The margin also leaves
  // room for parts that reach slightly past 0..1.
  Canvas(SDL_Surface* surface, SDL_Rect rect, Color tint) : target(surface), body(tint) {
    const float side = static_cast<float>(std::min(rect.w, rect.h)) * 0.94f;
    box = {static_cast<float>(rect.x) + (static_cast<float>(rect.w) - side) * 0.5f,
           static_cast<float>(rect.y) + (static_cast<float>(rect.h) - side) * 0.5f, side, side};
    shade = {tint.r * 0.62f, tint.g * 0.62f, tint.b * 0.62f, tint.a};
    // The constant parts keep the eyes warm and visible under any tint: white gives 1.0, 0.70,
    // 0.08 and black still gives 0.55, 0.45, 0.08. Alpha follows the tint so that the eyes fade
    // with the body.
    glow = {std::min(1.0f, 0.55f + tint.r * 0.45f), 0.45f + tint.g * 0.25f, 0.08f, tint.a};
  }

  [[nodiscard]] Vec2 P(float u, float v) const { return {box.x + u * box.w, box.y + v * box.h}; }
  // Lengths scale by the width alone, which is enough because the box is square.
  [[nodiscard]] float S(float length) const { return length * box.w; }

  // Approximates the ellipse with 36 points, one every 10 degrees. With y pointing down a positive
  // tilt turns it clockwise on screen. The turn is applied in unit coordinates before P, so it
  // does not depend on the size of the picture.
  [[nodiscard]] Raster::Contour Ellipse(float cu, float cv, float ru, float rv, float tilt = 0.0f) const {
    Raster::Contour c;
    constexpr int kPoints = 36;
    const float ct = std::cos(tilt), st = std::sin(tilt);
    for (int i = 0; i < kPoints; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / kPoints;
      const float x = ru * std::cos(a), y = rv * std::sin(a);
      c.push_back(P(cu + x * ct - y * st, cv + x * st + y * ct));
    }
    return Raster::Oriented(std::move(c));
  }
  [[nodiscard]] Raster::Contour Circle(float cu, float cv, float r) const { return Raster::Circle(P(cu, cv), S(r)); }
  [[nodiscard]] Raster::Contour Bar(float u0, float v0, float u1, float v1, float thickness) const {
    return Raster::Bar(P(u0, v0), P(u1, v1), S(thickness));
  }
  // The corners may be listed in either direction, since Oriented settles the winding. A common
  // winding is what lets overlapping parts of one path join, while contours reversed with `true`
  // are cut out.
  [[nodiscard]] Raster::Contour Poly(std::initializer_list<Vec2> unit) const {
    return Raster::Oriented(Raster::InBox(Raster::Contour(unit), box));
  }

  void Fill(const Raster::Path& path, Color color) const { Raster::FillPath(target, path, color); }
  void Body(const Raster::Path& path) const { Fill(path, body); }
  void Shade(const Raster::Path& path) const { Fill(path, shade); }
  // Used for everything that glows, not only eyes: the serpent's lure, the walker's core and the
  // crawler's abdomen mark go through here too.
  void Eyes(std::initializer_list<Vec2> centres, float r) const {
    Raster::Path path;
    for (Vec2 c : centres) path.push_back(Circle(c.x, c.y, r));
    Fill(path, glow);
  }

 private:
  SDL_Surface* target;
  Rect box;
  Color body;
  Color shade;
  Color glow;
};

// --- four-legged beasts ------------------------------------------------------------------------

struct Beast {
  float length = 0.30f;  // half length of the trunk
  float height = 0.13f;  // half height of the trunk
  float legs = 0.22f;    // from the trunk's middle to the ground
  // Radius of the head circle, in unit coordinates like the other lengths.
  float head = 0.11f;
  float hump = 0.0f;  // a raised back
  int spikes = 0;     // triangles along the back
  bool tusks = false;
  bool horns = false;
  bool tail = true;
  bool ears = true;
};

// Draws the beast side-on, facing right. Trunk, legs, neck and head are all placed from three
// values, cy, back and front, so a change of proportions moves the attached parts along. The head
// hangs on cy minus the trunk height, which means a thicker trunk also lifts the head.
void PaintBeast(const Canvas& c, const Beast& b) {
  // The default legs of 0.22 put the centre line at 0.60. The near feet reach 0.88 and the far
  // ones 0.86, and that small step gives the picture its depth.
  const float cy = 0.82f - b.legs;  // the trunk's centre line
  // A half length of 0.34 puts front at 0.84 and the tip of the snout at 1.01, which still fits
  // inside the canvas margin. Much longer trunks would leave the picture's square.
  const float back = 0.5f - b.length, front = 0.5f + b.length;
  const float legW = 0.05f + b.height * 0.2f;
  // Far legs first, a shade darker, so the near ones stand in front.
  c.Shade({c.Bar(back + 0.10f, cy, back + 0.06f, 0.86f, legW), c.Bar(front - 0.12f, cy, front - 0.06f, 0.86f, legW)});
  Raster::Path body{c.Ellipse(0.5f, cy, b.length, b.height, -0.05f), c.Bar(back + 0.04f, cy, back + 0.01f, 0.88f, legW),
                    c.Bar(front - 0.06f, cy, front - 0.01f, 0.88f, legW),
                    // neck and head, raised at the front
                    c.Bar(front - 0.05f, cy - 0.02f, front + 0.04f, cy - b.height - 0.02f, b.height * 1.1f),
                    c.Circle(front + 0.05f, cy - b.height - 0.04f, b.head),
                    c.Poly({{front + 0.08f, cy - b.height - 0.09f},
                            {front + 0.17f, cy - b.height - 0.02f},
                            {front + 0.15f, cy - b.height + 0.02f},
                            {front + 0.06f, cy - b.height + 0.03f}})};
  // The hump's centre lies inside the trunk, so its radius is not the height it adds. For the boar
  // the centre is at 0.65 - 0.136 = 0.514 and the top at 0.444, only about 0.04 above the trunk's
  // top at 0.48.
  if (b.hump > 0.0f) body.push_back(c.Ellipse(0.5f - b.length * 0.2f, cy - b.height * 0.8f, b.length * 0.55f, b.hump));
  if (b.tail) body.push_back(c.Bar(back + 0.02f, cy - 0.02f, back - 0.10f, cy - b.height - 0.06f, 0.035f));
  if (b.ears) {
    body.push_back(c.Poly({{front - 0.02f, cy - b.height - 0.08f},
                           {front + 0.00f, cy - b.height - 0.20f},
                           {front + 0.06f, cy - b.height - 0.10f}}));
  }
  for (int i = 0; i < b.spikes; ++i) {
    // Spreads the spikes evenly, keeping 0.10 clear at both ends of the trunk. The boar's six
    // stand at 0.30, 0.38 and so on up to 0.70. The max keeps a single spike from dividing by zero
    // and puts it at the rear end.
    const float u =
        back + 0.10f + (2 * b.length - 0.2f) * static_cast<float>(i) / static_cast<float>(std::max(1, b.spikes - 1));
    // Base line shared by all the spikes, raised along with the hump. For the boar it is 0.65 -
    // 0.17 - 0.063 + 0.02 = 0.437, with the tips 0.09 higher.
    const float top = cy - b.height - b.hump * 0.9f + 0.02f;
    body.push_back(c.Poly({{u - 0.035f, top + 0.03f}, {u, top - 0.09f}, {u + 0.035f, top + 0.03f}}));
  }
  if (b.tusks) {
    body.push_back(c.Poly({{front + 0.13f, cy - b.height + 0.01f},
                           {front + 0.20f, cy - b.height - 0.08f},
                           {front + 0.15f, cy - b.height + 0.03f}}));
  }
  if (b.horns) {
    body.push_back(c.Poly({{front + 0.01f, cy - b.height - 0.10f},
                           {front - 0.08f, cy - b.height - 0.26f},
                           {front + 0.05f, cy - b.height - 0.13f}}));
  }
  // Filled once, after the optional marks have joined the path, so that they belong to the same
  // silhouette. The eye has to follow, or the body would cover it.
  c.Body(body);
  c.Eyes({{front + 0.08f, cy - b.height - 0.06f}}, 0.022f);
}

// --- a swarm of small gnawers -------------------------------------------------------------------

void PaintSwarm(const Canvas& c) {
  // One animal of the swarm: its middle, its scale and the way it looks.
  struct One {
    float u, v, size;
    bool facingLeft;
  };
  const One rats[] = {{0.30f, 0.70f, 1.0f, false},
                      {0.66f, 0.76f, 0.9f, true},
                      {0.50f, 0.46f, 0.8f, false},
                      {0.78f, 0.42f, 0.65f, true},
                      {0.22f, 0.36f, 0.6f, false}};
  // Each animal is finished, tail to eye, before the next begins, so where two overlap the later
  // entry of the table stands in front.
  for (const One& r : rats) {
    // Multiplying every horizontal offset by d mirrors the animal, while vertical offsets are left
    // alone. The second one, at 0.66 with size 0.9 and facing left, has its head at 0.66 - 0.09 =
    // 0.57.
    const float d = r.facingLeft ? -1.0f : 1.0f, s = r.size;
    c.Shade({c.Bar(r.u - d * 0.10f * s, r.v + 0.02f, r.u - d * 0.24f * s, r.v - 0.06f * s, 0.02f * s)});
    c.Body({c.Ellipse(r.u, r.v, 0.11f * s, 0.06f * s), c.Circle(r.u + d * 0.10f * s, r.v - 0.02f * s, 0.045f * s),
            c.Poly({{r.u + d * 0.12f * s, r.v - 0.05f * s},
                    {r.u + d * 0.20f * s, r.v},
                    {r.u + d * 0.12f * s, r.v + 0.02f * s}}),
            c.Circle(r.u + d * 0.08f * s, r.v - 0.07f * s, 0.022f * s)});
    c.Eyes({{r.u + d * 0.12f * s, r.v - 0.03f * s}}, 0.012f * s);
  }
}

// --- long bodies: leeches and eels --------------------------------------------------------------

void PaintSerpent(const Canvas& c, float thickness, float waves, bool finned, bool lure) {
  // The middle line of the body from the tail at t = 0 (u 0.10) to the head at t = 1 (u 0.82).
  // `waves` counts half periods of the sine. With 1.4 the head ends raised, near v 0.45, and with
  // 2.2 it ends low, near v 0.69.
  auto centre = [&](float t) { return Vec2{0.10f + 0.72f * t, 0.60f + 0.16f * std::sin(t * waves * kPi)}; };
  // Tapers the body towards the tail: about 45% of the thickness at t = 0, the full value near t =
  // 0.79 and practically the same up to the head. The min freezes the angle from t = 0.87 on, so
  // the neck does not narrow again.
  auto radius = [&](float t) {
    return thickness * (0.35f + 0.65f * std::sin(std::min(1.0f, t * 1.15f) * kPi * 0.5f + 0.15f));
  };
  Raster::Path body;
  constexpr int kSegments = 28;
  Vec2 previous{};
  // Chains 28 bars with a circle at every joint. The circles round off the corners that would show
  // between bars of different direction, and the first pass has no earlier point to join, so it
  // adds a circle only.
  for (int i = 0; i <= kSegments; ++i) {
    const float t = static_cast<float>(i) / kSegments;
    const Vec2 p = centre(t);
    const float r = radius(t);
    if (i > 0) body.push_back(c.Bar(previous.x, previous.y, p.x, p.y, r * 2.0f));
    body.push_back(c.Circle(p.x, p.y, r));
    previous = p;
  }
  // After the loop `previous` is the head end of the body. The head, lure, mouth and eye all hang
  // on it, so they follow whatever wave was chosen.
  body.push_back(c.Ellipse(previous.x + 0.04f, previous.y - 0.02f, thickness * 1.25f, thickness * 1.0f));
  if (finned) {
    // Ragged fins standing up from the back.
    for (float t : {0.3f, 0.5f, 0.7f}) {
      // Asks for the same curve as the body, so the fins ride on the wave. Their base lies at 0.6
      // of the radius, inside the body, which leaves no gap, and the tip stands 0.09 above the
      // back.
      const Vec2 p = centre(t);
      const float r = radius(t);
      body.push_back(
          c.Poly({{p.x - 0.05f, p.y - r * 0.6f}, {p.x + 0.01f, p.y - r - 0.09f}, {p.x + 0.05f, p.y - r * 0.6f}}));
    }
  }
  c.Body(body);
  if (lure) {
    // The stalk ends at 0.22 above the head point and the bulb, centred at 0.24 with radius 0.035,
    // covers that end.
    c.Shade({c.Bar(previous.x + 0.06f, previous.y - thickness, previous.x + 0.12f, previous.y - 0.22f, 0.015f)});
    c.Eyes({{previous.x + 0.13f, previous.y - 0.24f}}, 0.035f);
  }
  // A round sucking mouth at the front.
  c.Shade({c.Circle(previous.x + 0.04f + thickness * 0.9f, previous.y - 0.01f, thickness * 0.45f)});
  c.Eyes({{previous.x + 0.05f, previous.y - thickness * 0.7f}}, 0.018f);
}

// --- fliers ------------------------------------------------------------------------------------

void PaintCrow(const Canvas& c) {
  // The far wing goes down first so that the body and near wing overlap its root. The outer edges
  // of both wings step in and out from corner to corner, which gives the ragged feather ends.
  c.Shade({c.Poly({{0.50f, 0.45f},
                   {0.20f, 0.20f},
                   {0.05f, 0.30f},
                   {0.16f, 0.36f},
                   {0.08f, 0.44f},
                   {0.22f, 0.48f},
                   {0.16f, 0.56f},
                   {0.40f, 0.55f}})});
  // Trunk, head, beak, near wing, tail and both legs form one path, with the beak pointing right.
  c.Body({c.Ellipse(0.52f, 0.54f, 0.16f, 0.10f, -0.3f), c.Circle(0.68f, 0.40f, 0.075f),
          c.Poly({{0.73f, 0.36f}, {0.90f, 0.42f}, {0.73f, 0.45f}}),
          c.Poly({{0.52f, 0.48f},
                  {0.80f, 0.14f},
                  {0.96f, 0.22f},
                  {0.86f, 0.30f},
                  {0.94f, 0.38f},
                  {0.78f, 0.44f},
                  {0.82f, 0.52f},
                  {0.60f, 0.56f}}),
          c.Poly({{0.38f, 0.58f}, {0.16f, 0.80f}, {0.30f, 0.78f}, {0.28f, 0.88f}, {0.46f, 0.66f}}),
          c.Bar(0.52f, 0.62f, 0.50f, 0.78f, 0.02f), c.Bar(0.58f, 0.62f, 0.60f, 0.78f, 0.02f)});
  c.Eyes({{0.70f, 0.38f}}, 0.02f);
}

// Seen from above and symmetric about u = 0.5: each left part has a twin at 1 - u with the
// opposite tilt. Anyone moving one side has to move the other as well.
void PaintMoth(const Canvas& c) {
  // The rear wings reach up to about v 0.52 and the holes in the front wings end at 0.44, so the
  // background shows through the holes and not the darker wing.
  c.Shade({c.Ellipse(0.30f, 0.66f, 0.18f, 0.13f, 0.5f), c.Ellipse(0.70f, 0.66f, 0.18f, 0.13f, -0.5f)});
  Raster::Path wings{c.Ellipse(0.28f, 0.38f, 0.24f, 0.17f, -0.45f), c.Ellipse(0.72f, 0.38f, 0.24f, 0.17f, 0.45f),
                     c.Ellipse(0.5f, 0.52f, 0.05f, 0.22f),          c.Circle(0.5f, 0.28f, 0.055f),
                     c.Bar(0.48f, 0.25f, 0.38f, 0.08f, 0.012f),     c.Bar(0.52f, 0.25f, 0.62f, 0.08f, 0.012f)};
  // Glassy holes through the wings.
  wings.push_back(Raster::Oriented(c.Circle(0.26f, 0.38f, 0.06f), true));
  wings.push_back(Raster::Oriented(c.Circle(0.74f, 0.38f, 0.06f), true));
  // The holes work only because they sit in the same path as the wings they cut.
  c.Body(wings);
  c.Eyes({{0.475f, 0.28f}, {0.525f, 0.28f}}, 0.016f);
}

// --- walkers -----------------------------------------------------------------------------------

struct Walker {
  float bulk = 1.0f;      // width of the trunk and limbs
  float hunch = 0.0f;     // the head sunk forward
  float armReach = 0.0f;  // arms hanging lower
  bool horns = false;
  bool tatters = false;  // no legs: a trailing, torn lower body
  bool crown = false;    // a ring of spikes round the head
  bool glowingCore = false;
};

// Draws an upright figure from the front. Widths grow with bulk while the heights of trunk and
// legs stay fixed, so a heavier kind gets broader, not taller. The arm on the right is shaded and
// painted first, the one on the left belongs to the body, and eyes and core come last so that
// nothing covers them.
void PaintWalker(const Canvas& c, const Walker& w) {
  // Half the trunk's width: a bulk of 1.9 gives 0.247, a trunk from 0.253 to 0.747.
  const float half = 0.13f * w.bulk;
  // A hunch pushes the head to the right and, a little more strongly, down. With 0.12 it moves
  // from 0.50, 0.20 to 0.56, 0.272, close to the top of the trunk at 0.28.
  const float headU = 0.5f + w.hunch * 0.5f, headV = 0.20f + w.hunch * 0.6f;
  const float limb = 0.06f * w.bulk;
  // Only the hand end moves with armReach, the shoulder stays put. A reach of 0.16 brings the
  // hands down to 0.78, while the feet stand at 0.92.
  const float handV = 0.62f + w.armReach;
  c.Shade({c.Bar(0.5f + half - 0.02f, 0.30f, 0.5f + half + 0.10f, handV, limb)});
  Raster::Path body{
      Raster::RoundedRect({c.P(0.5f - half, 0.28f).x, c.P(0, 0.28f).y, c.S(2 * half), c.S(0.32f)}, c.S(0.06f)),
      c.Circle(headU, headV, 0.085f + 0.01f * w.bulk),
      c.Bar(0.5f - half + 0.02f, 0.31f, 0.5f - half - 0.10f, handV, limb)};
  // Both kinds of lower body start at v 0.56, inside the trunk that ends at 0.60, so no seam opens
  // at the hip. The torn one gets its rags from corners of uneven depth between 0.70 and 0.92.
  if (w.tatters) {
    body.push_back(c.Poly({{0.5f - half, 0.56f},
                           {0.5f + half, 0.56f},
                           {0.5f + half + 0.04f, 0.80f},
                           {0.5f + half * 0.5f, 0.70f},
                           {0.5f + 0.02f, 0.92f},
                           {0.5f - half * 0.4f, 0.72f},
                           {0.5f - half - 0.05f, 0.86f}}));
  } else {
    body.push_back(c.Bar(0.5f - half * 0.5f, 0.56f, 0.5f - half * 0.7f, 0.92f, limb * 1.1f));
    body.push_back(c.Bar(0.5f + half * 0.5f, 0.56f, 0.5f + half * 0.7f, 0.92f, limb * 1.1f));
  }
  if (w.horns) {
    body.push_back(
        c.Poly({{headU - 0.06f, headV - 0.04f}, {headU - 0.16f, headV - 0.17f}, {headU - 0.03f, headV - 0.08f}}));
    body.push_back(
        c.Poly({{headU + 0.06f, headV - 0.04f}, {headU + 0.16f, headV - 0.17f}, {headU + 0.03f, headV - 0.08f}}));
  }
  if (w.crown) {
    for (int i = 0; i < 5; ++i) {
      // Fans five spikes about the upward direction, which is -90 degrees with y down. Steps of
      // 0.42 radians put the outer two about 48 degrees to either side and the middle one, i = 2,
      // straight up.
      const float a = -kPi / 2 + (static_cast<float>(i) - 2.0f) * 0.42f;
      // The bases at 0.08 lie inside the head, whose radius is 0.098 at a bulk of 1.3, so the
      // spikes grow out of it and show for about 0.06.
      const float r0 = 0.08f, r1 = 0.16f;
      body.push_back(c.Poly({{headU + r0 * std::cos(a - 0.12f), headV + r0 * std::sin(a - 0.12f)},
                             {headU + r1 * std::cos(a), headV + r1 * std::sin(a)},
                             {headU + r0 * std::cos(a + 0.12f), headV + r0 * std::sin(a + 0.12f)}}));
    }
  }
  c.Body(body);
  c.Eyes({{headU - 0.03f, headV - 0.005f}, {headU + 0.03f, headV - 0.005f}}, 0.016f);
  // Fixed to the middle of the chest, so unlike the eyes it ignores the hunch.
  if (w.glowingCore) c.Eyes({{0.5f, 0.42f}}, 0.045f);
}

// --- crawlers ----------------------------------------------------------------------------------

void PaintCrawler(const Canvas& c, float abdomen, bool hourglass) {
  // Eight legs are sorted into two paths so that the far ones can be filled first and darker. The
  // body ellipses then join the near path and hide the leg roots.
  Raster::Path far, near;
  for (int i = 0; i < 4; ++i) {
    // Runs through -1.5, -0.5, 0.5 and 1.5 from the front pair to the rear one. Its sign moves
    // knees and feet up or down, while its size pushes the outer pairs further out.
    const float spread = static_cast<float>(i) - 1.5f;
    const float baseU = 0.5f + spread * 0.04f;
    // Takes just -1 and 1, the left and the right leg of the pair.
    for (int side = -1; side <= 1; side += 2) {
      const float s = static_cast<float>(side);
      // The knees stand above the roots at 0.52, which gives the arched look. For the front right
      // leg the knee is at 0.765, 0.235 and the foot at 0.94, 0.525.
      const float kneeU = 0.5f + s * (0.22f + 0.03f * std::abs(spread)), kneeV = 0.34f + spread * 0.07f;
      const float footU = 0.5f + s * (0.38f + 0.04f * std::abs(spread)), footV = 0.66f + spread * 0.09f;
      // Pairs alternate between body colour and shade, so neighbouring legs can be told apart
      // where they cross.
      auto& into = (i % 2 == 0) ? near : far;
      into.push_back(c.Bar(baseU, 0.52f, kneeU, kneeV, 0.03f));
      into.push_back(c.Bar(kneeU, kneeV, footU, footV, 0.025f));
    }
  }
  c.Shade(far);
  near.push_back(c.Ellipse(0.5f, 0.48f, 0.11f, 0.09f));
  near.push_back(c.Ellipse(0.5f, 0.66f, abdomen, abdomen * 0.85f));
  c.Body(near);
  // Two discs 0.06 apart merge into one waisted mark. For an abdomen of 0.17 the radius is 0.037,
  // more than half that distance, but a much smaller abdomen would leave two separate dots.
  if (hourglass) c.Eyes({{0.5f, 0.64f}, {0.5f, 0.70f}}, abdomen * 0.22f);
  c.Eyes({{0.46f, 0.44f}, {0.54f, 0.44f}, {0.48f, 0.40f}, {0.52f, 0.40f}}, 0.015f);
}

// --- squat bloaters ----------------------------------------------------------------------------

void PaintToad(const Canvas& c) {
  // The feet are painted before the body, which covers their inner ends.
  c.Shade({c.Ellipse(0.22f, 0.80f, 0.12f, 0.05f), c.Ellipse(0.78f, 0.80f, 0.12f, 0.05f)});
  Raster::Path body{c.Ellipse(0.5f, 0.60f, 0.34f, 0.23f), c.Circle(0.36f, 0.38f, 0.08f), c.Circle(0.64f, 0.38f, 0.08f)};
  // Boils along the back.
  for (float u : {0.30f, 0.44f, 0.58f, 0.70f}) body.push_back(c.Circle(u, 0.42f + std::abs(u - 0.5f) * 0.4f, 0.035f));
  // The wide mouth is cut out.
  body.push_back(Raster::Oriented(c.Ellipse(0.5f, 0.62f, 0.22f, 0.025f), true));
  // The mouth had to be added before this fill, since a reversed contour cuts only into the path
  // it belongs to.
  c.Body(body);
  // Set on the two bumps of radius 0.08 that rise from the back, leaving a rim of body colour
  // round each eye.
  c.Eyes({{0.36f, 0.37f}, {0.64f, 0.37f}}, 0.035f);
}

// Ties a picture name to its painter. A plain function pointer is enough because the lambdas in
// the table capture nothing.
struct Picture {
  const char* name;
  void (*paint)(const Canvas&);
};

// The names are what a definition's mutantSprite refers to, so renaming one here means changing
// the data too. Fields left out of an initialiser keep the defaults of Beast or Walker, so
// changing a default alters every kind that does not set it; the hound is the plain default Beast.
// Designated fields must be written in the order they are declared.
const Picture kPictures[] = {
    {"mutant_hound", [](const Canvas& c) { PaintBeast(c, {}); }},
    {"mutant_swarm", [](const Canvas& c) { PaintSwarm(c); }},
    {"mutant_leech", [](const Canvas& c) { PaintSerpent(c, 0.06f, 1.4f, false, false); }},
    {"mutant_crow", [](const Canvas& c) { PaintCrow(c); }},
    {"mutant_boar",
     [](const Canvas& c) {
       PaintBeast(c, {.length = 0.30f,
                      .height = 0.17f,
                      .legs = 0.17f,
                      .head = 0.12f,
                      .hump = 0.07f,
                      .spikes = 6,
                      .tusks = true,
                      .ears = false});
     }},
    {"mutant_moth", [](const Canvas& c) { PaintMoth(c); }},
    {"mutant_walker", [](const Canvas& c) { PaintWalker(c, {.bulk = 0.85f, .hunch = 0.12f, .armReach = 0.12f}); }},
    {"mutant_crawler", [](const Canvas& c) { PaintCrawler(c, 0.13f, false); }},
    {"mutant_brute", [](const Canvas& c) { PaintWalker(c, {.bulk = 1.6f, .hunch = 0.06f, .armReach = 0.16f}); }},
    {"mutant_eel", [](const Canvas& c) { PaintSerpent(c, 0.05f, 2.2f, true, true); }},
    {"mutant_prowler",
     [](const Canvas& c) {
       PaintBeast(c, {.length = 0.34f, .height = 0.10f, .legs = 0.20f, .head = 0.09f, .spikes = 0, .tail = true});
     }},
    {"mutant_toad", [](const Canvas& c) { PaintToad(c); }},
    {"mutant_wolf",
     [](const Canvas& c) {
       PaintBeast(c, {.length = 0.31f, .height = 0.12f, .legs = 0.24f, .head = 0.10f, .hump = 0.04f, .spikes = 4});
     }},
    {"mutant_widow", [](const Canvas& c) { PaintCrawler(c, 0.17f, true); }},
    {"mutant_shade", [](const Canvas& c) { PaintWalker(c, {.bulk = 0.9f, .armReach = 0.18f, .tatters = true}); }},
    {"mutant_behemoth",
     [](const Canvas& c) {
       PaintBeast(c, {.length = 0.34f,
                      .height = 0.20f,
                      .legs = 0.16f,
                      .head = 0.12f,
                      .hump = 0.10f,
                      .spikes = 0,
                      .horns = true,
                      .tail = false,
                      .ears = false});
     }},
    {"mutant_colossus",
     [](const Canvas& c) {
       PaintWalker(c, {.bulk = 1.9f, .hunch = 0.02f, .armReach = 0.10f, .horns = true, .glowingCore = true});
     }},
    {"mutant_warden", [](const Canvas& c) { PaintWalker(c, {.bulk = 1.3f, .crown = true, .glowingCore = true}); }},
};

}  // namespace

// Makes the pictures available by name, so it has to run before any of them is asked for.
void RegisterMutantSprites() {
  for (const Picture& picture : kPictures) {
    // Captures just the function pointer. The Canvas is built anew on each call from that call's
    // rect and tint, so one registered painter serves every size and colour.
    SpritePainter::Register(picture.name, [paint = picture.paint](SDL_Surface* target, SDL_Rect rect, Color tint) {
      paint(Canvas(target, rect, tint));
    });
  }
}

}  // namespace ash
