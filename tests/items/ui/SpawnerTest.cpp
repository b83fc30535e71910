/*
 * Covers two ways of putting new items into the backpack: the script command `spawn`, which names
 * items by id, and a button component with its own target and list. Both are also checked for
 * refusals that must leave the backpack as it was.
 */
#include <gtest/gtest.h>

#include "ItemScreenFixture.h"
#include "items/ItemDatabase.h"
#include "items/ui/InventorySpawnerButton.h"

namespace ash::test {
namespace {

using SpawnerTest = ItemScreenTest;

TEST_F(SpawnerTest, TheScriptCommandDropsFreshItemsAtTheirOwnMinimumLevel) {
  Script("spawn helmet_lantern boots_worn_rubber\nframes 1");
  ASSERT_EQ(backpack->FilledSlotCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const ItemInstance* item = backpack->GetItem(i);
    // Put in the fixture uses a fixed level, while this command takes the level from each
    // definition.
    EXPECT_EQ(item->itemLvl, item->baseData->minLvl);
    EXPECT_TRUE(item->affixes.Empty());
  }
  EXPECT_EQ(backpack->GetItem(0)->baseData->uniqueId, "helmet_lantern");
  EXPECT_EQ(Text("**/SlotCounter"), "2/14");

  // Run hands back the result, so the refusal and its message can be checked here.
  auto result = driver->Run("spawn no_such_item");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("unknown item: no_such_item"), std::string::npos);
  EXPECT_FALSE(driver->Run("spawn").ok);
  EXPECT_EQ(backpack->FilledSlotCount(), 2);
}

TEST_F(SpawnerTest, TheButtonAddsItsListAndRefusesWithoutATargetOrAList) {
  GameObject* object = GetScene().Root().CreateChild("Spawner");
  object->AddComponent<Button>();
  auto* spawner = object->AddComponent<InventorySpawnerButton>();
  Frames(1);
  auto* button = object->GetComponent<Button>();
  button->Click();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Інвентар або список предметів не вказано."));
  // With a target but still no list, the click must add nothing.
  spawner->settings.targetInventory = backpack;
  button->Click();
  EXPECT_EQ(backpack->FilledSlotCount(), 0);

  // Items land in list order, so the second one is expected in slot 1.
  spawner->settings.itemsToSpawn = {ItemDatabase::GetById("medkit_rag_bandages"),
                                    ItemDatabase::GetById("detector_tin_clicker")};
  button->Click();
  EXPECT_EQ(backpack->FilledSlotCount(), 2);
  EXPECT_EQ(backpack->GetItem(1)->baseData->uniqueId, "detector_tin_clicker");
}

}  // namespace
}  // namespace ash::test
