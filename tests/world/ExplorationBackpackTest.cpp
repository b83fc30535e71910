/*
 * Checks how a full backpack holds exploration back and how a worn detector gains charge from
 * steps. The tests fill the two slots with Carry, start a step or an automatic run, let time pass,
 * then read the step count, stamina and pause flags. A refused manual step is simply dropped,
 * while an automatic run stays alive under the inventory pause and goes on when a slot frees.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ExplorationFixture.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"

namespace ash::test {
namespace {

// Exploration against the player's real backpack (two slots) and equipment.
class ExplorationBackpackTest : public ExplorationTest {
 protected:
  void SetUp() override {
    ExplorationTest::SetUp();
    stone.uniqueId = "stone";
    stone.itemType = ItemType::Artifact;
    detectorDef.uniqueId = "detector";
    detectorDef.itemType = ItemType::Detector;
    detectorDef.detectorMaxCharge = 3;
    detectorDef.detectorChargePower = 1;
    backpack = player->inventory;
    ASSERT_NE(backpack, nullptr);
    // The item counts in the tests below are chosen for exactly two slots.
    ASSERT_EQ(backpack->UpdateSlotCount(), 2);
  }
  // Adding does not stop at the slot count: Carry(3) really leaves three items in two slots, which
  // the first test needs.
  void Carry(int count) {
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<ItemInstance>(&stone);
      backpack->TryAddItem(item);
    }
  }
  std::string Banner() { return Find("World/Banner/MessageText")->GetComponent<Label>()->text; }
  bool InventoryPause() const { return HasAny(manager->pauseReasons, PauseReason::Inventory); }

  ItemBase stone;
  ItemBase detectorDef;
  Inventory* backpack = nullptr;
};

TEST_F(ExplorationBackpackTest, AFullBackpackRefusesAManualStepWithTheBanner) {
  Carry(3);  // one past the capacity
  Script("click World/Screen/ExploreButton");
  EXPECT_FALSE(manager->IsStepRunning());
  EXPECT_EQ(Banner(), L("_action_inventory_full"));
  // Longer than a step takes, so a count of 0 shows that the click did not start one late.
  Wait(1.5f);
  EXPECT_EQ(here->explorationSteps, 0);
  EXPECT_EQ(LockCount(), 0);

  auto first = backpack->TakeItem(0);  // two left for two slots: still full
  manager->StartExploration();
  EXPECT_FALSE(manager->IsStepRunning());

  auto second = backpack->TakeItem(1);
  Step();
  EXPECT_EQ(here->explorationSteps, 1);
}

TEST_F(ExplorationBackpackTest, AutomaticExplorationWaitsWithTheInventoryPauseUntilASlotFrees) {
  Carry(2);
  Script("click World/Screen/AutoExploreButton");
  EXPECT_TRUE(manager->HasAutoExplorationRoutine());
  EXPECT_TRUE(InventoryPause());
  // The routine exists while it waits, but this flag stays down, so the two must not be taken for
  // the same state.
  EXPECT_FALSE(manager->isAutoExploring);
  Wait(3.0f);
  EXPECT_EQ(here->explorationSteps, 0);
  EXPECT_FLOAT_EQ(player->currentStamina, 10);

  // One free slot is enough: the next frame lifts the pause and starts a step, which costs one
  // stamina, 10 to 9.
  auto sold = backpack->TakeItem(1);
  Frames(1);
  EXPECT_FALSE(InventoryPause());
  EXPECT_TRUE(manager->IsStepRunning());
  Wait(1.0f);
  EXPECT_EQ(here->explorationSteps, 1);
  EXPECT_FLOAT_EQ(player->currentStamina, 9);
}

TEST_F(ExplorationBackpackTest, ABackpackFilledDuringARunHoldsTheNextStep) {
  Carry(1);
  manager->StartAutoExploration();
  // Half way through the first step. The item added now fills the backpack, yet the running step
  // still finishes and counts; only the next one is held.
  Wait(0.5f);
  Carry(1);  // loot found during the step
  Wait(0.5f);
  EXPECT_EQ(here->explorationSteps, 1);
  Wait(2.0f);
  EXPECT_EQ(here->explorationSteps, 1);
  EXPECT_TRUE(InventoryPause());
  EXPECT_TRUE(manager->HasAutoExplorationRoutine());
}

TEST_F(ExplorationBackpackTest, PressingAutoWhileItWaitsForASlotStopsItAndClearsThePause) {
  Carry(2);
  manager->StartAutoExploration();
  Frames(2);
  ASSERT_TRUE(InventoryPause());
  Script("click World/Screen/AutoExploreButton");
  EXPECT_FALSE(manager->HasAutoExplorationRoutine());
  EXPECT_FALSE(InventoryPause());
  EXPECT_EQ(AutoCaption(), "Auto");  // the idle caption, in English
  // With a slot free again, a count of 0 can only mean that the run was stopped, not that it is
  // still waiting.
  auto sold = backpack->TakeItem(0);
  Wait(2.0f);
  EXPECT_EQ(here->explorationSteps, 0);
}

// A new detector holds one unit of three; each step adds one, and the anomaly button shows once
// it is full. Equipment changes re-check the button at once.
TEST_F(ExplorationBackpackTest, TheWornDetectorChargesEachStepAndOpensTheAnomalyButtonWhenFull) {
  auto made = std::make_unique<ItemInstance>(&detectorDef);
  made->rolleddetectorChargePower = 1;  // the roll spreads it; one keeps the count simple
  // Taken before the equipment becomes the owner, so the charge can be read while the detector is
  // worn.
  ItemInstance* detector = made.get();
  ASSERT_FLOAT_EQ(detector->detectorCharge, 1);
  ASSERT_TRUE(player->equipment->TryAddItem(made));
  GameObject* button = Find("World/Screen/AnomalyStartButton");
  EXPECT_FALSE(button->ActiveSelf());

  struct Expect {
    float charge;
    bool shown;
  };
  // The charge goes 1 + 1 = 2, then 3, and the third step leaves it at the maximum of 3.
  for (Expect e : {Expect{2, false}, Expect{3, true}, Expect{3, true}}) {
    Step();
    EXPECT_FLOAT_EQ(detector->detectorCharge, e.charge);
    EXPECT_EQ(button->ActiveSelf(), e.shown) << e.charge;
  }

  const int position = static_cast<int>(EquipmentSlotType::Detector);
  auto off = player->equipment->TakeItem(position);
  EXPECT_FALSE(button->ActiveSelf());
  Step();
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_FLOAT_EQ(off->detectorCharge, 3);
  player->equipment->SetItem(position, std::move(off));
  EXPECT_TRUE(button->ActiveSelf());  // worn again, full: shown without a step
}

}  // namespace
}  // namespace ash::test
