#include <gtest/gtest.h>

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
  void SetUp() override { Assets::SetRoot(ASH_SOURCE_DATA_DIR); }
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

TEST_F(MapPainterTest, TheMapSpriteIsKnownOnceTheMapIsRegistered) {
  RegisterMapComponents();
  EXPECT_TRUE(SpritePainter::Has("zone_map"));
}

// The window has the picture worked out on another thread; a draw that comes while it is being
// built waits for it and shows exactly what a painter of its own would.
TEST_F(MapPainterTest, APictureWorkedOutAheadOnAnotherThreadIsTheSameAsOneDrawnAtOnce) {
  RegisterMapComponents();
  SpritePainter::PrepareInBackground();
  SpritePainter::PrepareInBackground();  // once per run, however often asked
  const SDL_Rect box{0, 0, 220, 300};
  Surface prepared(Raster::CreateSurface(box.w, box.h)), direct(Raster::CreateSurface(box.w, box.h));
  ASSERT_TRUE(SpritePainter::Paint("zone_map", prepared.get(), box, {1, 1, 1, 1}));
  MapPainter(ZoneMapPlan::Load()).Paint(direct.get(), box, {1, 1, 1, 1});
  ASSERT_EQ(prepared->pitch, direct->pitch);
  EXPECT_EQ(0, std::memcmp(prepared->pixels, direct->pixels, static_cast<size_t>(direct->pitch) * box.h));
}

}  // namespace
}  // namespace ash
