#include "combat/MutantDatabase.h"
#include "labx/LabXFixture.h"

namespace ash::test {
namespace {

// Every depth to 100 has its own loot window; deeper shops draw from the deepest one.
constexpr int kDeepestWindow = 100;

using LabXContent = LabXFixture;

// However deep a run goes, the results shop fills all its offers with items of that depth, and
// every registered kind can be fought there. (The strongest gear reaches about depth 130: bench
// BM_LabXDeepestDepth.)
TEST_F(LabXContent, EveryDepthHasAFullShopAndItsMutants) {
  const auto all = MutantDatabase::GetAll();
  std::vector<int> depths;
  for (int depth = 1; depth <= kDeepestWindow; ++depth) depths.push_back(depth);
  for (int depth : {101, 131, 160, 250, 400}) depths.push_back(depth);
  for (int depth : depths) {
    lab->currentDepth = depth;
    lab->PrepareShopForResults();
    ASSERT_EQ(static_cast<int>(lab->CurrentOffers().size()), LabXManager::OfferTarget(depth)) << depth;
    for (const auto& offer : lab->CurrentOffers()) {
      EXPECT_EQ(offer.item->itemLvl, depth);
      EXPECT_GE(offer.item->baseData->minLvl, std::min(depth, kDeepestWindow) - 7) << depth;
    }
    const auto eligible = MutantDatabase::GetEligibleForLocation(depth);
    EXPECT_FALSE(eligible.empty()) << depth;
    if (depth >= 20) {
      EXPECT_EQ(eligible.size(), all.size()) << depth;
    }
  }
  EXPECT_EQ(LabXManager::OfferTarget(100), 26);
}

// Better "Rarity" makes better offers: the same seed gives more affixes to a luckier player.
TEST_F(LabXContent, TheShopRollsAffixesAtThePlayersRarity) {
  auto affixesAt = [&](bool lucky) {
    // "Rarity" comes from gear alone: a charm and three crystals of the deepest tier.
    for (auto [slot, id] : {std::pair{EquipmentSlotType::Amulet, "amulet_deep_core"},
                            std::pair{EquipmentSlotType::ArtifactSlot1, "art_deep_core"},
                            std::pair{EquipmentSlotType::ArtifactSlot2, "art_deep_core"},
                            std::pair{EquipmentSlotType::ArtifactSlot3, "art_deep_core"}}) {
      player->equipment->TakeItem(static_cast<int>(slot));
      if (lucky)
        player->equipment->SetItem(static_cast<int>(slot),
                                   std::make_unique<ItemInstance>(ItemDatabase::GetById(id), 93));
    }
    player->RecalculateBonusesFromEquipment();
    EXPECT_EQ(player->TotalStats().Rarity > 100.0f, lucky) << player->TotalStats().Rarity;
    int total = 0;
    for (int depth = 20; depth < 40; ++depth) {
      lab->currentDepth = depth;
      lab->EndRun();
      for (const auto& offer : lab->CurrentOffers()) total += offer.item->affixes.Count();
      lab->CollectShopAndFinish();
    }
    return total;
  };
  const int plain = affixesAt(false);
  const int lucky = affixesAt(true);
  EXPECT_GT(lucky, plain + plain / 2) << plain << " vs " << lucky;
}

}  // namespace
}  // namespace ash::test
