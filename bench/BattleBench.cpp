#include <benchmark/benchmark.h>

#include <memory>

#include "app/App.h"
#include "combat/BattleSystem.h"
#include "combat/MutantDefinition.h"
#include "core/ExplorationNotifier.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"

namespace ash {
namespace {

// The battle as the game scene holds it: hub, notices, a player with backpack and equipment, the
// battle system and the real battle panel.
struct BattleWorld {
  Engine engine;
  BattleSystem* battle = nullptr;
  PlayerCharacter* player = nullptr;
  MutantDefinition mutant;

  BattleWorld() {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    Random::Seed(11);
    RegisterGameComponents();
    Localization::SetLanguage(Localization::Language::English);
    Layout::Build(LayoutNode::parse(R"({"name":"World","children":[
      {"name":"Hub","GameManager":{}},
      {"name":"Audio","AudioManager":{"soundBG":false}},
      {"name":"Notice","Label":{},"ExplorationNotifier":{}},
      {"name":"Banner","GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Player","PlayerCharacter":{"currentHealth":1000,"currentStamina":50,
        "baseStats":{"maxHealth":1000,"maxStamina":50,"damage":4}},"children":[
        {"name":"Inventory","Inventory":{}},{"name":"Equipment","EquipmentContainer":{}}]},
      {"name":"Battle","BattleSystem":{}},
      {"name":"BattlePanel","include":"panels/BattlePanel"}]})"),
                  engine.GetScene().Root());
    battle = engine.GetScene().FindObjectOfType<BattleSystem>();
    player = engine.GetScene().FindObjectOfType<PlayerCharacter>();
    mutant.id = "bench_hound";
    mutant.displayName = "_mutant_ash_hound";
    mutant.mutantSprite = "mutant_hound";
    mutant.attackSound = "MutantBite";
    engine.VirtualFrame();
    engine.VirtualFrame();
  }
  ~BattleWorld() {
    GameManager::OnGameLoaded.Clear();
    ExplorationNotifier::ResetStatics();
  }
};

// One whole fight of 50 rounds on the virtual clock at the game's 120 fps: each round a strike
// of 4 against 200 health, the mutant's answer a tenth of a second later, popups and shakes
// animating throughout; the fiftieth strike wins.
void BM_Fight50Rounds(benchmark::State& state) {
  BattleWorld world;
  long long frames = 0;
  long long rounds = 0;
  for (auto _ : state) {
    world.player->currentHealth = 1000;
    if (!world.battle->StartBattle(&world.mutant, nullptr, 1)) {
      state.SkipWithError("the fight did not start");
      break;
    }
    world.battle->currentMutant->currentHp = 200;
    world.battle->currentMutant->scaledMaxHealth = 200;
    world.battle->currentMutant->scaledArmor = 0;
    world.battle->currentMutant->scaledDamage = 1;
    while (world.battle->isBattleActive) {
      world.battle->PlayerAttack();
      ++rounds;
      while (world.battle->PendingEnemyAttacks() > 0) {
        world.engine.VirtualFrame();
        ++frames;
      }
    }
  }
  state.counters["rounds/fight"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kAvgIterations);
  state.counters["frames/fight"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Fight50Rounds)->Unit(benchmark::kMillisecond);

// One frame of a running fight with nothing happening: the panel's read-outs refresh.
void BM_IdleFightFrame(benchmark::State& state) {
  BattleWorld world;
  world.battle->StartBattle(&world.mutant, nullptr, 1);
  for (auto _ : state) world.engine.VirtualFrame();
  benchmark::DoNotOptimize(world.battle->isBattleActive);
}
BENCHMARK(BM_IdleFightFrame);

}  // namespace
}  // namespace ash
