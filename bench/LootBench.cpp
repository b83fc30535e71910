#include <benchmark/benchmark.h>

#include <vector>

#include "combat/ActiveMutant.h"
#include "combat/MutantRegistry.h"
#include "items/AffixDatabase.h"
#include "items/ItemRegistry.h"
#include "items/LootGenerator.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

// The shipped items, affixes and mutants, read once for every benchmark here.
const std::vector<const MutantDefinition*>& ShippedMutants() {
  static const std::vector<const MutantDefinition*>* mutants = [] {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    for (const auto& list : ItemRegistry::LoadAuthored("Items")) ItemRegistry::RegisterItems(list);
    AffixDatabase::Load();
    return &MutantRegistry::LoadAuthored("Mutants");
  }();
  return *mutants;
}

// The drops of 10,000 won fights: every kind at levels across the route and the first Lab X
// depths, at a rarity that grows with the level (so affix rolls come out too).
void BM_LootFor10000Kills(benchmark::State& state) {
  const auto& mutants = ShippedMutants();
  Random::Seed(2024);
  for (auto _ : state) {
    int items = 0;
    for (int i = 0; i < 10000; ++i) {
      const MutantDefinition& mutant = *mutants[static_cast<std::size_t>(i) % mutants.size()];
      const int level = mutant.EffectiveMinLevel() + i % 12;
      const auto loot = LootGenerator::GenerateLootForMutant(mutant, level, static_cast<float>(level * 2));
      items += static_cast<int>(loot.size());
    }
    benchmark::DoNotOptimize(items);
    state.counters["items"] = static_cast<double>(items);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LootFor10000Kills)->Unit(benchmark::kMillisecond);

// The enemy side of 10,000 fights: a scaled mutant each, without the log's cost on stderr.
void BM_Scale10000Mutants(benchmark::State& state) {
  const auto& mutants = ShippedMutants();
  for (auto _ : state) {
    float health = 0;
    for (int i = 0; i < 10000; ++i) {
      const ActiveMutant m(mutants[static_cast<std::size_t>(i) % mutants.size()], 1 + i % 60,
                           static_cast<float>(i % 30));
      health += m.scaledMaxHealth;
    }
    benchmark::DoNotOptimize(health);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Scale10000Mutants)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash
