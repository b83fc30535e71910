// Redrawing only what changed must give the very picture a full redraw gives.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/SpritePainter.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

// A pixel word as ARGB, whichever order its surface keeps (a red-first one swaps red and blue).
Uint32 AsArgb(const SDL_Surface* s, Uint32 word) {
  if (s->format->format != SDL_PIXELFORMAT_ABGR8888) return word;
  // Alpha and green keep their places while the other two bytes trade theirs: 0xFF302010 becomes
  // 0xFF102030.
  return (word & 0xFF00FF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
}

// The first pixel where two frames differ, or an empty string. Frames of either byte order
// compare by their colours.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
  // A missing surface is reported as text, so a comparison with the empty string fails with a
  // message instead of reading through a null pointer.
  if (!a || !b) return "no surface";
  if (a->w != b->w || a->h != b->h) return "sizes differ";
  for (int y = 0; y < a->h; ++y) {
    // The pitch counts bytes and may be larger than the width times four, so the row is stepped to
    // on a byte pointer before it is read as pixel words.
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      const Uint32 pa = AsArgb(a, ra[x]), pb = AsArgb(b, rb[x]);
      if (pa != pb) {
        return "pixel (" + std::to_string(x) + "," + std::to_string(y) + "): #" + ColorToHex(Raster::Unpack(pa)) +
               " against #" + ColorToHex(Raster::Unpack(pb)) + " in a full redraw";
      }
    }
  }
  // Empty means the frames are equal, which is what the callers compare against.
  return {};
}

long long DamagedArea(const Renderer& r) {
  // Counted in surface pixels, not canvas units, so the same change gives a smaller area at half
  // scale. Rectangles that overlap would be counted twice.
  long long area = 0;
  for (const auto& d : r.Damage()) area += static_cast<long long>(d.w) * d.h;
  return area;
}

// The incremental frame against a full redraw of the same scene by a fresh renderer (in the
// default byte order, whatever the incremental one keeps).
void ExpectSameAsFullRedraw(Renderer& incremental, Scene& scene, const std::string& step) {
  // Callers read Damage() of this renderer after the comparison, so it must be rendered exactly
  // once here; another Render() would replace its damage with an empty list.
  incremental.Render();
  // A new renderer has no earlier frame to build on, so its first Render() draws the whole scene.
  Renderer fresh(scene);
  // Without the same scale the two surfaces would differ in size and no pixel would be compared.
  fresh.SetPixelScale(incremental.PixelScale());
  fresh.Render();
  EXPECT_EQ(FirstDifference(incremental.Surface(), fresh.Surface()), "") << step;
}

// At the canvas's own size (screenshots) and at half of it (the default window).
class DamageTest : public RenderTest, public ::testing::WithParamInterface<float> {};
INSTANTIATE_TEST_SUITE_P(Scales, DamageTest, ::testing::Values(1.0f, 0.5f));

struct Change {
  const char* name;
  // Changes the scene directly and tells the renderer nothing, so the renderer has to find the
  // difference by itself.
  std::function<void(Scene&)> apply;
  // The same limit is used at both scales, which makes it tightest at full size.
  long long maxArea;  // at most this many pixels repainted (the canvas is 200 x 200 = 40,000)
};

TEST_P(DamageTest, RepaintingOnlyTheChangesGivesTheFullPicture) {
  // The layout places parts so that changes interact: Under lies wholly behind the half-clear
  // Over, Row can be moved past the edge of List, and Dot takes its opacity from Fade.
  Build(R"({"name": "Hud", "stretch": true, "children": [
      {"name": "Back", "rect": [10, 10, 120, 90], "Panel": {"color": "#336699", "radius": 9, "outline": "#FFFFFF"}},
      {"name": "Title", "rect": [20, 20, 150, 30], "Label": {"text": "Сховище", "fontSize": 22}},
      {"name": "Under", "rect": [70, 55, 20, 20], "Panel": {"color": "#22CC44"}},
      {"name": "Over", "rect": [60, 40, 50, 50], "Panel": {"color": "#CC442288"}},
      {"name": "Bar", "rect": [10, 110, 150, 14], "Image": {"color": "#44AA44", "fillMethod": "horizontal", "fill": 0.3}},
      {"name": "Level", "rect": [170, 110, 20, 80], "Image": {"color": "#2266CC", "fillMethod": "vertical", "fill": 0.5, "radius": 6}},
      {"name": "Dial", "rect": [150, 20, 40, 40], "Image": {"sprite": "ring", "fillMethod": "radial", "fill": 0.4}},
      {"name": "Check", "rect": [10, 140, 30, 30], "Toggle": {}},
      {"name": "Volume", "rect": [60, 145, 100, 20], "Slider": {"value": 0.0}},
      {"name": "List", "rect": [120, 70, 70, 60], "ScrollView": {}, "children": [
        {"name": "Row", "rect": [0, 0, 70, 30], "Panel": {"color": "#AA8800"}},
        {"name": "Row2", "rect": [0, 40, 70, 30], "Label": {"text": "12 345", "fontSize": 18}}]},
      {"name": "Fade", "rect": [150, 150, 40, 40], "FadeGroup": {"alpha": 1}, "children": [
        {"name": "Dot", "rect": [0, 0, 20, 20], "Image": {"sprite": "circle"}}]}]})");
  Scene& scene = GetScene();
  Renderer r(scene);
  r.SetPixelScale(GetParam());
  r.Render();
  ASSERT_NE(r.Surface(), nullptr);
  EXPECT_EQ(r.Surface()->w, static_cast<int>(200 * GetParam()));
  // Sets the starting point for the later limits: with no previous frame the damage equals the
  // whole surface.
  EXPECT_EQ(DamagedArea(r), r.Surface()->w * r.Surface()->h) << "the first frame is drawn whole";
  r.Render();
  EXPECT_TRUE(r.Damage().empty()) << "nothing changed, nothing drawn";

  // Looks the object up again at each use, because some steps create or destroy objects and a
  // stored pointer could outlive its target.
  auto obj = [&](const char* path) { return scene.Find(std::string("Hud/") + path); };
  // The steps build on one another, so their order matters. "fill grows" takes the 150 wide bar
  // from 0.3 to 0.8, which moves its edge from 45 to 120: a strip of 75 by 14 pixels at full
  // scale, under the limit of 90 x 20. "fill shrinks" then starts from 0.8 and moves the edge by
  // only 7.5. The limits leave room for soft edges and rounding, yet are too small for a redraw of
  // the whole bar.
  const std::vector<Change> changes{
      {"label text", [&](Scene&) { obj("Title")->GetComponent<Label>()->text = "Схованка"; }, 160 * 40},
      // Only the strip between the old and the new edge of a bar filled from one side.
      {"fill grows", [&](Scene&) { obj("Bar")->GetComponent<Image>()->fillAmount = 0.8f; }, 90 * 20},
      {"fill shrinks", [&](Scene&) { obj("Bar")->GetComponent<Image>()->fillAmount = 0.75f; }, 15 * 20},
      {"vertical fill", [&](Scene&) { obj("Level")->GetComponent<Image>()->fillAmount = 0.9f; }, 25 * 40},
      {"fill and colour",
       [&](Scene&) {
         // A new colour touches all of the filled part, not just the strip at its edge, so this
         // limit allows for the full bar although the fill changes too.
         auto* bar = obj("Bar")->GetComponent<Image>();
         bar->fillAmount = 0.5f;
         bar->color = {0.8f, 0.2f, 0.2f, 1};
       },
       160 * 20},
      {"radial fill", [&](Scene&) { obj("Dial")->GetComponent<Image>()->fillAmount = 0.9f; }, 50 * 50},
      {"seen through a half-clear panel",
       [&](Scene&) {
         // Under itself is hidden behind Over, so painting it alone would be wrong: Over has to be
         // blended again on top within the same area.
         obj("Under")->GetComponent<Panel>()->color = {0.2f, 0.3f, 0.9f, 1};
       },
       30 * 30},
      {"half-clear panel moves", [&](Scene&) { obj("Over")->rect.offsetMin.x += 7; }, 120 * 60},
      {"toggle on", [&](Scene&) { obj("Check")->GetComponent<Toggle>()->isOn = true; }, 40 * 40},
      {"slider handle past the end",
       [&](Scene&) { obj("Volume")->GetComponent<Slider>()->SetValueWithoutNotify(1.0f); }, 140 * 30},
      {"scrolled row clipped", [&](Scene&) { obj("List/Row")->rect.offsetMin.y += 45; }, 80 * 70},
      {"fade", [&](Scene&) { obj("Fade")->GetComponent<FadeGroup>()->alpha = 0.4f; }, 30 * 30},
      {"sprite swapped", [&](Scene&) { obj("Fade/Dot")->GetComponent<Image>()->sprite = "star"; }, 30 * 30},
      {"hidden", [&](Scene&) { obj("Back")->SetActive(false); }, 130 * 100},
      {"shown again", [&](Scene&) { obj("Back")->SetActive(true); }, 130 * 100},
      {"new child",
       [&](Scene& s) {
         // Late stays in the scene for the next step and is removed by "destroyed", which looks it
         // up by this name.
         GameObject* late = s.Find("Hud")->CreateChild("Late");
         late->rect.SetFixed(30, 60, 40, 40);
         late->AddComponent<Panel>()->color = {0.9f, 0.9f, 0.2f, 1};
       },
       50 * 50},
      {"brought to the back", [&](Scene&) { obj("Over")->SetSiblingIndex(0); }, 200 * 200},
      {"destroyed", [&](Scene& s) { s.DestroyImmediate(obj("Late")); }, 50 * 50},
      {"full-screen panel opens",
       [&](Scene& s) {
         // The panel is opaque and fills the canvas, which is why the following step may change
         // Title without a single pixel being repainted. When the panel closes, the text set while
         // it was covered has to appear.
         GameObject* panel = s.Find("Hud")->CreateChild("Panel");
         panel->rect = RectTransform::Stretch();
         panel->AddComponent<Panel>()->color = {0.1f, 0.1f, 0.1f, 1};
         panel->CreateChild("Text")->AddComponent<Label>()->text = "Рюкзак";
       },
       200 * 200},
      {"under the panel, unseen", [&](Scene&) { obj("Title")->GetComponent<Label>()->text = "Невидимий"; }, 0},
      {"full-screen panel closes", [&](Scene& s) { s.DestroyImmediate(s.Find("Hud/Panel")); }, 200 * 200},
  };
  for (const auto& change : changes) {
    change.apply(scene);
    // This renders the incremental frame, so the damage read below belongs to this change.
    ExpectSameAsFullRedraw(r, scene, change.name);
    EXPECT_LE(DamagedArea(r), change.maxArea) << change.name;
    // Guards against a step that has no effect: it would match the full redraw and stay under its
    // limit without testing anything. The step with limit 0 is the exception and must paint
    // nothing.
    if (change.maxArea > 0) {
      EXPECT_GT(DamagedArea(r), 0) << change.name;
    }
    // A second render of the unchanged scene must find nothing to do, which shows that the change
    // was fully taken in and no damage is left over.
    r.Render();
    EXPECT_TRUE(r.Damage().empty()) << change.name << ", drawn twice";
  }
}

// A see-through layer over the whole canvas fading in and out (a depth intro, a scene's cover):
// its frames start from a copy of what lies beneath, and every one must be the picture a full
// redraw gives, also when something beneath or on top changes halfway.
TEST_P(DamageTest, AFadeOverTheWholeCanvasShowsWhatAFullRedrawShows) {
  // Back, Title and Bar come before Layer and so lie beneath it, Caption belongs to it, and Top
  // comes after it and is drawn over it. Layer begins at alpha 0, so the first frame does not show
  // it.
  Build(R"({"name": "Hud", "stretch": true, "children": [
      {"name": "Back", "rect": [10, 10, 120, 90], "Panel": {"color": "#336699", "radius": 9}},
      {"name": "Title", "rect": [20, 20, 150, 30], "Label": {"text": "Глибина", "fontSize": 22}},
      {"name": "Bar", "rect": [10, 110, 150, 14], "Image": {"color": "#44AA44", "fillMethod": "horizontal", "fill": 0.3}},
      {"name": "Layer", "stretch": true, "FadeGroup": {"alpha": 0}, "Panel": {"color": "#05080BE6"}, "children": [
        {"name": "Caption", "rect": [20, 80, 160, 40], "Label": {"text": "Глибина 3", "fontSize": 26}}]},
      {"name": "Top", "rect": [150, 150, 30, 30], "Panel": {"color": "#CC4422"}}]})");
  Scene& scene = GetScene();
  Renderer r(scene);
  r.SetPixelScale(GetParam());
  r.Render();
  auto obj = [&](const char* path) { return scene.Find(std::string("Hud/") + path); };
  auto fade = [&](float alpha) {
    // The alpha is captured by value because the call to fade has ended by the time the step runs,
    // while obj lives as long as the test and may be captured by reference.
    return [&, alpha](Scene&) { obj("Layer")->GetComponent<FadeGroup>()->alpha = alpha; };
  };
  // Plain fades stand before and after the other changes, so a copy of the lower layers kept from
  // one frame to the next is used, made stale by a change to Bar or Title, and then needed again.
  const std::vector<std::pair<const char*, std::function<void(Scene&)>>> steps{
      {"fade begins", fade(0.1f)},
      {"fading", fade(0.35f)},
      {"fading more", fade(0.6f)},
      {"the layer's own text", [&](Scene&) { obj("Layer/Caption")->GetComponent<Label>()->text = "Глибина 4"; }},
      {"on top of the layer",
       [&](Scene&) {
         obj("Top")->GetComponent<Panel>()->color = {0.2f, 0.8f, 0.2f, 1};
       }},
      {"fading on", fade(0.9f)},
      {"beneath, mid-fade", [&](Scene&) { obj("Bar")->GetComponent<Image>()->fillAmount = 0.7f; }},
      {"fading after it", fade(1.0f)},
      {"beneath and fading at once",
       [&](Scene&) {
         // Both changes fall into a single frame, so the new alpha must not be applied over a copy
         // that still holds the old title.
         obj("Title")->GetComponent<Label>()->text = "Документи";
         obj("Layer")->GetComponent<FadeGroup>()->alpha = 0.7f;
       }},
      {"fading out", fade(0.4f)},
      {"nearly gone", fade(0.05f)},
      {"gone", [&](Scene&) { obj("Layer")->SetActive(false); }},
      {"beneath, after it",
       [&](Scene&) {
         // With the layer inactive, Back must be drawn from the scene itself; a kept copy would
         // still show its old colour.
         obj("Back")->GetComponent<Panel>()->color = {0.6f, 0.1f, 0.6f, 1};
       }},
  };
  // No area limits here, as a fade over the whole canvas changes nearly all of it; only the
  // picture is checked.
  for (const auto& [name, apply] : steps) {
    apply(scene);
    ExpectSameAsFullRedraw(r, scene, name);
  }
}

TEST_P(DamageTest, LargePicturesAreTiledAndMatchAtEveryOffset) {
  // A picture far over the tile threshold, dragged about under a clip: only its tiles on screen
  // are painted, and the result matches a full redraw wherever the picture stands. It is opaque,
  // so where it covers a repainted area what lies under it is left out.
  GetScene().canvas = {0, 0, 300, 400};
  SpritePainter::Register(
      "test_big",
      [](SDL_Surface* s, SDL_Rect rect, Color tint) {
        // Covers the whole rectangle with the tint, which is what makes the opaque flag below
        // true. A gap would leave stale pixels, since what lies under an opaque picture is not
        // painted.
        Raster::FillRect(s, rect, tint);
        // The discs are placed relative to rect and overlap: at a width of 1600 they stand 40
        // apart with a radius of 30. Their row runs across the whole picture, so a tile drawn at
        // the wrong offset shows as a break in it.
        for (int i = 0; i < 40; ++i) {
          const float x = static_cast<float>(rect.x) + static_cast<float>(rect.w) * static_cast<float>(i) / 40.0f;
          Raster::FillPath(s, {Raster::Circle({x, static_cast<float>(rect.y + rect.h / 2)}, 30)}, {1, 1, 1, 0.7f});
        }
      },
      /*opaque=*/true);
  Build(R"({"name": "View", "rect": [20, 20, 260, 300], "ScrollView": {}, "Panel": {"color": "#AA2222", "radius": 12},
            "children": [
      {"name": "Map", "rect": [0, 0, 1600, 1200], "Image": {"sprite": "test_big", "color": "#558844"}},
      {"name": "Pin", "rect": [100, 100, 40, 40], "Image": {"sprite": "circle", "color": "#FFDD00"}}]})");
  Scene& scene = GetScene();
  Renderer r(scene);
  r.SetPixelScale(GetParam());
  r.Render();
  GameObject* map = scene.Find("View/Map");
  // The steps add up. Along x the map has moved by -37, -637, -624 and at last -1524, which leaves
  // only 76 of its 1600 units inside the view and uncovers the panel behind it.
  for (const Vec2 step : {Vec2{-37, -11}, Vec2{-600, -500}, Vec2{13, 260}, Vec2{-900, 0}}) {
    for (GameObject* o : {map, scene.Find("View/Pin")}) {
      // Both offsets move by the same step, so the object is shifted without changing its size.
      // The pin moves along with the map and has to stay on top of it.
      o->rect.offsetMin = o->rect.offsetMin + step;
      o->rect.offsetMax = o->rect.offsetMax + step;
    }
    ExpectSameAsFullRedraw(
        r, scene, "map at " + std::to_string(map->rect.offsetMin.x) + "," + std::to_string(map->rect.offsetMin.y));
  }
}

TEST_F(RenderTest, AtHalfScaleEverythingLandsAtHalfItsPlace) {
  Build(R"({"name": "Box", "rect": [40, 60, 100, 80], "Panel": {"color": "#FF0000"}})");
  Build(R"({"name": "Text", "rect": [0, 150, 200, 50], "Label": {"text": "Ашвокер", "fontSize": 40}})");
  renderer = std::make_unique<Renderer>(GetScene());
  renderer->SetPixelScale(0.5f);
  SDL_Surface* s = Frame();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 100);
  EXPECT_EQ(s->h, 100);
  // The box's top at 60 lands at 30. Its other edges follow the same way: left 40 to 20, right 140
  // to 70 and bottom 140 to 70.
  EXPECT_EQ(InkBounds(s).y, 30) << "the box's top";
  EXPECT_TRUE(ColorAt(s, 20, 30, {1, 0, 0, 1}));
  // The last pixel inside the box, as the edges at 70 are exclusive; the next check looks just
  // beyond that corner.
  EXPECT_TRUE(ColorAt(s, 69, 69, {1, 0, 0, 1}));
  EXPECT_TRUE(ColorAt(s, 71, 71, Renderer::kBackground));
  // The label's rectangle at y 150, 50 high, becomes y 75, 25 high. The limits below are loose
  // because the exact count depends on how the glyphs are drawn.
  const int text = Ink(s, {0, 75, 100, 25});
  EXPECT_GT(text, 60) << "the text, at half its size";
  EXPECT_LT(text, 1200);
}

TEST(RasterScaleTest, HalvingAveragesBlocksAndAnyPartMatchesTheWhole) {
  SDL_Surface* source = Raster::CreateSurface(8, 6);
  // Neighbouring pixels differ in colour, so reading from the wrong place shows. The largest
  // channel values are 210, 200 and 175, so none spills into the next byte.
  for (int y = 0; y < 6; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(source->pixels) + y * source->pitch);
    for (int x = 0; x < 8; ++x)
      row[x] = 0xFF000000u | static_cast<Uint32>((x * 30) << 16 | (y * 40) << 8 | (x * y * 5));
  }
  SDL_Surface* whole = Raster::CreateSurface(10, 5);
  SDL_Surface* parts = Raster::CreateSurface(10, 5);
  // Halved (its own quick path) and to an odd size (the general one), then halved again for the
  // checks below.
  for (const SDL_Rect box : {SDL_Rect{0, 0, 7, 5}, SDL_Rect{1, 1, 4, 3}}) {
    // The box is where the whole source lands, and the last rectangle is the part of the target to
    // write. The three parts below cover the 10 x 5 target without gap or overlap, so they match
    // only if a pixel's source depends on its place in the box and not on where the part begins.
    Raster::Scale(source, whole, box, {0, 0, 10, 5});
    Raster::Scale(source, parts, box, {0, 0, 3, 2});
    Raster::Scale(source, parts, box, {3, 0, 7, 2});
    Raster::Scale(source, parts, box, {0, 2, 10, 3});
    EXPECT_EQ(FirstDifference(whole, parts), "") << box.w << "x" << box.h;
  }
  // Clears what the loop drew, so that a pixel left unwritten reads as alpha 0 in the checks
  // below.
  SDL_FillRect(whole, nullptr, 0);
  Raster::Scale(source, whole, {1, 1, 4, 3}, {0, 0, 10, 5});
  // Target (2, 1) is source block (2..3, 0..1): red (60+90)/2, green (0+40)/2, blue (0+0+10+15)/4
  // rounded down at each of the two steps.
  const Color c = PixelAt(whole, 2, 1);
  EXPECT_EQ(Raster::Pack(c), 0xFF000000u | 75u << 16 | 20u << 8 | 6u);
  EXPECT_EQ(PixelAt(whole, 0, 0).a, 0.0f) << "outside the box nothing is written";
  // The box spans x 1 to 4, so this is the first column past its right edge.
  EXPECT_EQ(PixelAt(whole, 5, 1).a, 0.0f);
  for (SDL_Surface* s : {source, whole, parts}) SDL_FreeSurface(s);
}

TEST(RasterScaleTest, ARedFirstTargetGetsTheSamePixelsWithRedAndBlueSwapped) {
  // A browser's window surface keeps red in the low byte; both paths must write it that way.
  SDL_Surface* source = Raster::CreateSurface(8, 6);
  // With one colour throughout, averaging cannot change the value, and only the byte order is left
  // to test.
  SDL_FillRect(source, nullptr, 0xFF102030u);
  SDL_Surface* redFirst = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_XBGR8888);
  ASSERT_NE(redFirst, nullptr);
  // Half of 8 x 6 is 4 x 3 and takes the halving path, while 7 x 5 takes the general one.
  for (const SDL_Rect box : {SDL_Rect{0, 0, 4, 3}, SDL_Rect{0, 0, 7, 5}}) {
    SDL_FillRect(redFirst, nullptr, 0);
    Raster::Scale(source, redFirst, box, box);
    const auto* row = static_cast<const Uint32*>(redFirst->pixels);
    // The raw word is compared, as this format is not the one AsArgb converts. 0xFF102030 with its
    // red and blue bytes swapped is 0xFF302010.
    EXPECT_EQ(row[box.w - 1], 0xFF302010u) << box.w << "x" << box.h;
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(redFirst);
}

TEST(RasterOrderTest, ARedFirstSurfaceGetsTheSameColoursAsTheDefaultOne) {
  // Every way of drawing, onto a default and a red-first surface that start alike; pictures of
  // both orders are composited and copied onto both.
  auto picture = [](bool redFirst) {
    // The picture mixes the kinds of pixel that matter for blending: solid ones, a blended patch
    // inside them, a half-clear pair at the top of the last column and fully empty ones below that
    // pair.
    SDL_Surface* s = Raster::CreateSurface(6, 5, redFirst);  // cleared to transparent
    Raster::FillRect(s, {0, 0, 5, 5}, {0.9f, 0.3f, 0.1f, 1});
    Raster::FillRect(s, {1, 1, 3, 2}, {0.1f, 0.2f, 0.8f, 0.5f});
    Raster::FillRect(s, {5, 0, 1, 2}, {0.2f, 0.9f, 0.4f, 0.6f});  // half-clear, and below it nothing
    return s;
  };
  // The same picture in both byte orders; the draws below capture this array by reference and the
  // test frees it at the end.
  SDL_Surface* pictures[2] = {picture(false), picture(true)};
  const std::vector<std::pair<const char*, std::function<void(SDL_Surface*)>>> draws{
      {"opaque box",
       [](SDL_Surface* s) {
         // The box spans x 2 to 10 and so crosses the edge at x 4 between the two background
         // colours.
         Raster::FillRect(s, {2, 3, 9, 4}, {0.8f, 0.4f, 0.2f, 1});
       }},
      {"half-clear box",
       [](SDL_Surface* s) {
         Raster::FillRect(s, {2, 3, 9, 4}, {0.1f, 0.7f, 0.9f, 0.4f});
       }},
      {"path",
       [](SDL_Surface* s) {
         Raster::FillPath(s, {Raster::Circle({8, 8}, 5.5f)}, {0.95f, 0.1f, 0.3f, 0.8f});
       }},
      {"rounded box and outline",
       [](SDL_Surface* s) {
         Raster::FillRoundedRect(s, {1, 1, 14, 12}, 4, {0.2f, 0.9f, 0.1f, 1});
         Raster::StrokeRoundedRect(s, {1, 1, 14, 12}, 4, 2, {1, 0.8f, 0, 0.7f});
       }},
      {"picture blended",
       [&](SDL_Surface* s) {
         Raster::Blend(s, pictures[0], {0, 0, 6, 5}, 3, 4, 0.7f);
       }},
      {"red-first picture blended",
       [&](SDL_Surface* s) {
         Raster::Blend(s, pictures[1], {0, 0, 6, 5}, 3, 4, 1.0f);
       }},
      {"picture copied",
       [&](SDL_Surface* s) {
         // The source part reaches the last column, so half-clear and empty pixels are copied as
         // well as solid ones.
         Raster::Copy(s, pictures[0], {1, 0, 5, 5}, 7, 2);
       }},
      {"red-first picture copied",
       [&](SDL_Surface* s) {
         Raster::Copy(s, pictures[1], {0, 1, 6, 4}, 7, 2);
       }},
  };
  for (const auto& [name, draw] : draws) {
    // A new pair for each draw, so a difference points to the draw named in the message and not to
    // an earlier one.
    SDL_Surface* plain = Raster::CreateSurface(16, 14);
    SDL_Surface* redFirst = Raster::CreateSurface(16, 14, true);
    for (SDL_Surface* s : {plain, redFirst}) {
      Raster::FillRect(s, {0, 0, 16, 14}, {0.3f, 0.35f, 0.6f, 1});
      Raster::FillRect(s, {0, 0, 4, 14}, {0.5f, 0.1f, 0.2f, 0.5f});  // see-through on the left
      draw(s);
    }
    EXPECT_EQ(FirstDifference(redFirst, plain), "") << name;
    // Without this the check above would also pass if the red-first flag had no effect at all.
    EXPECT_NE(Pixels(redFirst), Pixels(plain)) << name << ": the bytes are in the other order";
    SDL_FreeSurface(plain);
    SDL_FreeSurface(redFirst);
  }
  for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
}

TEST(RasterOrderTest, ScalingBetweenOrdersSwapsOnlyWhenTheyDiffer) {
  SDL_Surface* plain = Raster::CreateSurface(8, 6);
  SDL_Surface* redFirst = Raster::CreateSurface(8, 6, true);
  // SDL_FillRect takes a raw pixel word, so the same colour has to be spelled differently for the
  // two orders.
  SDL_FillRect(plain, nullptr, 0xFF102030u);
  SDL_FillRect(redFirst, nullptr, 0xFF302010u);  // the same colour, red first
  auto word = [](SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  };
  // The same size (the browser's canvas), halved, and to an odd size.
  for (const SDL_Rect box : {SDL_Rect{0, 0, 8, 6}, SDL_Rect{0, 0, 4, 3}, SDL_Rect{0, 0, 7, 5}}) {
    for (SDL_Surface* source : {plain, redFirst}) {
      // Two sources and two targets give four pairings for each box: two of equal order, where
      // swapping would be wrong, and two of different order, where it is needed.
      for (const bool targetRedFirst : {false, true}) {
        SDL_Surface* out = Raster::CreateSurface(8, 6, targetRedFirst);
        Raster::Scale(source, out, box, box);
        const std::string what = std::to_string(box.w) + "x" + std::to_string(box.h) +
                                 (source == redFirst ? " from red first" : "") +
                                 (targetRedFirst ? " to red first" : "");
        // The word is brought to ARGB according to the target's own format, so one expected value
        // serves both orders. The pixel checked is the last one of the box.
        EXPECT_EQ(AsArgb(out, word(out, box.w - 1, box.h - 1)), 0xFF102030u) << what;
        // The full-size box leaves nothing outside it, so only the 4 and 7 wide ones can be
        // checked in column 7.
        if (box.w < 8) {
          EXPECT_EQ(word(out, 7, 0), 0u) << what << ": outside the box nothing";
        }
        SDL_FreeSurface(out);
      }
    }
  }
  SDL_FreeSurface(plain);
  SDL_FreeSurface(redFirst);
}

// Real screens through the game's own scene: every step of a session drawn incrementally, in
// either byte order (the browser keeps its frame red first).
class DamageSceneTest : public EngineFixture, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Orders, DamageSceneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& order) {
                           return order.param ? "RedFirst" : "Default";
                         });

TEST_P(DamageSceneTest, EveryScreenOfASessionMatchesAFullRedraw) {
  LoadScene("GameScene");
  Frames(3);
  // Chooses a class and continues before the renderer exists, so its first frame already shows the
  // screen the steps start from.
  Script("click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
  // One renderer lives through the whole session, so an error left by one screen would carry over
  // into the comparisons after it.
  Renderer r(GetScene());
  r.SetPixelScale(0.5f);  // as in the default window
  r.SetRedFirst(GetParam());
  r.Render();
  // "drag map" is no script command; the loop below recognises it and moves the pointer by hand.
  const std::vector<std::string> steps{
      "click **/HubButtons/ExploreButton\nframes 2",
      "click **/ExplorationPanel/**/ExploreButton\nwait 0.3",
      "wait 0.9",
      "key Space\nframes 2",
      "click **/HubButtons/MapButton\nframes 2",
      "drag map",
      "key Escape\nframes 2",
      "click **/HubButtons/BackpackButton\nframes 2",
      "key Escape\nframes 2",
  };
  for (const auto& step : steps) {
    if (step == "drag map") {
      engine->PointerDown({540, 900});
      // Six moves of -20 and -30 lead from (540, 900) to (420, 720), the point where the pointer
      // is released. The engine runs a frame after each move, but the renderer under test draws
      // only after the release, so it meets the whole shift at once.
      for (int i = 1; i <= 6; ++i) {
        engine->PointerMove({540.0f - 20.0f * static_cast<float>(i), 900.0f - 30.0f * static_cast<float>(i)});
        Frames(1);
      }
      engine->PointerUp({420, 720});
    } else {
      Script(step);
    }
    ExpectSameAsFullRedraw(r, GetScene(), step);
  }
}

}  // namespace
}  // namespace ash::test
