/*
 * Drives item loading from JSON text to the shared tables and checks what arrives at each step.
 * One test parses a single record, another feeds a temporary folder of faulty files through the
 * registry's loader and compares the surviving ids and the log lines. The scene tests then build
 * registries inside an engine and read the result back from the item database. Tables and log are
 * shared state that the base fixture empties around each test, while the asset root must point at
 * the temporary folder before anything is loaded from it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "items/AffixDatabase.h"
#include "items/ItemComponents.h"
#include "items/ItemDatabase.h"
#include "items/ItemRegistry.h"
#include "items/ItemTestSupport.h"
#include "platform/Engine.h"
#include "support/SceneBuilder.h"
#include "support/TempDir.h"

namespace ash::test {
namespace {

using ItemRegistryTest = ItemTest;

TEST_F(ItemRegistryTest, ReadsEveryFieldOfADefinition) {
  // The numbers here are all non-zero, so a field the parser fails to read cannot pass by keeping
  // a zero default.
  const auto node = nlohmann::json::parse(R"({
    "uniqueId":"rifle_x","itemName":"_item_rifle_x","TierNumeral":"IV","description":"note","icon":"item_rifle",
    "itemType":"Weapon","minLvl":13,"defPrice":265,"dropCategory":"Craftable","maxDurability":140,"rarity":0.5,
    "life":2,"weaponSlot":"Secondary","accuracy":72,"baseDamage":21,"chanceCrit":10,"critMultiplier":0.8,
    "fireSound":"WeaponFire","protectionVsBullets":1,"protectionVsMutants":2,"radiationProtection":3,
    "explosionProtection":4,"bootsStamina":5,"passiveEffect":"p","radiationEmission":6,"detectPower":7,
    "detectorMaxCharge":8,"detectorChargePower":9,"healAmount":10,"medkitNeedToUse":11,"medkitMaxCharge":12,
    "bonusEffect":"b","explosionDamage":13,"grenadeNeedToUse":14,"grenadeMaxCharge":15,"inventorySlotBonus":16})");
  std::string error;
  // Receives the names of keys the parser does not know. Staying empty shows that each key in the
  // record above was recognised, which the value checks alone would not show for a misspelt one.
  std::string unknown;
  const auto d = ItemBase::FromJson(node, error, &unknown);
  ASSERT_TRUE(d) << error;
  EXPECT_TRUE(unknown.empty()) << unknown;
  EXPECT_EQ(d->UniqueId(), "rifle_x");
  EXPECT_EQ(d->itemName, "_item_rifle_x");
  EXPECT_EQ(d->TierNumeral, "IV");
  EXPECT_EQ(d->description, "note");
  EXPECT_EQ(d->icon, "item_rifle");
  EXPECT_EQ(d->itemType, ItemType::Weapon);
  EXPECT_EQ(d->minLvl, 13);
  EXPECT_EQ(d->defPrice, 265.0f);
  EXPECT_EQ(d->dropCategory, ItemDropCategory::Craftable);
  EXPECT_EQ(d->weaponSlot, WeaponSlot::Secondary);
  EXPECT_EQ(d->fireSound, "WeaponFire");
  EXPECT_EQ(d->passiveEffect, "p");
  EXPECT_EQ(d->bonusEffect, "b");
  // Paired with the next array by position, so a new field goes into both at the same place. The
  // loop below takes its bound from this array alone. A failure printed as "field #6" means
  // critMultiplier, counting from 0.
  const float expected[] = {140, 0.5f, 2, 72, 21, 10, 0.8f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const float actual[] = {d->maxDurability,
                          d->rarity,
                          d->life,
                          d->accuracy,
                          d->baseDamage,
                          d->chanceCrit,
                          d->critMultiplier,
                          d->protectionVsBullets,
                          d->protectionVsMutants,
                          d->radiationProtection,
                          d->explosionProtection,
                          d->bootsStamina,
                          d->radiationEmission,
                          d->detectPower,
                          d->detectorMaxCharge,
                          d->detectorChargePower,
                          d->healAmount,
                          d->medkitNeedToUse,
                          d->medkitMaxCharge,
                          d->explosionDamage,
                          d->grenadeNeedToUse,
                          d->grenadeMaxCharge};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(actual[i], expected[i]) << "field #" << i;
  EXPECT_EQ(d->inventorySlotBonus, 16);

  // Defaults: the price base is 10, everything else empty or zero.
  const auto bare = ItemBase::FromJson(nlohmann::json::parse(R"({"uniqueId":"x","itemType":"Medkit"})"), error);
  // Only the id and type are given, so this also shows that these two are enough for a valid
  // definition. The third argument is left out as well: collecting unknown keys is optional.
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->defPrice, 10.0f);
  EXPECT_EQ(bare->minLvl, 0);
  EXPECT_EQ(bare->dropCategory, ItemDropCategory::Default);
}

// A folder with every kind of fault: each bad record is logged and left out, good ones load.
TEST_F(ItemRegistryTest, BadAndRepeatedRecordsAreLoggedAndSkipped) {
  TempDir root;
  // Log lines number records by their position in the list, from 0, and skipped ones still count:
  // the bare 5 is #6 and w7 is #9. Inserting a record in the middle shifts the expected messages
  // after it.
  root.Write("Stock/weapons.json", R"([
    {"uniqueId":"w1","itemName":"_item_w1","itemType":"Weapon","minLvl":1,"baseDamage":6},
    {"itemName":"_item_nameless","itemType":"Weapon"},
    {"uniqueId":"w2","itemType":"Weapon","minLvl":"three"},
    {"uniqueId":"w3","itemType":"Spear"},
    {"uniqueId":"w4","minLvl":2},
    {"uniqueId":"w1","itemType":"Helmet"},
    5,
    {"uniqueId":"w5","itemType":"Weapon","minLvl":2.5},
    {"uniqueId":"w6","itemType":"Weapon","baseDamge":9},
    {"uniqueId":"w7","itemType":"Weapon","minLvl":99999999999}
  ])");
  // The weapon w6 has a misspelt field but still loads, so it holds the id and this helmet is the
  // repeat. By file name helmets would come before weapons; the weapon wins because lists load in
  // the registry's order.
  root.Write("Stock/helmets.json", R"([{"uniqueId":"w6","itemType":"Helmet"},{"uniqueId":"h1","itemType":"Helmet"}])");
  root.Write("Stock/helmet.json", R"([{"uniqueId":"h9","itemType":"Helmet"}])");
  // The record itself is valid but is not wrapped in a list, which rejects the whole file instead
  // of one entry.
  root.Write("Stock/boots.json", R"({"uniqueId":"b1","itemType":"Boots"})");
  // Cut off in mid-record so that parsing fails. Its message is not compared below, only counted.
  root.Write("Stock/pants.json", R"([{"uniqueId": )");
  Assets::SetRoot(root.Path());

  const auto& lists = ItemRegistry::LoadAuthored("Stock");
  auto ids = [](const std::vector<const ItemBase*>& list) {
    std::vector<std::string> out;
    for (const ItemBase* d : list) out.push_back(d->uniqueId);
    return out;
  };
  using Ids = std::vector<std::string>;
  // The lists have fixed positions, whichever files exist: 0 is weapons, 3 helmets and 5 boots.
  EXPECT_EQ(ids(lists[0]), (Ids{"w1", "w6"}));  // weapons
  EXPECT_EQ(ids(lists[3]), (Ids{"h1"}));        // helmets: its w6 repeats a weapon's id
  EXPECT_TRUE(lists[5].empty());                // boots: not a list
  // Two records claim w1. A damage of 6 shows that the first one was kept and not overwritten by
  // the later helmet.
  EXPECT_EQ(lists[0][0]->baseDamage, 6.0f);

  for (const char* line : {
           "[ItemRegistry] Stock/weapons #1: no uniqueId; definition skipped.",
           "[ItemRegistry] Stock/weapons #2: field 'minLvl' must be a whole number; definition skipped.",
           "[ItemRegistry] Stock/weapons #3: field 'itemType' has the unknown value 'Spear'; definition skipped.",
           "[ItemRegistry] Stock/weapons #4: no itemType; definition skipped.",
           "[ItemRegistry] Stock/weapons #5: uniqueId 'w1' is already used; definition skipped.",
           "[ItemRegistry] Stock/weapons #6: the record is not an object; definition skipped.",
           "[ItemRegistry] Stock/weapons #7: field 'minLvl' must be a whole number; definition skipped.",
           "[ItemRegistry] Stock/weapons #9: field 'minLvl' is out of range; definition skipped.",
           "[ItemRegistry] Stock/helmets #0: uniqueId 'w6' is already used; definition skipped.",
           "[ItemRegistry] Stock/boots: expected a list of item definitions; file skipped.",
       }) {
    EXPECT_TRUE(log->Contains(LogLevel::Error, line)) << line;
  }
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ItemRegistry] Stock/weapons #8 (w6): unknown fields baseDamge."));
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "[ItemRegistry] Stock/helmet: no item list has this name; file skipped."));
  // The exact total catches surplus errors that the line-by-line checks would miss, such as the
  // misspelt field being raised from a warning to an error.
  EXPECT_EQ(log->Count(LogLevel::Error), 11);  // the ten above and the unreadable pants file

  // The folder is read once per run: the same definition objects come back.
  log->Clear();
  // Compares addresses, not contents: a second read that built equal lists elsewhere would fail.
  // The folder's faults would also be logged again, which the error count after this rules out.
  EXPECT_EQ(&ItemRegistry::LoadAuthored("Stock"), &lists);
  EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

// Adds a small valid item folder and a live engine to the empty tables, for tests that need a
// registry inside a scene.
class ItemRegistrySceneTest : public ItemTest {
 protected:
  // The base set-up points the asset root at the real data, so it has to run before the root is
  // moved to the temporary folder. Components are registered before any layout names them.
  void SetUp() override {
    ItemTest::SetUp();
    RegisterItemComponents();
    root.Write("Kit/amulets.json", R"([{"uniqueId":"charm","itemType":"Amulet","minLvl":1}])");
    root.Write(
        "Kit/weapons.json",
        R"([{"uniqueId":"gun","itemType":"Weapon","minLvl":1},{"uniqueId":"gun2","itemType":"Weapon","minLvl":3}])");
    root.Write("Kit/helmets.json", R"([{"uniqueId":"cap","itemType":"Helmet","minLvl":1}])");
    Assets::SetRoot(root.Path());
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    // The engine goes first so that its scene objects are destroyed while the tables and the log
    // capture are still in place.
    engine.reset();
    ItemTest::TearDown();
  }
  // Can be called repeatedly; each call adds another registry reading the same folder to the
  // current scene.
  void AddRegistry() { BuildLayout(engine->GetScene(), R"({"name":"Registry","ItemRegistry":{"folder":"Kit"}})"); }
  TempDir root;
  std::unique_ptr<Engine> engine;
};

// Lists register in the registry's own order (weapons first), not in file-name order, and a
// second registry, here or in a later scene, adds nothing.
TEST_F(ItemRegistrySceneTest, RegistersOnCreationAndOnlyOnce) {
  AddRegistry();
  auto ids = [] {
    std::vector<std::string> out;
    for (const ItemBase* d : ItemDatabase::GetAll()) out.push_back(d->uniqueId);
    return out;
  };
  using Ids = std::vector<std::string>;
  EXPECT_EQ(ids(), (Ids{"gun", "gun2", "cap", "charm"}));
  // A copy, not a reference, so later registrations cannot change it. Its elements are pointers,
  // so the comparison below demands the same definition objects in the same order, not just equal
  // ids.
  const auto before = ItemDatabase::GetAll();
  AddRegistry();
  // Simulates a later scene: the old engine and its registries are gone, but the item database
  // outlives them.
  engine = std::make_unique<Engine>();
  AddRegistry();
  EXPECT_EQ(ItemDatabase::GetAll(), before);
  auto* registry = engine->GetScene().FindObjectOfType<ItemRegistry>();
  ASSERT_NE(registry, nullptr);
  // A registry that adds nothing to the database still fills its own lists, and they point at the
  // definitions already registered.
  ASSERT_EQ(registry->weapons.size(), 2u);
  EXPECT_EQ(registry->weapons[1], ItemDatabase::GetById("gun2"));
  // Repeated registration is silent, unlike a repeated id within the files, which is logged as an
  // error.
  EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Warning), 0);
}

TEST_F(ItemRegistrySceneTest, ListsSetInCodeSkipEmptyEntries) {
  const ItemBase cap = Def("own_cap", ItemType::Helmet);
  auto* object = engine->GetScene().Root().CreateChild("Registry");
  // The batch puts off the registry's creation step until EndBatch, so the folder and list
  // assigned after AddComponent are already in place when it registers.
  engine->GetScene().BeginBatch();
  auto* registry = object->AddComponent<ItemRegistry>();
  registry->folder.clear();
  registry->helmets = {nullptr, &cap, nullptr};
  engine->GetScene().EndBatch();
  // The database holds the address of the caller's own object, not a copy, and both null entries
  // are dropped.
  EXPECT_EQ(ItemDatabase::GetAll(), (std::vector<const ItemBase*>{&cap}));
}

// A behaviour that notes, when it starts, how many affixes are loaded.
class AffixCounter : public Component {
  ASH_COMPONENT(AffixCounter)
 public:
  void Awake() override { atAwake = static_cast<int>(AffixDatabase::All.size()); }
  void Start() override { atStart = static_cast<int>(AffixDatabase::All.size()); }
  // Starting at -1 tells a hook that never ran from one that ran and found 0 affixes.
  int atAwake = -1;
  int atStart = -1;
};

// The affixes are read after the first scene's objects are created and before any of them
// starts; a later engine (tests) reads them again.
TEST_F(ItemRegistrySceneTest, AffixesLoadAfterTheFirstSceneIsBuilt) {
  // The scene file refers to the component by name, so it must be known to the factory before the
  // scene is loaded.
  ComponentFactory::Register<AffixCounter>();
  root.Write("ui/scenes/Probe.json", R"({"objects":[{"name":"Probe","AffixCounter":{}}]})");
  root.Write("Affixes/AddDamage.json",
             R"({"affixKey":"AddDamage","statAffected":"Damage","applicableItemTypes":["Weapon"]})");
  root.Write("Affixes/AddLife.json",
             R"({"affixKey":"AddLife","statAffected":"Life","applicableItemTypes":["Helmet"]})");
  ASSERT_TRUE(engine->LoadScene("Probe"));
  // Runs a frame so that Start has been called by the time its count is read.
  engine->VirtualFrame();
  auto* probe = engine->GetScene().FindObjectOfType<AffixCounter>();
  ASSERT_NE(probe, nullptr);
  // None when the object wakes and both when it starts: together the two counts place the load
  // between those steps.
  EXPECT_EQ(probe->atAwake, 0);
  EXPECT_EQ(probe->atStart, 2);

  // Emptied by hand so that a reload would show up as a refilled table.
  AffixDatabase::All.clear();
  ASSERT_TRUE(engine->LoadScene("Probe"));  // not the first scene any more: no reload
  EXPECT_TRUE(AffixDatabase::All.empty());

  // Whether the first scene has passed is remembered per engine, so a new one fills the emptied
  // table again from the same two files.
  engine = std::make_unique<Engine>();
  ASSERT_TRUE(engine->LoadScene("Probe"));
  EXPECT_EQ(AffixDatabase::All.size(), 2u);
}

}  // namespace
}  // namespace ash::test
