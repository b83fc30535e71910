#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PanelHierarchyController.h"
#include "core/SceneTransition.h"
#include "labx/LabXManager.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

class PanelHierarchyTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    BuildLayout(GetScene(), R"({"name":"Ui","children":[
      {"name":"Panels","PanelHierarchyController":{"mainMenu":"Menu","labX":"LabX",
         "level1":["A1","B1","LabX"],"level2":["A2","B2"],"level3":["A3"]}},
      {"name":"Menu","active":false},{"name":"A1"},{"name":"B1"},{"name":"LabX"},
      {"name":"A2"},{"name":"B2"},{"name":"A3"}]})");
    controller = PanelHierarchyController::Instance;
  }
  bool Open(const char* name) { return Find(std::string("Ui/") + name)->ActiveSelf(); }
  void Show(const char* name) { Find(std::string("Ui/") + name)->SetActive(true); }
  PanelHierarchyController* controller = nullptr;
};

TEST_F(PanelHierarchyTest, StartsWithEveryLevelClosedAndTheMenuShown) {
  ASSERT_NE(controller, nullptr);
  for (const char* p : {"A1", "B1", "LabX", "A2", "B2", "A3"}) EXPECT_FALSE(Open(p)) << p;
  EXPECT_TRUE(Open("Menu"));
}

TEST_F(PanelHierarchyTest, SpaceClosesFromTheDeepestLevelOnePanelAtATime) {
  Show("A1");
  Show("A2");
  Show("B2");
  Find("Ui/Menu")->SetActive(false);
  Script("key Space");
  EXPECT_FALSE(Open("A2"));
  EXPECT_TRUE(Open("B2"));
  Script("key Space");
  EXPECT_FALSE(Open("B2"));
  EXPECT_TRUE(Open("A1"));
  EXPECT_FALSE(Open("Menu"));
  Script("key Escape");  // the desktop's back key does the same
  EXPECT_FALSE(Open("A1"));
  EXPECT_TRUE(Open("Menu"));  // the last level-1 panel went, so the menu shows
}

TEST_F(PanelHierarchyTest, ClosingOneOfTwoLevelOnePanelsKeepsTheMenuHidden) {
  Find("Ui/Menu")->SetActive(false);
  Show("A1");
  Show("B1");
  controller->CloseTopPanel();
  EXPECT_FALSE(Open("A1"));
  EXPECT_TRUE(Open("B1"));
  EXPECT_FALSE(Open("Menu"));
}

TEST_F(PanelHierarchyTest, NothingOpenShowsTheMenuAgain) {
  Find("Ui/Menu")->SetActive(false);
  controller->CloseTopPanel();
  EXPECT_TRUE(Open("Menu"));
}

TEST_F(PanelHierarchyTest, OpenPanelClosesTheLevelsButLeavesTheMenu) {
  Show("A3");
  Show("B1");
  controller->OpenPanel(Find("Ui/A1"));
  EXPECT_TRUE(Open("A1"));
  EXPECT_FALSE(Open("A3"));
  EXPECT_FALSE(Open("B1"));
  EXPECT_TRUE(Open("Menu"));
  controller->ShowItemPanel(Find("Ui/A3"));
  EXPECT_TRUE(Open("A1"));
  EXPECT_TRUE(Open("A3"));
  controller->Open_LabX();
  EXPECT_TRUE(Open("LabX"));
  EXPECT_FALSE(Open("A1"));
}

TEST(SceneTransitionText, PercentageRoundsHalvesToEven) {
  struct Case {
    float progress;
    const char* text;
  };
  for (Case c : {Case{0.125f, "12%"}, Case{0.145f, "14%"}, Case{0.135f, "14%"}, Case{0.0f, "0%"}, Case{1.0f, "100%"},
                 Case{0.996f, "100%"}}) {
    EXPECT_EQ(SceneTransition::PercentText(c.progress), c.text) << c.progress;
  }
}

class SceneChangeTest : public EngineFixture {};

TEST_F(SceneChangeTest, PlayClosesCountsToFullAndOpensTheGameScene) {
  SceneTransition::shouldPlayOpeningAnimation = false;
  LoadScene("StartScene");
  Frames(2);
  auto* cover = Find("**/SceneTransition")->GetComponent<FadeGroup>();
  EXPECT_EQ(cover->alpha, 0.0f);  // the first scene of a run opens without the animation
  Script("click **/PlayButton");
  EXPECT_TRUE(log->Contains("[SceneSwitcher] Перехід до сцени: GameScene"));
  Wait(0.45f);  // the closing animation
  EXPECT_EQ(cover->alpha, 1.0f);
  EXPECT_TRUE(SceneTransition::shouldPlayOpeningAnimation);
  Wait(0.75f);
  const std::string half = Find("**/LoadingPercentage")->GetComponent<Label>()->text;
  EXPECT_NE(half, "0%");
  EXPECT_NE(half, "100%");
  EXPECT_EQ(engine->ActiveSceneName(), "StartScene");
  Wait(0.9f);  // past 1.5 s of counting and the 0.1 s hold
  EXPECT_EQ(engine->ActiveSceneName(), "GameScene");
  Frames(2);
  auto* newCover = Find("**/SceneTransition")->GetComponent<FadeGroup>();
  EXPECT_GT(newCover->alpha, 0.5f);  // the new scene reveals itself
  Wait(0.5f);
  EXPECT_EQ(newCover->alpha, 0.0f);
  Script("click **/BackpackButton");  // and takes taps again once revealed
}

// What a tree holds, object by object: path, whether shown, the kinds of its components.
std::vector<std::string> Outline(const GameObject& object) {
  std::vector<std::string> out;
  std::string line = object.Path() + (object.ActiveSelf() ? " on:" : " off:");
  for (const auto& c : object.Components()) line += " " + std::string(c->KindName()) + (c->Enabled() ? "" : "-");
  out.push_back(line);
  for (const auto& child : object.Children()) {
    auto below = Outline(*child);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

// The switch builds the next scene a piece a frame while the current one runs on; nothing of it
// is in the scene until it takes over, and then it is the scene a load in one go gives.
TEST_F(SceneChangeTest, ASceneBuiltOverFramesIsTheOneBuiltInAGo) {
  SceneTransition::shouldPlayOpeningAnimation = false;
  LoadScene("GameScene");
  Frames(3);
  // The scene's own objects (the title's sound outlives the switch).
  const std::vector<std::string> inAGo = Outline(*GetScene().Root().FindChild("Canvas"));

  NewProcess();
  SceneTransition::shouldPlayOpeningAnimation = false;
  LoadScene("StartScene");
  Frames(2);
  auto load = engine->LoadSceneAsync("GameScene");
  Frames(20);
  EXPECT_EQ(engine->ActiveSceneName(), "StartScene");
  EXPECT_EQ(Find("**/MainMenuPanel"), nullptr);
  EXPECT_EQ(GetScene().FindObjectOfType<LabXManager>(true), nullptr);
  EXPECT_NE(Find("**/PlayButton"), nullptr);
  load->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_FALSE(load->failed);
  EXPECT_EQ(engine->ActiveSceneName(), "GameScene");
  Frames(2);
  EXPECT_EQ(Outline(*GetScene().Root().FindChild("Canvas")), inAGo);
  EXPECT_NE(LabXManager::Instance, nullptr);
}

// A switch to a scene that does not exist: the error is logged, the player told, nothing covers
// the screen, and a later switch still works.
TEST_F(SceneChangeTest, ASwitchToAMissingSceneLeavesTheGameUsable) {
  SceneTransition::shouldPlayOpeningAnimation = false;
  LoadScene("StartScene");
  Frames(2);
  auto* cover = Find("**/SceneTransition")->GetComponent<FadeGroup>();
  SceneTransition::SwithToScene("NoSuchScene");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[SceneTransition] Немає сцени: NoSuchScene"));
  Wait(2.0f);
  EXPECT_EQ(engine->ActiveSceneName(), "StartScene");
  EXPECT_FALSE(cover->blocksRaycasts);
  EXPECT_EQ(cover->alpha, 0.0f);
  Script("click **/PlayButton");
  Wait(2.2f);
  EXPECT_EQ(engine->ActiveSceneName(), "GameScene");
}

// A scene whose file fails only when it is activated (damaged on disk after the check): the cover
// comes off again and the player stays where they were.
TEST_F(SceneChangeTest, AFailedActivationLiftsTheCover) {
  SceneTransition::shouldPlayOpeningAnimation = false;
  LoadScene("StartScene");
  Frames(2);
  SceneTransition::SwithToScene("GameScene");
  auto* transition = SceneTransition::instance;
  ASSERT_NE(transition, nullptr);
  ASSERT_NE(transition->loadingSceneOperation, nullptr);
  transition->loadingSceneOperation->sceneName = "NoSuchScene";  // as if the file went missing meanwhile
  Wait(2.2f);
  EXPECT_EQ(engine->ActiveSceneName(), "StartScene");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[SceneTransition] Сцену не завантажено, гра лишається тут: NoSuchScene"));
  EXPECT_EQ(transition->loadingSceneOperation, nullptr);
  Wait(0.6f);
  EXPECT_FALSE(Find("**/SceneTransition")->GetComponent<FadeGroup>()->blocksRaycasts);
  Script("click **/PlayButton");
  Wait(2.2f);
  EXPECT_EQ(engine->ActiveSceneName(), "GameScene");
}

}  // namespace
}  // namespace ash::test
