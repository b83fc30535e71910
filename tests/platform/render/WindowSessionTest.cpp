#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

// A private X server for the test (Xvfb), when there is no display already.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    if (std::getenv("DISPLAY") || !std::filesystem::exists("/usr/bin/Xvfb")) return;
    const int number = 300 + static_cast<int>(getpid() % 600);
    const std::string name = ":" + std::to_string(number);
    pid = fork();
    if (pid == 0) {
      const int quiet = open("/dev/null", O_WRONLY);  // not the test's output: it may outlive a crash
      dup2(quiet, 1);
      dup2(quiet, 2);
      execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~PrivateDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    unsetenv("DISPLAY");
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

 private:
  pid_t pid = -1;
};

// A surface's pixels without the unused byte.
std::vector<Uint32> Shown(const SDL_Surface* out) {
  std::vector<Uint32> pixels;
  if (!out) return pixels;
  for (int y = 0; y < out->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < out->w; ++x) pixels.push_back(row[x] & 0xFFFFFFu);  // the unused byte is not shown
  }
  return pixels;
}

std::vector<Uint32> WindowPixels(SDL_Window* window) { return Shown(SDL_GetWindowSurface(window)); }

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

using WindowSessionTest = EngineFixture;

// Without a display: pixels of the frame's size and an unshown fourth byte are drawn into as they
// are, the same picture as the canvas of its own; others leave the renderer its own.
TEST_F(WindowSessionTest, TheCanvasDrawsIntoPixelsThatFitIt) {
  LoadScene("GameScene");
  Frames(3);
  Renderer own(GetScene()), shared(GetScene());
  own.SetPixelScale(0.5f);
  shared.SetPixelScale(0.5f);
  own.Render();
  const SurfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888));
  shared.DrawInto(window.get());
  shared.Render();
  EXPECT_EQ(shared.Surface()->pixels, window->pixels);
  EXPECT_TRUE(Shown(window.get()) == Shown(own.Surface()));
  // The same memory given again with its pixels lost (a resize to the same size): drawn whole.
  SDL_FillRect(window.get(), nullptr, 0);
  shared.DrawInto(window.get(), true);
  shared.Render();
  EXPECT_TRUE(Shown(window.get()) == Shown(own.Surface()));
  for (const auto& [w, format] : {std::pair{600, SDL_PIXELFORMAT_RGB888}, std::pair{540, SDL_PIXELFORMAT_ARGB8888},
                                  std::pair{540, SDL_PIXELFORMAT_BGR888}}) {
    const SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, w, 960, 32, format));
    shared.DrawInto(other.get());
    shared.Render();
    EXPECT_NE(shared.Surface()->pixels, other->pixels) << w << " " << SDL_GetPixelFormatName(format);
    EXPECT_TRUE(Shown(shared.Surface()) == Shown(own.Surface())) << SDL_GetPixelFormatName(format);
  }
}

// Drags and resizes, drawn one changed rectangle at a time (into the window's own pixels when
// they fit, copied or scaled with bars when not), leave the same picture as drawing it all again.
TEST_F(WindowSessionTest, PartialFramesShowWhatAFullRedrawShows) {
  PrivateDisplay display;
  std::string why;
  if (!Window::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
  LoadScene("GameScene");
  Frames(3);
  Script("click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
  struct Step {
    int width, height;  // the window's size for this part of the session
    const char* what;
  };
  // Drawn at the window's size; taller (a taller canvas); wide (bars, scaled); back again.
  // Then the same sizes again with a still hub: a resize the only change.
  const std::vector<Step> steps{{540, 960, "at the default size"}, {500, 1000, "taller"},
                                {1000, 960, "letterboxed"},        {540, 960, "back"},
                                {1000, 960, "letterboxed, still"}, {540, 960, "back, still"}};
  constexpr int kFramesPerStep = 24;
  Window window;
  int frame = 0;
  long comparedPresents = 0;
  window.beforeFrame = [&](Engine& e) {
    const size_t index = static_cast<size_t>(frame / kFramesPerStep);
    if (index >= steps.size()) return false;
    const Step& step = steps[index];
    const int at = frame++ % kFramesPerStep;
    const Rect canvas = e.GetScene().canvas;
    const Vec2 centre{canvas.x + canvas.w * 0.5f, canvas.y + canvas.h * 0.5f};
    if (at == 0) SDL_SetWindowSize(window.Native(), step.width, step.height);
    // Screens that change in parts: an exploration's progress, the map dragged about.
    if (index == 0 && at == 2)
      Script("click **/HubButtons/ExploreButton\nframes 2\nclick **/ExplorationPanel/**/ExploreButton");
    if (index == 0 && at == 20) Script("wait 1.3\nkey Space\nframes 2");
    if (index == 1 && at == 2) Script("click **/HubButtons/MapButton\nframes 2");
    if (index == 3 && at == 20) Script("key Escape\nframes 2");
    // A finger across the middle of the screen, back and forth.
    const bool still = index > 3;
    if (!still && at == 4) e.PointerDown(centre);
    if (!still && at > 4 && at < 18)
      e.PointerMove({centre.x + static_cast<float>((at % 8) - 4) * 40.0f, centre.y + (at - 4) * 20.0f});
    if (!still && at == 18) e.PointerUp({centre.x, centre.y + 300.0f});
    if (at == kFramesPerStep - 1) {
      const std::vector<Uint32> partial = WindowPixels(window.Native());
      window.RedrawAll();
      const std::vector<Uint32> whole = WindowPixels(window.Native());
      EXPECT_FALSE(partial.empty()) << step.what;
      EXPECT_TRUE(partial == whole) << step.what;
      comparedPresents = window.RunStats().presents;
    }
    return true;
  };
  window.Run(*engine, std::nullopt, nullptr);
  EXPECT_GT(comparedPresents, static_cast<long>(steps.size())) << "the frames between drew something";
}

}  // namespace
}  // namespace ash::test
