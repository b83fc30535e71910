#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Log.h"
#include "support/TempDir.h"

namespace ash::test {

// A running engine over the shipped data, with a private data folder, a fixed seed and a log
// capture. Scene tests load real scenes and drive them with the script driver's commands.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads ui/scenes/<name>.json with the game's components registered.
  void LoadScene(const std::string& name);
  void Frames(int count) { driver->Frames(count); }
  void Wait(float seconds) { driver->Wait(seconds); }
  // Runs script commands; fails the test with the driver's message on the first error.
  void Script(const std::string& text);
  GameObject* Find(const std::string& path) { return engine->GetScene().Find(path); }
  Scene& GetScene() { return engine->GetScene(); }
  // The process gone and a new one started on the same data folder and preferences: a fresh
  // engine and driver, the game's static state reset. No scene is loaded.
  void NewProcess();
  // The process killed (no pause, no quit) and a new one started: preferences not flushed are
  // gone with it, and every file (preferences.json included) is read again from the data folder.
  // No scene is loaded.
  void Kill();
  // Replaces the random source with prepared draws.
  ScriptedRandom& Draws();

  TempDir dataDir;
  std::unique_ptr<LogCapture> log;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ScriptDriver> driver;

 private:
  std::shared_ptr<IRandomSource> previousRandom;
};

}  // namespace ash::test
