#include <gtest/gtest.h>

#include <set>

#include "combat/MutantDefinition.h"
#include "core/GameContext.h"
#include "items/LootGenerator.h"
#include "items/LootTestSupport.h"
#include "player/PlayerCharacter.h"

namespace ash::test {
namespace {

using Types = std::vector<ItemType>;

TEST(LootCategories, TypesOfEachCategory) {
  struct Case {
    DropCategory category;
    Types types;
  };
  const Case cases[] = {
      {DropCategory::Armor,
       {ItemType::Helmet, ItemType::BodyArmor, ItemType::Pants, ItemType::Boots, ItemType::TacticalVest}},
      {DropCategory::Backpack, {ItemType::Backpack}},
      {DropCategory::Weapon, {ItemType::Weapon, ItemType::SecondaryWeapon}},
      {DropCategory::Grenade, {ItemType::Grenade}},
      {DropCategory::Medical, {ItemType::Medkit}},
      {DropCategory::Detector, {ItemType::Detector}},
      {DropCategory::Amulet, {ItemType::Amulet}},
      {DropCategory::Artifact, {ItemType::Artifact}},
      {static_cast<DropCategory>(42), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LootGenerator::GetItemTypesByCategory(c.category), c.types) << static_cast<int>(c.category);
}

using LootCategoryRoll = ItemTest;

// One draw in [0, total), walked through the weights in their order: the same draw lands in
// another category when the order changes.
TEST_F(LootCategoryRoll, TheWalkFollowsTheTableOrder) {
  const CategoryWeights armorFirst{{DropCategory::Armor, 10}, {DropCategory::Weapon, 5}};
  const CategoryWeights weaponFirst{{DropCategory::Weapon, 5}, {DropCategory::Armor, 10}};
  struct Case {
    const CategoryWeights* table;
    int draw;
    DropCategory expected;
  };
  for (const Case& c : {Case{&armorFirst, 0, DropCategory::Armor}, Case{&armorFirst, 9, DropCategory::Armor},
                        Case{&armorFirst, 10, DropCategory::Weapon}, Case{&armorFirst, 14, DropCategory::Weapon},
                        Case{&weaponFirst, 3, DropCategory::Weapon}, Case{&weaponFirst, 5, DropCategory::Armor}}) {
    Draws().Int(c.draw);
    EXPECT_EQ(LootGenerator::RollDropCategory(*c.table), c.expected) << "draw " << c.draw;
    ASSERT_EQ(random->asked.size(), 1u);
    EXPECT_EQ(random->asked[0].hi, 15.0f);
    EXPECT_FALSE(random->asked[0].isFloat);
  }
}

// Location modifiers: Armor -10 takes the armour weight to 0, Artifact +4 makes artifacts possible.
TEST_F(LootCategoryRoll, ModifiedWeightsOfALocation) {
  const DropCategoryChanceTable table;
  const CategoryWeights modifiers{{DropCategory::Armor, -10}, {DropCategory::Artifact, 4}};
  const CategoryWeights weights = table.GetEffectiveChances(&modifiers);
  Draws().Int(0);
  EXPECT_EQ(LootGenerator::RollDropCategory(weights), DropCategory::Weapon);  // Armor weighs nothing now
  EXPECT_EQ(random->asked[0].hi, 18.0f);
  Draws().Int(17);
  EXPECT_EQ(LootGenerator::RollDropCategory(weights), DropCategory::Artifact);
}

// No positive total: no draw, and the walk's fallback is Weapon.
TEST_F(LootCategoryRoll, NothingToWeighGivesWeapon) {
  const CategoryWeights zeros{{DropCategory::Armor, 0}, {DropCategory::Medical, 0}};
  const CategoryWeights negative{{DropCategory::Armor, -3}, {DropCategory::Medical, 1}};
  const CategoryWeights empty;
  for (const CategoryWeights* table : {&zeros, &negative, &empty}) {
    Draws();
    EXPECT_EQ(LootGenerator::RollDropCategory(*table), DropCategory::Weapon);
    EXPECT_TRUE(random->asked.empty());
  }
}

class LootWindow : public LootTest {
 protected:
  // Every definition a generator can give for the level: one run per scripted pick index.
  template <typename Generate>
  std::set<std::string> Reachable(Generate generate, int count) {
    std::set<std::string> ids;
    for (int i = 0; i < count; ++i) {
      auto& draws = Draws();
      draws.Int(i);
      if (auto item = generate()) ids.insert(item->baseData->uniqueId);
    }
    return ids;
  }
};

// Random loot lies in the eight levels ending at the location's level; a gate of 0 never
// qualifies; artifacts take any drop category, micro loot only Default definitions.
TEST_F(LootWindow, LevelWindowOfArtifactsAndMicroLoot) {
  std::vector<ItemBase> defs;
  for (int level : {0, 1, 2, 3, 4, 9, 10, 11})
    defs.push_back(Def("art" + std::to_string(level), ItemType::Artifact, level));
  defs.push_back(Def("art_special3", ItemType::Artifact, 3));
  defs.back().dropCategory = ItemDropCategory::Special;
  for (const auto& d : defs) ItemDatabase::Register(&d);

  using Ids = std::set<std::string>;
  struct Case {
    int level;
    Ids artifacts;
  };
  for (const Case& c :
       {Case{1, {"art1"}}, Case{3, {"art1", "art2", "art3", "art_special3"}},
        Case{10, {"art3", "art4", "art9", "art10", "art_special3"}}, Case{11, {"art4", "art9", "art10", "art11"}}}) {
    EXPECT_EQ(Reachable([&] { return LootGenerator::GenerateArtifact(c.level, 5); }, 8), c.artifacts) << c.level;
    Ids micro = c.artifacts;
    micro.erase("art_special3");
    // Micro loot draws the category and the type before the definition.
    std::set<std::string> found;
    for (int i = 0; i < 8; ++i) {
      Draws().Int(0).Int(0).Int(i);
      if (auto item = LootGenerator::GenerateMicroLoot(c.level, {{DropCategory::Artifact, 1}}, 0.0f)) {
        found.insert(item->baseData->uniqueId);
      }
    }
    EXPECT_EQ(found, micro) << c.level;
  }
  EXPECT_EQ(LootGenerator::MinAllowedLevel(3), 1);
  EXPECT_EQ(LootGenerator::MinAllowedLevel(10), 3);
  EXPECT_EQ(LootGenerator::MinAllowedLevel(-4), 1);
}

// The order of the draws: category, type, definition, the stat roll, one draw per affix step,
// then the affix pick. The item is at the location's level.
TEST_F(LootWindow, MicroLootDrawsInOrder) {
  const ItemBase knife = Def("knife", ItemType::SecondaryWeapon, 1);  // below the window
  const ItemBase pistol = Def("pistol", ItemType::SecondaryWeapon, 5);
  ItemBase flare = Def("flare", ItemType::SecondaryWeapon, 6);
  flare.dropCategory = ItemDropCategory::Special;  // never a random find
  const ItemBase revolver = Def("revolver", ItemType::SecondaryWeapon, 9);
  const ItemBase cannon = Def("cannon", ItemType::SecondaryWeapon, 12);  // above the level
  for (const ItemBase* d : std::initializer_list<const ItemBase*>{&knife, &pistol, &flare, &revolver, &cannon}) {
    ItemDatabase::Register(d);
  }
  AffixDatabase::All.push_back(Affix("AddDamage", {ItemType::SecondaryWeapon}, {{1, 0, 2.0f, 4.0f, "I"}}));

  auto& draws = Draws();
  draws.Int(12).Int(1).Int(1);  // Weapon (12 - 10 < 5), SecondaryWeapon, the second candidate
  StatRoll(draws);
  draws.Float(0.4f).Float(0.0f);  // step 1 succeeds; step 2 has chance 0 at rarity 3
  draws.Int(0).Segmented(0.5f);   // the affix and its value
  const CategoryWeights weights{{DropCategory::Armor, 10}, {DropCategory::Weapon, 5}};
  const auto item = LootGenerator::GenerateMicroLoot(10, weights, 3.0f);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->baseData, &revolver);
  EXPECT_EQ(item->itemLvl, 10);
  EXPECT_EQ(random->mismatches, 0);
  EXPECT_EQ(random->Remaining(), 0);
  EXPECT_EQ(random->asked.size(), 3u + 32u + 2u + 3u);
  EXPECT_EQ(random->asked[0].hi, 15.0f);
  EXPECT_EQ(random->asked[1].hi, 2.0f);
  EXPECT_EQ(random->asked[2].hi, 2.0f);
  ASSERT_EQ(item->affixes.Count(), 1);
  EXPECT_FLOAT_EQ(item->affixes.Find("AddDamage")->value, 3.0f);
  EXPECT_EQ(item->rarity, ItemRarity::Uncommon);
}

TEST_F(LootWindow, MicroLootWithoutACandidateGivesNothing) {
  const ItemBase helmet = Def("helmet", ItemType::Helmet, 1);
  ItemDatabase::Register(&helmet);
  Draws().Int(0).Int(1);  // Armor, then BodyArmor: none registered
  EXPECT_EQ(LootGenerator::GenerateMicroLoot(4, {{DropCategory::Armor, 1}}, 0.0f), nullptr);
  EXPECT_EQ(random->asked.size(), 2u);
  Draws();
  EXPECT_EQ(LootGenerator::GenerateMicroLoot(4, {{static_cast<DropCategory>(42), 1}}, 0.0f), nullptr);
  EXPECT_EQ(random->asked.size(), 1u);  // only the category draw
  EXPECT_TRUE(log->Lines().empty());
}

// Artifacts: a warning when the window is empty; otherwise every grid column beyond five adds 5
// to the player's rarity (here 7: the second step needs 22).
TEST_F(LootWindow, ArtifactsAndTheGridBonus) {
  EXPECT_EQ(LootGenerator::CalculateEffectiveRarityBonus(4, 7.0f), 7.0f);
  EXPECT_EQ(LootGenerator::CalculateEffectiveRarityBonus(5, 7.0f), 7.0f);
  EXPECT_EQ(LootGenerator::CalculateEffectiveRarityBonus(8, 7.0f), 22.0f);

  Draws();
  EXPECT_EQ(LootGenerator::GenerateArtifact(12, 5), nullptr);
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "[LootGenerator] Не знайдено артефактів для рівня 12 (мінімальний рівень 5)."));
  EXPECT_TRUE(random->asked.empty());

  const ItemBase pearl = Def("pearl", ItemType::Artifact, 10);
  ItemDatabase::Register(&pearl);
  AffixDatabase::All.push_back(Affix("AddLifeArt_1", {ItemType::Artifact}, {{1, 0, 1.0f, 2.0f, "I"}}));
  GameContext game;
  PlayerCharacter player;
  player.bonusFromEquipment.Rarity = 7.0f;
  game.Player = &player;
  GameContext::Current = &game;
  struct Case {
    int gridSizeX;
    int affixes;
  };
  for (const Case& c : {Case{4, 0}, Case{7, 0}, Case{8, 1}, Case{12, 1}}) {
    auto& draws = Draws();
    draws.Int(0);
    StatRoll(draws);
    draws.Float(0.9f).Float(0.99f);  // the first step fails; the second succeeds only at 22 or more
    const auto item = LootGenerator::GenerateArtifact(12, c.gridSizeX);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->affixes.Count(), c.affixes) << "grid " << c.gridSizeX;
    EXPECT_EQ(item->itemLvl, 12);
  }
  GameContext::Current = nullptr;
}

TEST_F(LootWindow, RarityWithoutAPlayerIsZero) {
  ASSERT_EQ(GameContext::Current, nullptr);
  EXPECT_EQ(LootGenerator::GetPlayerRarityStatSafe(), 0.0f);
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "[LootGenerator] PlayerCharacter не знайдено, використовую базовий rarity = 0"));
  GameContext game;
  GameContext::Current = &game;
  log->Clear();
  EXPECT_EQ(LootGenerator::GetPlayerRarityStatSafe(), 0.0f);  // a game without a player
  EXPECT_EQ(log->Count(LogLevel::Warning), 1);
  PlayerCharacter player;
  player.bonusFromEquipment.Rarity = 12.5f;
  game.Player = &player;
  EXPECT_EQ(LootGenerator::GetPlayerRarityStatSafe(), 12.5f);
  GameContext::Current = nullptr;
}

using LootPhases = LootTest;

// The highest phase the level reaches (of equal gates the later listed), the lowest when it
// reaches none; at the fight's level, without affixes, the authored list left as it was.
TEST_F(LootPhases, TheHighestPhaseTheLevelReaches) {
  const ItemBase early = Def("early", ItemType::Amulet, 1);
  const ItemBase middle = Def("middle", ItemType::Amulet, 5);
  const ItemBase late = Def("late", ItemType::Amulet, 12);
  const ItemBase twinA = Def("twinA", ItemType::Weapon, 3);
  const ItemBase twinB = Def("twinB", ItemType::Weapon, 3);
  const ItemBase gateZero = Def("gateZero", ItemType::Weapon, 0);
  AffixDatabase::All.push_back(Affix("AddLife", {ItemType::Amulet, ItemType::Weapon}, {{1, 0, 1.0f, 2.0f, "I"}}));
  const std::vector<const ItemBase*> amulets{&late, &early, &middle};
  const std::vector<const ItemBase*> twins{&twinA, nullptr, &twinB};
  const std::vector<const ItemBase*> withZero{&twinA, &gateZero};
  struct Case {
    const std::vector<const ItemBase*>* phases;
    int level;
    const ItemBase* expected;
  };
  for (const Case& c :
       {Case{&amulets, 7, &middle}, Case{&amulets, 0, &early}, Case{&amulets, 20, &late}, Case{&amulets, 12, &late},
        Case{&twins, 5, &twinB}, Case{&twins, 1, &twinA}, Case{&withZero, 1, &gateZero}}) {
    Draws();
    const auto item = LootGenerator::GenerateSpecificPhasedItem(*c.phases, c.level);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->baseData, c.expected) << c.expected->uniqueId << " at " << c.level;
    EXPECT_EQ(item->itemLvl, c.level);
    EXPECT_TRUE(item->affixes.Empty());
    EXPECT_EQ(random->asked.size(), 32u);  // the stat roll and nothing else
  }
  EXPECT_EQ(amulets, (std::vector<const ItemBase*>{&late, &early, &middle}));
  EXPECT_EQ(LootGenerator::GenerateSpecificPhasedItem({}, 5), nullptr);
  EXPECT_EQ(LootGenerator::GenerateSpecificPhasedItem({nullptr}, 5), nullptr);
}

class MutantLoot : public LootTest {
 protected:
  void SetUp() override {
    LootTest::SetUp();
    for (const ItemBase* d : {&helmet, &medkit, &trophyLow, &trophyHigh}) ItemDatabase::Register(d);
    mutant.guaranteedLoot = {{DropCategory::Armor, 0, 0.5f},
                             {DropCategory::Medical, 5, 1.0f},   // not below level 5
                             {DropCategory::Detector, 0, 1.0f},  // no detector exists
                             {DropCategory::Medical, 0, 1.0f}};
    mutant.specialLoot = {{{&trophyHigh, &trophyLow}, 0, 0.3f}};
  }
  ItemBase helmet = Def("helmet", ItemType::Helmet, 1);
  ItemBase medkit = Def("medkit", ItemType::Medkit, 1);
  ItemBase trophyLow = Def("trophy_low", ItemType::Amulet, 1);
  ItemBase trophyHigh = Def("trophy_high", ItemType::Amulet, 8);
  MutantDefinition mutant;
};

// Entries in list order, guaranteed ones first; the chance draw passes when it is at most the
// chance; an entry above the level draws nothing; each guaranteed drop is a micro-loot roll of
// its one category at weight 100.
TEST_F(MutantLoot, GuaranteedThenSpecialInListOrder) {
  auto& draws = Draws();
  draws.Float(0.5f).Int(99).Int(0).Int(0);  // armour: chance met exactly; category; Helmet; the helmet
  StatRoll(draws).Float(0.9f).Float(0.9f);  // no affixes
  draws.Float(1.0f).Int(0).Int(0);          // detector: passes, but there is none
  draws.Float(1.0f).Int(50).Int(0).Int(0);  // medkit
  StatRoll(draws).Float(0.9f).Float(0.9f);
  draws.Float(0.3f);  // special drop: chance met exactly
  StatRoll(draws);
  const auto items = LootGenerator::GenerateLootForMutant(mutant, 3, 0.0f);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->baseData, &helmet);
  EXPECT_EQ(items[1]->baseData, &medkit);
  EXPECT_EQ(items[2]->baseData, &trophyLow);  // level 3 reaches only the first phase
  for (const auto& item : items) EXPECT_EQ(item->itemLvl, 3);
  EXPECT_EQ(random->mismatches, 0);
  EXPECT_EQ(random->Remaining(), 0);
  EXPECT_EQ(random->asked[1].hi, 100.0f);
}

TEST_F(MutantLoot, MissedChancesAndLevelGates) {
  auto& draws = Draws();
  draws.Float(0.51f);                      // armour misses
  draws.Float(1.0f).Int(0).Int(0).Int(0);  // from level 5 on, the gated medkit drops
  StatRoll(draws).Float(0.9f).Float(0.9f);
  draws.Float(1.0f).Int(0).Int(0);         // detector: nothing
  draws.Float(1.0f).Int(0).Int(0).Int(0);  // medkit
  StatRoll(draws).Float(0.9f).Float(0.9f);
  draws.Float(0.31f);  // special misses
  const auto items = LootGenerator::GenerateLootForMutant(mutant, 8, 0.0f);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->baseData, &medkit);
  EXPECT_EQ(items[1]->baseData, &medkit);
  EXPECT_EQ(random->mismatches, 0);
  EXPECT_EQ(random->Remaining(), 0);
  EXPECT_EQ(random->asked.size(), 1u + 38u + 3u + 38u + 1u);
}

}  // namespace
}  // namespace ash::test
