/*
 * Follows mutant definitions from JSON text to the shared MutantDatabase. The first tests call
 * FromJson directly with a small item lookup and check values, defaults and error texts. The scene
 * tests write a temporary asset folder, build a layout with a mutant and an item registry, and
 * look at what got registered and logged. A malformed record is dropped with an error, while an
 * unknown item id only drops out of that mutant's special loot. Since the databases outlive an
 * engine, a second scene must find the same definitions and stay silent.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "combat/CombatComponents.h"
#include "combat/MutantRegistry.h"
#include "combat/MutantTestSupport.h"
#include "items/ItemComponents.h"
#include "items/ItemRegistry.h"
#include "platform/Engine.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "support/TempDir.h"

namespace ash::test {
namespace {

using MutantRecord = MutantTest;

TEST_F(MutantRecord, ReadsEveryField) {
  // The parsed definition keeps pointers to these two items, so they must outlive it.
  const ItemBase badge = Def("badge", ItemType::Amulet, 10);
  const ItemBase harpoon = Def("harpoon", ItemType::Weapon, 18);
  // Stands in for the item database; null means no such item, which FromJson reports through
  // unresolved and does not treat as an error.
  auto resolve = [&](std::string_view id) -> const ItemBase* {
    return id == "badge" ? &badge : id == "harpoon" ? &harpoon : nullptr;
  };
  // Some fields are left out on purpose to show their defaults: the second cluster has no
  // increments and the first guaranteed entry no minimum level.
  const auto node = nlohmann::json::parse(R"({
    "id": "brute", "displayName": "_mutant_brute", "minLocationLevel": 8, "mutantSprite": "mutant_brute",
    "attackSound": "MutantSlam", "stats": {"maxHealth": 44, "damage": 8.5, "armor": 1.5},
    "scalingModel": {"type": "Clustered", "name": "brute_growth", "levelOffset": -2,
      "clusters": [{"startLevel": 1, "endLevel": 10, "hpIncreasePerLevel": 20, "dmgIncreasePerLevel": 3,
                    "armorIncreasePerLevel": 0.4}, {"startLevel": 11, "endLevel": 60}]},
    "guaranteedLoot": [{"category": "Armor", "dropChance": 0.3}, {"category": "Artifact", "minLocationLevel": 6,
                        "dropChance": 0.05}],
    "specialLoot": [{"specificItemBases": ["harpoon", "missing", "badge"], "minLocationLevel": 8, "dropChance": 0.06}]
  })");
  // Only error goes with a refused record; unknown collects unread field names and unresolved the
  // item ids without a definition, and both leave the record usable.
  std::string error, unknown, unresolved;
  const auto d = MutantDefinition::FromJson(node, resolve, error, &unknown, &unresolved);
  ASSERT_TRUE(d) << error;
  EXPECT_TRUE(unknown.empty()) << unknown;
  EXPECT_EQ(unresolved, "missing");
  EXPECT_EQ(d->id, "brute");
  EXPECT_EQ(d->displayName, "_mutant_brute");
  EXPECT_EQ(d->minLocationLevel, 8);
  EXPECT_EQ(d->mutantSprite, "mutant_brute");
  EXPECT_EQ(d->attackSound, "MutantSlam");
  EXPECT_EQ(d->stats.maxHealth, 44.0f);
  EXPECT_EQ(d->stats.damage, 8.5f);
  EXPECT_EQ(d->stats.armor, 1.5f);
  ASSERT_TRUE(d->scalingModel);
  // The definition holds its model through a base type, so the cast also checks that "Clustered"
  // built the right kind.
  const auto* model = dynamic_cast<const ClusteredScalingModel*>(d->scalingModel.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name, "brute_growth");
  EXPECT_EQ(model->levelOffset, -2);
  ASSERT_EQ(model->clusters.size(), 2u);
  EXPECT_EQ(model->clusters[0].armorIncreasePerLevel, 0.4f);
  EXPECT_EQ(model->clusters[1].startLevel, 11);
  EXPECT_EQ(model->clusters[1].hpIncreasePerLevel, 0.0f);
  ASSERT_EQ(d->guaranteedLoot.size(), 2u);
  EXPECT_EQ(d->guaranteedLoot[0].category, DropCategory::Armor);
  EXPECT_EQ(d->guaranteedLoot[0].minLocationLevel, 0);
  EXPECT_EQ(d->guaranteedLoot[1].category, DropCategory::Artifact);
  EXPECT_EQ(d->guaranteedLoot[1].minLocationLevel, 6);
  EXPECT_EQ(d->guaranteedLoot[1].dropChance, 0.05f);
  ASSERT_EQ(d->specialLoot.size(), 1u);
  // The ids were harpoon, missing, badge: the unresolved one is taken out without leaving a null,
  // and the others keep their order.
  EXPECT_EQ(d->specialLoot[0].specificItemBases, (std::vector<const ItemBase*>{&harpoon, &badge}));
  EXPECT_EQ(d->specialLoot[0].minLocationLevel, 8);

  // Defaults: base 10/3/0, no model, no loot.
  const auto bare = MutantDefinition::FromJson(nlohmann::json::parse(R"({"id":"x"})"), resolve, error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(bare->stats.maxHealth, 10.0f);
  EXPECT_EQ(bare->stats.damage, 3.0f);
  EXPECT_EQ(bare->stats.armor, 0.0f);
  EXPECT_FALSE(bare->scalingModel);
  EXPECT_TRUE(bare->guaranteedLoot.empty() && bare->specialLoot.empty());
}

TEST_F(MutantRecord, BadRecordsAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Each record breaks one rule, and the whole text is compared, so the path to the fault matters
  // too: nested fields carry prefixes such as "scalingModel: clusters[0]: ", with list positions
  // counted from 0.
  const Case cases[] = {
      {R"([1])", "the record is not an object"},
      {R"({"id":"x","minLocationLevel":"high"})", "field 'minLocationLevel' must be a whole number"},
      {R"({"id":"x","stats":{"damage":"lots"}})", "stats: field 'damage' must be a number"},
      {R"({"id":"x","guaranteedLoot":[{"category":"Pets","dropChance":1}]})",
       "guaranteedLoot[0]: field 'category' has the unknown value 'Pets'"},
      {R"({"id":"x","guaranteedLoot":[{"dropChance":1}]})", "guaranteedLoot[0]: no category"},
      {R"({"id":"x","guaranteedLoot":{"category":"Armor"}})", "field 'guaranteedLoot' must be a list"},
      {R"({"id":"x","scalingModel":{"type":"Linear"}})", "scalingModel: type 'Linear' is no scaling model"},
      {R"({"id":"x","scalingModel":{"clusters":[{"startLevel":1.5}]}})",
       "scalingModel: clusters[0]: field 'startLevel' must be a whole number"},
      {R"({"id":"x","specialLoot":[{"specificItemBases":[3]}]})",
       "specialLoot[0]: specificItemBases holds 3, which is no item id"},
  };
  // No item lookup is passed: the one record with special loot is refused because 3 is not an id,
  // not because an item was not found.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(MutantDefinition::FromJson(nlohmann::json::parse(c.json), nullptr, error)) << c.json;
    EXPECT_EQ(error, c.reason) << c.json;
  }
  // Misspelt fields are reported with their place, and the record is still read.
  std::string error, unknown;
  const auto d = MutantDefinition::FromJson(
      nlohmann::json::parse(R"({"id":"x","hp":3,"stats":{"health":5},"scalingModel":{"clusters":[{"end":4}]},
                               "guaranteedLoot":[{"category":"Armor","chance":1}]})"),
      nullptr, error, &unknown);
  ASSERT_TRUE(d) << error;
  // The json library sorts object keys, so this order comes from the way FromJson walks the record
  // and not from the text above.
  EXPECT_EQ(unknown, "hp, stats.health, scalingModel.clusters[0].end, guaranteedLoot[0].chance");
}

// The registry as the game scene holds it: it reads the folder, resolves the special loot through
// the item definitions (also when it is listed before the item registry) and registers in file
// order; a later scene registers the very same definitions without a single warning.
class MutantRegistryScene : public MutantTest {
 protected:
  // The component types are registered before any layout names them, and the files and asset root
  // are in place before a registry can look for its folder.
  void SetUp() override {
    MutantTest::SetUp();
    RegisterItemComponents();
    RegisterCombatComponents();
    root.Write("Kit/amulets.json",
               R"([{"uniqueId":"badge","itemType":"Amulet","minLvl":10,"dropCategory":"Special"}])");
    // Written before 01_hound.json, so a registry that went by creation order would put crow
    // first.
    root.Write("Pack/02_crow.json", R"({"id":"crow","minLocationLevel":3})");
    root.Write("Pack/01_hound.json",
               R"({"id":"hound","specialLoot":[{"specificItemBases":["badge"],"dropChance":0.1}]})");
    // A file may hold a single record or a list of them; a list keeps its own order, here toad
    // before eel despite the higher level.
    root.Write("Pack/03_pair.json", R"([{"id":"toad","minLocationLevel":11},{"id":"eel","minLocationLevel":9}])");
    // One sound record, one with a text where a number belongs, and one that is fine except for an
    // item id nobody defines.
    root.Write("Broken/01_bad.json", R"([{"id":"ok"},{"id":"bad","stats":{"maxHealth":"x"}},
                                         {"id":"lost","specialLoot":[{"specificItemBases":["nothing"]}]}])");
    Assets::SetRoot(root.Path());
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    // The engine and its scene go first, while what the base fixture set up still stands.
    engine.reset();
    MutantTest::TearDown();
  }
  // Puts the mutant registry ahead of the item registry, the harder order for resolving special
  // loot. The folder name is pasted into the JSON as it is, so it must not contain quotes or
  // backslashes.
  void Build(const std::string& mutantFolder) {
    BuildLayout(engine->GetScene(), R"({"name":"Systems","children":[
        {"name":"Mutants","MutantRegistry":{"folder":")" +
                                        mutantFolder + R"("}},
        {"name":"Items","ItemRegistry":{"folder":"Kit"}}]})");
  }
  TempDir root;
  std::unique_ptr<Engine> engine;
};

TEST_F(MutantRegistryScene, RegistersTheFolderInFileOrderOnCreation) {
  Build("Pack");
  EXPECT_EQ(IdsOf(MutantDatabase::GetAll()), (std::vector<std::string>{"hound", "crow", "toad", "eel"}));
  const MutantDefinition* hound = MutantDatabase::GetById("hound");
  ASSERT_NE(hound, nullptr);
  ASSERT_EQ(hound->specialLoot.size(), 1u);
  EXPECT_EQ(hound->specialLoot[0].specificItemBases, (std::vector<const ItemBase*>{ItemDatabase::GetById("badge")}));
  auto* registry = engine->GetScene().FindObjectOfType<MutantRegistry>();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->mutants.size(), 4u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log->Lines().empty()) << log->Texts().front();

  // Holds pointers, so the comparison below passes only if the second scene registers the same
  // objects and not equal copies.
  const auto before = MutantDatabase::GetAll();
  // The new engine is built before the old one is destroyed, so for a moment both exist.
  engine = std::make_unique<Engine>();
  Build("Pack");
  EXPECT_EQ(MutantDatabase::GetAll(), before);
  EXPECT_TRUE(log->Lines().empty()) << log->Texts().front();
}

TEST_F(MutantRegistryScene, BadRecordsAndUnknownItemsAreLogged) {
  Build("Broken");
  // "lost" stays although its only special item is unknown; "bad" is refused alone, without taking
  // its neighbours in the file along.
  EXPECT_EQ(IdsOf(MutantDatabase::GetAll()), (std::vector<std::string>{"ok", "lost"}));
  // The number after # counts from 0, so #1 is the second record in the list.
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[MutantRegistry] Broken/01_bad #1: stats: field 'maxHealth' must be a number; "
                            "definition skipped."));
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[MutantRegistry] Broken/01_bad #2 (lost): no item definition for nothing; left out of "
                            "its special loot."));
}

TEST_F(MutantRegistryScene, ListsSetInCodeRegisterInOrder) {
  // The database and the registry hold the addresses of these locals, so both must live until the
  // last check.
  const MutantDefinition a = Mutant("a");
  const MutantDefinition b = Mutant("b");
  auto* object = engine->GetScene().Root().CreateChild("Registry");
  // Inside the batch the fields can still be set after AddComponent; registration happens with
  // them in place once the batch ends.
  engine->GetScene().BeginBatch();
  auto* registry = object->AddComponent<MutantRegistry>();
  // The default folder is not empty, as the test of the shipped roster relies on it; clearing it
  // leaves only the list below.
  registry->folder.clear();
  // The null is skipped with one warning and does not stop the entry after it; b before a shows
  // that the list's order counts.
  registry->mutants = {&b, nullptr, &a};
  engine->GetScene().EndBatch();
  EXPECT_EQ(IdsOf(MutantDatabase::GetAll()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(log->Count("[MutantDatabase] Skip register: null def або порожній id"), 1);
}

// The shipped roster beside the game scene's own item registry: everything registers, and the
// special drops find their item definitions.
class MutantRegistryGameScene : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // This fixture does not build on MutantTest, so it empties the shared database itself, both
    // here and after the test.
    MutantDatabase::Clear();
  }
  void TearDown() override {
    MutantDatabase::Clear();
    EngineFixture::TearDown();
  }
};

TEST_F(MutantRegistryGameScene, ShippedRosterRegistersWithTheGameItems) {
  LoadScene("GameScene");
  // Drops whatever loading the scene logged, so the check below covers the mutant registry alone.
  log->Clear();
  // No folder is given, so the registry uses its default one.
  BuildLayout(GetScene(), R"({"name":"Mutants","MutantRegistry":{}})");
  EXPECT_TRUE(log->Lines().empty()) << log->Texts().front();
  const auto all = MutantDatabase::GetAll();
  EXPECT_GE(all.size(), 15u);
  int specials = 0;
  for (const auto* d : all) {
    for (const auto& entry : d->specialLoot) {
      specials += static_cast<int>(entry.specificItemBases.size());
      // Compares addresses: the loot must point to the very definition that the item database
      // holds.
      for (const ItemBase* item : entry.specificItemBases) EXPECT_EQ(ItemDatabase::GetById(item->uniqueId), item);
    }
  }
  // Without this the loops above would also pass on a roster with no special loot at all.
  EXPECT_GT(specials, 0);
}

}  // namespace
}  // namespace ash::test
