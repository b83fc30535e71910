/*
 * Times a full parse of the localisation table, a single look-up in it, and a scheduler pass over
 * waiting routines. The two table benchmarks work on process-wide state, so both set the asset
 * root and reset the table themselves.
 */
#include <benchmark/benchmark.h>

#include "core/Localization.h"
#include "platform/Engine.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

void UseShippedData() {
  // The flag lasts for the whole process, so the asset root is set on the first call only; code
  // that moves the root later has to put it back.
  static bool done = false;
  if (done) return;
  done = true;
  Log::SetStderr(false);
  Assets::SetRoot(Assets::SourceDataDir());
}

// Start-up cost: reading the whole table into the three dictionaries.
void BM_LocalisationTableParse(benchmark::State& state) {
  UseShippedData();
  for (auto _ : state) {
    Localization::Reset();
    Localization::Init();
    benchmark::DoNotOptimize(Localization::LocalisedENG.size());
  }
}
BENCHMARK(BM_LocalisationTableParse)->Unit(benchmark::kMicrosecond);

void BM_LocalisedLookUp(benchmark::State& state) {
  UseShippedData();
  Localization::Reset();
  Localization::Init();
  for (auto _ : state) benchmark::DoNotOptimize(Localization::GetLocalisedValue("_ui_stat_health"));
}
BENCHMARK(BM_LocalisedLookUp);

class Waiter : public Component {
  ASH_COMPONENT(Waiter)
};

// 1e9 seconds is over 31 years, so no wait ends while the loop runs and the load stays constant.
Routine LongWait() { co_await WaitSeconds(1e9f); }

// One frame of the scheduler with 1,000 routines that are all still waiting.
void BM_RoutineFrameWith1000Waiting(benchmark::State& state) {
  Engine engine;
  auto* owner = engine.GetScene().Root().CreateChild("Owner")->AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) owner->StartRoutine(LongWait());
  for (auto _ : state) engine.GetScene().RunRoutines();
  state.counters["routines"] = engine.GetScene().RunningRoutineCount();
}
BENCHMARK(BM_RoutineFrameWith1000Waiting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ash
