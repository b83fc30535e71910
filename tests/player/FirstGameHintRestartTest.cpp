/*
 * Follows the first game's hint through real restarts: the game is killed or closed, booted again
 * from its files, and the hint is looked for in the main menu. The tests ask through HintShown,
 * for which a hint that is absent and one that is hidden are the same.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Localization.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Widgets.h"
#include "player/FirstGameHint.h"
#include "support/GameSceneTest.h"

namespace ash::test {
namespace {

// The first game's hint stays until it is dismissed or done, across restarts: the process is gone
// and every file (the save, the preferences) is read again.
class FirstGameHintRestartTest : public RestartGameTest {
 protected:
  bool HintShown() {
    GameObject* hint = Find("**/MainMenuPanel/FirstGameHint");
    return hint && hint->IsVisible();
  }
};

TEST_F(FirstGameHintRestartTest, AnOpenHintIsThereAgainAfterARestartUntilItIsDismissed) {
  ASSERT_TRUE(HintShown());
  // A killed game gets no closing save, so the open hint must already be on disk by then.
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "the window closed" : "the game killed");
    Restart(closed);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Find("**/FirstGameHint/Text")->GetComponent<Label>()->text,
              Localization::GetLocalisedValue("_hint_first_game_kit"));
  }
  Script("click **/FirstGameHint/DismissButton\nframes 1");
  EXPECT_FALSE(HintShown());
  // Killed again, so the dismissal has to be stored without the help of a proper exit.
  Restart(false);
  EXPECT_FALSE(HintShown());
}

TEST_F(FirstGameHintRestartTest, OpeningTheBackpackIsAsGoodAsDismissingItForTheNextStartToo) {
  Script("click **/HubButtons/BackpackButton\nframes 2");
  Restart(true);
  EXPECT_FALSE(HintShown());
}

TEST_F(FirstGameHintRestartTest, AHintLeftByAGameThatIsGoneDoesNotShowOverTheNextGamesClassChoice) {
  Kill();
  // Only the save goes. The preferences still hold the old game's open mark, which the boot has to
  // drop.
  std::filesystem::remove(dataDir.Path() / SaveAndLoadManager::kFileName);
  Boot();
  EXPECT_FALSE(HintShown());
  EXPECT_FALSE(Preferences::Instance().HasKey(FirstGameHint::kOpenKey));
}

}  // namespace
}  // namespace ash::test
