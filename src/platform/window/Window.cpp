#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

constexpr float kWheelStep = 60.0f;  // canvas pixels per wheel notch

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
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_f: key = Key::F; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Escape; return true;  // a phone's back button
    case SDLK_BACKSPACE: key = Key::Backspace; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    default: return false;
  }
}

}  // namespace

Window::~Window() { Close(); }

namespace {
// The probe's hold on the video subsystem: kept for the window that usually follows, because
// connecting to the display twice costs a noticeable part of the start-up.
bool probeHoldsVideo = false;
}  // namespace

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

bool Window::IsHeadlessVideoDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

SDL_Rect Window::Letterbox(int outputWidth, int outputHeight, float canvasWidth, float canvasHeight) {
  if (outputWidth <= 0 || outputHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return {0, 0, 0, 0};
  const float scale = std::min(static_cast<float>(outputWidth) / canvasWidth, static_cast<float>(outputHeight) / canvasHeight);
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
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = SDL_GetError();
    return false;
  }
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
  textureWidth = textureHeight = 0;
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted = false;
  if (probeHoldsVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    probeHoldsVideo = false;
  }
}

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
        engine.PointerDown(WindowToCanvas(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        engine.PointerUp(WindowToCanvas(engine, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        engine.PointerMove(WindowToCanvas(engine, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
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
      engine.Scroll(WindowToCanvas(engine, static_cast<float>(mx), static_cast<float>(my)), {-dx * kWheelStep, dy * kWheelStep});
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

void Window::Present(SDL_Surface* frame) {
  if (frame) {
    if (!texture || textureWidth != frame->w || textureHeight != frame->h) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
      if (!texture) {
        Log::Error(std::string("[Window] Не вдалося створити текстуру: ") + SDL_GetError());
        return;
      }
      textureWidth = frame->w;
      textureHeight = frame->h;
    }
    SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch);
  }
  if (!texture) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  const SDL_Rect box = Letterbox(ow, oh, static_cast<float>(textureWidth), static_cast<float>(textureHeight));
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &box);
  SDL_RenderPresent(renderer);
}

int Window::Run(Engine& engine, std::optional<int> frames, const volatile std::sig_atomic_t* closeSignal) {
  std::string error;
  if (!Open(error)) {
    Log::Error("[Window] Не вдалося відкрити вікно: " + error);
    Close();
    return 2;
  }
  Scene& scene = engine.GetScene();
  Renderer canvas(scene);
  int done = 0;
  bool waited = false;
  Uint64 last = SDL_GetPerformanceCounter();
  auto stop = [&] {
    return engine.QuitRequested() || engine.HasQuit() || (closeSignal && *closeSignal) || (frames && done >= *frames);
  };
  while (!stop()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(engine, event);
    if (engine.QuitRequested() || (closeSignal && *closeSignal)) break;

    // Real time since the last frame. A frame moves the game at most 0.1 s, so a stall does not
    // jump it; the time slept while idle is caught up in such steps, so timers keep real time.
    double budget = Seconds(last, start);
    last = start;
    budget = std::min(budget, waited ? kIdleWaitMs / 1000.0 + kMaxFrameStep : static_cast<double>(kMaxFrameStep));
    do {
      const float step = static_cast<float>(std::min(budget, static_cast<double>(kMaxFrameStep)));
      engine.Frame(step);
      budget -= step;
      ++done;
    } while (budget > 1e-4 && !stop());

    const bool routines = scene.RunningRoutineCount() > 0;
    bool drew = false;
    if (!minimised && (engine.needsRedraw || routines || canvas.NeedsRedraw())) {
      canvas.Render();
      Present(canvas.Surface());
      engine.needsRedraw = false;
      exposed = false;
      drew = true;
    } else if (!minimised && exposed) {
      Present(nullptr);
      exposed = false;
    }
    if (stop()) break;

    waited = false;
    const bool busy = !minimised && (drew || routines || engine.needsRedraw);
    if (busy) {
      const int fps = engine.clock.targetFrameRate > 0 ? engine.clock.targetFrameRate : 60;
      const double spent = Seconds(start, SDL_GetPerformanceCounter());
      const double target = 1.0 / fps;
      if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    } else {
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
      waited = true;
    }
  }
  Close();
  return 0;
}

}  // namespace ash
