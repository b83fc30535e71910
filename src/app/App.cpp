#include "app/App.h"
#include "app/InstallCheck.h"
#include "persistence/SaveBackupsUI.h"
#include "persistence/SaveTransfer.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <SDL_ttf.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <set>
#endif

#include "audio/AudioBackend.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/driver/TreeDump.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

namespace ash {

namespace {

volatile std::sig_atomic_t closeSignal = 0;
void OnCloseSignal(int) { closeSignal = 1; }

std::filesystem::path DefaultDataDir() {
  if (char* pref = SDL_GetPrefPath("velmora", "ashwalker")) {
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
  }
  return std::filesystem::current_path() / "ashwalker-data";
}

// On stderr, and in a message box when the game would have opened a window.
void TellCannotStart(bool window, const std::string& what) {
  std::fprintf(stderr, "ashwalker: %s\n", what.c_str());
  if (window &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ashwalker", InstallDamageMessage(what).c_str(), nullptr) != 0)
    Log::Warning(std::string("The message box could not be shown: ") + SDL_GetError());
}

bool PrepareDataFolder(const Options& options, std::filesystem::path& dataDir) {
  dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!std::filesystem::is_directory(dataDir)) {
    std::fprintf(stderr, "ashwalker: cannot use data folder %s\n", dataDir.string().c_str());
    return false;
  }
  return true;
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// The headless loop: a script or a frame count on the virtual clock; with neither, real-time
// pacing so that the game runs as it would in a window.
int RunHeadless(Engine& engine, const Options& options) {
  ScriptDriver driver(engine);
  driver.stopFlag = &closeSignal;
  Renderer renderer(engine.GetScene());
  driver.screenshot = [&renderer](const std::string& path, std::string& error) {
    return renderer.SavePng(path, error);
  };
  std::string why;
  if (auto shape = ParseCanvasShape(options.canvas.empty() ? "1920" : options.canvas, why))
    engine.SetCanvasShape(*shape);
  int exitCode = 0;
  if (!options.script.empty()) {
    auto result = driver.RunFile(options.script);
    if (!result.ok) {
      std::fprintf(stderr, "ashwalker: %s\n", result.error.c_str());
      Log::Error("[Script] " + result.error);
      exitCode = 1;
    }
  }
  if (options.frames && !closeSignal) {
    driver.Frames(*options.frames);
  } else if (options.script.empty()) {
    // No script and no frame count: play on in real time until the process is asked to close.
    while (!closeSignal && !engine.QuitRequested()) {
      const auto step = std::chrono::duration<float>(engine.VirtualStep());
      engine.Frame(step.count());
      std::this_thread::sleep_for(step);
    }
  }
  engine.Quit();
  return exitCode;
}

#if defined(__EMSCRIPTEN__)
// For the page's hooks below.
Engine* pageEngine = nullptr;
Window* pageWindow = nullptr;
#endif

int RunWindowed(Engine& engine, const Options& options) {
  // On the heap: in a browser the page runs the frames after main's stack is gone.
  auto owned = std::make_unique<Window>();
  Window& window = *owned;
  // The sound device opens once the first frame is up, on a thread of its own: a slow or
  // missing device never holds the window up.
  window.afterFirstPresent = [] {
    // tools/startup-bench times the start-up to this moment (wall clock, ns since the epoch).
    if (SDL_getenv("ASH_REPORT_FIRST_PRESENT")) {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::printf("first present %lld\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      // tools/memory-bench reads the peak resident memory to this moment.
      if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, status))
          if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("peak at first present %s", line + 6);
        std::fclose(status);
      }
      std::fflush(stdout);
    }
#if defined(__EMSCRIPTEN__)
    // The page's own clock counts from the navigation: the browser's time to the first frame.
    EM_ASM({ Module.ashFirstPresentMs = performance.now(); });
#endif
    AudioBackend::OpenDeviceInBackground();
  };
  window.beforeClose = [] { AudioBackend::FinishOpening(); };
#if defined(__EMSCRIPTEN__)
  // The page calls the frames and never returns here: the window and the engine live on with
  // it, and the engine quits (saving) when the last frame ends the run.
  pageEngine = &engine;
  pageWindow = &window;
  window.afterClose = [&engine] { engine.Quit(); };
  owned.release();
#endif
  const int exitCode = window.Run(engine, options.frames, &closeSignal);
  engine.Quit();
  return exitCode;
}

}  // namespace

int RunApp(const Options& options) {
  if (!options.script.empty()) {
    std::ifstream probe(options.script);
    if (!probe) {
      std::fprintf(stderr, "ashwalker: cannot read script %s\n", options.script.c_str());
      return 2;
    }
  }
  // A script always runs headless: its commands drive the virtual clock.
  const bool headless = options.headless || !options.script.empty();
  bool displayAvailable = false;
  if (!headless) {
    std::string why;
    displayAvailable = Window::DisplayAvailable(why);
    if (!displayAvailable) {
      std::fprintf(stderr, "ashwalker: no display found; run with --headless (see --help)\n");
      return 2;
    }
  }
  std::filesystem::path dataDir;
  if (!PrepareDataFolder(options, dataDir)) return 2;

  const auto logFile = dataDir / "ashwalker.log";
  Log::OpenFile(logFile);
  // The log file gets every line; the terminal only what needs attention.
  Log::SetMinStderrLevel(LogLevel::Warning);
  Assets::SetRoot(Assets::FindDefaultRoot(nullptr));
  Log::Info("Game data: " + Assets::Root().string());
  // A damaged install stops here, before the save is read: loaded against missing content, the
  // save would be written back without what the content no longer describes.
  if (const auto damage = FindInstallDamage(Assets::Root())) {
    Log::Error("The game data is damaged: " + *damage);
    TellCannotStart(TellsInAWindow(options.headless, !options.script.empty(), displayAvailable),
                    "the game data is damaged (" + Assets::Root().string() + "/" + *damage + "); reinstall the game");
    Log::CloseFile();
    return 2;
  }
  DataStorage::Instance().SetRoot(dataDir);
  DataStorage::Instance().RemoveLeftovers();
  Preferences::Instance().Open(dataDir / "preferences.json");
  Random::Seed(options.seed.value_or(ClockSeed()));

  std::signal(SIGINT, OnCloseSignal);
  std::signal(SIGTERM, OnCloseSignal);

  AudioBackend::UseSilent();  // a window opens the device after its first frame
  if (!options.importFile.empty()) {
    const auto outcome = SaveTransfer::Import(options.importFile);
    if (!outcome.ok) {
      std::fprintf(stderr, "ashwalker: %s was not imported: %s\n", options.importFile.c_str(), outcome.error.c_str());
      Log::CloseFile();
      return 1;
    }
    std::fprintf(stderr, "ashwalker: imported %s; the previous game is kept as a backup\n", options.importFile.c_str());
  }
  RegisterGameComponents();
  int exitCode = 0;
  {
    // On the heap, so that a browser page's frames can still use it once main has returned.
    auto engine = std::make_unique<Engine>();
    engine->onFileDropped = HandleDroppedFile;
    if (!engine->LoadScene(kFirstScene)) {
      TellCannotStart(TellsInAWindow(options.headless, !options.script.empty(), displayAvailable),
                      "the game data is missing or broken (see " + logFile.string() + ")");
      return 2;
    }
#if defined(__EMSCRIPTEN__)
    if (!headless) {
      Engine& kept = *engine.release();
      return RunWindowed(kept, options);
    }
#endif
    exitCode = headless ? RunHeadless(*engine, options) : RunWindowed(*engine, options);
  }
  AudioBackend::Shutdown();
  Preferences::Instance().Save();
  std::printf("Data folder: %s\nLog: %s\n", dataDir.string().c_str(), logFile.string().c_str());
  Log::CloseFile();
  return exitCode;
}

}  // namespace ash

#if defined(__EMSCRIPTEN__)
// The object tree as the headless driver's dump writes it, for the page's own tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_tree_json() {
  static std::string text;
  text = ash::pageEngine ? ash::DumpTree(ash::pageEngine->GetScene().Root()).dump() : "null";
  return text.c_str();
}

// Where the object at PATH (a path of the tree dump; empty for the root, which spans the canvas)
// is on the canvas, "[x,y,w,h]", or "null" while it is not shown: the page's tests place a tap
// with this rather than with a whole dump, whose reading costs the page a long task.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_object_rect(const char* path) {
  static std::string text;
  if (!ash::pageEngine) return "null";
  const ash::Scene& scene = ash::pageEngine->GetScene();
  const bool root = !path || !*path;
  const ash::GameObject* object = root ? &scene.Root() : scene.Find(path);
  if (!object || (!root && !object->IsVisible())) return "null";
  const ash::Rect r = object->WorldRect();
  text = nlohmann::json::array({r.x, r.y, r.w, r.h}).dump();
  return text.c_str();
}

// 1 when a tap in the middle of the object at PATH (a path of the tree dump) would reach it now:
// the page's tests wait for this rather than tapping into a screen that is still fading in.
extern "C" EMSCRIPTEN_KEEPALIVE int ash_takes_tap(const char* path) {
  if (!ash::pageEngine || !path) return 0;
  const ash::GameObject* target = ash::pageEngine->GetScene().Find(path);
  return target && ash::pageEngine->TakesTap(*target) ? 1 : 0;
}

// The characters of the shipped texts (every file under the data folder) that a font the game
// draws with lacks: the browser build carries only the glyphs those texts use, so the page's test
// asks this of the fonts it really ships. A JSON list of "U+XXXX regular|bold (file)".
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_missing_glyphs() {
  static std::string text;
  const ash::Renderer::FontFiles files = ash::Renderer::FindFonts();
  if (TTF_WasInit() == 0) TTF_Init();
  TTF_Font* regular = TTF_OpenFont(files.regular.c_str(), 24);
  TTF_Font* bold = TTF_OpenFont((files.bold.empty() ? files.regular : files.bold).c_str(), 24);
  auto missing = nlohmann::json::array();
  if (!regular || !bold) missing.push_back("no font at " + files.regular);
  std::set<std::uint32_t> seen;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(ash::Assets::Root(), ec);
       regular && bold && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i < content.size();) {
      const auto byte = static_cast<unsigned char>(content[i]);
      const int length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      std::uint32_t point = length == 1 ? byte : byte & (0x3Fu >> (length - 1));
      for (int k = 1; k < length && i + k < content.size(); ++k) point = (point << 6) | (content[i + k] & 0x3Fu);
      i += static_cast<std::size_t>(length);
      if (point < 0x20 || point == 0xFEFF || !seen.insert(point).second) continue;
      for (auto [font, name] : {std::pair{regular, "regular"}, std::pair{bold, "bold"}}) {
        if (!TTF_GlyphIsProvided32(font, point)) {
          missing.push_back(fmt::format("U+{:04X} {} ({})", point, name, it->path().filename().string()));
        }
      }
    }
  }
  if (regular) TTF_CloseFont(regular);
  if (bold) TTF_CloseFont(bold);
  text = missing.dump();
  return text.c_str();
}

// What the frames cost since the last call, for the page's benchmark: {"frames", "presents",
// "busyMs", "busyDrawnMs", "updateDrawnMs", "renderDrawnMs", "presentDrawnMs", "worstMs"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_frame_stats() {
  static std::string text;
  if (!ash::pageWindow) return "null";
  const auto& s = ash::pageWindow->RunStats();
  text = nlohmann::json{{"frames", s.frames},
                        {"presents", s.presents},
                        {"busyMs", s.busySeconds * 1000},
                        {"busyDrawnMs", s.busyDrawnSeconds * 1000},
                        {"updateDrawnMs", s.drawnUpdateSeconds * 1000},
                        {"renderDrawnMs", s.drawnRenderSeconds * 1000},
                        {"presentDrawnMs", s.drawnPresentSeconds * 1000},
                        {"worstMs", s.worstFrameSeconds * 1000}}
             .dump();
  ash::pageWindow->ResetStats();
  return text.c_str();
}

// The frame drawn whole and shown whole at once, for the browser test to compare with what the
// changed rectangles left on the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void ash_redraw_all() {
  if (ash::pageWindow) ash::pageWindow->RedrawAll();
}
#endif
