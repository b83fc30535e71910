#include <gtest/gtest.h>

#include "core/ExplorationNotifier.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash::test {
namespace {

// Death on the real route of the game scene.
class DeathTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("GameScene");
    Frames(2);
    player = GameManager::Instance->Player;
    map = GameManager::Instance->Map;
    ASSERT_NE(player, nullptr);
    ASSERT_NE(map, nullptr);
  }
  void Die(Location* at, int level) {
    at->explorationLevel = level;
    at->explorationSteps = 40;
    player->currentLocation = at;
    ExplorationNotifier::appendQueue.clear();
    player->HandleDeathConsequences();
  }
  PlayerCharacter* player = nullptr;
  MapManager* map = nullptr;
};

TEST_F(DeathTest, ANewGameStartsAtTheFirstPlaceOfTheRoute) {
  ASSERT_NE(player->currentLocation, nullptr);
  EXPECT_EQ(player->currentLocation->id, 1);
}

TEST_F(DeathTest, LosesExplorationLevelsAndFallsBackAlongTheRoute) {
  struct Case {
    int at;
    int level;
    int lostDraw;  // 1..3, drawn only when there is a level to lose
    int backDraw;  // 1..2
    int levelAfter;
    int landsAt;
  };
  for (Case c : {Case{5, 2, 3, 1, 0, 4}, Case{5, 5, 1, 2, 4, 3}, Case{2, 0, 0, 2, 0, 1}, Case{1, 1, 1, 1, 0, 1}}) {
    SCOPED_TRACE(c.at);
    auto& draws = Draws();
    if (c.level > 0) draws.Int(c.lostDraw);
    draws.Int(c.backDraw);
    Location* origin = map->GetLocationById(c.at);
    Die(origin, c.level);
    EXPECT_EQ(draws.Remaining(), 0);
    EXPECT_EQ(origin->explorationLevel, c.levelAfter);
    // The step counter resets only when there was a level to lose.
    EXPECT_EQ(origin->explorationSteps, c.level > 0 ? 0 : 40);
    ASSERT_NE(player->currentLocation, nullptr);
    EXPECT_EQ(player->currentLocation->id, c.landsAt);
    EXPECT_EQ(GameManager::Instance->Exploration->currentLocation, player->currentLocation);
    EXPECT_TRUE(log->Contains("[Player] Гравця переміщено назад на локацію ID " + std::to_string(c.landsAt)));
    // The gear remark, a lost-levels remark when levels went, and the fall-back remark.
    EXPECT_EQ(ExplorationNotifier::appendQueue.size(), c.level > 0 ? 3u : 2u);
  }
}

// Death wears a fifth of the maximum durability off every worn item that wears, and nothing else.
TEST_F(DeathTest, WearsAFifthOffEveryWornItemThatWears) {
  auto def = [](ItemType type, float maxDurability) {
    ItemBase d;
    d.uniqueId = std::string(ItemTypeName(type));
    d.itemType = type;
    d.maxDurability = maxDurability;
    return d;
  };
  const ItemBase helmetDef = def(ItemType::Helmet, 100), weaponDef = def(ItemType::Weapon, 40),
                 bootsDef = def(ItemType::Boots, 0), packDef = def(ItemType::Backpack, 50),
                 armourDef = def(ItemType::BodyArmor, 100);
  EquipmentContainer& worn = *player->equipment;
  auto wear = [&](const ItemBase& d, EquipmentSlotType at, float durability) {
    auto item = std::make_unique<ItemInstance>(&d);
    item->durability = durability;
    ItemInstance* raw = item.get();
    worn.SetItem(static_cast<int>(at), std::move(item));
    return raw;
  };
  ItemInstance* helmet = wear(helmetDef, EquipmentSlotType::Helmet, 70);
  helmet->rolledProtectionVsBullets = 8;
  ItemInstance* weapon = wear(weaponDef, EquipmentSlotType::WeaponMain, 5);
  ItemInstance* boots = wear(bootsDef, EquipmentSlotType::Boots, 0);
  ItemInstance* pack = wear(packDef, EquipmentSlotType::Backpack, 50);
  auto spare = std::make_unique<ItemInstance>(&armourDef);
  ItemInstance* carried = spare.get();
  player->inventory->TryAddItem(spare);
  player->RecalculateBonusesFromEquipment();
  ASSERT_FLOAT_EQ(player->TotalStats().ProtectionVsBullets, 8);

  Draws().Int(1);
  Die(map->GetLocationById(1), 0);
  EXPECT_FLOAT_EQ(helmet->durability, 50);
  EXPECT_FLOAT_EQ(weapon->durability, 0);  // never below 0
  EXPECT_FLOAT_EQ(boots->durability, 0);
  EXPECT_FLOAT_EQ(pack->durability, 50);      // backpacks do not wear
  EXPECT_FLOAT_EQ(carried->durability, 100);  // only what is worn
  // The helmet fell below 60%: the totals follow at once.
  EXPECT_FLOAT_EQ(player->TotalStats().ProtectionVsBullets, 6);
  EXPECT_TRUE(log->Contains("[Player] Всі речі були сильно пошкоджені через смерть (-20% міцності)."));
}

}  // namespace
}  // namespace ash::test
