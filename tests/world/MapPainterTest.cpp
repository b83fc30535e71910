#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Assets.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "world/MapComponents.h"
#include "world/MapPainter.h"

namespace ash {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Uint32 Pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }

// A coarse picture of the shipped plan keeps these quick.
class MapPainterTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::SetRoot(Assets::SourceDataDir()); }
};

TEST_F(MapPainterTest, TheShippedPlanGivesTheSamePictureEveryTime) {
  ZoneMapPlan plan = ZoneMapPlan::Load();
  ASSERT_EQ(plan.places.size(), 22u);
  ASSERT_GE(plan.river.size(), 2u);
  MapPainter first(plan, 0.1f), second(plan, 0.1f);
  SDL_Surface* a = first.Picture();
  SDL_Surface* b = second.Picture();
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->w, 220);
  ASSERT_EQ(a->h, 300);
  for (int y = 0; y < a->h; ++y) {
    ASSERT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                          static_cast<size_t>(a->w) * 4),
              0)
        << "row " << y;
  }
}

// The renderer hands over a box far larger than its scratch surface when the map is zoomed in;
// the picture must land only inside the surface's clip, opaque, and nowhere else.
TEST_F(MapPainterTest, PaintsOnlyInsideTheClipOfAnOversizedBox) {
  MapPainter painter(ZoneMapPlan::Load(), 0.1f);
  Surface target(Raster::CreateSurface(64, 64));
  const SDL_Rect clip{8, 8, 40, 40};
  SDL_SetClipRect(target.get(), &clip);
  painter.Paint(target.get(), {-1000, -2000, 4400, 6000}, {1, 1, 1, 1});
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 8 && x < 48 && y >= 8 && y < 48;
      EXPECT_EQ(Pixel(target.get(), x, y) >> 24, inside ? 0xFFu : 0u) << x << "," << y;
    }
  }
}

// Bilinear resampling channel by channel in 8-bit fixed point, written plainly: the painter's
// quicker arithmetic must give exactly these pixels (the map's shots and tiles depend on it).
Uint32 ResampledPixel(SDL_Surface* src, SDL_Rect rect, Color tint, int x, int y) {
  auto tap = [](int at, int origin, int length, int size, int& i0, int& i1) {
    const float u = std::clamp(
        (static_cast<float>(at - origin) + 0.5f) * static_cast<float>(size) / static_cast<float>(length) - 0.5f, 0.0f,
        static_cast<float>(size - 1));
    i0 = static_cast<int>(u);
    i1 = std::min(size - 1, i0 + 1);
    return static_cast<Uint32>((u - static_cast<float>(i0)) * 256.0f);
  };
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  const Uint32 fx = tap(x, rect.x, rect.w, src->w, x0, x1), fy = tap(y, rect.y, rect.h, src->h, y0, y1);
  const float tints[] = {tint.b, tint.g, tint.r};
  Uint32 out = static_cast<Uint32>(std::clamp(tint.a, 0.0f, 1.0f) * 255.0f + 0.5f) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    auto at = [&](int px, int py) { return (Pixel(src, px, py) >> shift) & 0xFFu; };
    const Uint32 top = (at(x0, y0) * (256 - fx) + at(x1, y0) * fx) >> 8;
    const Uint32 bottom = (at(x0, y1) * (256 - fx) + at(x1, y1) * fx) >> 8;
    const Uint32 mixed = (top * (256 - fy) + bottom * fy) >> 8;
    const auto t = static_cast<Uint32>(std::clamp(tints[shift / 8], 0.0f, 1.0f) * 256.0f);
    out |= std::min<Uint32>(255u, (mixed * t) >> 8) << shift;
  }
  return out;
}

TEST_F(MapPainterTest, ResamplingGivesExactlyThePlainChannelByChannelResult) {
  MapPainter painter(ZoneMapPlan::Load(), 0.1f);
  SDL_Surface* src = painter.Picture();
  ASSERT_TRUE(src);
  struct Case {
    SDL_Rect box;
    Color tint;
  };
  // Down and up, off the surface's corner, white and tinted (the dimmed map behind a panel).
  for (const Case& c :
       {Case{{0, 0, 64, 80}, {1, 1, 1, 1}}, Case{{-300, -500, 900, 1300}, {1, 1, 1, 1}},
        Case{{5, 3, 47, 59}, {0.6f, 0.8f, 0.35f, 0.5f}}, Case{{-40, -10, 200, 170}, {0.2f, 1, 0.9f, 1}}}) {
    Surface target(Raster::CreateSurface(64, 64));
    painter.Paint(target.get(), c.box, c.tint);
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= c.box.x && y >= c.box.y && x < c.box.x + c.box.w && y < c.box.y + c.box.h;
        if (inside && Pixel(target.get(), x, y) != ResampledPixel(src, c.box, c.tint, x, y)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "box " << c.box.x << "," << c.box.y << " " << c.box.w << "x" << c.box.h;
  }
}

TEST_F(MapPainterTest, TheMapSpriteIsKnownOnceTheMapIsRegistered) {
  RegisterMapComponents();
  EXPECT_TRUE(SpritePainter::Has("zone_map"));
}

// The window has the picture worked out on another thread; a draw that comes while it is being
// built waits for it and shows exactly what a painter of its own would.
TEST_F(MapPainterTest, APictureWorkedOutAheadOnAnotherThreadIsTheSameAsOneDrawnAtOnce) {
  RegisterMapComponents();
  SpritePainter::PrepareInBackground({"zone_map"});
  SpritePainter::PrepareInBackground({"circle", "zone_map"});  // once per run, however often asked
  const SDL_Rect box{0, 0, 220, 300};
  Surface prepared(Raster::CreateSurface(box.w, box.h)), direct(Raster::CreateSurface(box.w, box.h));
  ASSERT_TRUE(SpritePainter::Paint("zone_map", prepared.get(), box, {1, 1, 1, 1}));
  MapPainter(ZoneMapPlan::Load()).Paint(direct.get(), box, {1, 1, 1, 1});
  ASSERT_EQ(prepared->pitch, direct->pitch);
  EXPECT_EQ(0, std::memcmp(prepared->pixels, direct->pixels, static_cast<size_t>(direct->pitch) * box.h));
}

}  // namespace
}  // namespace ash
