/*
 * Checks medkits and grenades in a running fight, through the panel's buttons and by direct calls
 * to the battle system. Items are worn before Start, then the tests compare charge, health, button
 * labels, banner, log and sounds. Waiting with LetAnswersLand after a use shows whether the mutant
 * struck back, since a blow would lower the player's health.
 */
#include <gtest/gtest.h>

#include "combat/BattleFixture.h"

namespace ash::test {
namespace {

TEST_F(BattleTest, AMedkitWithChargeForOneUseHealsOnceAndThenGreysOut) {
  // Charge 3 at a need of 2 gives one whole use, and so does the maximum of 3, hence "1/1". After
  // the use, charge 1 is below the need, hence "0/1". The texts show 20.25 with one decimal, while
  // health gains the full amount.
  ItemInstance* medkit = WearMedkit(3, 2, 3, 20.25f);
  player->currentHealth = 50;
  ASSERT_TRUE(Start(hound));
  EXPECT_EQ(Text("PlayerHealMedkitText"), "Medkit (+20.2)");
  EXPECT_EQ(Text("PlayerChargeMedkitText"), "1/1");
  EXPECT_TRUE(Clickable("MedkitButton"));

  Script("click **/BattlePanel/**/MedkitButton");
  EXPECT_FLOAT_EQ(player->currentHealth, 70.25f);
  EXPECT_FLOAT_EQ(medkit->medkitCharge, 1.0f);
  EXPECT_EQ(Text("PlayerChargeMedkitText"), "0/1");
  EXPECT_FALSE(Clickable("MedkitButton"));
  EXPECT_TRUE(log->Contains("Відновлено 20.2 HP (з афіксами)!"));
  EXPECT_EQ(Banner(), "20.2 health restored");
  EXPECT_EQ(Plays("Heal"), 1);

  // Too little charge left: a call from anywhere does nothing.
  battle->UseMedkit();
  EXPECT_FLOAT_EQ(player->currentHealth, 70.25f);
  EXPECT_FLOAT_EQ(medkit->medkitCharge, 1.0f);

  // The mutant never answers a medkit.
  LetAnswersLand();
  EXPECT_FLOAT_EQ(player->currentHealth, 70.25f);
  EXPECT_EQ(battle->PendingEnemyAttacks(), 0);
}

TEST_F(BattleTest, AMedkitNeverHealsPastTheMaximum) {
  WearMedkit(1, 1, 3, 40);
  player->currentHealth = 90;
  ASSERT_TRUE(Start(hound));
  battle->UseMedkit();
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
  EXPECT_EQ(Banner(), "10.0 health restored");  // what the bar gained, not the kit's 40
}

TEST_F(BattleTest, AGrenadeIgnoresArmourUsesItsChargeAndGetsNoAnswer) {
  ItemInstance* grenade = WearGrenade(2, 1, 2, 15);
  ASSERT_TRUE(Start(hound));
  // Armour of 500 dwarfs the grenade's 15 damage, so health falling from 100 to exactly 85 shows
  // that it took nothing off.
  SetMutant(100.0f, 30.0f, 500.0f);
  EXPECT_EQ(Text("PlayerAttackGrenadeText"), "Grenade (15.0)");
  EXPECT_EQ(Text("PlayerChargeGrenadeText"), "2/2");
  auto& draws = Draws();

  Script("click **/BattlePanel/**/GrenadeButton");
  EXPECT_FLOAT_EQ(MutantHp(), 85.0f);
  EXPECT_FLOAT_EQ(grenade->grenadeCharge, 1.0f);
  EXPECT_EQ(Text("PlayerChargeGrenadeText"), "1/2");
  EXPECT_TRUE(Clickable("GrenadeButton"));
  const auto popups = EnemyPopups();
  // Stops the test here on a wrong count, since the lines below index the first popup.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->icon->sprite, battle->settings.imagePopupPoint[BattleSystem::GrenadeHit]);
  EXPECT_EQ(popups[0]->valueText->text, "15");
  EXPECT_EQ(popups[0]->valueText->color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(log->Contains("Нанесено 15 шкоди (з афіксами)!"));
  EXPECT_EQ(Banner(), "The grenade deals 15 damage");
  EXPECT_EQ(Plays("GrenadeBoom"), 1);

  LetAnswersLand();
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
  EXPECT_TRUE(draws.Exhausted());  // a grenade rolls nothing

  // The second throw spends the last charge and takes the mutant from 85 to 70. The direct call
  // after it must leave 70, so the charge check cannot rest on the disabled button alone.
  Script("click **/BattlePanel/**/GrenadeButton");
  EXPECT_FLOAT_EQ(grenade->grenadeCharge, 0.0f);
  EXPECT_EQ(Text("PlayerChargeGrenadeText"), "0/2");
  EXPECT_FALSE(Clickable("GrenadeButton"));
  battle->ThrowGrenade();
  EXPECT_FLOAT_EQ(MutantHp(), 70.0f);
}

TEST_F(BattleTest, AGrenadeThatBringsTheMutantToExactlyZeroWinsAtOnce) {
  WearGrenade(1, 1, 2, 15);
  ASSERT_TRUE(Start(hound));
  SetMutant(15.0f, 30.0f, 0.0f);
  // Queued before the throw because the victory happens inside ThrowGrenade. The place's rating
  // was set to 0 in SetUp, so the 3 checked below comes from this roll.
  Draws().Int(3);  // the safety roll of the victory
  battle->ThrowGrenade();
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_EQ(here->safetyRating, 3);
  // The mutant's damage is 30, so a blow landing after the victory would show as 70 health.
  LetAnswersLand();
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
}

TEST_F(BattleTest, WithoutAGrenadeOrAMedkitTheirButtonsSaySoAndDoNothing) {
  ASSERT_TRUE(Start(hound));
  EXPECT_EQ(Text("PlayerAttackGrenadeText"), "No grenade");
  // Text returns a "<missing ...>" marker for an absent label, so an empty string proves the label
  // is there and blank.
  EXPECT_EQ(Text("PlayerChargeGrenadeText"), "");
  EXPECT_EQ(Text("PlayerHealMedkitText"), "No medkit");
  EXPECT_EQ(Text("PlayerChargeMedkitText"), "");
  EXPECT_FALSE(Clickable("GrenadeButton"));
  EXPECT_FALSE(Clickable("MedkitButton"));
  const float hp = MutantHp();
  // Below the maximum, so that an unwanted heal would be visible.
  player->currentHealth = 40;
  battle->ThrowGrenade();
  battle->UseMedkit();
  EXPECT_FLOAT_EQ(MutantHp(), hp);
  EXPECT_FLOAT_EQ(player->currentHealth, 40.0f);
}

// A need of 0 or below would divide by zero and give endless free uses; such an item is unusable.
TEST_F(BattleTest, AConsumableWithoutAPositiveNeedIsUnusable) {
  for (float need : {0.0f, -1.0f}) {
    SCOPED_TRACE(need);
    ItemInstance* grenade = WearGrenade(2, need, 2, 15);
    ItemInstance* medkit = WearMedkit(2, need, 2, 10);
    player->currentHealth = 50;
    ASSERT_TRUE(Start(hound));
    const float hp = MutantHp();
    // Both numbers read 0 although charge and maximum are 2: without a positive need, no uses are
    // counted.
    EXPECT_EQ(Text("PlayerChargeGrenadeText"), "0/0");
    EXPECT_EQ(Text("PlayerChargeMedkitText"), "0/0");
    EXPECT_FALSE(Clickable("GrenadeButton"));
    EXPECT_FALSE(Clickable("MedkitButton"));
    battle->ThrowGrenade();
    battle->UseMedkit();
    EXPECT_FLOAT_EQ(MutantHp(), hp);
    EXPECT_FLOAT_EQ(player->currentHealth, 50.0f);
    EXPECT_FLOAT_EQ(grenade->grenadeCharge, 2.0f);
    EXPECT_FLOAT_EQ(medkit->medkitCharge, 2.0f);
    Draws().Int(2);
    // Ends the fight so that the next pass can start its own.
    battle->AttemptEscape();
    // Empties both positions, because Wear expects the next pass's items to fit.
    player->equipment->TakeItem(static_cast<int>(EquipmentSlotType::Grenade));
    player->equipment->TakeItem(static_cast<int>(EquipmentSlotType::Medkit));
    // Back to the value from SetUp, so both passes start with the same stamina.
    player->currentStamina = 10;
  }
}

}  // namespace
}  // namespace ash::test
