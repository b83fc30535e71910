/*
 * Checks how a window relates to the canvas, first by calling Window's static geometry functions,
 * then by running the built game as a separate process. The geometry tests need no window, as
 * sizes and points are passed in as numbers. The process tests go through Run(), which keeps data
 * and output in a temporary directory and returns the exit code. They then read back the error
 * text or the screenshot.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/window/Window.h"
#include "support/TempDir.h"

namespace ash::test {
namespace {

// A window size and the rectangle the 1080 x 1920 canvas should take up in it.
struct LetterboxCase {
  const char* name;
  int width, height;
  SDL_Rect expected;
  friend void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }
};

class RenderWindowLetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(RenderWindowLetterboxTest, CanvasKeepsItsAspectWithBars) {
  const auto& c = GetParam();
  const SDL_Rect box = Window::Letterbox(c.width, c.height, 1080, 1920);
  EXPECT_EQ(box.x, c.expected.x);
  EXPECT_EQ(box.y, c.expected.y);
  EXPECT_EQ(box.w, c.expected.w);
  EXPECT_EQ(box.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderWindowLetterboxTest,
                         ::testing::Values(LetterboxCase{"Exact", 540, 960, {0, 0, 540, 960}},
                                           LetterboxCase{"Wide", 1000, 960, {230, 0, 540, 960}},
                                           LetterboxCase{"Tall", 540, 1200, {0, 120, 540, 960}},
                                           LetterboxCase{"Minimised", 0, 0, {0, 0, 0, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RenderWindowTest, WindowPointsMapToCanvasPoints) {
  // A 1000 x 960 window: the canvas is 540 wide, starting at x 230, scaled by a half.
  const Vec2 centre = Window::ToCanvas({500, 480}, 1000, 960, 1080, 1920);
  // The bar is taken off before scaling back: (500 - 230) / 0.5 = 540 and 480 / 0.5 = 960.
  EXPECT_FLOAT_EQ(centre.x, 540);
  EXPECT_FLOAT_EQ(centre.y, 960);
  const Vec2 corner = Window::ToCanvas({230, 0}, 1000, 960, 1080, 1920);
  EXPECT_FLOAT_EQ(corner.x, 0);
  EXPECT_FLOAT_EQ(corner.y, 0);
  // Points on a bar are not clamped to the canvas edge: (100 - 230) / 0.5 = -260, so a caller can
  // tell that they miss it.
  EXPECT_LT(Window::ToCanvas({100, 480}, 1000, 960, 1080, 1920).x, 0) << "a bar is off the canvas";
  EXPECT_LT(Window::ToCanvas({10, 10}, 0, 0, 1080, 1920).x, 0) << "no area, no canvas";
}

// The game itself, started as a player or a script would.
class RenderAppTest : public ::testing::Test {
 protected:
  // Puts one shell command together and waits for it to end. Environment and arguments go in
  // unquoted so that they can hold several words, which leaves the quoting of paths inside them to
  // the caller. Output files are overwritten by each run, so they have to be read before the next
  // one.
  int Run(const std::string& environment, const std::string& arguments) {
    const std::string command = environment + " '" ASH_BINARY_PATH "' --data-dir '" + (dir / "data").string() + "' " +
                                arguments + " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
                                "'";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code, so it has to be unpacked; -1 stands for
    // anything but a normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  TempDir dir;
};

TEST_F(RenderAppTest, WithoutADisplayTheGameSaysSoInOneLine) {
  // SDL's own fallback without a display, and the drivers that draw nowhere, are no display.
  for (const char* environment :
       {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
        "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
    EXPECT_EQ(Run(environment, "--frames 1"), 2) << environment;
    // SDL's probes may print their own complaint first (libwayland does); ours is the last line.
    EXPECT_TRUE(dir.Read("err.txt").ends_with("ashwalker: no display found; run with --headless (see --help)\n"))
        << environment << ": " << dir.Read("err.txt");
  }
  EXPECT_TRUE(Window::IsHeadlessVideoDriver("offscreen"));
  EXPECT_FALSE(Window::IsHeadlessVideoDriver("x11"));
}

TEST_F(RenderAppTest, HeadlessScriptTakesScreenshots) {
  dir.Write("script.txt", "frames 2\nshot " + (dir / "shot.png").string() + "\nquit\n");
  // DISPLAY is removed to show that a headless run works without one. A failed run stops the test
  // here and prints the game's own errors.
  ASSERT_EQ(Run("env -u DISPLAY", "--headless --script '" + (dir / "script.txt").string() + "'"), 0)
      << dir.Read("err.txt");
  SDL_Surface* shot = IMG_Load((dir / "shot.png").string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  // The picture has the full canvas size, although no window exists to take a size from.
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  // The loaded surface belongs to the test and has to be freed here.
  SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace ash::test
