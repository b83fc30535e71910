/*
 * Draws an Image with different sprite names in one fixed box and recognises the result by its
 * tint colour. The fixture's MakeSprite() and Mask() share that box, so their coordinates must
 * change together. Tests cover the built-in pictures, the fallback for unknown names, and pictures
 * registered at run time, including one that throws. The registry is static and outlives a test,
 * so a test that registers a name removes it again at its end.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SpritePainter.h"

namespace ash::test {
namespace {

// The same colour as the tint #33CC66 in MakeSprite(): 0x33 / 255 = 0.2, 0xCC / 255 = 0.8, 0x66 /
// 255 = 0.4. Both must change together.
constexpr Color kTint{0.2f, 0.8f, 0.4f, 1};

// The small tolerance absorbs rounding to 8 bits but leaves out edge pixels noticeably mixed with
// the background.
bool IsTint(const Color& c) { return Near(c, kTint, 0.02f); }

class RenderSpriteTest : public RenderTest {
 protected:
  // An image of the sprite at 50..150 on both axes.
  Image* MakeSprite(const std::string& name) {
    GameObject* o = Build(R"({"name": "Icon", "rect": [50, 50, 100, 100], "Image": {"tint": "#33CC66"}})");
    auto* image = o->GetComponent<Image>();
    image->sprite = name;
    return image;
  }
  // Yields 100 * 100 = 10000 flags, row by row, so two masks can be compared directly as shapes.
  std::vector<bool> Mask(SDL_Surface* s) {
    std::vector<bool> out;
    for (int y = 50; y < 150; ++y) {
      for (int x = 50; x < 150; ++x) out.push_back(IsTint(PixelAt(s, x, y)));
    }
    return out;
  }
};

const std::vector<std::string> kBuiltIn{"circle", "ring",   "diamond", "triangle", "star",
                                        "cross",  "shield", "bolt",    "skull",    "radiation"};

TEST_F(RenderSpriteTest, BuiltInPicturesAreDistinctTintedShapesInsideTheirBox) {
  Image* image = MakeSprite("circle");
  std::vector<std::vector<bool>> masks;
  for (const auto& name : kBuiltIn) {
    // Checked first because an unknown name also draws something, a box with a letter, and would
    // fail later with a less clear message.
    ASSERT_TRUE(SpritePainter::Has(name)) << name;
    image->sprite = name;
    SDL_Surface* s = Frame();
    const int inside = Count(s, {50, 50, 100, 100}, IsTint);
    EXPECT_GT(inside, 1000) << name;
    // A filled box would count exactly 100 * 100 = 10000 tinted pixels.
    EXPECT_LT(inside, 10000) << name << " is a shape, not a box";
    EXPECT_EQ(Ink(s, Whole(s)), Ink(s, {50, 50, 100, 100})) << name << " stays in its box";
    masks.push_back(Mask(s));
  }
  // Compares each pair once, 45 for ten names. Masks were added in the order of the names, so an
  // index means the same picture in both lists.
  for (size_t i = 0; i < masks.size(); ++i) {
    for (size_t j = i + 1; j < masks.size(); ++j) EXPECT_NE(masks[i], masks[j]) << kBuiltIn[i] << " vs " << kBuiltIn[j];
  }
}

TEST_F(RenderSpriteTest, HolesAreCutOut) {
  Image* image = MakeSprite("ring");
  EXPECT_TRUE(ColorAt(Frame(), 100, 100, Renderer::kBackground)) << "the ring's middle";
  // The circle covers the very point the ring leaves open, which shows that the sample point is a
  // fair one.
  image->sprite = "circle";
  EXPECT_TRUE(ColorAt(Frame(), 100, 100, kTint));
}

TEST_F(RenderSpriteTest, UnknownNameDrawsABoxWithItsFirstLetter) {
  MakeSprite("lantern");
  SDL_Surface* s = Frame();
  const int box = Count(s, {50, 50, 100, 100}, IsTint);
  // Pixels that are neither tint nor background belong to the letter, its blended edges included.
  const int letter = Count(s, {50, 50, 100, 100}, [](const Color& c) { return !IsTint(c) && !IsBackground(c); });
  EXPECT_GT(box, 5000);
  EXPECT_GT(letter, 300);
}

TEST_F(RenderSpriteTest, RegisteredPicturesAreUsedAndRedrawn) {
  Image* image = MakeSprite("test-bar");
  Renderer& r = Draw();
  const int before = Count(r.Surface(), {50, 50, 100, 100}, IsTint);
  SpritePainter::Register("test-bar", [](SDL_Surface* s, SDL_Rect rect, Color tint) {
    // A bar across the box, 100 wide and 10 high, gives exactly 1000 tinted pixels, the number
    // expected below.
    Raster::FillRect(s, {rect.x, rect.y + rect.h / 2, rect.w, 10}, tint);
  });
  // Asked before Render(): nothing in the scene has changed, so the registration alone must call
  // for a new frame.
  EXPECT_TRUE(r.NeedsRedraw()) << "a new picture for a name on screen";
  r.Render();
  EXPECT_EQ(Count(r.Surface(), {50, 50, 100, 100}, IsTint), 1000);
  EXPECT_NE(before, 1000);
  (void)image;
  // Registering null removes the name, which keeps the picture out of later tests.
  SpritePainter::Register("test-bar", nullptr);
  EXPECT_FALSE(SpritePainter::Has("test-bar"));
}

TEST_F(RenderSpriteTest, APictureThatThrowsIsLoggedNotFatal) {
  SpritePainter::Register("test-throws", [](SDL_Surface*, SDL_Rect, Color) { throw std::runtime_error("broken"); });
  MakeSprite("test-throws");
  // Must exist before the frame is drawn, because the picture throws, and the error is logged,
  // during drawing.
  LogCapture log;
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Sprite] test-throws: broken")) << ::testing::PrintToString(log.Texts());
  SpritePainter::Register("test-throws", nullptr);
}

TEST_F(RenderSpriteTest, PicturesFadeAndFillLikeTheirImage) {
  Image* image = MakeSprite("circle");
  image->color = {1, 1, 1, 0.5f};
  Color half = PixelAt(Frame(), 100, 100);
  // Green is mixed half and half: 0.5 * 0.8 from the tint plus half of the background's green.
  EXPECT_NEAR(half.g, 0.5f * kTint.g + 0.5f * Renderer::kBackground.g, 0.02f);

  image->color = {1, 1, 1, 1};
  image->fillMethod = FillMethod::Horizontal;
  // The left half, x 50 to 100, stays filled. The samples at 90 and 110 lie 10 pixels either side
  // of the cut, near the middle of the circle.
  image->fillAmount = 0.5f;
  SDL_Surface* s = Frame();
  EXPECT_TRUE(ColorAt(s, 90, 100, kTint));
  EXPECT_TRUE(ColorAt(s, 110, 100, Renderer::kBackground));
}

}  // namespace
}  // namespace ash::test
