#include <gtest/gtest.h>

#include "platform/ui/Widgets.h"
#include "support/GameSceneTest.h"

namespace ash::test {
namespace {

class TakesTapTest : public QuietGameTest {
 protected:
  // A finger's tap in the middle of the object, through the engine's hit test.
  void Tap(const GameObject& object) {
    const Vec2 centre = object.WorldRect().Center();
    engine->PointerDown(centre);
    engine->PointerUp(centre);
  }
};

// The next screen fades in over 0.4 s under a cover that swallows taps: the engine says so, a tap
// then is lost, and once it says the button takes taps, a tap clicks it.
TEST_F(TakesTapTest, AScreenFadingInTakesNoTapUntilTheEngineSaysItDoes) {
  LoadScene("StartScene");
  Frames(2);
  GameObject* play = Find("**/PlayButton");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(engine->TakesTap(*play));  // the first screen comes without a fade
  EXPECT_FALSE(engine->TakesTap(*Find("**/NewGameButton"))) << "hidden while there is no save";
  Tap(*play);
  for (int i = 0; i < 600 && engine->ActiveSceneName() != "GameScene"; ++i) Frames(1);
  ASSERT_EQ(engine->ActiveSceneName(), "GameScene");
  Frames(1);
  GameObject* next = Find("**/ClassSelectionPanel/ContinueButton");
  ASSERT_NE(next, nullptr);
  int clicks = 0;
  next->GetComponent<Button>()->onClick.Subscribe([&clicks] { ++clicks; });
  EXPECT_FALSE(engine->TakesTap(*next));
  Tap(*next);
  EXPECT_EQ(clicks, 0);
  Wait(0.5f);
  EXPECT_TRUE(engine->TakesTap(*next));
  Tap(*next);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ash::test
