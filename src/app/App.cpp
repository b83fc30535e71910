#include "app/App.h"
#include "app/InstallCheck.h"
#include "persistence/SaveBackupsUI.h"
#include "persistence/SaveTransfer.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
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

// What the frames cost since the last call, for the page's benchmark:
// {"frames", "presents", "busyMs", "busyDrawnMs", "worstMs"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_frame_stats() {
  static std::string text;
  if (!ash::pageWindow) return "null";
  const auto& s = ash::pageWindow->RunStats();
  text = nlohmann::json{{"frames", s.frames},
                        {"presents", s.presents},
                        {"busyMs", s.busySeconds * 1000},
                        {"busyDrawnMs", s.busyDrawnSeconds * 1000},
                        {"worstMs", s.worstFrameSeconds * 1000}}
             .dump();
  ash::pageWindow->ResetStats();
  return text.c_str();
}
#endif
