#include <gtest/gtest.h>

#include <string>

#include "combat/BattleSystem.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/GameSceneTest.h"

namespace ash::test {
namespace {

// A button that cannot act answers a tap with why, in the player's language, on the real screens.
class RefusalsTest : public NewScientistGameTest {
 protected:
  std::string Banner() { return Find("**/Banner/MessageText")->GetComponent<Label>()->text; }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }
};

constexpr Localization::Language kLanguages[] = {Localization::Language::Ukraine, Localization::Language::Russ,
                                                 Localization::Language::English};

TEST_F(RefusalsTest, TheFightsFleeGrenadeAndMedkitSayWhyTheyCannotAct) {
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::Grenade), nullptr);
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::Medkit), nullptr);
  Script("fight ash_hound 3\nwait 2.2");
  ASSERT_TRUE(Find("**/BattlePanel/Actions")->IsVisible());
  player->currentStamina = 0.0f;
  Frames(1);
  for (auto language : kLanguages) {
    Localization::SetLanguage(language);
    EXPECT_FALSE(Find("**/BattlePanel/**/EscapeButton")->GetComponent<Button>()->interactable);
    TapOn("**/BattlePanel/**/EscapeButton");
    EXPECT_EQ(Banner(), FormatIndexed(L("_combat_escape_refused"),
                                      {GetScene().FindObjectOfType<BattleSystem>()->LocationLevel, "0"}));
    TapOn("**/BattlePanel/**/GrenadeButton");
    EXPECT_EQ(Banner(), L("_combat_grenade_none"));
    TapOn("**/BattlePanel/**/MedkitButton");
    EXPECT_EQ(Banner(), L("_combat_medkit_none"));
  }
  EXPECT_TRUE(GameManager::Instance->Player->currentHealth > 0.0f);
}

TEST_F(RefusalsTest, AFarPlacesCardSaysWhichPlaceOpensTheWay) {
  Script("click **/HubButtons/MapButton\nframes 2\nclick **/Location_5\nframes 1");
  ASSERT_TRUE(Find("**/LocationInfoPanel/Card")->IsVisible());
  for (auto language : kLanguages) {
    Localization::SetLanguage(language);
    TapOn("**/LocationInfoPanel/**/TravelButton");
    const std::string banner = Banner();
    const std::string why = L("_ui_travel_too_far_why");
    EXPECT_EQ(banner.substr(0, why.find('{')), why.substr(0, why.find('{')));
    EXPECT_EQ(banner.find('{'), std::string::npos) << banner;
  }
}

}  // namespace
}  // namespace ash::test
