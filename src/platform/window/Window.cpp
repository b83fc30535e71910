// The desktop window and the browser canvas: opening, input, presenting frames and the frame loop.
// Sections: opening and closing, input, presenting, the frame loop.
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/io/Log.h"
#include "platform/render/Raster.h"
#include "platform/render/Renderer.h"
#include "platform/scene/CanvasShape.h"
#include "platform/ui/Widgets.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace ash {

namespace {

constexpr float kWheelStep = 60.0f;  // canvas pixels per wheel notch

bool CoversAll(const std::vector<SDL_Rect>& damage, const SDL_Surface* frame) {
  return damage.size() == 1 && damage.front().x <= 0 && damage.front().y <= 0 && damage.front().w >= frame->w &&
         damage.front().h >= frame->h;
}

double Seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

TextInput* FocusedInput(Scene& scene) {
  for (auto* input : scene.FindObjectsOfType<TextInput>()) {
    if (input->focused) return input;
  }
  return nullptr;
}

bool KeyFor(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_SPACE:
      key = Key::Space;
      return true;
    case SDLK_f:
      key = Key::F;
      return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      key = Key::Escape;
      return true;  // a phone's back button
    case SDLK_BACKSPACE:
      key = Key::Backspace;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = Key::Return;
      return true;
    case SDLK_LEFT:
      key = Key::Left;
      return true;
    case SDLK_RIGHT:
      key = Key::Right;
      return true;
    case SDLK_UP:
      key = Key::Up;
      return true;
    case SDLK_DOWN:
      key = Key::Down;
      return true;
    default:
      return false;
  }
}

#if defined(__EMSCRIPTEN__)
extern "C" {
// web/library.js: the page's text field over the game's text input.
void ash_field_show(float x, float y, float w, float h, float canvasW, float canvasH, const char* text, int limit);
void ash_field_hide();
// web/library.js: the changed rectangles of the window's pixels onto the page's canvas.
void ash_present(const void* pixels, int width, int height, const SDL_Rect* rects, int count);
}

// The text input the page's field stands over: the first one shown that takes taps.
TextInput* PageFieldInput(Engine& engine) {
  for (auto* input : engine.GetScene().FindObjectsOfType<TextInput>()) {
    if (input->interactable && input->gameObject && engine.TakesTap(*input->gameObject)) return input;
  }
  return nullptr;
}

// The page's safe insets in CSS px (top, bottom, left, right), which web/shell.html reads from
// env(safe-area-inset-*) whenever the page changes size.
EM_JS(void, ash_page_insets, (float* out), {
  var insets = Module.ashInsets || [ 0, 0, 0, 0 ];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +insets[i] || 0;
});

// The canvas element fills the page (web/shell.html); its pixels are the screen's own: its size
// times the device's pixel ratio, up to 3. The window follows them, and the game's canvas takes
// the page's shape and safe insets.
void FitCanvasToWindow(SDL_Window* window, Engine& engine) {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (cssWidth <= 0 || cssHeight <= 0) return;
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, 3.0);
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now = 0, nowHeight = 0;
  SDL_GetWindowSize(window, &now, &nowHeight);
  if (now != w || nowHeight != h) SDL_SetWindowSize(window, w, h);
  float insets[4] = {0, 0, 0, 0};
  ash_page_insets(insets);
  engine.SetCanvasShape(FitCanvas(static_cast<float>(cssWidth), static_cast<float>(cssHeight),
                                  {insets[0], insets[1], insets[2], insets[3]}));
}
#else
// A desktop window has no notch: the canvas takes the window's shape.
void FitCanvasToWindow(SDL_Window* window, Engine& engine) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) engine.SetCanvasShape(FitCanvas(static_cast<float>(w), static_cast<float>(h)));
}
#endif

// Hands the window's pixels to the display: the given rectangles, or all of them.
void SendToDisplay(SDL_Window* window, [[maybe_unused]] SDL_Surface* out, const std::vector<SDL_Rect>* rects) {
#if defined(__EMSCRIPTEN__)
  // SDL's browser code copies the whole surface at every update, converting each pixel in script;
  // the page takes only the changed rectangles, straight from the game's memory.
  if (out->pitch == out->w * 4) {
    const SDL_Rect all{0, 0, out->w, out->h};
    ash_present(out->pixels, out->w, out->h, rects ? rects->data() : &all, rects ? static_cast<int>(rects->size()) : 1);
    return;
  }
#endif
  if (rects) {
    SDL_UpdateWindowSurfaceRects(window, rects->data(), static_cast<int>(rects->size()));
  } else {
    SDL_UpdateWindowSurface(window);
  }
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// What the page's text field did: 0 focused, 1 typed (the whole text), 2 Enter, 3 left.
extern "C" EMSCRIPTEN_KEEPALIVE void ash_field_event(int kind, const char* text) {
  Engine* engine = Engine::Current();
  TextInput* input = engine ? PageFieldInput(*engine) : nullptr;
  if (!input) return;
  engine->needsRedraw = true;
  if (kind == 0) input->focused = true;
  if (kind == 1 || kind == 2) input->SetText(text ? text : "");
  if (kind == 2) {
    input->focused = true;
    input->Submit();
  }
  if (kind == 3 && input->focused) input->EndEdit();
}
#endif

namespace {
// The probe's hold on the video subsystem: kept for the window that usually follows, because
// connecting to the display twice costs a noticeable part of the start-up.
bool probeHoldsVideo = false;
}  // namespace

// --- opening and closing -------------------------------------------------------------------------

bool Window::DisplayAvailable(std::string& why) {
  if (probeHoldsVideo) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // With no display SDL falls back to drivers that draw nowhere; a game run on one would play
  // on unseen and never end.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || IsHeadlessVideoDriver(driver)) {
    why = std::string("no real video driver (SDL chose ") + (driver ? driver : "none") + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  probeHoldsVideo = true;
  return true;
}

bool Window::IsHeadlessVideoDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

SDL_Rect Window::Letterbox(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight) {
  if (outputWidth <= 0 || outputHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return {0, 0, 0, 0};
  const float scale =
      std::min(static_cast<float>(outputWidth) / canvasWidth, static_cast<float>(outputHeight) / canvasHeight);
  const int w = std::clamp(static_cast<int>(std::lround(canvasWidth * scale)), 1, outputWidth);
  const int h = std::clamp(static_cast<int>(std::lround(canvasHeight * scale)), 1, outputHeight);
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

Vec2 Window::ToCanvas(Vec2 point, int outputWidth, int outputHeight, float canvasWidth, float canvasHeight) {
  const SDL_Rect box = Letterbox(outputWidth, outputHeight, canvasWidth, canvasHeight);
  if (box.w <= 0 || box.h <= 0) return {-1, -1};
  return {(point.x - static_cast<float>(box.x)) * canvasWidth / static_cast<float>(box.w),
          (point.y - static_cast<float>(box.y)) * canvasHeight / static_cast<float>(box.h)};
}

bool Window::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoStarted = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window = SDL_CreateWindow("Ashwalker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth, kDefaultHeight,
                            SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = SDL_GetError();
    return false;
  }
  const char* wanted = SDL_getenv("ASH_PRESENT");
  const std::string mode = wanted && *wanted ? wanted : "surface";
  if (mode == "surface") {
    // X11 would otherwise back the window's pixels with a GL texture: the cost this path avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) {
      presenterName = mode;
      SDL_StartTextInput();
      return true;
    }
    Log::Warning(std::string("[Window] Немає поверхні вікна, малюємо через SDL_Renderer: ") + SDL_GetError());
  } else {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, mode.c_str());
  }
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  presenterName = info.name ? info.name : "renderer";
  SDL_StartTextInput();
  return true;
}

void Window::Close() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
  }
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  shownSurface = nullptr;
  lastFrame = nullptr;
  textureFilled = false;
  textureWidth = textureHeight = 0;
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted = false;
  if (probeHoldsVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    probeHoldsVideo = false;
  }
}

// --- input ---------------------------------------------------------------------------------------

Vec2 Window::WindowToCanvas(Engine& engine, float x, float y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const Rect& canvas = engine.GetScene().canvas;
  Vec2 p = ToCanvas({x, y}, w, h, canvas.w, canvas.h);
  return {p.x + canvas.x, p.y + canvas.y};
}

void Window::SetWindowPaused(Engine& engine, bool paused) {
  if (paused == windowPaused) return;
  windowPaused = paused;
  engine.Pause(paused);
}

void Window::HandleKey(Engine& engine, const SDL_KeyboardEvent& event) {
  Key key{};
  if (!KeyFor(event.keysym.sym, key)) return;
  TextInput* focused = FocusedInput(engine.GetScene());
  if (key == Key::Backspace && focused) {
    focused->Backspace();  // held down it keeps deleting
    engine.needsRedraw = true;
  }
  if (event.repeat) return;  // a held key is one press for the game
  // Letters and spaces typed into a field are text, not the game's hot keys.
  if (focused && (key == Key::Space || key == Key::F)) return;
  Input::QueueKey(key);
}

void Window::HandleEvent(Engine& engine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_DROPFILE:
      if (event.drop.file) {
        const std::string path = event.drop.file;
        SDL_free(event.drop.file);
        if (engine.onFileDropped) engine.onFileDropped(path);
        engine.needsRedraw = true;
      }
      break;
    case SDL_QUIT:
      engine.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine.RequestQuit();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised = true;
          SetWindowPaused(engine, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetWindowPaused(engine, true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised = false;
          exposed = true;
          SetWindowPaused(engine, false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetWindowPaused(engine, false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
          exposed = true;
          break;
        default:
          break;
      }
      break;
    // Touches arrive as finger events; the mouse copies SDL makes of them are dropped.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        engine.PointerDown(
            WindowToCanvas(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        engine.PointerUp(
            WindowToCanvas(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        engine.PointerMove(
            WindowToCanvas(engine, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger drives the pointer; others are ignored until it lifts.
      const auto& f = event.tfinger;
      if (event.type == SDL_FINGERDOWN && activeFinger) break;
      if (event.type != SDL_FINGERDOWN && activeFinger != f.fingerId) break;
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      const Vec2 p = WindowToCanvas(engine, f.x * static_cast<float>(w), f.y * static_cast<float>(h));
      if (event.type == SDL_FINGERDOWN) {
        activeFinger = f.fingerId;
        engine.PointerDown(p);
      } else if (event.type == SDL_FINGERMOTION) {
        engine.PointerMove(p);
      } else {
        activeFinger.reset();
        engine.PointerUp(p);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      float dx = event.wheel.preciseX, dy = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      // Wheel up shows what is above: the content moves down, as if dragged down.
      engine.Scroll(WindowToCanvas(engine, static_cast<float>(mx), static_cast<float>(my)),
                    {-dx * kWheelStep, dy * kWheelStep});
      break;
    }
    case SDL_TEXTINPUT:
      engine.TextTyped(event.text.text);
      break;
    case SDL_KEYDOWN:
      HandleKey(engine, event.key);
      break;
    default:
      break;
  }
}

// --- presenting ----------------------------------------------------------------------------------

float Window::PixelScaleFor(const Rect& canvas) {
  int ow = 0, oh = 0;
  if (renderer) {
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
  } else if (SDL_Surface* out = SDL_GetWindowSurface(window)) {
    ow = out->w, oh = out->h;
  }
  const SDL_Rect box = Letterbox(ow, oh, canvas.w, canvas.h);
  if (box.w <= 0 || canvas.w <= 0) return 1.0f;
#if defined(__EMSCRIPTEN__)
  // The page's canvas has the screen's own pixels: drawn at them, the browser scales nothing.
  return static_cast<float>(box.w) / canvas.w;
#else
  // Never above the canvas's own pixels: a larger window is scaled up when shown.
  return std::min(1.0f, static_cast<float>(box.w) / canvas.w);
#endif
}

#if defined(__EMSCRIPTEN__)
void Window::ShowPageField(Engine& engine) {
  TextInput* input = PageFieldInput(engine);
  if (!input) {
    if (pageField.shown) ash_field_hide();
    pageField = {};
    return;
  }
  const Rect& canvas = engine.GetScene().canvas;
  const Rect r = input->gameObject->WorldRect();
  const PageField now{true, r.x - canvas.x, r.y - canvas.y, r.w, r.h, canvas.w, canvas.h, input->text};
  if (now == pageField) return;
  pageField = now;
  ash_field_show(now.x, now.y, now.w, now.h, now.canvasW, now.canvasH, now.text.c_str(), input->characterLimit);
}
#endif

void Window::Present(SDL_Surface* frame, const std::vector<SDL_Rect>& damage, bool all) {
  if (frame) lastFrame = frame;
  if (!lastFrame) return;
  static const std::vector<SDL_Rect> kNothing;  // the last frame again: nothing new to copy
  const std::vector<SDL_Rect>& changed = frame ? damage : kNothing;
  if (renderer) {
    PresentWithRenderer(changed, all);
  } else {
    PresentToSurface(changed, all);
  }
}

void Window::PresentToSurface(const std::vector<SDL_Rect>& damage, bool all) {
  SDL_Surface* out = SDL_GetWindowSurface(window);  // a new one after each resize
  if (!out) {
    Log::Error(std::string("[Window] Немає поверхні вікна: ") + SDL_GetError());
    return;
  }
#if defined(__EMSCRIPTEN__)
  // Drawn red first at the canvas's own size, the frame goes to the page as it is: no copy.
  if (lastFrame->w == out->w && lastFrame->h == out->h && lastFrame->pitch == lastFrame->w * 4 &&
      lastFrame->format->format == SDL_PIXELFORMAT_ABGR8888) {
    const SDL_Rect whole{0, 0, lastFrame->w, lastFrame->h};
    const bool everything = all || damage.empty() || shownSurface != nullptr;
    ash_present(lastFrame->pixels, lastFrame->w, lastFrame->h, everything ? &whole : damage.data(),
                everything ? 1 : static_cast<int>(damage.size()));
    shownSurface = nullptr;  // the window surface no longer holds what shows
    return;
  }
#endif
  const SDL_Rect box = Letterbox(out->w, out->h, static_cast<float>(lastFrame->w), static_cast<float>(lastFrame->h));
  // A canvas of another height leaves other bars: the window is filled again.
  const bool fresh = out != shownSurface || out->w != shownWidth || out->h != shownHeight ||
                     lastFrame->w != shownFrameWidth || lastFrame->h != shownFrameHeight;
  // Drawn at the window's size, the frame is copied; otherwise (a resize not yet drawn) scaled.
  // The page's canvas takes red first, which SDL's blit converts one byte at a time: our own
  // copy does it there.
  const bool sameSize = box.w == lastFrame->w && box.h == lastFrame->h;
#if defined(__EMSCRIPTEN__)
  const bool ownCopy = true;
#else
  const bool ownCopy = !sameSize;
#endif
  if (sameSize) SDL_SetSurfaceBlendMode(lastFrame, SDL_BLENDMODE_NONE);
  auto show = [&](const SDL_Rect& part) {  // part: window pixels inside the box
    if (ownCopy) {
      Raster::Scale(lastFrame, out, box, part);
      return;
    }
    SDL_Rect from{part.x - box.x, part.y - box.y, part.w, part.h}, to = part;
    SDL_BlitSurface(lastFrame, &from, out, &to);
  };
  if (fresh || CoversAll(damage, lastFrame)) {
    // The bars, opaque: the page's canvas reads the unused byte as alpha (a landscape phone).
    const Uint32 unused = ~(out->format->Rmask | out->format->Gmask | out->format->Bmask);
    if (fresh) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0) | unused);
    show(box);
    shownSurface = out;
    shownWidth = out->w;
    shownHeight = out->h;
    shownFrameWidth = lastFrame->w;
    shownFrameHeight = lastFrame->h;
    SendToDisplay(window, out, nullptr);
    return;
  }
  std::vector<SDL_Rect> changed;
  changed.reserve(damage.size());
  const double sx = static_cast<double>(box.w) / lastFrame->w, sy = static_cast<double>(box.h) / lastFrame->h;
  for (const SDL_Rect& r : damage) {
    // Every window pixel that samples a changed canvas pixel (a sample reads one pixel further).
    const int x0 = box.x + static_cast<int>(std::floor((r.x - 1) * sx)),
              x1 = box.x + static_cast<int>(std::ceil((r.x + r.w + 1) * sx));
    const int y0 = box.y + static_cast<int>(std::floor((r.y - 1) * sy)),
              y1 = box.y + static_cast<int>(std::ceil((r.y + r.h + 1) * sy));
    const SDL_Rect wide = sameSize ? SDL_Rect{box.x + r.x, box.y + r.y, r.w, r.h} : SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect part;
    if (SDL_IntersectRect(&wide, &box, &part) != SDL_TRUE) continue;
    show(part);
    changed.push_back(part);
  }
  // Uncovered or exposed, the whole window is sent again; otherwise only what changed.
  if (all) {
    SendToDisplay(window, out, nullptr);
  } else if (!changed.empty()) {
    SendToDisplay(window, out, &changed);
  }
}

void Window::PresentWithRenderer(const std::vector<SDL_Rect>& damage, bool all) {
  if (!texture || textureWidth != lastFrame->w || textureHeight != lastFrame->h) {
    if (texture) SDL_DestroyTexture(texture);
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, lastFrame->w, lastFrame->h);
    if (!texture) {
      Log::Error(std::string("[Window] Не вдалося створити текстуру: ") + SDL_GetError());
      return;
    }
    textureWidth = lastFrame->w;
    textureHeight = lastFrame->h;
    textureFilled = false;
  }
  if (!textureFilled || CoversAll(damage, lastFrame)) {
    SDL_UpdateTexture(texture, nullptr, lastFrame->pixels, lastFrame->pitch);
    textureFilled = true;
  } else {
    for (const SDL_Rect& r : damage) {
      const auto* at = static_cast<const Uint8*>(lastFrame->pixels) + r.y * lastFrame->pitch + r.x * 4;
      SDL_UpdateTexture(texture, &r, at, lastFrame->pitch);
    }
  }
  if (damage.empty() && !all) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  const SDL_Rect box = Letterbox(ow, oh, static_cast<float>(textureWidth), static_cast<float>(textureHeight));
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &box);
  SDL_RenderPresent(renderer);
}

// --- the frame loop ------------------------------------------------------------------------------

// What the frame loop carries from one frame to the next.
struct Window::Loop {
  Engine& engine;
  std::optional<int> frames;
  const volatile std::sig_atomic_t* closeSignal;
  Renderer canvas;
  int done = 0;
  bool waited = false;
  bool scheduled = false;  // frames are running to the schedule in Wait()
  bool busy = false;       // the last frame drew or has work that wants the next one soon
  std::chrono::steady_clock::time_point nextFrame;
  Uint64 last = SDL_GetPerformanceCounter();

  Loop(Engine& e, std::optional<int> f, const volatile std::sig_atomic_t* signal)
      : engine(e), frames(f), closeSignal(signal), canvas(e.GetScene()) {}
  [[nodiscard]] bool Stop() const {
    return engine.QuitRequested() || engine.HasQuit() || (closeSignal && *closeSignal) || (frames && done >= *frames);
  }
};

Window::Window() = default;
Window::~Window() { Close(); }

int Window::Run(Engine& engine, std::optional<int> frames, const volatile std::sig_atomic_t* closeSignal) {
  std::string error;
  if (!Open(error)) {
    Log::Error("[Window] Не вдалося відкрити вікно: " + error);
    Close();
    return 2;
  }
  loop = std::make_unique<Loop>(engine, frames, closeSignal);
#if defined(__EMSCRIPTEN__)
  loop->canvas.SetRedFirst(true);  // the page's canvas takes its bytes red first
  // A hidden tab gets no more animation frames, so the pause (and the save it brings) is taken
  // here, as the page hides, rather than from the event queue at the next frame.
  emscripten_set_visibilitychange_callback(
      this, 1, [](int, const EmscriptenVisibilityChangeEvent* change, void* self) -> EM_BOOL {
        auto* window = static_cast<Window*>(self);
        if (!window->loop) return 0;
        window->SetWindowPaused(window->loop->engine, change->hidden != 0);
        if (!change->hidden) window->exposed = true;
        return 0;
      });
  // Closed or reloaded, the page gets no further frame either: the same pause saves the game.
  emscripten_set_beforeunload_callback(this, [](int, const void*, void* self) -> const char* {
    auto* window = static_cast<Window*>(self);
    if (window->loop) window->SetWindowPaused(window->loop->engine, true);
    return nullptr;  // no question to the player
  });
  // The page owns the loop: it calls one frame per animation frame, and this call never returns
  // (the stack is dropped, the objects on it live on with the page).
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* window = static_cast<Window*>(self);
        if (window->Frame()) return;
        window->Finish();
        emscripten_cancel_main_loop();
      },
      this, 0, 1);
#else
  while (Frame()) Wait();
  Finish();
#endif
  return 0;
}

void Window::RedrawAll() {
  if (!loop || !window) return;
  loop->canvas.RenderAll();
  Present(loop->canvas.Surface(), loop->canvas.Damage(), true);
}

void Window::Finish() {
  if (beforeClose) beforeClose();
  loop.reset();
  Close();
  if (afterClose) afterClose();
}

bool Window::Frame() {
  Loop& l = *loop;
  Engine& engine = l.engine;
  if (l.Stop()) return false;
  const Uint64 start = SDL_GetPerformanceCounter();
  if (beforeFrame && !beforeFrame(engine)) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(engine, event);
  if (engine.QuitRequested() || (l.closeSignal && *l.closeSignal)) return false;
  FitCanvasToWindow(window, engine);  // before the game's steps, so that they see the new shape

  // Real time since the last frame. A frame moves the game at most 0.1 s, so a stall does not
  // jump it; the time slept while idle is caught up in such steps, so timers keep real time.
  double budget = Seconds(l.last, start);
  l.last = start;
  budget = std::min(budget, l.waited ? kIdleWaitMs / 1000.0 + kMaxFrameStep : static_cast<double>(kMaxFrameStep));
  do {
    const float step = static_cast<float>(std::min(budget, static_cast<double>(kMaxFrameStep)));
    engine.Frame(step);
    budget -= step;
    ++l.done;
  } while (budget > 1e-4 && !l.Stop());

#if defined(__EMSCRIPTEN__)
  ShowPageField(engine);
#endif
  const bool routines = engine.GetScene().RunningRoutineCount() > 0;
  const bool wanted = engine.needsRedraw;
  bool drew = false;
  const Uint64 updated = SDL_GetPerformanceCounter();
  Uint64 rendered = updated, presented = updated;
  if (!minimised) {
    l.canvas.SetPixelScale(PixelScaleFor(engine.GetScene().canvas));  // drawn at the window's own size
    l.canvas.Render();                                                // repaints only what changed, if anything did
    rendered = presented = SDL_GetPerformanceCounter();
    const auto& damage = l.canvas.Damage();
    if (!damage.empty() || exposed) {
      Present(damage.empty() ? nullptr : l.canvas.Surface(), damage, exposed);
      presented = SDL_GetPerformanceCounter();
      drew = !damage.empty();
      exposed = false;
      if (drew) ++stats.presents;
      if (drew && afterFirstPresent) {
        afterFirstPresent();
        afterFirstPresent = nullptr;
      }
    }
    engine.needsRedraw = false;
  }
  // What is left of a short frame goes to preparing the screens not shown yet (bounded work
  // that ends; then the window sleeps as before).
  preparing = false;
  if (!minimised) {
    const double spent = Seconds(start, SDL_GetPerformanceCounter());
    if (spent < kPrepareUntil) preparing = l.canvas.Prepare(kPrepareUntil - spent);
  }
  ++stats.frames;
  const double took = Seconds(start, SDL_GetPerformanceCounter());
  stats.worstFrameSeconds = std::max(stats.worstFrameSeconds, took);
  stats.busySeconds += took;
  if (drew) {
    stats.busyDrawnSeconds += took;
    stats.drawnUpdateSeconds += Seconds(start, updated);
    stats.drawnRenderSeconds += Seconds(updated, rendered);
    stats.drawnPresentSeconds += Seconds(rendered, presented);
  }
  l.busy = !minimised && (drew || routines || wanted || preparing);
  return !l.Stop();
}

void Window::Wait() {
  Loop& l = *loop;
  l.waited = false;
  if (l.busy) {
    // Frames keep to a schedule, so the rate is the target whatever each frame took (a sleep
    // of whole milliseconds after each one gave 133 fps for 120, or less when presenting waits).
    const int fps = l.engine.clock.targetFrameRate > 0 ? l.engine.clock.targetFrameRate : 60;
    const auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = std::chrono::steady_clock::now();
    // Late by more than a frame: the schedule starts again now rather than catching up.
    l.nextFrame = (!l.scheduled || l.nextFrame + period < now) ? now : l.nextFrame + period;
    l.scheduled = true;
    std::this_thread::sleep_until(l.nextFrame);
  } else {
    l.scheduled = false;
    SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
    l.waited = true;
  }
}

}  // namespace ash
