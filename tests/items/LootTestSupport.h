#pragma once

#include <string>

#include "items/ItemTestSupport.h"
#include "support/TempDir.h"

namespace ash::test {

// Item tests whose data root is a private folder holding an affix chance table of two steps:
// the first succeeds when its draw is below 0.5, the second only from an effective rarity of 22
// (threshold 17, one full 5 above it makes the chance 1). Loot tests then know exactly how many
// draws the affix roll takes and what decides it.
class LootTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    root.Write("Configs/AffixChanceConfig.json",
               R"({"maxSteps":2,"thresholds":[0,17],"baseChances":[0.5,0],"gainPer5":[0,1]})");
    Assets::SetRoot(root.Path());
  }

  // The stat roll of a new item: sixteen spreads, two float draws each, all at the low end.
  static RecordingRandom& StatRoll(RecordingRandom& draws) {
    for (int i = 0; i < kStatRollSpreads; ++i) draws.Segmented(0.0f);
    return draws;
  }

  TempDir root;
};

}  // namespace ash::test
