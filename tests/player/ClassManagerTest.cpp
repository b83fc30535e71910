/*
 * Tests how a class manager hands a class and its starting kit to a player, and how a class record
 * is read from JSON. The fixture builds a small scene, puts two records into classDefinitions by
 * hand and calls BuildClassInfoDict, which must run after a change to that list for lookups to see
 * it. ApplyClassToPlayer then works from those records, and the tests read the outcome from the
 * player, the backpack, the manager and the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

ItemBase Def(std::string id, ItemType type) {
  ItemBase d;
  d.uniqueId = std::move(id);
  d.itemName = "_item_" + d.uniqueId;
  d.itemType = type;
  return d;
}

// A player with a two-slot backpack and a class manager whose records are set in code.
class ClassManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The database gets the addresses of the fixture's own members, so ids in JSON resolve to the
    // same pointers the tests compare with.
    for (const ItemBase* d : {&knife, &bandage, &rifle}) ItemDatabase::Register(d);
    // The empty folder name goes with records set in code further down instead of shipped ones.
    BuildLayout(GetScene(), R"({"name":"World","children":[
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"baseStats":{"maxHealth":100}},"children":[
        {"name":"Inventory","Inventory":{"baseSlotCount":2}}]},
      {"name":"Classes","ClassManager":{"folder":""}}]})");
    player = GetScene().FindObjectOfType<PlayerCharacter>();
    // The manager has put itself into Instance while the layout was built; no frame has run yet.
    manager = ClassManager::Instance;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->inventory, nullptr);
    ASSERT_NE(manager, nullptr);
    Frames(1);  // the backpack fits itself to its two slots
    manager->classDefinitions = {Record(PlayerClass::Stalker, {&knife, &bandage}),
                                 Record(PlayerClass::Soldier, {&rifle, &bandage, &knife})};
    manager->BuildClassInfoDict();
  }

  // The bonuses keep their defaults, as these tests look only at the class and the items.
  static PlayerClassInfo Record(PlayerClass cls, std::vector<const ItemBase*> items) {
    PlayerClassInfo info;
    info.playerClass = cls;
    info.className = "_class_test";
    info.startingItems = std::move(items);
    return info;
  }

  // The definition ids in the backpack, slot by slot; "_" for an empty slot.
  std::vector<std::string> Backpack() const {
    std::vector<std::string> out;
    // An item without a definition also reads as "_", so the list keeps one entry per slot and
    // positions can be compared.
    for (const auto& slot : player->inventory->items)
      out.push_back(slot && slot->baseData ? slot->baseData->uniqueId : "_");
    return out;
  }

  ItemBase knife = Def("knife", ItemType::SecondaryWeapon);
  ItemBase bandage = Def("bandage", ItemType::Medkit);
  ItemBase rifle = Def("rifle", ItemType::Weapon);
  PlayerCharacter* player = nullptr;
  ClassManager* manager = nullptr;
};

TEST_F(ClassManagerTest, ApplyingAClassSetsItAndPacksFreshStartingItemsInOrder) {
  // Checked before and after the application, since it is handing out the class that ends the new
  // game.
  EXPECT_TRUE(manager->IsNewGame());
  manager->ApplyClassToPlayer(player, PlayerClass::Stalker);
  EXPECT_EQ(player->playerClass, PlayerClass::Stalker);
  EXPECT_EQ(Backpack(), (std::vector<std::string>{"knife", "bandage"}));
  // Starting items are plain: level 1, common and without affixes, whatever the definition is.
  for (const auto& item : player->inventory->items) {
    EXPECT_EQ(item->itemLvl, 1);
    EXPECT_EQ(item->rarity, ItemRarity::Common);
    EXPECT_TRUE(item->affixes.Empty());
  }
  EXPECT_FALSE(manager->IsNewGame());

  // Nothing guards against a second application: the kit comes twice.
  player->inventory->items.clear();
  manager->ApplyClassToPlayer(player, PlayerClass::Stalker);
  manager->ApplyClassToPlayer(player, PlayerClass::Stalker);
  // clear() removed the slots themselves, not just their contents, so no "_" stands before the
  // four items.
  EXPECT_EQ(Backpack(), (std::vector<std::string>{"knife", "bandage", "knife", "bandage"}));
}

// A backpack that is already full still takes the whole kit: the surplus waits past its end
// until room is made, and refitting the backpack keeps it.
TEST_F(ClassManagerTest, AFullBackpackKeepsEveryStartingItem) {
  // Two bandages use up both slots; the ASSERT lines stop the test if the backpack is not really
  // full.
  auto a = std::make_unique<ItemInstance>(&bandage);
  auto b = std::make_unique<ItemInstance>(&bandage);
  ASSERT_TRUE(player->inventory->TryAddItem(a));
  ASSERT_TRUE(player->inventory->TryAddItem(b));
  ASSERT_FALSE(player->inventory->HasFreeSlot());

  manager->ApplyClassToPlayer(player, PlayerClass::Soldier);
  EXPECT_EQ(player->playerClass, PlayerClass::Soldier);
  // Two bandages plus the three items of the kit make five entries in a backpack of two slots,
  // with the kit in record order at the end.
  const std::vector<std::string> all{"bandage", "bandage", "rifle", "bandage", "knife"};
  EXPECT_EQ(Backpack(), all);
  // The surplus sits in the backpack's own list, not among the manager's undelivered items.
  EXPECT_TRUE(manager->undeliveredItems.empty());
  // Refitting must not cut the list back to two entries, or the rifle, bandage and knife would be
  // lost.
  player->inventory->EnsureSlotCount();
  EXPECT_EQ(Backpack(), all);
}

TEST_F(ClassManagerTest, AClassWithoutARecordChangesNothing) {
  // Medic differs from the class applied below, so an unwanted write to playerClass would show.
  player->playerClass = PlayerClass::Medic;
  EXPECT_EQ(manager->GetClassInfo(PlayerClass::Hunter), nullptr);
  manager->ApplyClassToPlayer(player, PlayerClass::Hunter);
  EXPECT_EQ(player->playerClass, PlayerClass::Medic);
  EXPECT_EQ(Backpack(), (std::vector<std::string>{"_", "_"}));
  EXPECT_TRUE(manager->IsNewGame());
}

TEST_F(ClassManagerTest, APlayerWithoutABackpackGetsTheClassButNoItems) {
  // Only the player's pointer is cleared; the class must still be set although the kit has nowhere
  // to go.
  player->inventory = nullptr;
  manager->ApplyClassToPlayer(player, PlayerClass::Soldier);
  EXPECT_EQ(player->playerClass, PlayerClass::Soldier);
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            "[ClassManager] У гравця немає рюкзака: стартові предмети класу Soldier не видано."));
  EXPECT_TRUE(manager->undeliveredItems.empty());
}

TEST_F(ClassManagerTest, ALaterRecordOfTheSameClassReplacesTheEarlierOne) {
  // classDefinitions now holds Stalker, Soldier, Stalker. The dictionary is keyed by class, so it
  // ends up with two entries and the last Stalker record wins.
  manager->classDefinitions.push_back(Record(PlayerClass::Stalker, {&rifle}));
  manager->BuildClassInfoDict();
  ASSERT_NE(manager->GetClassInfo(PlayerClass::Stalker), nullptr);
  EXPECT_EQ(manager->GetClassInfo(PlayerClass::Stalker)->startingItems, (std::vector<const ItemBase*>{&rifle}));
  EXPECT_EQ(manager->classInfoDict.size(), 2u);
}

TEST_F(ClassManagerTest, ASecondManagerRemovesItsOwnObject) {
  GameObject* second = BuildLayout(GetScene(), R"({"name":"MoreClasses","ClassManager":{"folder":""}})");
  EXPECT_EQ(ClassManager::Instance, manager);
  // The object is already marked as destroyed when the build returns, but can still be read
  // because no frame has run since.
  EXPECT_TRUE(second->IsDestroyed());
  Frames(1);
  // Checked again after a frame, because clearing away the second manager must not take the first
  // one out of Instance.
  EXPECT_EQ(ClassManager::Instance, manager);
}

// How an authored record reads. Item ids are looked up at once; an unknown one costs only itself.
TEST_F(ClassManagerTest, ReadingRecords) {
  struct Case {
    const char* json;
    const char* error;  // empty: the record reads
  };
  // The first case reads in spite of an unknown item id; each of the others has one fault that
  // rejects the whole record. A single knife outside a list and a number inside a list give the
  // same message.
  const Case cases[] = {
      {R"({"playerClass":"Medic","startingItems":["bandage","no_such_item","knife"],"damageBonus":0.1,
           "canDetectAnomaliesFaster":true,"nameKey":"_n","descriptionKey":"_d","sprite":"portrait_medic"})",
       ""},
      {R"({"startingItems":["knife"]})", "no playerClass"},
      {R"({"playerClass":"Druid"})", "field 'playerClass' has the unknown value 'Druid'"},
      {R"({"playerClass":"Medic","damageBonus":"lots"})", "field 'damageBonus' must be a number"},
      {R"({"playerClass":"Medic","canDetectAnomaliesFaster":1})",
       "field 'canDetectAnomaliesFaster' must be true or false"},
      {R"({"playerClass":"Medic","startingItems":"knife"})", "field 'startingItems' must be a list of item ids"},
      {R"({"playerClass":"Medic","startingItems":[3]})", "field 'startingItems' must be a list of item ids"},
  };
  for (const Case& c : cases) {
    log->Clear();
    // A fresh string per case keeps an earlier message from being taken for this one.
    std::string error;
    auto info = PlayerClassData::FromJson(nlohmann::json::parse(c.json), "Classes/Test", error);
    EXPECT_EQ(error, c.error) << c.json;
    // A record comes back exactly when no error is expected, so a half-read record cannot slip
    // through.
    EXPECT_EQ(info.has_value(), std::string(c.error).empty()) << c.json;
  }

  // The loop has already read this record once; clearing the log lets the last check demand a
  // single message.
  log->Clear();
  std::string error;
  auto info = PlayerClassData::FromJson(nlohmann::json::parse(cases[0].json), "Classes/Test", error);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->playerClass, PlayerClass::Medic);
  EXPECT_EQ(info->className, "_n");
  EXPECT_EQ(info->description, "_d");
  EXPECT_EQ(info->sprite, "portrait_medic");
  EXPECT_TRUE(info->canDetectAnomaliesFaster);
  EXPECT_FLOAT_EQ(info->damageBonus, 0.1f);
  // Of the three ids the middle one is unknown, so two pointers remain in their authored order.
  EXPECT_EQ(info->startingItems, (std::vector<const ItemBase*>{&bandage, &knife}));
  EXPECT_EQ(log->Texts(),
            (std::vector<std::string>{"[ClassManager] Classes/Test: предмет 'no_such_item' не знайдено, пропущено."}));
}

}  // namespace
}  // namespace ash::test
