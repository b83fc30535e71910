#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "app/App.h"
#include "core/ExplorationNotifier.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/WorldComponents.h"

namespace ash {
namespace {

// A world as the exploration screen sees it: hub, notices, player, an irradiated place and a
// far target, the manager with its displays.
struct ExplorationWorld {
  Engine engine;
  ExplorationManager* manager = nullptr;
  PlayerCharacter* player = nullptr;
  Location* here = nullptr;
  Location* there = nullptr;

  ExplorationWorld() {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    RegisterGameComponents();
    RegisterWorldComponents();
    Localization::SetLanguage(Localization::Language::English);
    Layout::Build(LayoutNode::parse(R"({"name":"World","children":[
      {"name":"Hub","GameManager":{}},
      {"name":"Notice","Label":{},"ExplorationNotifier":{}},
      {"name":"Banner","GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":500,
        "baseStats":{"maxHealth":100,"maxStamina":10000}}},
      {"name":"Here","Location":{"id":1,"subLocationName":"_ui_hub_map","hasRadiation":true,"radiationPerStep":2}},
      {"name":"There","Location":{"id":9,"subLocationName":"_ui_hub_labx"}},
      {"name":"Systems","ExplorationManager":{}},
      {"name":"Screen","children":[
        {"name":"ExploreButton","Button":{},"children":[{"name":"ExplorationFill","Image":{}}]},
        {"name":"AutoExploreButton","Button":{},"children":[{"name":"Caption","Label":{}}]},
        {"name":"StaminaText","Label":{}},
        {"name":"Status","LocationStatusHUD":{},"children":[{"name":"NameText","Label":{}},{"name":"IdText","Label":{}},
          {"name":"SafetyText","Label":{}},{"name":"SafetyRating","Label":{}},{"name":"LevelText","Label":{}},
          {"name":"SteplText","Label":{}}]},
        {"name":"Travel","TravelHUD":{},"children":[{"name":"FromText","Label":{}},{"name":"ToText","Label":{}},
          {"name":"StepsText","Label":{}},{"name":"StatusText","Label":{}},{"name":"Progress","Image":{}}]}]}]})"),
                  engine.GetScene().Root());
    Scene& scene = engine.GetScene();
    manager = scene.FindObjectOfType<ExplorationManager>();
    player = scene.FindObjectOfType<PlayerCharacter>();
    here = scene.Find("World/Here")->GetComponent<Location>();
    there = scene.Find("World/There")->GetComponent<Location>();
    player->currentLocation = here;
    engine.VirtualFrame();
  }
  ~ExplorationWorld() {
    GameManager::OnGameLoaded.Clear();
    ExplorationNotifier::ResetStatics();
  }
};

// The work of one step once its second is over, in the current place only.
void BM_StepWorkExploring(benchmark::State& state) {
  ExplorationWorld world;
  for (auto _ : state) {
    world.player->currentRadiation = 50;  // recovery is counted on every step
    world.manager->FinishStep();
  }
  benchmark::DoNotOptimize(world.here->explorationLevel);
}
BENCHMARK(BM_StepWorkExploring);

// The same with a trip under way: the countdown and the travel display's texts on top.
void BM_StepWorkTraveling(benchmark::State& state) {
  ExplorationWorld world;
  world.manager->SetTargetLocation(world.there, INT_MAX);
  for (auto _ : state) {
    world.player->currentRadiation = 50;
    world.manager->FinishStep();
  }
  benchmark::DoNotOptimize(world.manager->stepsToTarget);
}
BENCHMARK(BM_StepWorkTraveling);

// A whole automatic run of 1,000 steps (500 stamina at 0.5 a step), frame by frame on the
// virtual clock: 120 frames a step at the game's 120 fps.
void BM_AutoRun1000Steps(benchmark::State& state) {
  ExplorationWorld world;
  long long frames = 0;
  for (auto _ : state) {
    world.player->currentStamina = 500;
    world.here->explorationSteps = 0;
    const int before = world.here->explorationLevel * world.here->requiredStepsForLevel;
    world.manager->StartAutoExploration();
    while (world.manager->HasAutoExplorationRoutine()) {
      world.engine.VirtualFrame();
      ++frames;
    }
    const int steps =
        world.here->explorationLevel * world.here->requiredStepsForLevel + world.here->explorationSteps - before;
    if (steps != 1000) state.SkipWithError("the run did not take 1,000 steps");
  }
  state.counters["frames/run"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoRun1000Steps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash
