#pragma once

#include <SDL.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace ash {

// The desktop front-end: a resizable window whose shape the canvas's height follows (see
// FitCanvas; a shape beyond its bounds shows the canvas letterboxed),
// with mouse, touch, wheel, text and keys passed to the engine. It draws only when the frame
// changed, and then only the rectangles that changed; an idle screen sleeps in the event queue.
//
// How frames reach the screen ("ASH_PRESENT" in the environment, for measuring):
// The canvas is drawn at the window's own pixel size (never above the canvas's), so a window
// half the canvas's size draws a quarter of the pixels and copies them as they are.
// - "surface" (the default): the changed rectangles go straight into the window's pixels (scaled
//   by our own code if the sizes differ), and only they are sent to the display. Where GL is a
//   software renderer this is several times cheaper than a texture.
// - "opengl", "opengles2", "software", ...: an SDL renderer of that name; the changed rectangles
//   are uploaded to a canvas-sized texture, which the renderer scales into the window.
class Window {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr int kIdleWaitMs = 250;
  static constexpr float kMaxFrameStep = 0.1f;
  // A frame whose own work took less than this spends the rest preparing screens ahead.
  static constexpr double kPrepareUntil = 0.004;

  Window();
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

  // Called once, right after the first frame is on screen: work that must not delay it.
  std::function<void()> afterFirstPresent;
  // Called before the window closes, and right after it closed.
  std::function<void()> beforeClose;
  std::function<void()> afterClose;
  // Called at the start of every frame (tools drive input through it); false ends the run.
  std::function<bool(Engine&)> beforeFrame;
  // What the run cost, for tools: frames shown, and the longest a frame's own work took (events,
  // game, drawing and presenting; the wait for the next frame left out).
  struct Stats {
    long presents = 0;
    long frames = 0;
    double worstFrameSeconds = 0;
    double busySeconds = 0;       // the frames' own work, added up
    double busyDrawnSeconds = 0;  // the same, of the frames that presented
    // Where the frames that presented spent it: events and the game's steps, drawing the
    // changed rectangles, and handing them to the display.
    double drawnUpdateSeconds = 0;
    double drawnRenderSeconds = 0;
    double drawnPresentSeconds = 0;
  };
  [[nodiscard]] const Stats& RunStats() const { return stats; }
  void ResetStats() { stats = {}; }
  // Whether the last frame left preparing work for the next (see Renderer::Prepare).
  [[nodiscard]] bool Preparing() const { return preparing; }
  // The presenter in use ("surface" or the SDL renderer's name), once open.
  [[nodiscard]] const std::string& PresenterName() const { return presenterName; }
  // Draws the whole frame again and shows all of it, now (tests compare it with what the frames
  // before left on screen).
  void RedrawAll();

  // Where a canvas of the given size sits inside an output area: scaled to fit, centred,
  // with bars on the two other sides.
  static SDL_Rect Letterbox(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight);
  // A point of the output area in canvas coordinates (outside the canvas when on a bar).
  static Vec2 ToCanvas(Vec2 point, int outputWidth, int outputHeight, float canvasWidth, float canvasHeight);

 private:
  struct Loop;
  // One frame: events, the game's steps, drawing and presenting. False once the run is over.
  bool Frame();
  // Until the next frame is due: the frame rate's schedule while busy, the event queue when idle.
  void Wait();
  void Finish();
  bool Open(std::string& error);
  void Close();
  void HandleEvent(Engine& engine, const SDL_Event& event);
  void HandleKey(Engine& engine, const SDL_KeyboardEvent& key);
  void SetWindowPaused(Engine& engine, bool paused);
  Vec2 WindowToCanvas(Engine& engine, float x, float y) const;
  // Shows the changed parts of the canvas (all of it when `damage` holds the whole canvas or the
  // window needs it); nullptr shows the last frame again.
  // Canvas pixels per canvas unit that fill the letterbox of the window's present size.
  float PixelScaleFor(const Rect& canvas);
  void Present(SDL_Surface* frame, const std::vector<SDL_Rect>& damage, bool all);
  void PresentToSurface(const std::vector<SDL_Rect>& damage, bool all);
  void PresentWithRenderer(const std::vector<SDL_Rect>& damage, bool all);
#if defined(__EMSCRIPTEN__)
  // The page's text field (web/library.js) over the text input shown, so that a phone's keyboard
  // opens; moved or hidden as the screen changes.
  void ShowPageField(Engine& engine);
  struct PageField {
    bool shown = false;
    float x = 0, y = 0, w = 0, h = 0, canvasW = 0, canvasH = 0;
    std::string text;
    bool operator==(const PageField&) const = default;
  };
  PageField pageField;
#endif

  Stats stats;
  std::unique_ptr<Loop> loop;
  SDL_Window* window = nullptr;
  std::string presenterName;
  SDL_Surface* shownSurface = nullptr;  // the window surface the canvas was last scaled into
  int shownWidth = 0, shownHeight = 0;
  int shownFrameWidth = 0, shownFrameHeight = 0;  // the frame's size when the bars were last filled
  SDL_Surface* lastFrame = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool textureFilled = false;
  int textureWidth = 0;
  int textureHeight = 0;
  bool videoStarted = false;
  bool windowPaused = false;
  bool minimised = false;
  bool exposed = false;  // the window needs the last frame shown again (resize, uncovered)
  bool preparing = false;
  std::optional<SDL_FingerID> activeFinger;
};

}  // namespace ash
