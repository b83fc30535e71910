/*
 * Plays out battles against one test mutant with scripted random rolls and checks what a strike
 * and its answer do to health, popups, log, wear and sounds. A test sets up the gear and the
 * mutant, queues the rolls in the order the battle asks for them, then calls PlayerAttack. A
 * strike draws a hit roll, on a hit a critical roll, and with a weapon a wear roll. The mutant's
 * answer comes later on the battle's clock, so tests move time on with Wait or LetAnswersLand, and
 * it draws one wear roll per durable item worn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/BattleFixture.h"
#include "items/ItemUtils.h"

namespace ash::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// One player strike with scripted hit and critical rolls.
struct StrikeCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // When false no weapon is worn, and the four weapon values on the next line go unused.
  bool rifle;
  // Accuracy and critical chance are on the same 0 to 100 scale as the rolls, and a roll equal to
  // the chance succeeds: 62 hits at accuracy 62, 62.01 misses.
  float accuracy, critChance, critMultiplier, weaponDamage;
  float playerDamage;  // the player's own damage, before the weapon's
  float armor;         // the mutant's
  float hitRoll, critRoll;
  // Also decides which rolls get queued, so a wrong value here upsets the draw count as well as
  // the damage.
  bool hits;
  float dealt;
  BattleSystem::PopupPicture picture;
};

class BattleStrikeTest : public BattleTest, public ::testing::WithParamInterface<StrikeCase> {};

// Plays a single strike per row and stops before any time passes, so the mutant's answer is still
// pending at the end and takes no rolls.
TEST_P(BattleStrikeTest, HitCriticalAndArmourFollowTheRolls) {
  const StrikeCase& c = GetParam();
  player->baseStats.damage = c.playerDamage;
  ItemInstance* rifle = c.rifle ? WearRifle(c.accuracy, c.critChance, c.critMultiplier, c.weaponDamage) : nullptr;
  ASSERT_TRUE(Start(hound));
  // The largest strike in the table deals 25, so 1000 health keeps the mutant alive and the battle
  // active for the last checks.
  SetMutant(1000.0f, 5.0f, c.armor);
  auto& draws = Draws();
  draws.Float(c.hitRoll);
  if (c.hits) draws.Float(c.critRoll);
  if (c.hits && rifle) draws.Float(0.99f);  // the wear roll, kept from wearing

  battle->PlayerAttack();

  // A leftover roll means the attack skipped a step that the row expects, such as the critical
  // roll after a hit.
  EXPECT_TRUE(draws.Exhausted()) << "draws left: " << draws.Remaining();
  EXPECT_EQ(draws.mismatches, 0);
  EXPECT_FLOAT_EQ(MutantHp(), 1000.0f - c.dealt);
  const auto popups = EnemyPopups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->icon->sprite, battle->settings.imagePopupPoint[c.picture]);
  // A strike of 2.5 leaves 997.5, which reads as 997, so the popup shows 3 while the log keeps the
  // exact 2.5.
  if (c.hits) {
    // From 1000 every dealt amount here loses its ceiling in whole points of the read-out.
    EXPECT_EQ(popups[0]->valueText->text, FixedToString(std::ceil(c.dealt), 0));
    EXPECT_EQ(popups[0]->valueText->color, c.picture == BattleSystem::CriticalHit ? kRed : kGreen);
    EXPECT_TRUE(
        log->Contains("[PlayerAttack] Гравець атакував _mutant_test_hound і завдав шкоди: " + FloatToString(c.dealt)));
  } else {
    EXPECT_EQ(popups[0]->valueText->text, "Miss!");
    EXPECT_EQ(popups[0]->valueText->color, kYellow);
    EXPECT_TRUE(log->Contains("[PlayerAttack] _mutant_test_hound ухилився або промах!"));
  }
  if (rifle) {
    EXPECT_FLOAT_EQ(rifle->durability, 100.0f);  // a miss never wears, and 0.99 is no wear
  }
  EXPECT_TRUE(battle->isBattleActive);
  EXPECT_EQ(battle->PendingEnemyAttacks(), 1);  // hit or miss, the mutant answers
}

using P = BattleSystem::PopupPicture;
// Weapon damage adds to the player's own, a critical multiplies the sum by 1 + critMultiplier, and
// armour comes off last, with at least 1 dealt: (4 + 6) * 2.5 = 25, less armour 5 is 20. Bare
// hands turn 4 into 12 on a critical. The picture does not simply follow the critical roll: a
// strike of 0 deals 1 and shows a critical although 50 is over the chance of 0, while multiplier 0
// leaves 10 at 10 and shows a normal hit.
INSTANTIATE_TEST_SUITE_P(
    Rolls, BattleStrikeTest,
    ::testing::Values(
        StrikeCase{"BareHandsHit", false, 0, 0, 0, 0, 4, 0, 50, 50, true, 4, P::NormalHit},
        StrikeCase{"BareHandsCritOnlyOnZero", false, 0, 0, 0, 0, 4, 0, 50, 0, true, 12, P::CriticalHit},
        StrikeCase{"BareHandsJustAboveZeroNoCrit", false, 0, 0, 0, 0, 4, 0, 50, 0.001f, true, 4, P::NormalHit},
        StrikeCase{"BareHandsAlwaysHitAtTheTop", false, 0, 0, 0, 0, 4, 0, 100, 50, true, 4, P::NormalHit},
        StrikeCase{"ZeroDamageStrikesForOneShownCritical", false, 0, 0, 0, 0, 0, 0, 50, 50, true, 1, P::CriticalHit},
        StrikeCase{"DamageBelowOneStrikesForOneShownCritical", false, 0, 0, 0, 0, 0.4f, 0, 50, 50, true, 1,
                   P::CriticalHit},
        StrikeCase{"ArmourAboveTheStrikeStillLosesOne", false, 0, 0, 0, 0, 4, 10, 50, 50, true, 1, P::NormalHit},
        StrikeCase{"ArmourIsSubtracted", false, 0, 0, 0, 0, 4, 1.5f, 50, 50, true, 2.5f, P::NormalHit},
        StrikeCase{"Accuracy100NeverMisses", true, 100, 0, 0, 6, 4, 0, 100, 50, true, 10, P::NormalHit},
        StrikeCase{"AccuracyAbove100NeverMisses", true, 140, 0, 0, 6, 4, 0, 100, 50, true, 10, P::NormalHit},
        StrikeCase{"Accuracy0HitsOnZero", true, 0, 0, 0, 6, 4, 0, 0, 50, true, 10, P::NormalHit},
        StrikeCase{"Accuracy0MissesAboveZero", true, 0, 0, 0, 6, 4, 0, 0.01f, 0, false, 0, P::Miss},
        StrikeCase{"RollAtAccuracyHits", true, 62, 0, 0, 6, 4, 0, 62, 50, true, 10, P::NormalHit},
        StrikeCase{"RollOverAccuracyMisses", true, 62, 0, 0, 6, 4, 0, 62.01f, 0, false, 0, P::Miss},
        StrikeCase{"CritChance100Multiplier1_5", true, 100, 100, 1.5f, 6, 4, 0, 50, 100, true, 25, P::CriticalHit},
        StrikeCase{"ArmourComesOffTheCriticalResult", true, 100, 100, 1.5f, 6, 4, 5, 50, 100, true, 20, P::CriticalHit},
        StrikeCase{"CritRollAtTheChanceCrits", true, 100, 20, 1, 6, 4, 0, 50, 20, true, 20, P::CriticalHit},
        StrikeCase{"CritRollOverTheChanceDoesNot", true, 100, 20, 1, 6, 4, 0, 50, 20.5f, true, 10, P::NormalHit},
        StrikeCase{"Multiplier0ShowsANormalHit", true, 100, 100, 0, 6, 4, 0, 50, 0, true, 10, P::NormalHit},
        StrikeCase{"NegativeMultiplierShowsANormalHit", true, 100, 100, -0.5f, 6, 4, 0, 50, 0, true, 5, P::NormalHit}),
    [](const ::testing::TestParamInfo<StrikeCase>& p) { return std::string(p.param.name); });

// --- the mutant's answer ------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  float mutantDamage;
  // Given to the worn coat as its rolled protection and taken off mutantDamage; whatever is left
  // below 1 still costs 1.
  float protection;
  float dealt;
  const char* popup;  // what the health read-out lost, in whole points
};

class BattleAnswerTest : public BattleTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BattleAnswerTest, TheAnswerLandsATenthOfASecondLaterLessTheProtection) {
  const AnswerCase& c = GetParam();
  // The coat is durable, so wearing it adds a wear roll to the answer, which is why a third value
  // is queued below.
  Wear(coatDef, [&](ItemInstance& coat) { coat.rolledProtectionVsMutants = c.protection; });
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, c.mutantDamage, 0.0f);
  Draws().Float(50).Float(50).Float(0.99f);  // the strike, then the coat's wear roll

  battle->PlayerAttack();
  // The two waits add up to 0.11, so they close in on the delay of 0.1 from both sides without
  // relying on a float landing exactly on it.
  Wait(0.09f);
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f) << "the answer came early";
  EXPECT_TRUE(PlayerPopups().empty());
  Wait(0.02f);
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f - c.dealt);
  const auto popups = PlayerPopups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->icon->sprite, battle->settings.imagePopupPoint[BattleSystem::PlayerHit]);
  EXPECT_EQ(popups[0]->valueText->text, c.popup);
  EXPECT_EQ(popups[0]->valueText->color, kRed);
  EXPECT_TRUE(log->Contains("[EnemyAttack] _mutant_test_hound атакував нас і завдав шкоди: " + FloatToString(c.dealt)));
  EXPECT_EQ(battle->PendingEnemyAttacks(), 0);
}

// The blow less the protection, but never under 1: 10 - 3 costs 7, while 2 - 5 and 0 - 0 both cost
// 1.
INSTANTIATE_TEST_SUITE_P(Protection, BattleAnswerTest,
                         ::testing::Values(AnswerCase{"ProtectionIsSubtracted", 10, 3, 7, "7"},
                                           AnswerCase{"ProtectionAboveTheBlowStillCostsOne", 2, 5, 1, "1"},
                                           AnswerCase{"AHarmlessMutantStillCostsOne", 0, 0, 1, "1"},
                                           // 100 - 7.25 reads 92: the bar lost 8, not "7.2".
                                           AnswerCase{"FractionsStay", 7.25f, 0, 7.25f, "8"}),
                         [](const ::testing::TestParamInfo<AnswerCase>& p) { return std::string(p.param.name); });

TEST_F(BattleTest, EachAttackSchedulesItsOwnAnswer) {
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 10.0f, 0.0f);
  // Two hit and critical pairs, one for each attack; with nothing worn, neither the strikes nor
  // the answers roll for wear.
  Draws().Float(50).Float(50).Float(50).Float(50);
  battle->PlayerAttack();
  Wait(0.05f);
  battle->PlayerAttack();
  EXPECT_EQ(battle->PendingEnemyAttacks(), 2);
  // The clock now stands at 0.11: the first answer was due at 0.10, the second, started at 0.05,
  // is due at 0.15. The next wait reaches 0.16.
  Wait(0.06f);
  EXPECT_FLOAT_EQ(player->currentHealth, 90.0f);  // the first answer only
  Wait(0.05f);
  EXPECT_FLOAT_EQ(player->currentHealth, 80.0f);
}

TEST_F(BattleTest, AnAnswerThatTakesTheLastHealthIsADefeat) {
  ASSERT_TRUE(Start(hound));
  // 150 damage against the player's 100 health, so a single answer ends the battle.
  SetMutant(1000.0f, 150.0f, 0.0f);
  Draws().Float(50).Float(50).Int(5).Int(1);
  battle->PlayerAttack();
  LetAnswersLand();
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_TRUE(log->Contains("Гравець програв! Обробити наслідки."));
}

// --- wear ---------------------------------------------------------------------------------------

TEST_F(BattleTest, AHitWearsTheWeaponOnlyOnARollBelowTheChance) {
  ItemInstance* rifle = WearRifle(100, 0, 0);
  ASSERT_TRUE(Start(hound));
  // Even with 0 damage the mutant still answers, so each attack here leaves an answer that will
  // ask for a wear roll.
  SetMutant(1000.0f, 0.0f, 0.0f);
  // A roll at the chance itself does not wear; one just below it does.
  auto& draws = Draws();
  draws.Float(50).Float(50).Float(0.3f);
  battle->PlayerAttack();
  EXPECT_FLOAT_EQ(rifle->durability, 100.0f);
  EXPECT_FALSE(log->Contains("[WeaponDurability] _item_test_rifle зносилась: 99/100"));

  draws.Float(0.99f);  // the answer's wear roll for the rifle
  // The pending answer has to use up its 0.99 before the next strike's rolls are queued; otherwise
  // the second attack would take it as its hit roll.
  LetAnswersLand();
  draws.Float(50).Float(50).Float(0.29f);
  battle->PlayerAttack();
  EXPECT_FLOAT_EQ(rifle->durability, 99.0f);
  EXPECT_TRUE(log->Contains("[WeaponDurability] _item_test_rifle зносилась: 99/100"));
  // Holds because the second answer has not landed yet; its wear roll was not queued.
  EXPECT_TRUE(draws.Exhausted());
}

TEST_F(BattleTest, AMissNeverWearsTheWeapon) {
  // Accuracy 10 against the roll of 90 below makes the miss certain.
  ItemInstance* rifle = WearRifle(10, 0, 0);
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 0.0f, 0.0f);
  auto& draws = Draws();
  draws.Float(90);  // miss: no critical roll, no wear roll
  battle->PlayerAttack();
  // Checked before the answer lands, so only wear from the strike itself could show in the
  // durability.
  EXPECT_TRUE(draws.Exhausted());
  EXPECT_FLOAT_EQ(rifle->durability, 100.0f);
}

TEST_F(BattleTest, EachAnswerWearsEveryDurableItemOnItsOwnRoll) {
  // Worn before the rifle on purpose: answers roll for items in the order they were put on, so
  // swapping these two lines would swap the results.
  ItemInstance* coat = Wear(coatDef);
  ItemInstance* rifle = WearRifle(100, 0, 0);
  Wear(medkitDef, [](ItemInstance& m) { m.medkitCharge = 1; });  // does not wear: no roll
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  auto& draws = Draws();
  draws.Float(50).Float(50).Float(0.99f);  // the strike, without weapon wear
  // The armour chance is 0.2 and the comparison is strict: 0.19 wears the coat from 50 to 49,
  // while 0.2 spares the rifle.
  draws.Float(0.19f).Float(0.2f);          // the answer: the coat (worn first) wears, the rifle not
  battle->PlayerAttack();
  LetAnswersLand();
  EXPECT_TRUE(draws.Exhausted()) << draws.Remaining();
  EXPECT_FLOAT_EQ(coat->durability, 49.0f);
  EXPECT_FLOAT_EQ(rifle->durability, 100.0f);
  EXPECT_TRUE(log->Contains("[ArmorDurability] _item_test_coat зносилась: 49/50"));
  EXPECT_EQ(log->Count("[ArmorDurability] _item_test_rifle зносилась: 99/100"), 0);
}

TEST_F(BattleTest, TheWearChancesAreTunables) {
  battle->settings.weaponDurabilityLossChance = 1.0f;
  battle->settings.armorDurabilityLossChance = 0.0f;
  ItemInstance* rifle = WearRifle(100, 0, 0);
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  // Hit, critical and weapon wear for the strike, then the rifle's wear roll in the answer, which
  // goes by the armour chance and not the weapon's.
  Draws().Float(50).Float(50).Float(0.99f).Float(0.0f);
  battle->PlayerAttack();
  LetAnswersLand();
  EXPECT_FLOAT_EQ(rifle->durability, 99.0f);  // 0.99 is below 1; 0 is not below 0
}

// --- sounds -------------------------------------------------------------------------------------

TEST_F(BattleTest, TheWeaponSoundsOnEveryAttackAndTheMutantOnEveryAnswer) {
  WearRifle(50, 0, 0);
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  // Two rounds in one queue: 90 misses at accuracy 50 and 0.99 is the answer's wear roll; then 10
  // hits, 50 is no critical, and the two 0.99 are the strike's and the answer's wear rolls.
  Draws().Float(90).Float(0.99f).Float(10).Float(50).Float(0.99f).Float(0.99f);
  battle->PlayerAttack();  // a miss
  LetAnswersLand();
  battle->PlayerAttack();  // a hit
  LetAnswersLand();
  EXPECT_EQ(Plays("WeaponFire"), 2);
  // "MutantBite" is not a synthesised clip; the general mutant clip stands in for it.
  EXPECT_EQ(Plays("MutantAttack"), 2);
}

TEST_F(BattleTest, AMutantWithoutAnAttackSoundAnswersSilently) {
  // The definition is changed before Start, so the whole battle runs without the sound.
  hound.attackSound.clear();
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  Draws().Float(50).Float(50);
  battle->PlayerAttack();
  LetAnswersLand();
  // Proves that the answer did land, so the silence below is not just an answer that never came.
  EXPECT_FLOAT_EQ(player->currentHealth, 99.0f);
  EXPECT_EQ(Plays("MutantAttack"), 0);
  EXPECT_EQ(Plays("WeaponFire"), 0);  // bare hands make no sound
}

}  // namespace
}  // namespace ash::test
