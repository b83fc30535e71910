/*
 * Builds and takes down the engine that scene tests run on. SetUp points storage and preferences
 * at the test's own folder and clears the static state before the engine exists; TearDown undoes
 * this in reverse. NewProcess and Kill swap the engine in the middle of a test.
 */
#include "support/EngineFixture.h"

#include "app/App.h"
#include "persistence/SaveBackupsUI.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Preferences.h"
#include "support/GameReset.h"

namespace ash::test {

void EngineFixture::SetUp() {
  Assets::SetRoot(Assets::SourceDataDir());
  DataStorage::Instance().SetRoot(dataDir.Path());
  Preferences::Instance().Reset();
  Preferences::Instance().Open(dataDir.Path() / "preferences.json");
  previousRandom = Random::SetSource(std::make_shared<SeededRandom>(7));
  ResetGameState();
  log = std::make_unique<LogCapture>();
  RegisterGameComponents();
  engine = std::make_unique<Engine>();
  engine->onFileDropped = HandleDroppedFile;
  driver = std::make_unique<ScriptDriver>(*engine);
  driver->outputFolder = dataDir.Path().string();
}

void EngineFixture::TearDown() {
  // The driver works on the engine by reference, so it goes first.
  driver.reset();
  engine.reset();
  log.reset();
  ResetGameState();
  Random::SetSource(previousRandom);
  Preferences::Instance().Reset();
}

void EngineFixture::NewProcess() {
  driver.reset();
  engine.reset();
  ResetGameState();
  engine = std::make_unique<Engine>();
  driver = std::make_unique<ScriptDriver>(*engine);
  driver->outputFolder = dataDir.Path().string();
}

void EngineFixture::Kill() {
  // Opened before the old engine goes, to drop unflushed values, and again afterwards, to drop
  // what its teardown may have changed.
  Preferences::Instance().Open(dataDir.Path() / "preferences.json");
  NewProcess();
  Preferences::Instance().Open(dataDir.Path() / "preferences.json");
}

void EngineFixture::LoadScene(const std::string& name) { ASSERT_TRUE(engine->LoadScene(name)) << name; }

void EngineFixture::Script(const std::string& text) {
  auto result = driver->RunText(text, "test");
  ASSERT_TRUE(result.ok) << result.error;
}

ScriptedRandom& EngineFixture::Draws() {
  auto scripted = std::make_shared<ScriptedRandom>();
  Random::SetSource(scripted);
  // The reference stays valid only while this source is installed.
  return *scripted;
}

}  // namespace ash::test
