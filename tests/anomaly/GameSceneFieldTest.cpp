/*
 * Plays the anomaly field inside the whole game scene, from choosing a class to exploring, so that
 * the ad, the network state and the backpack work together as in play. Set-up walks through the
 * menus and finds the grid; a test then opens a prepared field, loses its only life and checks
 * what the ad or its absence leads to.
 */
#include <gtest/gtest.h>

#include <string>

#include "anomaly/AnomalyFixture.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "world/ExplorationManager.h"

namespace ash::test {
namespace {

// The shipped game scene with its real ad controller and stand-in ad service.
class GameSceneFieldTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("GameScene");
    Frames(2);
    Script(
        "click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n"
        "ads seconds 1\nclick **/HubButtons/ExploreButton\nframes 2");
    grid = GetScene().FindObjectOfType<GridManager>(true);
    ASSERT_NE(grid, nullptr);
  }

  // A field of 5 at level 1 with the player at (0, 2) and a radiation anomaly at (1, 2).
  void OpenWithRadiationAhead() {
    // Opens first and clears afterwards, so only the cells put down here remain. The last click
    // already steps onto the anomaly: callers start with the life lost.
    Script("anomaly 5 1\nframes 1");
    ClearField(*grid, {0, 2});
    grid->CellAt({1, 2})->anomaly = Anomaly{AnomalyType::Radiation};
    grid->CellAt({1, 2})->AddProperty(CellProperty::Anomaly);
    grid->CellAt({3, 2})->AddProperty(CellProperty::Artifact);
    Script("click **/Cell_1_2");
  }

  // A missing object counts as not visible, so a false result does not tell the two apart.
  bool Visible(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->IsVisible();
  }
  int Artifacts() {
    int n = 0;
    // Empty slots hold null and are skipped.
    for (const auto& item : GameManager::Instance->Player->inventory->items) {
      n += item && item->baseData && item->baseData->itemType == ItemType::Artifact;
    }
    return n;
  }

  GridManager* grid = nullptr;
};

TEST_F(GameSceneFieldTest, AWatchedAdBringsTheWandererBackOnce) {
  const int before = Artifacts();
  OpenWithRadiationAhead();
  ASSERT_EQ(grid->playerHealth, 0);
  Script("click **/AnomalyPanel/**/NewLifebtn\nframes 2");
  EXPECT_EQ(grid->playerHealth, 0);
  // The ad was set to last 1 second; waiting 1.2 passes its end, so closing it now earns the life.
  Script("wait 1.2\nframes 2\nclick **/RewardedAdPanel/**/CloseButton\nframes 2");
  EXPECT_EQ(grid->playerHealth, 1);
  EXPECT_FALSE(Visible("**/AnomalyPanel/**/NewLifebtn"));
  Script("click **/Cell_2_2\nclick **/Cell_3_2");
  EXPECT_EQ(Artifacts(), before + 1);
  Script("expect **/AnomalyPanel/**/NoArtifactsText " + Localization::GetLocalisedValue("_ui_no_artifacts_left"));
}

TEST_F(GameSceneFieldTest, AnAdClosedEarlyGivesNoLife) {
  OpenWithRadiationAhead();
  // Two frames are far less than the ad's second, so this close comes too early for the reward.
  Script("click **/AnomalyPanel/**/NewLifebtn\nframes 2\nclick **/RewardedAdPanel/**/CloseButton\nframes 2");
  EXPECT_EQ(grid->playerHealth, 0);
}

TEST_F(GameSceneFieldTest, OfflineTheExtraLifeIsNeverOffered) {
  // Must come before the step onto the anomaly, where the offer is decided.
  Script("network offline");
  OpenWithRadiationAhead();
  EXPECT_FALSE(Visible("**/AnomalyPanel/**/NewLifebtn"));
  EXPECT_TRUE(grid->CellAt({3, 2})->IsRevealed);
  // Space closes the field like any top panel, and exploration goes on.
  Script("key Space\nframes 2");
  EXPECT_FALSE(Visible("**/AnomalyPanel"));
  EXPECT_FALSE(GameManager::Instance->Exploration->IsPaused());
}

}  // namespace
}  // namespace ash::test
