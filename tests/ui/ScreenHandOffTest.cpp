#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Widgets.h"
#include "support/GameSceneTest.h"

namespace ash::test {
namespace {

// A quick second tap on the button that closed a screen lands on the screen that shows next: no
// button of that screen may sit under it. Hidden buttons count, since they appear as play goes.
class ScreenHandOffTest : public GameSceneTest {
 protected:
  GameObject* Object(const std::string& name) {
    GameObject* found = GetScene().Root().FindDescendant(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

TEST_F(ScreenHandOffTest, NoButtonOfTheNextScreenSitsUnderTheOneThatClosedThePrevious) {
  struct HandOff {
    const char* closingParent;  // every button under it may end the screen
    const char* nextScreen;
  };
  const HandOff handOffs[] = {
      {"BattlePanel", "ExplorationPanel"},  // the mutant dies, the hero flees or falls
  };
  GetScene().ApplyLayouts();
  for (const HandOff& h : handOffs) {
    GameObject* closing = Object(h.closingParent);
    GameObject* next = Object(h.nextScreen);
    if (!closing || !next) continue;
    for (Button* close : closing->GetComponentsInChildren<Button>(true)) {
      const Rect c = close->gameObject->WorldRect();
      for (Button* below : next->GetComponentsInChildren<Button>(true)) {
        const Rect b = below->gameObject->WorldRect();
        EXPECT_TRUE(c.Intersect(b).w <= 0 || c.Intersect(b).h <= 0)
            << h.closingParent << ": " << close->gameObject->Path() << " lies over " << below->gameObject->Path();
      }
    }
  }
}

}  // namespace
}  // namespace ash::test
