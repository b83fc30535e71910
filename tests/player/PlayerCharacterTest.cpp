/*
 * Pins down the arithmetic behind the player's numbers: totals from base and bonus stats, the
 * health cap that falls with radiation, which values are held within limits and which are not, and
 * how the stats panel prints them. PlayerTest builds a tiny scene with one player and a notifier,
 * and reads the player's remarks from the notifier's static queue. StatsPanelTest loads the whole
 * game scene instead, because it checks label texts and bar fills.
 */
#include <gtest/gtest.h>

#include "core/ExplorationNotifier.h"
#include "core/Localization.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerStatsUI.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

class PlayerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Localization::SetLanguage(Localization::Language::English);
    // The 9s for protection, rarity and slot must not reach the totals, so a leak from the base
    // record is easy to see. Health and stamina start at their maximum.
    BuildLayout(GetScene(), R"({"name":"World","children":[
      {"name":"Notice","Label":{},"ExplorationNotifier":{}},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":20,"currentMoney":50,
        "baseStats":{"maxHealth":100,"maxStamina":20,"damage":3,"ProtectionVsBullets":9,"Rarity":9,"Slot":9}}}]})");
    player = GetScene().FindObjectOfType<PlayerCharacter>();
  }
  PlayerCharacter* player = nullptr;
};

TEST_F(PlayerTest, TotalsUseBaseOnlyForHealthStaminaAndDamage) {
  player->bonusFromEquipment.maxHealth = 20;
  player->bonusFromEquipment.damage = 2;
  player->bonusFromEquipment.ProtectionVsBullets = 4;
  CharacterStats t = player->TotalStats();
  EXPECT_EQ(t.maxHealth, 120);
  EXPECT_EQ(t.damage, 5);
  EXPECT_EQ(t.ProtectionVsBullets, 4);  // the base record's 9 is not used
  EXPECT_EQ(t.Rarity, 0);
  EXPECT_EQ(t.Slot, 0);
}

TEST_F(PlayerTest, RadiationCapsMaximumHealth) {
  struct Case {
    float radiation;
    float multiplier;
  };
  // Each point of radiation takes 0.009 off the multiplier: 50 gives 1 - 0.45 = 0.55, and 100
  // still leaves a tenth of the health.
  for (Case c : {Case{0, 1.0f}, Case{50, 0.55f}, Case{100, 0.1f}}) {
    player->currentRadiation = c.radiation;
    EXPECT_FLOAT_EQ(player->GetRadiationHealthMultiplier(), c.multiplier) << c.radiation;
    EXPECT_FLOAT_EQ(player->TotalStats().maxHealth, 100 * c.multiplier);
  }
}

TEST_F(PlayerTest, RadiationGainIsReducedByProtectionPerExposure) {
  player->bonusFromEquipment.RadiationProtection = 5;
  player->AddRadiation(3);  // fully absorbed: nothing, no remark
  EXPECT_EQ(player->currentRadiation, 0);
  EXPECT_TRUE(ExplorationNotifier::appendQueue.empty());

  // Protection is taken off this dose, not off the level: 55.5 - 5 = 50.5.
  player->AddRadiation(55.5f);
  EXPECT_FLOAT_EQ(player->currentRadiation, 50.5f);
  ASSERT_EQ(ExplorationNotifier::appendQueue.size(), 1u);
  // With position 0, rfind can match only at the very start, so this tests that the remark begins
  // with the separator.
  EXPECT_EQ(ExplorationNotifier::appendQueue[0].Render().rfind(". ", 0), 0u);
  EXPECT_NE(ExplorationNotifier::appendQueue[0].Render().find("50.5"), std::string::npos);
  EXPECT_TRUE(log->Contains("[Player] Радіація отримана: 50.5, поточний рівень: 50.5"));
  // Health above the new cap is cut at once.
  EXPECT_FLOAT_EQ(player->currentHealth, 100 * (1 - 0.009f * 50.5f));
}

TEST_F(PlayerTest, RadiationStopsAtTheMaximumButStillReports) {
  player->currentRadiation = 100;
  // The level cannot rise, but a dose got past the protection, and that is enough for a remark.
  player->AddRadiation(10);
  EXPECT_EQ(player->currentRadiation, 100);
  EXPECT_EQ(ExplorationNotifier::appendQueue.size(), 1u);
}

TEST_F(PlayerTest, RemovingRadiationRaisesTheCapButDoesNotHeal) {
  player->currentRadiation = 50;
  // Writing currentRadiation directly leaves health alone, so the cut to the cap has to be asked
  // for.
  player->ClampHealthByRadiation();
  const float cut = player->currentHealth;
  // More than there is: the level stops at 0 instead of going to -30.
  player->RemoveRadiation(80);
  EXPECT_EQ(player->currentRadiation, 0);
  EXPECT_EQ(player->currentHealth, cut);
}

TEST_F(PlayerTest, HealthStaysWithinZeroAndTheCap) {
  player->TakeDamage(30);
  EXPECT_EQ(player->currentHealth, 70);
  player->Heal(500);
  EXPECT_EQ(player->currentHealth, 100);
  player->TakeDamage(1000);
  EXPECT_EQ(player->currentHealth, 0);
  player->RestoreHealthToMax();
  EXPECT_EQ(player->currentHealth, 100);
}

TEST_F(PlayerTest, StaminaIsCappedWhenRaisedAndFreeWhenSpent) {
  player->AddStamina(10);
  EXPECT_EQ(player->currentStamina, 20);
  // The argument is a cost, so it is subtracted: 20 - 25 = -5, with no floor at 0.
  player->ChangeStamina(25);
  EXPECT_EQ(player->currentStamina, -5);
  player->AddMoney(-80);
  EXPECT_EQ(player->currentMoney, -30);  // spenders check the balance themselves
}

TEST_F(PlayerTest, RecalculatingBonusesOnlyLowersCurrentValues) {
  player->bonusFromEquipment.maxHealth = 50;
  // Full health with the bonus, 100 + 50. Without the bonus the cap is 100 again.
  player->currentHealth = 150;
  player->RecalculateBonusesFromEquipment();  // no equipment: the bonus is gone
  EXPECT_EQ(player->bonusFromEquipment, CharacterStats{});
  EXPECT_EQ(player->currentHealth, 100);
  player->currentHealth = 40;
  player->RecalculateBonusesFromEquipment();
  EXPECT_EQ(player->currentHealth, 40);
}

TEST_F(PlayerTest, DeathDamagesGearAndSaysSo) {
  // The player wears nothing here, yet both the log line and the remark are expected.
  player->HandleDeathConsequences();
  EXPECT_TRUE(log->Contains("[Player] Всі речі були сильно пошкоджені через смерть (-20% міцності)."));
  ASSERT_EQ(ExplorationNotifier::appendQueue.size(), 1u);
  EXPECT_EQ(ExplorationNotifier::appendQueue[0].Render(),
            Localization::GetLocalisedValue("_action_items_damaged_death"));
}

class StatsPanelTest : public EngineFixture {};

TEST_F(StatsPanelTest, ShowsTheStartingNumbersOfTheGameScene) {
  LoadScene("GameScene");
  Frames(2);
  Script(R"(
expect **/StatsPanel/HealthText 100/100
expect **/StatsPanel/MaxhealthText макс.: 100
expect **/StatsPanel/StaminaText 50/50
expect **/StatsPanel/DamageText 4.0
expect **/StatsPanel/RadiationText 0
expect **/StatsPanel/RarityText 0.0
)");
}

TEST_F(StatsPanelTest, BarsShowTheRadiationCutAndReadOutsNeverShowZeroHealth) {
  LoadScene("GameScene");
  auto* player = GetScene().FindObjectOfType<PlayerCharacter>();
  player->currentRadiation = 50;
  player->currentHealth = 0.4f;
  Frames(1);
  // The text rounds 0.4 up to 1 and sets it against the cut cap, 100 * 0.55 = 55, while the
  // maximum's own label keeps the uncut 100.
  Script("expect **/HealthText 1/55\nexpect **/RadiationText 50\nexpect **/MaxhealthText макс.: 100");
  // The bar is measured against the uncut maximum and is not rounded: 0.4 / 100, not 0.4 / 55.
  EXPECT_FLOAT_EQ(Find("**/CurrentHealthFill")->GetComponent<Image>()->fillAmount, 0.004f);
  // This is the radiation level over 100, not the 0.45 of health it takes away.
  EXPECT_FLOAT_EQ(Find("**/RadiationLimitFill")->GetComponent<Image>()->fillAmount, 0.5f);
}

}  // namespace
}  // namespace ash::test
