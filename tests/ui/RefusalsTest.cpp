/*
 * Taps buttons that are not interactable, or that lead nowhere, and reads the reason from the
 * banner in each language. Each test first brings about the state that forbids the action, such as
 * empty slots, no stamina, a charge just short of one use, or a place that cannot be travelled to.
 * It then switches language, taps again and compares the banner with the localised reason. Because
 * the tap is repeated after each switch, these tests check a newly raised notice, not the
 * redrawing of an old one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/BattleSystem.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/GameSceneTest.h"
#include "world/Location.h"

namespace ash::test {
namespace {

// A button that cannot act answers a tap with why, in the player's language, on the real screens.
class RefusalsTest : public NewScientistGameTest {
 protected:
  // Reads the label's text straight from its component; the banner object has to exist, as the
  // result of Find is not checked.
  std::string Banner() { return Find("**/Banner/MessageText")->GetComponent<Label>()->text; }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }
};

constexpr Localization::Language kLanguages[] = {Localization::Language::Ukraine, Localization::Language::Russ,
                                                 Localization::Language::English};

TEST_F(RefusalsTest, TheFightsFleeGrenadeAndMedkitSayWhyTheyCannotAct) {
  // A null item empties the slot, so both buttons are refused for want of an item, whatever the
  // new hero was given.
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::Grenade), nullptr);
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::Medkit), nullptr);
  Script("fight ash_hound 3\nwait 2.2");
  ASSERT_TRUE(Find("**/BattlePanel/Actions")->IsVisible());
  // Without stamina the escape is refused; the frame that follows lets the button take up the new
  // state before it is read.
  player->currentStamina = 0.0f;
  Frames(1);
  for (auto language : kLanguages) {
    Localization::SetLanguage(language);
    EXPECT_FALSE(Find("**/BattlePanel/**/EscapeButton")->GetComponent<Button>()->interactable);
    TapOn("**/BattlePanel/**/EscapeButton");
    // The refusal is filled with the fight's location level and the stamina left, here "0".
    EXPECT_EQ(Banner(), FormatIndexed(L("_combat_escape_refused"),
                                      {GetScene().FindObjectOfType<BattleSystem>()->LocationLevel, "0"}));
    TapOn("**/BattlePanel/**/GrenadeButton");
    EXPECT_EQ(Banner(), L("_combat_grenade_none"));
    TapOn("**/BattlePanel/**/MedkitButton");
    EXPECT_EQ(Banner(), L("_combat_medkit_none"));
  }
  EXPECT_TRUE(GameManager::Instance->Player->currentHealth > 0.0f);
}

TEST_F(RefusalsTest, AWornGrenadeOrMedkitWithoutAFullChargeSaysItIsEmptyAndDoesNothing) {
  struct Case {
    EquipmentSlotType slot;
    const char* id;
    // A pointer to member lets one test body set and read grenadeCharge for one case and
    // medkitCharge for the other.
    float ItemInstance::*charge;
    const char* need;  // the stat one use takes
    const char* button;
    const char* why;
  };
  const Case cases[] = {
      {EquipmentSlotType::Grenade, "grenade_tin_can", &ItemInstance::grenadeCharge, "GrenadeNeedToUse",
       "**/BattlePanel/**/GrenadeButton", "_combat_grenade_empty"},
      {EquipmentSlotType::Medkit, "medkit_rag_bandages", &ItemInstance::medkitCharge, "MedkitNeedToUse",
       "**/BattlePanel/**/MedkitButton", "_combat_medkit_empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ItemBase* def = ItemDatabase::GetById(c.id);
    ASSERT_NE(def, nullptr);
    auto item = std::make_unique<ItemInstance>(def, 1);
    // Just short of one use: a charge that rounds to a whole use must still not act.
    (*item).*c.charge = item->GetEffectiveStat(c.need) * 0.99f;
    // Ownership moves to the equipment on the next line; this pointer is kept to read the charge
    // again after the taps and is good only while the item stays worn.
    ItemInstance* worn = item.get();
    player->equipment->SetItem(static_cast<int>(c.slot), std::move(item));
    const float chargeBefore = (*worn).*c.charge;
    Script("fight ash_hound 3\nwait 2.2");
    ASSERT_TRUE(Find("**/BattlePanel/Actions")->IsVisible());
    auto* battle = GetScene().FindObjectOfType<BattleSystem>();
    const float mutantBefore = battle->currentMutant->currentHp;
    const float healthBefore = player->currentHealth;
    for (auto language : kLanguages) {
      Localization::SetLanguage(language);
      EXPECT_FALSE(Find(c.button)->GetComponent<Button>()->interactable);
      TapOn(c.button);
      EXPECT_EQ(Banner(), L(c.why));
    }
    // After one tap in each language the charge, the mutant and the hero must be as they were: a
    // refused use may neither spend nor do anything.
    EXPECT_FLOAT_EQ((*worn).*c.charge, chargeBefore);
    EXPECT_FLOAT_EQ(battle->currentMutant->currentHp, mutantBefore);
    EXPECT_FLOAT_EQ(player->currentHealth, healthBefore);
    // Ends this fight directly so that the next case can start its own in the same scene.
    battle->AttemptEscape();
    Frames(2);
  }
}

TEST_F(RefusalsTest, ThePlaceTheHeroStandsInSaysItIsHereAlready) {
  Script("click **/HubButtons/MapButton\nframes 2\nclick **/Location_" + std::to_string(player->currentLocation->id) +
         "\nframes 1");
  ASSERT_TRUE(Find("**/LocationInfoPanel/Card")->IsVisible());
  for (auto language : kLanguages) {
    Localization::SetLanguage(language);
    TapOn("**/LocationInfoPanel/**/TravelButton");
    EXPECT_EQ(Banner(), L("_ui_travel_here_already"));
  }
}

TEST_F(RefusalsTest, AFarPlacesCardSaysWhichPlaceOpensTheWay) {
  Script("click **/HubButtons/MapButton\nframes 2\nclick **/Location_5\nframes 1");
  ASSERT_TRUE(Find("**/LocationInfoPanel/Card")->IsVisible());
  for (auto language : kLanguages) {
    Localization::SetLanguage(language);
    TapOn("**/LocationInfoPanel/**/TravelButton");
    const std::string banner = Banner();
    const std::string why = L("_ui_travel_too_far_why");
    // The place's name is not known here, so only the text before the first placeholder is
    // compared: "Go by {0}" would be checked as "Go by ". A text without a placeholder is compared
    // whole, since substr takes npos as the full length.
    EXPECT_EQ(banner.substr(0, why.find('{')), why.substr(0, why.find('{')));
    // A brace left in the banner would mean that the place's name was not filled in.
    EXPECT_EQ(banner.find('{'), std::string::npos) << banner;
  }
}

}  // namespace
}  // namespace ash::test
