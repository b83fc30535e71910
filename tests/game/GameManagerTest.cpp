/*
 * Builds a small hub scene from an inline layout and checks the game manager's start-up, its
 * single instance, its hot-key locks and what leaving the app puts on disk. The recorder's starts
 * and the loaded event go into one shared list, so their order can be compared directly. Each test
 * registers StartRecorder before it builds the hub, because the layout names that component.
 */
#include <gtest/gtest.h>

#include "core/HotKeyButtonLocker.h"
#include "game/GameManager.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

// A behaviour whose start stands in for the map's and the exploration's starts, which must
// run before the game manager's start-up sequence.
class StartRecorder : public Component {
  ASH_COMPONENT(StartRecorder)
 public:
  // Static because the layout creates the component and the test has no chance to hand it a
  // pointer. SetUp must set it before a scene is built, as Start uses it unchecked.
  static inline std::vector<std::string>* order = nullptr;
  void Start() override { order->push_back("other start"); }
};

class GameManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartRecorder::order = &order;
    GameManager::OnGameLoaded.Subscribe([this] { order.push_back("loaded"); });
  }
  void BuildHub() {
    // Hub2 stands before Early, so layout order alone would not put "other start" ahead of
    // "loaded". BagButton has no LockIcon, which covers a locker without one.
    BuildLayout(GetScene(), R"({"name":"Hub","children":[
      {"name":"Hub2","GameManager":{"hotKeyButtons":["MapButton","BagButton"]}},
      {"name":"Early","StartRecorder":{}},
      {"name":"Player","PlayerCharacter":{"currentHealth":10}},
      {"name":"MapButton","Button":{},"HotKeyButtonLocker":{},"children":[{"name":"LockIcon","Image":{}}]},
      {"name":"BagButton","Button":{},"HotKeyButtonLocker":{}}]})");
  }
  Button* ButtonAt(const char* path) { return Find(path)->GetComponent<Button>(); }
  std::vector<std::string> order;
};

TEST_F(GameManagerTest, StartUpRunsAfterOtherStartsAndRaisesLoadedOnce) {
  ComponentFactory::Register<StartRecorder>();
  BuildHub();
  // Checked before any call to Frames, so building the hub must already have set both.
  EXPECT_EQ(GameManager::Instance->Player, GetScene().FindObjectOfType<PlayerCharacter>());
  EXPECT_EQ(engine->clock.targetFrameRate, 120);
  Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"other start", "loaded"}));
}

TEST_F(GameManagerTest, SecondManagerDestroysItselfAndKeepsTheFirst) {
  ComponentFactory::Register<StartRecorder>();
  BuildHub();
  GameManager* first = GameManager::Instance;
  // Moved off 120 so that the check below proves the rate was written again after this point.
  engine->clock.targetFrameRate = 30;
  BuildLayout(GetScene(), R"({"name":"Other","GameManager":{}})");
  Frames(1);
  EXPECT_EQ(GameManager::Instance, first);
  EXPECT_EQ(Find("Other"), nullptr);
  EXPECT_EQ(engine->clock.targetFrameRate, 120);
  EXPECT_EQ(std::count(order.begin(), order.end(), "loaded"), 1);
}

TEST_F(GameManagerTest, HotKeyLocksAreCountedNotNested) {
  ComponentFactory::Register<StartRecorder>();
  BuildHub();
  GameManager& gm = *GameManager::Instance;
  ASSERT_EQ(gm.hotKeyButtons.size(), 2u);
  GameObject* icon = Find("Hub/MapButton/LockIcon");
  EXPECT_FALSE(icon->ActiveSelf());

  struct Step {
    bool lock;
    int count;
  };
  // Two locks need two releases; a release at 0 stays at 0.
  for (Step step : {Step{true, 1}, Step{true, 2}, Step{false, 1}, Step{false, 0}, Step{false, 0}, Step{true, 1}}) {
    // The last step shows that the surplus release left no debt: a count of -1 would come back to
    // 0 here, not to 1.
    gm.SetHotKeyLockState(step.lock);
    EXPECT_EQ(gm.hotKeyLockCount, step.count);
    EXPECT_EQ(gm.isLocked(), step.count > 0);
    EXPECT_EQ(ButtonAt("Hub/MapButton")->interactable, step.count == 0);
    EXPECT_EQ(ButtonAt("Hub/BagButton")->interactable, step.count == 0);
    EXPECT_EQ(icon->ActiveSelf(), step.count > 0);
  }
}

TEST_F(GameManagerTest, LeavingTheAppWithoutASaveManagerWritesNothing) {
  ComponentFactory::Register<StartRecorder>();
  BuildHub();
  Frames(1);
  engine->Pause(true);
  engine->Pause(false);
  engine->Quit();
  EXPECT_FALSE(std::filesystem::exists(dataDir / "save.json"));
  EXPECT_FALSE(std::filesystem::exists(dataDir / "exploration_state.json"));
}

}  // namespace
}  // namespace ash::test
