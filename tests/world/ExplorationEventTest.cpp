#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ExplorationFixture.h"
#include "combat/BattleSystem.h"
#include "combat/MutantDatabase.h"
#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemUtils.h"
#include "items/LootGenerator.h"
#include "platform/Random.h"
#include "world/ExplorationEventSystem.h"

namespace ash::test {
namespace {

using Type = ExplorationEventType;

// The exploration world with an event system whose pools each test fills in code. Every
// handled event is recorded by its text, in order.
class ExplorationEventTest : public ExplorationTest {
 protected:
  void SetUp() override {
    ExplorationTest::SetUp();
    events = BuildLayout(GetScene(), R"({"name":"Events","ExplorationEventSystem":{}})")
                 ->GetComponent<ExplorationEventSystem>();
    manager->eventSystem = events;
    events->OnEventHandled.Subscribe([this](const ExplorationEventDefinition& e) { told.push_back(e.messageText); });
    here->safetyLevel = SafetyLevel::Safe;
    Frames(1);  // the sound clips are made after the first frame
  }

  static ExplorationEventDefinition Ev(Type type, std::string text, float weight = 1.0f, std::string trigger = {}) {
    ExplorationEventDefinition e;
    e.type = type;
    e.messageText = std::move(text);
    e.weight = weight;
    e.triggerKey = std::move(trigger);
    return e;
  }
  static HintChain Chain(std::string trigger, std::vector<ExplorationEventDefinition> sequence) {
    HintChain c;
    c.name = trigger;
    c.triggerKey = std::move(trigger);
    c.sequence = std::move(sequence);
    return c;
  }
  // One text-only event in each pool, so that the order of the rolls shows in what is told.
  void OneOfEach() {
    events->atmosphericEvents = {Ev(Type::Atmosphere, "A0"), Ev(Type::Atmosphere, "A1"), Ev(Type::Atmosphere, "A2")};
    events->hintEvents = {Ev(Type::Hint, "H")};
    events->lootEvents = {Ev(Type::SpecialLoot, "L")};
    events->fightEvents = {Ev(Type::DevicePing, "F")};  // the pool decides when, the type what
    events->upgradeKitEvents = {Ev(Type::Hint, "K")};
  }
  static std::string Notice() { return ExplorationNotifier::mainMessage.Render(); }
  int InteractSounds() { return AudioBackend::Silent()->CountCalls(AudioCall::Kind::Play, "Interact"); }

  ExplorationEventSystem* events = nullptr;
  std::vector<std::string> told;
};

using Told = std::vector<std::string>;

// --- order and rolls ----------------------------------------------------------------------------

TEST_F(ExplorationEventTest, AStepTellsAtmosphereThenRollsHintLootFightAndKitInThatOrder) {
  OneOfEach();
  // A chance succeeds when its draw is at most the chance; a successful roll then draws its pick.
  struct Case {
    const char* name;
    std::vector<float> draws;  // after the atmosphere pick
    Told expected;
  };
  const Case cases[] = {
      {"all three at their chance", {0.11f, 0.15f, 0.0f, 0.13f, 0.0f, 0.06f, 0.0f}, {"A2", "L", "F", "K"}},
      {"a hint ends the step", {0.1f, 0.0f}, {"A2", "H"}},
      {"loot and kit", {0.5f, 0.0f, 0.0f, 0.131f, 0.06f, 0.0f}, {"A2", "L", "K"}},
      {"a fight alone", {0.5f, 0.151f, 0.13f, 0.0f, 0.061f}, {"A2", "F"}},
      {"nothing but the air", {0.101f, 0.151f, 0.131f, 0.061f}, {"A2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    ScriptedRandom& draws = Draws().Int(2);
    for (float d : c.draws) draws.Float(d);
    draws.Float(0.77f);  // must stay unused
    events->TryTriggerExplorationEvent();
    EXPECT_EQ(told, c.expected);
    EXPECT_EQ(draws.Remaining(), 1);
    EXPECT_EQ(draws.mismatches, 0);
    // Each event replaces the main message, so the line shows the last one.
    EXPECT_EQ(Notice(), c.expected.back());
  }
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[Fight] Шанс бою: 0.13"));
}

TEST_F(ExplorationEventTest, EmptyPoolsBringNothingWhateverTheDraws) {
  ExplorationNotifier::Show(LocalText::Plain("before"));
  ScriptedRandom& draws = Draws().Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f);
  events->TryTriggerExplorationEvent();
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(Notice(), "before");
  // The chance draws are taken all the same, so the pools do not shift later draws.
  EXPECT_EQ(draws.Remaining(), 0);
  EXPECT_EQ(draws.mismatches, 0);
}

TEST_F(ExplorationEventTest, AWeightedRollTakesTheFirstEventWhoseRunningTotalReachesTheTarget) {
  struct Case {
    std::vector<float> weights;
    float draw;
    int expected;  // index, -1 for none
  };
  const Case cases[] = {
      {{1, 0, 3}, 0.25f, 0},  // target 1.0: the first already reaches it
      {{1, 0, 3}, 0.3f, 2},   // target 1.2: the zero weight is passed over
      {{1, 0, 3}, 1.0f, 2},   // the top of the draw
      {{2, 2}, 0.5f, 0},      // a tie at the boundary goes to the earlier event
      {{-2, 1}, 0.5f, -1},    // negative weights: nothing reaches the target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", " << c.weights.size() << " events");
    std::vector<ExplorationEventDefinition> pool;
    for (float w : c.weights) pool.push_back(Ev(Type::Hint, "e" + std::to_string(pool.size()), w));
    Draws().Float(c.draw);
    const ExplorationEventDefinition* picked = ExplorationEventSystem::RollWeighted(pool);
    if (c.expected < 0) {
      EXPECT_EQ(picked, nullptr);
    } else {
      EXPECT_EQ(picked, &pool[static_cast<std::size_t>(c.expected)]);
    }
  }
}

TEST_F(ExplorationEventTest, APoolThatPicksNothingPerformsNoEvent) {
  events->lootEvents = {Ev(Type::SpecialLoot, "L", -1.0f)};
  Draws().Float(0.5f).Float(0.0f).Float(0.5f).Float(0.5f).Float(0.5f);
  events->TryTriggerExplorationEvent();
  EXPECT_TRUE(told.empty());
}

TEST_F(ExplorationEventTest, TheFightChanceGrowsWithTheDangerOfThePlace) {
  events->fightEvents = {Ev(Type::DevicePing, "F")};
  struct Case {
    SafetyLevel level;
    float chance;
  };
  for (Case c : {Case{SafetyLevel::Safe, 0.13f}, Case{SafetyLevel::Neutral, 0.15f}, Case{SafetyLevel::Dangerous, 0.17f},
                 Case{SafetyLevel::Aggressive, 0.2f}}) {
    SCOPED_TRACE(SafetyLevelName(c.level));
    here->safetyLevel = c.level;
    const float chance = events->CurrentFightChance();
    EXPECT_FLOAT_EQ(chance, c.chance);
    // At the chance a fight comes; a hair above it does not.
    for (bool atChance : {true, false}) {
      told.clear();
      const float draw = atChance ? chance : std::nextafter(chance, 1.0f);
      Draws().Float(0.5f).Float(0.5f).Float(draw).Float(0.0f).Float(0.5f);
      events->TryTriggerExplorationEvent();
      EXPECT_EQ(told, atChance ? Told{"F"} : Told{});
    }
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[Fight] Шанс бою: " + FloatToString(chance)));
  }
  // Nowhere to stand, no bonus.
  manager->SetLocation(nullptr);
  player->currentLocation = nullptr;
  EXPECT_FLOAT_EQ(events->CurrentFightChance(), 0.13f);
}

// --- hint chains --------------------------------------------------------------------------------

TEST_F(ExplorationEventTest, AHintStartsItsChainWhichIsToldOneEntryPerStepAndOwnsThoseSteps) {
  events->atmosphericEvents = {Ev(Type::Atmosphere, "A")};
  events->hintEvents = {Ev(Type::Hint, "H", 1.0f, "bell")};
  events->lootEvents = {Ev(Type::SpecialLoot, "L")};
  // A chain entry that carries a trigger of its own starts nothing: one chain at a time, and
  // only a rolled hint starts one.
  events->hintChains = {
      Chain("other", {Ev(Type::Hint, "X1"), Ev(Type::Hint, "X2"), Ev(Type::Hint, "X3")}),
      Chain("bell", {Ev(Type::Hint, "B1"), Ev(Type::Hint, "B2", 1.0f, "other"), Ev(Type::Hint, "B3")})};

  ScriptedRandom& draws = Draws().Int(0).Float(0.0f).Float(0.0f).Int(0);
  events->TryTriggerExplorationEvent();
  EXPECT_EQ(told, (Told{"A", "H"}));
  ASSERT_TRUE(events->IsHintChainActive());
  EXPECT_EQ(events->activeHintChain->triggerKey, "bell");
  EXPECT_EQ(events->currentHintIndex, 0);

  EXPECT_EQ(draws.Remaining(), 0);

  // Three steps of the chain: the atmosphere pick only. Draws that would bring a hint and loot
  // stay unused.
  for (const char* entry : {"B1", "B2", "B3"}) {
    told.clear();
    ScriptedRandom& step = Draws().Int(0).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f);
    events->TryTriggerExplorationEvent();
    EXPECT_EQ(told, (Told{"A", entry}));
    EXPECT_EQ(Notice(), entry);
    EXPECT_EQ(step.Remaining(), 4);
  }
  EXPECT_FALSE(events->IsHintChainActive());
  EXPECT_EQ(events->currentHintIndex, 0);

  // The fourth step rolls as usual again.
  told.clear();
  ScriptedRandom& fourth = Draws().Int(0).Float(0.5f).Float(0.0f).Float(0.0f).Float(0.5f).Float(0.5f);
  events->TryTriggerExplorationEvent();
  EXPECT_EQ(told, (Told{"A", "L"}));
  EXPECT_EQ(fourth.Remaining(), 0);
  EXPECT_EQ(fourth.mismatches, 0);
}

TEST_F(ExplorationEventTest, OnlyAChainWithExactlyTheHintsTriggerStarts) {
  events->hintChains = {Chain("bell", {Ev(Type::Hint, "B1")}), Chain("Bell", {Ev(Type::Hint, "C1")}),
                        Chain("bell", {Ev(Type::Hint, "D1")})};
  struct Case {
    const char* trigger;
    std::vector<int> picks;  // the uniform pick among the matching chains, when there are some
    const char* firstEntry;  // null: no chain
  };
  for (Case c : {Case{"", {}, nullptr}, Case{"bel", {}, nullptr}, Case{"Bell", {0}, "C1"}, Case{"bell", {1}, "D1"}}) {
    SCOPED_TRACE(c.trigger);
    events->activeHintChain.reset();
    told.clear();
    events->hintEvents = {Ev(Type::Hint, "H", 1.0f, c.trigger)};
    ScriptedRandom& draws = Draws().Float(0.0f).Float(0.0f);
    for (int p : c.picks) draws.Int(p);
    events->TryTriggerExplorationEvent();
    EXPECT_EQ(told, Told{"H"});  // the hint is told either way
    EXPECT_EQ(draws.Remaining(), 0);
    if (!c.firstEntry) {
      EXPECT_FALSE(events->IsHintChainActive());
      continue;
    }
    ASSERT_TRUE(events->IsHintChainActive());
    told.clear();
    events->TryTriggerExplorationEvent();
    EXPECT_EQ(told, Told{c.firstEntry});
  }
}

TEST_F(ExplorationEventTest, ARandomChainStartsPartWayIn) {
  events->hintChains = {Chain("a", {Ev(Type::Hint, "A1")}), Chain("b", {Ev(Type::Hint, "B1"), Ev(Type::Hint, "B2"),
                                                                        Ev(Type::Hint, "B3"), Ev(Type::Hint, "B4")})};
  Draws().Int(1).Int(2);
  events->ActivateRandomHintChain();
  ASSERT_TRUE(events->IsHintChainActive());
  EXPECT_EQ(events->activeHintChain->triggerKey, "b");
  EXPECT_EQ(events->currentHintIndex, 2);
  events->TryTriggerExplorationEvent();
  events->TryTriggerExplorationEvent();
  EXPECT_EQ(told, (Told{"B3", "B4"}));
  EXPECT_FALSE(events->IsHintChainActive());

  events->hintChains.clear();
  events->ActivateRandomHintChain();
  EXPECT_FALSE(events->IsHintChainActive());
}

TEST_F(ExplorationEventTest, AChainLeftWithNothingToTellGivesTheStepBack) {
  // Only code can empty a chain (the data refuses one); the step must not read past its end.
  events->lootEvents = {Ev(Type::SpecialLoot, "L")};
  events->activeHintChain = Chain("bell", {});
  Draws().Float(0.5f).Float(0.0f).Float(0.0f).Float(0.5f).Float(0.5f);
  events->TryTriggerExplorationEvent();
  EXPECT_EQ(told, Told{"L"});
  EXPECT_FALSE(events->IsHintChainActive());
}

// --- what each event does -----------------------------------------------------------------------

TEST_F(ExplorationEventTest, TheTextIsTheKeysThenTheTextThenTheTypeName) {
  ExplorationEventDefinition keyed = Ev(Type::Hint, "plain");
  keyed.messageKey = "_action_travel_cancel";
  struct Case {
    ExplorationEventDefinition evt;
    std::string shown;
  };
  for (const Case& c : {Case{keyed, L("_action_travel_cancel")}, Case{Ev(Type::Hint, "plain"), "plain"},
                        Case{Ev(Type::DevicePing, ""), "#DevicePing"}, Case{Ev(Type::Fight, ""), "#Fight"}}) {
    SCOPED_TRACE(c.shown);
    events->HandleExplorationEvent(c.evt);
    EXPECT_EQ(Notice(), c.shown);  // a fight without a battle system keeps its text
  }
}

class ExplorationMicroLootTest : public ExplorationEventTest {
 protected:
  void SetUp() override {
    ExplorationEventTest::SetUp();
    pack.uniqueId = "test_pack";
    pack.itemName = "_item_medkit_rag_bandages";
    pack.TierNumeral = "II";
    pack.itemType = ItemType::Backpack;
    pack.minLvl = 1;
    // The find is made at place 5, not the first: a caller passing another level shows in the
    // item's level. Its base table gives only weapons (of which there is no kind); its modifiers
    // turn that into backpacks, so a caller that forgets the modifiers finds nothing.
    manager->SetLocation(far);
    player->currentLocation = far;
    far->dropChances.categoryChances = {{DropCategory::Backpack, 0}, {DropCategory::Weapon, 5}};
    far->dropModifiers = {{DropCategory::Weapon, -5}, {DropCategory::Backpack, 2}, {DropCategory::Backpack, 3}};
    events->lootEvents = {Ev(Type::MicroLoot, "")};
  }
  void TearDown() override {
    ItemDatabase::Clear();
    ExplorationEventTest::TearDown();
  }
  // Hint missed, loot hit and picked; the find's own draws follow from the fallback source.
  void RollTheFind() {
    Draws().Float(0.99f).Float(0.0f).Float(0.0f);
    events->TryTriggerExplorationEvent();
  }
  ItemBase pack;
};

TEST_F(ExplorationMicroLootTest, AFindGoesIntoTheBackpackAndShowsItsColouredNameAndTier) {
  ItemDatabase::Register(&pack);
  RollTheFind();
  ASSERT_EQ(player->inventory->FilledSlotCount(), 1);
  const ItemInstance* item = player->inventory->GetItem(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->baseData, &pack);
  EXPECT_EQ(item->itemLvl, far->id);
  // The type name shown first is replaced by the find.
  EXPECT_EQ(Notice(),
            FormatIndexed(L("_action_loot_found_item"), {ItemUtils::GetRarityHex(item->rarity), "Rag Bandages II"}));
  EXPECT_EQ(InteractSounds(), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[MicroLoot] Отримано: _item_medkit_rag_bandages"));
}

TEST_F(ExplorationMicroLootTest, APlaceThatGivesNothingSaysSo) {
  RollTheFind();  // no definition fits
  EXPECT_EQ(player->inventory->FilledSlotCount(), 0);
  EXPECT_EQ(Notice(), L("_action_loot_found_nothing"));
  EXPECT_EQ(InteractSounds(), 0);
}

TEST_F(ExplorationMicroLootTest, AFindWithoutABackpackIsKeptNotDestroyed) {
  ItemDatabase::Register(&pack);
  player->inventory = nullptr;
  RollTheFind();
  ASSERT_EQ(manager->undeliveredLoot.size(), 1u);
  EXPECT_EQ(manager->undeliveredLoot[0]->baseData, &pack);
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning,
                    "[MicroLoot] Рюкзак не прийняв знахідку _item_medkit_rag_bandages; її збережено поза рюкзаком."));
  EXPECT_EQ(Notice(), FormatIndexed(L("_action_loot_found_item"),
                                    {ItemUtils::GetRarityHex(manager->undeliveredLoot[0]->rarity), "Rag Bandages II"}));
}

// The find's affixes are rolled against the player's own Rarity: the same draws give the same
// item as the generator asked with that Rarity, and (for some seed) another than with Rarity 0.
TEST_F(ExplorationMicroLootTest, AFindIsRolledWithThePlayersRarity) {
  ItemDatabase::Register(&pack);
  AffixDatabase::Load();
  AffixLimitDatabase::Initialize();
  player->bonusFromEquipment.Rarity = 100.0f;
  const auto modifiers = far->GetDropModifiersAsDictionary();
  const CategoryWeights weights = far->dropChances.GetEffectiveChances(&modifiers);
  const auto affixesWith = [&](unsigned seed, float rarity) {
    Random::SetSource(std::make_shared<SeededRandom>(seed));
    auto item = LootGenerator::GenerateMicroLoot(far->id, weights, rarity);
    return item ? static_cast<int>(item->rarity) : -1;
  };
  bool rarityTold = false;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Random::SetSource(std::make_shared<SeededRandom>(seed));
    const ItemInstance* found = manager->GiveMicroLoot();
    ASSERT_NE(found, nullptr);
    const int got = static_cast<int>(found->rarity);
    EXPECT_EQ(got, affixesWith(seed, 100.0f));
    rarityTold = rarityTold || got != affixesWith(seed, 0.0f);
  }
  EXPECT_TRUE(rarityTold);
}

TEST_F(ExplorationMicroLootTest, WithoutAPlaceThereIsNoFind) {
  ItemDatabase::Register(&pack);
  manager->SetLocation(nullptr);
  EXPECT_EQ(manager->GiveMicroLoot(), nullptr);
  EXPECT_EQ(player->inventory->FilledSlotCount(), 0);
}

class ExplorationFightTest : public ExplorationEventTest {
 protected:
  void SetUp() override {
    ExplorationEventTest::SetUp();
    mutant.id = "test_rat";
    mutant.displayName = "_mutant_test_rat";
    mutant.minLocationLevel = 1;
    mutant.stats.maxHealth = 10;
    events->fightEvents = {Ev(Type::Fight, "ambush")};
  }
  void TearDown() override {
    MutantDatabase::Clear();
    ExplorationEventTest::TearDown();
  }
  BattleSystem* AddBattle() {
    return BuildLayout(GetScene(),
                       R"({"name":"Battle","BattleSystem":{},"children":[{"name":"BattlePanel","active":false}]})")
        ->GetComponent<BattleSystem>();
  }
  // Hint and loot missed, the fight hit and picked, then the mutant pick.
  void FightDraws() { Draws().Float(0.99f).Float(0.99f).Float(0.0f).Float(0.0f).Int(0).Float(0.99f); }
  bool BattlePaused() const { return HasAny(manager->pauseReasons, PauseReason::Battle); }

  MutantDefinition mutant;
};

TEST_F(ExplorationFightTest, AFightHoldsAutomaticExplorationUntilTheBattleEnds) {
  BattleSystem* battle = AddBattle();
  MutantDatabase::Register(&mutant);
  manager->StartAutoExploration();
  Wait(0.5f);
  FightDraws();
  Wait(0.5f);  // the first step ends and its events run
  ASSERT_TRUE(battle->isBattleActive);
  EXPECT_EQ(battle->mutant, &mutant);
  EXPECT_TRUE(BattlePaused());
  EXPECT_FALSE(manager->isAutoExploring);
  EXPECT_EQ(Notice(), "ambush");  // no message of its own
  EXPECT_EQ(InteractSounds(), 0);

  events->fightEvents.clear();  // later steps may roll anything but another fight
  Wait(3.0f);
  EXPECT_EQ(here->explorationSteps, 1);  // held

  battle->EndBattle(false, true);
  EXPECT_FALSE(BattlePaused());
  Wait(1.1f);
  EXPECT_EQ(here->explorationSteps, 2);  // the same routine goes on
  EXPECT_TRUE(manager->HasAutoExplorationRoutine());
}

// At place 5 only a mutant of level 5 and up is about: a fight that asked for another level (the
// first place's, say) would find none or scale it wrongly.
TEST_F(ExplorationFightTest, TheFightIsForThePlaceThePlayerStandsAt) {
  BattleSystem* battle = AddBattle();
  mutant.minLocationLevel = 5;
  MutantDatabase::Register(&mutant);
  manager->SetLocation(far);
  player->currentLocation = far;
  FightDraws();
  manager->StartExploration();
  Wait(ExplorationManager::kStepDuration);
  ASSERT_TRUE(battle->isBattleActive);
  EXPECT_EQ(battle->mutant, &mutant);
  EXPECT_EQ(battle->currentMutant->level, far->id);
  EXPECT_EQ(battle->LocationLevel, far->id);
}

TEST_F(ExplorationFightTest, AFightThatFindsNoBattleOrNoMutantIsLoggedAndHoldsNothing) {
  struct Case {
    bool battle;
    bool mutantRegistered;
    LogLevel level;
    const char* line;
  };
  for (Case c : {Case{false, true, LogLevel::Error, "[Fight] BattleSystem не знайдено!"},
                 Case{true, false, LogLevel::Warning, "[Fight] Не знайдено мутанта для цієї локації"}}) {
    SCOPED_TRACE(c.line);
    if (c.battle) AddBattle();
    if (c.mutantRegistered) MutantDatabase::Register(&mutant);
    if (!c.mutantRegistered) MutantDatabase::Clear();
    FightDraws();
    events->TryTriggerExplorationEvent();
    EXPECT_TRUE(log->Contains(c.level, c.line));
    EXPECT_EQ(Notice(), "ambush");
    EXPECT_FALSE(BattlePaused());
  }
}

TEST_F(ExplorationFightTest, AFightThatCannotStartLeavesThePauseAsItWas) {
  BattleSystem* battle = AddBattle();
  MutantDatabase::Register(&mutant);
  struct Case {
    const char* name;
    bool firstFromAnEvent;
  };
  for (Case c : {Case{"a fight started elsewhere holds no pause", false},
                 Case{"the pause of the running fight stays for it to lift", true}}) {
    SCOPED_TRACE(c.name);
    if (c.firstFromAnEvent) {
      FightDraws();
      events->TryTriggerExplorationEvent();
    } else {
      battle->StartBattle(&mutant, nullptr, 0);
    }
    ASSERT_TRUE(battle->isBattleActive);
    FightDraws();
    events->TryTriggerExplorationEvent();  // a manual step during the fight rolls another
    EXPECT_EQ(BattlePaused(), c.firstFromAnEvent);
    battle->EndBattle(false, true);
    EXPECT_FALSE(BattlePaused());
  }
}

TEST_F(ExplorationEventTest, AKitEventGivesExactlyOneKitOfTheRolledRarity) {
  events->upgradeKitEvents = {Ev(Type::UpgradeKitDrop, "crate")};
  const int before = static_cast<int>(player->upgradeKits.GetCount(ItemRarity::Rare));
  // Hint, loot and fight missed, the kit hit and picked; the rarity table's six steps (two
  // succeed: Rare), then the count, drawn from 1..1.
  ScriptedRandom& draws = Draws().Float(0.99f).Float(0.99f).Float(0.99f).Float(0.0f).Float(0.0f);
  for (float step : {0.0f, 0.0f, 0.99f, 0.99f, 0.99f, 0.99f}) draws.Float(step);
  draws.Int(1);
  events->TryTriggerExplorationEvent();
  EXPECT_EQ(draws.Remaining(), 0);
  EXPECT_EQ(draws.mismatches, 0);
  EXPECT_EQ(static_cast<int>(player->upgradeKits.GetCount(ItemRarity::Rare)), before + 1);
  EXPECT_EQ(Notice(), FormatIndexed(L("_action_loot_found_parts"), {"0080FF", L("Rare"), 1}));
  EXPECT_EQ(InteractSounds(), 1);
  EXPECT_EQ(told, Told{"crate"});
}

TEST_F(ExplorationEventTest, AKitEventWithoutAPlayerIsLogged) {
  GameManager::Instance->Player = nullptr;
  events->HandleExplorationEvent(Ev(Type::UpgradeKitDrop, "crate"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "[UpgradeKitDrop] Гравця не знайдено"));
  EXPECT_EQ(Notice(), "crate");
  EXPECT_EQ(InteractSounds(), 0);
}

// --- in the step --------------------------------------------------------------------------------

TEST_F(ExplorationEventTest, TheStepRollsItsEventsAfterTheLockIsGoneAndInThePlaceItArrivedAt) {
  events->atmosphericEvents = {Ev(Type::Atmosphere, "A")};
  int lockAtEvent = -1;
  Location* whereAtEvent = nullptr;
  events->OnEventHandled.Subscribe([&](const ExplorationEventDefinition&) {
    lockAtEvent = LockCount();
    whereAtEvent = manager->currentLocation;
  });
  manager->SetTargetLocation(there, 1);
  Step();
  EXPECT_EQ(told, Told{"A"});
  EXPECT_EQ(lockAtEvent, 0);
  EXPECT_EQ(whereAtEvent, there);
  Frames(1);
  EXPECT_TRUE(Find("World/Notice")->GetComponent<Label>()->text.starts_with("A"));
}

}  // namespace
}  // namespace ash::test
