#pragma once

#include <SDL.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Engine.h"

namespace ash {

// The desktop front-end: a resizable window showing the canvas letterboxed at its own aspect,
// with mouse, touch, wheel, text and keys passed to the engine. It draws only when the frame
// changed, and an idle screen sleeps in the event queue.
class Window {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr int kIdleWaitMs = 250;
  static constexpr float kMaxFrameStep = 0.1f;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with SDL's reason, when no video device can be opened (no DISPLAY, say).
  static bool DisplayAvailable(std::string& why);
  // SDL's drivers that show nothing ("offscreen", "dummy").
  static bool IsHeadlessVideoDriver(std::string_view driver);

  // Opens the window and runs frames until the game asks to quit, the window is closed,
  // *closeSignal is set or `frames` frames have run. Returns the exit code (2: no window).
  // Calling engine.Quit() afterwards is the caller's job.
  int Run(Engine& engine, std::optional<int> frames, const volatile std::sig_atomic_t* closeSignal);

  // Where a canvas of the given size sits inside an output area: scaled to fit, centred,
  // with bars on the two other sides.
  static SDL_Rect Letterbox(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight);
  // A point of the output area in canvas coordinates (outside the canvas when on a bar).
  static Vec2 ToCanvas(Vec2 point, int outputWidth, int outputHeight, float canvasWidth, float canvasHeight);

 private:
  bool Open(std::string& error);
  void Close();
  void HandleEvent(Engine& engine, const SDL_Event& event);
  void HandleKey(Engine& engine, const SDL_KeyboardEvent& key);
  void SetWindowPaused(Engine& engine, bool paused);
  Vec2 WindowToCanvas(Engine& engine, float x, float y) const;
  void Present(SDL_Surface* frame);

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  bool videoStarted = false;
  bool windowPaused = false;
  bool minimised = false;
  bool exposed = false;  // the window needs the last frame shown again (resize, uncovered)
  std::optional<SDL_FingerID> activeFinger;
};

}  // namespace ash
