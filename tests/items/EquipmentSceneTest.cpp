/*
 * Checks in the loaded game scene that the player's backpack and equipment are wired to each
 * other, and that wearing an item reaches the stats panel. The fixture loads the scene, runs two
 * frames and takes the player from the hub. The tests then move a helmet through the containers
 * and read the panel's texts by script.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

// The game scene's player carries both containers, wired to each other and to the hub.
class EquipmentSceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("GameScene");
    Frames(2);
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
    helmetDef.uniqueId = "test_helmet";
    helmetDef.itemName = "_item_test_helmet";
    helmetDef.itemType = ItemType::Helmet;
    // A helmet wears, so it needs a maximum durability; without one its stats would not show in
    // full.
    helmetDef.maxDurability = 80;
  }
  PlayerCharacter* player = nullptr;
  ItemBase helmetDef;
};

TEST_F(EquipmentSceneTest, ThePlayerCarriesABackpackAndEquipmentWiredTogether) {
  ASSERT_NE(player->inventory, nullptr);
  ASSERT_NE(player->equipment, nullptr);
  EXPECT_EQ(player->inventory->gameObject->Path(), "Canvas/Player/Inventory");
  EXPECT_EQ(player->equipment->gameObject->Path(), "Canvas/Player/Equipment");
  EXPECT_EQ(player->inventory->ownerCharacter, player);
  EXPECT_EQ(player->equipment->player, player);
  EXPECT_EQ(player->equipment->inventory, player->inventory);
  EXPECT_EQ(player->inventory->SlotCount(), 14);
  EXPECT_EQ(player->equipment->SlotCount(), 15);
}

TEST_F(EquipmentSceneTest, EquippingAHelmetRaisesTheProtectionOnTheStatsPanel) {
  Script("expect **/StatsPanel/ProtectionVsBulletsText 0.0");
  auto helmet = std::make_unique<ItemInstance>(&helmetDef, 4);
  helmet->rolledProtectionVsBullets = 7.5f;
  helmet->rolledLife = 12;
  ASSERT_TRUE(player->inventory->TryAddItem(helmet));
  // The added helmet went to the first empty backpack slot, so 0 is its index there.
  ASSERT_TRUE(player->equipment->Equip(0));
  Frames(1);
  // The 12 life raises only the cap, 100 + 12 = 112; current health stays at 100.
  Script(R"(
expect **/StatsPanel/ProtectionVsBulletsText 7.5
expect **/StatsPanel/HealthText 100/112
expect **/StatsPanel/MaxhealthText макс.: 112
)");

  // Taken off again, the panel goes back.
  ASSERT_TRUE(player->equipment->Unequip(static_cast<int>(EquipmentSlotType::Helmet)));
  Frames(1);
  Script("expect **/StatsPanel/ProtectionVsBulletsText 0.0\nexpect **/StatsPanel/HealthText 100/100");
  EXPECT_NE(player->inventory->GetItem(0), nullptr);
}

}  // namespace
}  // namespace ash::test
