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

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneFilesTest, ::testing::Values("StartScene", "GameScene"));

}  // namespace
}  // namespace ash::test
