#include "app/App.h"
#include "app/InstallCheck.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/AudioBackend.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/driver/ScriptDriver.h"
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
  driver.screenshot = [&renderer](const std::string& path, std::string& error) { return renderer.SavePng(path, error); };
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

int RunWindowed(Engine& engine, const Options& options) {
  Window window;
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
  if (!headless) {
    std::string why;
    if (!Window::DisplayAvailable(why)) {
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
  // A damaged install stops here, before the save is read: loaded against missing content, the
  // save would be written back without what the content no longer describes.
  if (const auto damage = FindInstallDamage(Assets::Root())) {
    Log::Error("The game data is damaged: " + *damage);
    std::fprintf(stderr, "ashwalker: the game data is damaged (%s/%s); reinstall the game\n",
                 Assets::Root().string().c_str(), damage->c_str());
    Log::CloseFile();
    return 2;
  }
  DataStorage::Instance().SetRoot(dataDir);
  DataStorage::Instance().RemoveLeftovers();
  Preferences::Instance().Open(dataDir / "preferences.json");
  Random::Seed(options.seed.value_or(ClockSeed()));

  std::signal(SIGINT, OnCloseSignal);
  std::signal(SIGTERM, OnCloseSignal);

  if (headless) {
    AudioBackend::UseSilent();
  } else {
    AudioBackend::TryUseDevice();  // falls back to silence with one warning
  }
  RegisterGameComponents();
  int exitCode = 0;
  {
    Engine engine;
    if (!engine.LoadScene(kFirstScene)) {
      std::fprintf(stderr, "ashwalker: the game data is missing or broken (see %s)\n", logFile.string().c_str());
      return 2;
    }
    exitCode = headless ? RunHeadless(engine, options) : RunWindowed(engine, options);
  }
  AudioBackend::Shutdown();
  Preferences::Instance().Save();
  std::printf("Data folder: %s\nLog: %s\n", dataDir.string().c_str(), logFile.string().c_str());
  Log::CloseFile();
  return exitCode;
}

}  // namespace ash
