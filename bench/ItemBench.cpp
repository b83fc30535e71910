/*
 * Measures the two item paths that run in bulk: creating random items with affixes, and summing
 * their effective stats. Both benchmarks draw from the process-wide item and affix databases,
 * which have to be filled before the first pick. Each then seeds the shared random generator, so a
 * repeated call of the benchmark function starts from the same sequence.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "items/AffixDatabase.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemRegistry.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

// The shipped definitions and affixes, registered once for every benchmark here.
void UseShippedItems() {
  static bool done = false;
  if (done) return;
  done = true;
  Log::SetStderr(false);
  Assets::SetRoot(Assets::SourceDataDir());
  for (const auto& list : ItemRegistry::LoadAuthored("Items")) ItemRegistry::RegisterItems(list);
  AffixDatabase::Load();
}

// What loot does at scale: a definition picked by level and type, the stat roll, and zero to
// three random affixes, at levels across the whole route.
void BM_Roll100000ItemsWithAffixes(benchmark::State& state) {
  UseShippedItems();
  // Seeded once, outside the loop: the first pass repeats from call to call, while later passes
  // carry on the sequence and roll other items.
  Random::Seed(99);
  for (auto _ : state) {
    int affixes = 0;
    for (int i = 0; i < 100000; ++i) {
      // Levels run from 1 to 28 and start over: i = 27 gives 28, i = 28 gives 1 again.
      const int level = 1 + i % 28;
      const auto type = static_cast<ItemType>(i % kItemTypeCount);
      const ItemBase* definition = ItemDatabase::GetRandomItemByLevelAndType(level, type);
      ItemInstance item(definition, level);
      // The remainder cycles through 0, 1, 2 and 3, so each count comes up 25,000 times and one
      // pass makes 150,000 affix calls.
      for (int a = i % 4; a > 0; --a) item.AddRandomAffix();
      affixes += item.affixes.Count();
    }
    benchmark::DoNotOptimize(affixes);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Roll100000ItemsWithAffixes)->Unit(benchmark::kMillisecond);

// The player's nine totals over a full equipment of 15 items with affixes, as every equipment
// change recomputes them.
void BM_EffectiveStatsOfFullEquipment(benchmark::State& state) {
  UseShippedItems();
  Random::Seed(7);
  const std::array<ItemType, 15> slots{
      ItemType::Helmet,       ItemType::BodyArmor, ItemType::Pants,    ItemType::Boots,           ItemType::Backpack,
      ItemType::TacticalVest, ItemType::Detector,  ItemType::Weapon,   ItemType::SecondaryWeapon, ItemType::Grenade,
      ItemType::Medkit,       ItemType::Amulet,    ItemType::Artifact, ItemType::Artifact,        ItemType::Artifact};
  std::vector<ItemInstance> equipment;
  // The gear is rolled before the timed loop, so only the stat reads are measured.
  for (ItemType type : slots) {
    equipment.emplace_back(ItemDatabase::GetRandomItemByLevelAndType(15, type), 15);
    for (int a = 0; a < 4; ++a) equipment.back().AddRandomAffix();
  }
  const std::array<const char*, 9> totals{"Life",
                                          "Stamina",
                                          "Damage",
                                          "ProtectionBullets",
                                          "ProtectionMutants",
                                          "ProtectionRadiation",
                                          "ProtectionExplosion",
                                          "Rarity",
                                          "Slot"};
  for (auto _ : state) {
    // One sum over nine different stats has no meaning in the game; it only keeps the reads from
    // being optimised away.
    float sum = 0.0f;
    for (const char* label : totals) {
      for (const ItemInstance& item : equipment) sum += item.GetEffectiveStat(label);
    }
    benchmark::DoNotOptimize(sum);
  }
  // One item here is one stat read: 9 labels times 15 pieces make 135 per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(totals.size() * equipment.size()));
}
BENCHMARK(BM_EffectiveStatsOfFullEquipment)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ash
