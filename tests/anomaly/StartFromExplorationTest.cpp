#include <gtest/gtest.h>

#include "anomaly/AnomalyFixture.h"
#include "items/EquipmentContainer.h"
#include "items/ItemDatabase.h"

namespace ash::test {
namespace {

class StartFromExplorationTest : public AnomalyTest {
 protected:
  // A worn detector of the given power, full, with the player in the third place.
  ItemInstance* WearDetector(float power) {
    const ItemBase* def = ItemDatabase::GetById("detector_hum_box");
    EXPECT_NE(def, nullptr);
    auto item = std::make_unique<ItemInstance>(def, 1);
    item->rolledPower = power;
    item->notrolleddetectorMaxCharge = 3.0f;
    item->rolleddetectorChargePower = 1.0f;
    item->detectorCharge = 3.0f;
    ItemInstance* raw = item.get();
    EXPECT_TRUE(player->equipment->TryAddItem(item));
    Location* third = nullptr;
    for (Location* l : GetScene().FindObjectsOfType<Location>(true)) {
      if (l->id == 3) third = l;
    }
    EXPECT_NE(third, nullptr);
    player->currentLocation = third;
    exploration->SetLocation(third);
    exploration->CheckCanAnomaly();
    GetScene().Root().FindDescendant("ExplorationPanel")->SetActive(true);
    Frames(1);
    return raw;
  }
};

TEST_F(StartFromExplorationTest, TheStartButtonOpensAFieldOfTheDetectorsPowerAtThePlacesLevel) {
  ItemInstance* detector = WearDetector(5.7f);
  Script("click **/ExplorationPanel/**/AnomalyStartButton");
  EXPECT_TRUE(Shown("AnomalyPanel"));
  EXPECT_EQ(grid->gridSizeX, 5);  // the power, truncated
  EXPECT_EQ(grid->currenlocationlvl, 3);
  EXPECT_FLOAT_EQ(detector->detectorCharge, 1.0f);
  EXPECT_FALSE(exploration->anomalyStartButton->gameObject->ActiveSelf());
  EXPECT_TRUE(HasAny(exploration->pauseReasons, PauseReason::Modal));

  // Exploration waits while the field is open and goes on once it is left.
  Script("click **/AnomalyPanel/**/CloseButton");
  Frames(1);
  EXPECT_FALSE(exploration->IsPaused());
  // With a charge power of 1 and a maximum of 3 the button is back after two steps.
  for (int step = 1; step <= 2; ++step) {
    exploration->StartExploration();
    Wait(1.05f);
    EXPECT_EQ(exploration->anomalyStartButton->gameObject->ActiveSelf(), step == 2) << step;
  }
}

TEST_F(StartFromExplorationTest, ADetectorWeakerThanThreeStillOpensTheSmallestField) {
  WearDetector(2.9f);
  Script("click **/ExplorationPanel/**/AnomalyStartButton");
  EXPECT_EQ(grid->gridSizeX, 3);
  EXPECT_TRUE(At(1, 1)->HasProperty(CellProperty::Artifact));
}

}  // namespace
}  // namespace ash::test
