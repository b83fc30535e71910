/*
 * Plays fights to their end and checks what that end does to the player, the backpack, the place
 * and the trip. A test starts a fight, sets the mutant's health and damage, queues random draws
 * and then acts, by a direct call or a button press. The queue must follow the fight's own order:
 * the strike's two floats, then loot, then the safety roll, then what a defeat takes. An enemy
 * answer arrives a moment after the strike, so tests that depend on it let time pass first. Lab X
 * fights end the same ways but hand the result to their own callback.
 */
#include <gtest/gtest.h>

#include "combat/BattleFixture.h"

namespace ash::test {
namespace {

// A mutant with two special drops that always fall, named after texts the table has.
class BattleLootTest : public BattleTest {
 protected:
  // The loot entries and the dropped items point at these definitions, so both are fixture members
  // and outlive the fight.
  void SetUp() override {
    BattleTest::SetUp();
    mapDef = Def("loot_map", ItemType::Amulet, 0.0f);
    mapDef.itemName = "_ui_hub_map";  // "Map"
    mapDef.TierNumeral = "III";
    tradersDef = Def("loot_traders", ItemType::Artifact, 0.0f);
    tradersDef.itemName = "_ui_hub_traders";  // "Traders"
    tradersDef.TierNumeral = "I";
    hound.specialLoot = {{{&mapDef}, 0, 1.0f}, {{&tradersDef}, 0, 1.0f}};
  }
  // A strike that kills, then the two drops and the safety roll.
  ScriptedRandom& KillingStrike(int safetyRoll) {
    // The order matters, since the values are handed out as the fight asks for them: two floats
    // for the strike, one float and a stat roll for each of the two drops, and the safety integer
    // last.
    auto& draws = Draws();
    draws.Float(50).Float(50);
    draws.Float(0.5f);
    StatRoll(draws);
    draws.Float(0.5f);
    StatRoll(draws);
    draws.Int(safetyRoll);
    return draws;
  }
  int Carried(const ItemBase& def) {
    int n = 0;
    // Items are matched by the address of their definition, not by name. The null test comes first
    // because a backpack slot can be empty.
    for (const auto& item : player->inventory->Items()) n += item && item->baseData == &def ? 1 : 0;
    return n;
  }
  ItemBase mapDef;
  ItemBase tradersDef;
};

TEST_F(BattleLootTest, AVictoryPutsTheLootInTheBackpackReportsItAndRaisesTheSafety) {
  int backpackAtFinish = -1;
  int ratingAtFinish = -1;
  // Starts the fight without the fixture's helper so that the callback can record the backpack and
  // the rating at the moment it runs. It raises finishedCalls itself to keep that check working.
  ASSERT_TRUE(battle->StartBattle(
      &hound,
      [&] {
        ++finishedCalls;
        backpackAtFinish = player->inventory->FilledSlotCount();
        ratingAtFinish = here->safetyRating;
      },
      0));
  // Set after the start, on the mutant the fight has made. A plain strike takes 4 health, so a
  // mutant with 3 falls to the first one.
  SetMutant(3.0f, 10.0f, 0.0f);
  auto& draws = KillingStrike(7);

  battle->PlayerAttack();

  // A value left in the queue would mean that the end skipped a roll, such as a drop or the safety
  // roll.
  EXPECT_TRUE(draws.Exhausted()) << draws.Remaining();
  EXPECT_EQ(draws.mismatches, 0);
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(finishedCalls, 1);
  // The finish callback runs before the outcome is applied.
  EXPECT_EQ(backpackAtFinish, 0);
  EXPECT_EQ(ratingAtFinish, 0);
  EXPECT_EQ(Carried(mapDef), 1);
  EXPECT_EQ(Carried(tradersDef), 1);
  EXPECT_EQ(player->inventory->GetItem(0)->itemLvl, 4);  // dropped at the location's level
  // The drops are listed in the order of the loot entries, each as its localised name followed by
  // its tier numeral.
  EXPECT_EQ(Notice(), "Loot: <color=#808080>Map III</color>, <color=#808080>Traders I</color>");
  EXPECT_EQ(here->safetyRating, 7);
  EXPECT_EQ(Banner(), "Victory! Location safety +7");
  EXPECT_TRUE(log->Contains("Перемога! Можна дати лут."));
  // The mutant deals 10 damage, so an answer that still came would show as lost health once the
  // delay has passed.
  LetAnswersLand();
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);  // a killing strike gets no answer
}

TEST_F(BattleLootTest, AFullBackpackKeepsEveryItemPastItsEnd) {
  // Two items fill the backpack, which the assertion after the loop confirms.
  for (int i = 0; i < 2; ++i) {
    auto filler = std::make_unique<ItemInstance>(&coatDef, 1);
    ASSERT_TRUE(player->inventory->TryAddItem(filler));
  }
  ASSERT_FALSE(player->inventory->HasFreeSlot());
  ASSERT_TRUE(Start(hound));
  SetMutant(3.0f, 10.0f, 0.0f);
  KillingStrike(3);

  battle->PlayerAttack();

  EXPECT_FALSE(battle->isBattleActive);
  // Two fillers and two drops make 4. There is still no free slot afterwards, so the backpack grew
  // by just what the loot needed.
  EXPECT_EQ(player->inventory->FilledSlotCount(), 4);
  EXPECT_EQ(Carried(mapDef), 1);
  EXPECT_EQ(Carried(tradersDef), 1);
  EXPECT_TRUE(battle->undeliveredLoot.empty());
  EXPECT_FALSE(player->inventory->HasFreeSlot());
}

TEST_F(BattleTest, AVictoryWithoutLootSaysSo) {
  ASSERT_TRUE(Start(hound));
  SetMutant(3.0f, 10.0f, 0.0f);
  // With no loot entries there are no drop rolls, so the safety integer comes straight after the
  // strike's two floats.
  Draws().Float(50).Float(50).Int(4);
  battle->PlayerAttack();
  EXPECT_EQ(Notice(), "The mutant left nothing of value.");
  EXPECT_TRUE(log->Contains("[Loot] No items dropped."));
  EXPECT_EQ(player->inventory->FilledSlotCount(), 0);
  EXPECT_EQ(here->safetyRating, 4);
}

// --- the safety roll of each outcome ------------------------------------------------------------

struct SafetyCase {
  // Becomes part of the generated test's name, so it must be unique within the suite and use only
  // letters, digits or underscores.
  const char* name;
  Outcome outcome;
  int roll;
  int lo, hi;  // the range the roll is drawn from, upper end excluded
  // The signed change: a victory adds the roll, an escape or a defeat subtracts it. A defeat that
  // rolls 14 gives -14.
  int delta;
  const char* banner;
};

class BattleSafetyTest : public BattleTest, public ::testing::WithParamInterface<SafetyCase> {};

TEST_P(BattleSafetyTest, EachOutcomeMovesTheSafetyByItsOwnRoll) {
  const SafetyCase& c = GetParam();
  ASSERT_TRUE(Start(hound));
  auto& draws = Recorded();
  // Victory and defeat both begin with the player's strike, which takes two floats. An escape
  // strikes nobody, so its first draw is already the safety roll.
  if (c.outcome != Outcome::Escape) draws.Float(50).Float(50);
  draws.Int(c.roll);
  Finish(c.outcome);

  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_EQ(here->safetyRating, c.delta);
  EXPECT_EQ(Banner(), c.banner);
  // The safety roll is the first integer draw of the end.
  const RecordingRandom::Asked* roll = nullptr;
  // Floats are skipped and the search stops at the first integer, because a defeat goes on to draw
  // more integers for the exploration level and the way back.
  for (const auto& a : draws.asked) {
    if (!a.isFloat) {
      roll = &a;
      break;
    }
  }
  // Stops the test here if no integer was drawn, before the pointer is used.
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->lo, static_cast<float>(c.lo));
  EXPECT_EQ(roll->hi, static_cast<float>(c.hi));
  EXPECT_EQ(finishedCalls, 1);
}

// Each outcome is tried at both ends of its range. The upper bound is excluded, so the highest
// roll is one below it: 7 of 3 to 8, 6 of 2 to 7, 14 of 5 to 15.
INSTANTIATE_TEST_SUITE_P(
    Rolls, BattleSafetyTest,
    ::testing::Values(SafetyCase{"VictoryLow", Outcome::Victory, 3, 3, 8, 3, "Victory! Location safety +3"},
                      SafetyCase{"VictoryHigh", Outcome::Victory, 7, 3, 8, 7, "Victory! Location safety +7"},
                      SafetyCase{"EscapeLow", Outcome::Escape, 2, 2, 7, -2, "You fled. Location safety -2"},
                      SafetyCase{"EscapeHigh", Outcome::Escape, 6, 2, 7, -6, "You fled. Location safety -6"},
                      SafetyCase{"DefeatLow", Outcome::Defeat, 5, 5, 15, -5, "Defeat. Location safety -5"},
                      SafetyCase{"DefeatHigh", Outcome::Defeat, 14, 5, 15, -14, "Defeat. Location safety -14"}),
    [](const ::testing::TestParamInfo<SafetyCase>& p) { return std::string(p.param.name); });

// --- escape -------------------------------------------------------------------------------------

TEST_F(BattleTest, EscapeCostsTheLocationLevelInStaminaAndEndsTheFight) {
  ASSERT_TRUE(Start(hound));
  // The cost equals the location's level, 4, so the 10 stamina at the start falls to 6.
  EXPECT_EQ(battle->escapeNeed, 4);
  EXPECT_EQ(Text("PlayerLeaveFightText"), "Flee: -4 stamina");
  ASSERT_TRUE(Clickable("EscapeButton"));
  Draws().Int(3);

  Script("click **/BattlePanel/**/EscapeButton");

  EXPECT_FLOAT_EQ(player->currentStamina, 6.0f);
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_EQ(here->safetyRating, -3);
  EXPECT_TRUE(log->Contains("Втеча вдалася!"));
  EXPECT_TRUE(log->Contains("Втеча..!"));
  // The fight's own notice replaces the "got away" line.
  EXPECT_EQ(Notice(), "You fled the fight: the area grows more dangerous.");
  EXPECT_EQ(Plays("Heartbeat"), 1);
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
  EXPECT_EQ(player->inventory->FilledSlotCount(), 0);
}

TEST_F(BattleTest, EscapeIsOnlyOpenWithEnoughStamina) {
  struct Case {
    float stamina;
    bool open;
  };
  // The limit is inclusive: with a need of 4, 3.9 is too little and exactly 4.0 is enough.
  for (Case c : {Case{3.9f, false}, Case{4.0f, true}, Case{4.5f, true}}) {
    SCOPED_TRACE(c.stamina);
    player->currentStamina = c.stamina;
    ASSERT_TRUE(Start(hound));
    EXPECT_EQ(Clickable("EscapeButton"), c.open);
    if (!c.open) {
      // The press goes nowhere: the fight and the stamina stay as they were.
      EXPECT_FALSE(driver->Run("click **/BattlePanel/**/EscapeButton").ok);
      EXPECT_TRUE(battle->isBattleActive);
      EXPECT_FLOAT_EQ(player->currentStamina, c.stamina);
      EXPECT_EQ(finishedCalls, 0);
    }
    Draws().Int(2);
    // The direct call ends the fight in all three cases, 3.9 included, so the next round can start
    // a new one.
    battle->AttemptEscape();
    ASSERT_FALSE(battle->isBattleActive);
    // The finish callback raises this counter, and a round with a closed button expects it to be
    // 0.
    finishedCalls = 0;
  }
}

// --- defeat -------------------------------------------------------------------------------------

TEST_F(BattleTest, ADefeatCostsTheDeathConsequencesRestoresHealthAndCancelsTheTrip) {
  ItemInstance* coat = Wear(coatDef);
  manager->SetTargetLocation(PlaceById(1), 5);
  here->explorationLevel = 2;
  player->currentHealth = 5;
  ASSERT_TRUE(Start(hound));
  // The mutant survives the strike with 996 health, and its answer of 10 meets a player with 5, so
  // a single answer decides the fight.
  SetMutant(1000.0f, 10.0f, 0.0f);
  auto& draws = Draws();
  draws.Float(50).Float(50);  // the strike
  draws.Float(0.99f);         // the answer's wear roll for the coat
  draws.Int(9);               // safety -9
  draws.Int(1).Int(2);        // one exploration level lost, two places back

  battle->PlayerAttack();
  // The defeat happens when the delayed answer lands, not inside PlayerAttack, so time has to pass
  // before the checks.
  LetAnswersLand();

  EXPECT_TRUE(draws.Exhausted()) << draws.Remaining();
  EXPECT_FALSE(battle->isBattleActive);
  EXPECT_EQ(finishedCalls, 1);
  EXPECT_EQ(here->safetyRating, -9);  // the place of the fight, before the fall back
  EXPECT_EQ(Banner(), "Defeat. Location safety -9");
  EXPECT_TRUE(log->Contains("Гравець програв! Обробити наслідки."));
  EXPECT_FLOAT_EQ(coat->durability, 40.0f);  // worn gear loses a fifth of its maximum
  // The lost level is taken from the place of the fight, from 2 to 1, although the player has
  // since been moved to place 2.
  EXPECT_EQ(here->explorationLevel, 1);
  ASSERT_NE(player->currentLocation, nullptr);
  EXPECT_EQ(player->currentLocation->id, 2);
  EXPECT_FLOAT_EQ(player->currentHealth, 100.0f);
  // The trip to place 1 with 5 steps left, set up above, must be gone entirely: no target and no
  // steps.
  EXPECT_EQ(manager->targetLocation, nullptr);
  EXPECT_EQ(manager->stepsToTarget, 0);
  EXPECT_FALSE(PanelShown());
}

// --- Lab X --------------------------------------------------------------------------------------

struct LabXCase {
  const char* name;
  Outcome outcome;
  // The value the callback receives. Only a victory reports true; an escape counts as not won,
  // just like a defeat.
  bool reported;
};

class BattleLabXTest : public BattleTest, public ::testing::WithParamInterface<LabXCase> {};

TEST_P(BattleLabXTest, ALabXFightOnlyReportsWhetherItWasWon) {
  const LabXCase& c = GetParam();
  const ItemBase lootDef = Def("labx_loot", ItemType::Amulet, 0.0f);
  // A certain drop, so an empty backpack after a victory shows that the mode withholds loot and
  // not that the roll failed.
  hound.specialLoot = {{{&lootDef}, 0, 1.0f}};
  here->explorationLevel = 2;
  // A list rather than a single flag, so that a second call of the callback would be noticed too.
  std::vector<bool> results;
  ASSERT_TRUE(battle->StartLabXBattle(
      &hound, [&](bool won) { results.push_back(won); }, 6));
  EXPECT_TRUE(battle->IsLabXMode());
  // The level passed in, 6, goes to the mutant alone.
  EXPECT_EQ(battle->currentMutant->level, 6);
  EXPECT_EQ(battle->LocationLevel, 4);  // the place still sets the escape cost
  auto& draws = Recorded();
  if (c.outcome != Outcome::Escape) draws.Float(50).Float(50);

  Finish(c.outcome);

  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], c.reported);
  EXPECT_FALSE(battle->IsLabXMode());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(LockCount(), 0);
  EXPECT_EQ(draws.IntDraws(), 0);  // no safety roll, no fall back along the route
  EXPECT_EQ(here->safetyRating, 0);
  EXPECT_EQ(player->inventory->FilledSlotCount(), 0);
  EXPECT_EQ(player->currentLocation, here);
  EXPECT_EQ(here->explorationLevel, 2);
  if (c.outcome == Outcome::Defeat) {
    EXPECT_FLOAT_EQ(player->currentHealth, 0.0f);  // Lab X decides what a lost run costs
  }
  EXPECT_EQ(finishedCalls, 0);

  // The next ordinary fight is ordinary again.
  ASSERT_TRUE(Start(hound));
  EXPECT_FALSE(battle->IsLabXMode());
  Draws().Int(2);
  battle->AttemptEscape();
  // The ordinary escape costs safety again, and the list still holds one result, so the Lab X
  // callback was not kept for this fight.
  EXPECT_EQ(here->safetyRating, -2);
  EXPECT_EQ(results.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BattleLabXTest,
                         ::testing::Values(LabXCase{"Victory", Outcome::Victory, true},
                                           LabXCase{"Escape", Outcome::Escape, false},
                                           LabXCase{"Defeat", Outcome::Defeat, false}),
                         [](const ::testing::TestParamInfo<LabXCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ash::test
