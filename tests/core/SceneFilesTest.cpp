#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace ash::test {
namespace {

class SceneFilesTest : public EngineFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { EngineFixture::SetUp(); }
  void TearDown() override { EngineFixture::TearDown(); }
};

// Every shipped scene builds from its files with every component known, every include found
// and no value rejected, and runs its first frames without an error.
TEST_P(SceneFilesTest, LoadsAndRunsWithoutErrors) {
  LoadScene(GetParam());
  Frames(5);
  std::vector<std::string> errors;
  for (const auto& line : log->Lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  }
  EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
}

// Every screen of a shipped scene, hidden ones included, finds the widgets it binds: each hidden
// object is shown once, so its behaviours wake, and a widget a layout renamed or dropped is a
// "[Bind]" error here rather than a blank text on a screen no test opened.
TEST_P(SceneFilesTest, EveryScreenFindsTheWidgetsItBinds) {
  LoadScene(GetParam());
  Frames(2);
  std::vector<GameObject*> hidden;
  std::vector<GameObject*> open{&GetScene().Root()};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    if (!o->ActiveSelf()) hidden.push_back(o);
    for (const auto& child : o->Children()) open.push_back(child.get());
  }
  for (GameObject* o : hidden) o->SetActive(true);
  std::vector<std::string> errors;
  for (const auto& line : log->Lines()) {
    if (line.level == LogLevel::Error && line.text.starts_with("[Bind]")) errors.push_back(line.text);
  }
  std::string message;
  for (const auto& error : errors) message += "\n  " + error;
  EXPECT_TRUE(errors.empty()) << errors.size() << " widgets not found:" << message;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneFilesTest, ::testing::Values("StartScene", "GameScene"));

}  // namespace
}  // namespace ash::test
