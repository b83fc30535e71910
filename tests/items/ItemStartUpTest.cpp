#include <gtest/gtest.h>

#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemDatabase.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

class ItemStartUpTest : public EngineFixture {};

// The game scene's start-up registers the item definitions, reads the affixes after the
// objects are created and builds the per-type affix limits before the save is loaded.
TEST_F(ItemStartUpTest, GameSceneFillsTheItemTablesBeforeItsFirstFrame) {
  EXPECT_TRUE(ItemDatabase::GetAll().empty());
  LoadScene("GameScene");
  EXPECT_GE(ItemDatabase::GetAll().size(), 80u);
  EXPECT_FALSE(AffixDatabase::All.empty());
  Frames(1);
  for (int type = 0; type < 13; ++type) {
    EXPECT_GT(AffixLimitDatabase::GetMaxAffixCount(static_cast<ItemType>(type)), 0) << type;
    EXPECT_FALSE(AffixLimitDatabase::GetAllowedAffixKeys(static_cast<ItemType>(type)).empty()) << type;
  }
}

}  // namespace
}  // namespace ash::test
