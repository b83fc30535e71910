#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ComponentFactory.h"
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

// The game's list and object settings are held to their shape like any other value: a single
// name where a list of names belongs is reported, not read as an empty list.
class GameSettingsTest : public EngineFixture {};

TEST_F(GameSettingsTest, ListAndObjectSettingsOfAnotherShapeAreReported) {
  struct Case {
    const char* kind;
    const char* settings;
    const char* problem;
  };
  const Case cases[] = {
      {"GameManager", R"({"hotKeyButtons": "MapButton"})", "field 'hotKeyButtons' must be a list of strings"},
      {"InventoryUI", R"({"equipmentSlots": ["Head", 2]})", "field 'equipmentSlots' must be a list of strings"},
      {"InAppPurchaser", R"({"addFlatMoney": "_shop_money_1"})", "field 'addFlatMoney' must be a list of strings"},
      {"BattleSystem", R"({"popupIcons": "bolt"})", "field 'popupIcons' must be a list of strings"},
      {"PromoCodeManager", R"({"itemBundles": {"code": "x"}})", "field 'itemBundles' must be a list"},
      {"Location", R"({"dropModifiers": {"category": "Weapon"}})", "field 'dropModifiers' must be a list"},
      {"Location", R"({"dropChances": [10, 20]})", "field 'dropChances' must be an object"},
      {"MapManager", R"({"locations": "Locations"})", "field 'locations' must be a list"},
      {"MapManager", R"({"factionColors": "#FF0000"})", "field 'factionColors' must be a list"},
      {"RarityProgressUI", R"({"raritiesToDisplay": "Rare"})", "field 'raritiesToDisplay' must be a list"},
      {"AudioManager", R"({"sounds": ["Click"]})", "field 'sounds' must be an object"},
      {"ArtifactPopupEffect", R"({"jumpCurve": 0.5})", "field 'jumpCurve' must be a list"},
      {"UIManager", R"({"boltactivity": "#FFFFFF"})", "field 'boltactivity' must be a list"},
      {"AnimationPlayer", R"({"clips": ["Show"]})", "field 'clips' must be an object"},
      {"ItemServiceEntry", R"({"dataIcon": "icon_medkit"})", "field 'dataIcon' must be a list of strings"},
      {"PanelHierarchyController", R"({"level1": "MapPanel"})", "field 'level1' must be a list of strings"},
      {"LocationUIManager", R"({"stalkerIcon": "stalker"})", "field 'stalkerIcon' must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.settings);
    std::string problem;
    auto component = ComponentFactory::Make(c.kind, LayoutNode::parse(c.settings), &problem);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace ash::test
