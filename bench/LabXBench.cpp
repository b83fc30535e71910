#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "combat/BattleSystem.h"
#include "combat/MutantDatabase.h"
#include "core/ExplorationNotifier.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/ItemBase.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "labx/LabXManager.h"
#include "labx/LabXUIController.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "player/PlayerCharacter.h"

namespace ash {
namespace {

// The shipped game scene in a scratch data folder, with a player who can go deep: the level-93
// rifle and the other positions filled at level 10, and health to spare.
struct LabXWorld {
  Engine engine;
  LabXManager* lab = nullptr;
  BattleSystem* battle = nullptr;
  LabXUIController* ui = nullptr;
  PlayerCharacter* player = nullptr;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "ashwalker-labx-bench";

  LabXWorld() {
    Log::SetStderr(std::getenv("LABX_LOG") != nullptr);
    Assets::SetRoot(Assets::SourceDataDir());
    std::filesystem::remove_all(folder);
    DataStorage::Instance().SetRoot(folder);
    Preferences::Instance().Reset();
    Preferences::Instance().Open(folder / "preferences.json");
    RegisterGameComponents();
    Localization::SetLanguage(Localization::Language::English);
    engine.LoadScene("GameScene");
    engine.VirtualFrame();
    engine.VirtualFrame();
    // A game under way: the fee of a start is saved, and a game without a class saves nothing.
    ScriptDriver(engine).RunText(
        "click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
    lab = LabXManager::Instance;
    battle = engine.GetScene().FindObjectOfType<BattleSystem>(true);
    ui = engine.GetScene().FindObjectOfType<LabXUIController>(true);
    player = GameManager::Instance->Player;
  }
  // The same start for every run: new gear (worn gear loses durability), health to spare, the
  // mutant picks' memory cleared and the seed set.
  void Reset() {
    Random::Seed(2026);
    MutantDatabase::ResetRecentPicks();
    const ItemBase* felt = ItemDatabase::GetById("helmet_felt_hood");
    for (int i = 0; i < player->equipment->SlotCount(); ++i) {
      player->equipment->TakeItem(i);
      player->equipment->SetItem(i, std::make_unique<ItemInstance>(felt, 10));
    }
    player->equipment->TakeItem(static_cast<int>(EquipmentSlotType::WeaponMain));
    player->equipment->SetItem(static_cast<int>(EquipmentSlotType::WeaponMain),
                               std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_deep_core"), 93));
    player->baseStats.maxHealth = 1.0e7f;
    player->RecalculateBonusesFromEquipment();
    player->currentHealth = 1.0e7f;
    player->currentMoney = 1.0e6f;
  }
  ~LabXWorld() {
    GameManager::OnGameLoaded.Clear();
    ExplorationNotifier::ResetStatics();
    MutantDatabase::Clear();
    ItemDatabase::Clear();
    Preferences::Instance().Reset();
    DataStorage::Instance().SetRoot({});
    std::filesystem::remove_all(folder);
  }
  // The start's fee on disk, and the frame that begins the run.
  void Start(long long& frames) {
    lab->StartRun();
    SaveAndLoadManager::FlushWrites();
    Frames(1, frames);
  }
  void Frames(int count, long long& frames) {
    for (int i = 0; i < count; ++i) engine.VirtualFrame();
    frames += count;
  }
};

// A whole seeded run as a player plays it, on the virtual clock at 120 fps: pay, watch each depth
// intro, shoot every 0.15 s until the mutant falls, down to depth 30, escape at depth 31, buy
// every affordable offer and collect. Each iteration is one run from the entry screen.
void BM_LabXRunToDepth30(benchmark::State& state) {
  LabXWorld world;
  long long frames = 0;
  long long shots = 0;
  long long offersBought = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.Reset();
    state.ResumeTiming();
    world.lab->OpenEntryUI();
    world.Start(frames);
    if (world.lab->State() != LabXManager::RunState::Fighting) {
      state.SkipWithError("the run did not start");
      break;
    }
    while (world.lab->currentDepth <= 30 && world.battle->isBattleActive) {
      world.Frames(240, frames);  // the intro: fade in, hold, fade out
      const int depth = world.lab->currentDepth;
      while (world.battle->isBattleActive && world.lab->currentDepth == depth) {
        world.battle->PlayerAttack();
        ++shots;
        world.Frames(18, frames);
      }
    }
    if (world.lab->currentDepth != 31) {
      state.SkipWithError(("the run ended at depth " + std::to_string(world.lab->currentDepth)).c_str());
      break;
    }
    world.player->currentStamina = 1000;
    world.battle->AttemptEscape();
    world.Frames(2, frames);
    for (int i = 0; i < static_cast<int>(world.lab->CurrentOffers().size()); ++i)
      offersBought += world.lab->TryBuyOffer(i) ? 1 : 0;
    world.lab->CollectShopAndFinish();
    world.Frames(2, frames);
  }
  state.counters["frames/run"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["virtual_s/run"] = benchmark::Counter(static_cast<double>(frames) / GameManager::kTargetFrameRate,
                                                       benchmark::Counter::kAvgIterations);
  state.counters["shots/run"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
  state.counters["bought/run"] =
      benchmark::Counter(static_cast<double>(offersBought), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LabXRunToDepth30)->Unit(benchmark::kMillisecond);

// How deep a strong player gets in one run: every position worn with the best tier a player of
// gear level G can have (Common, at level G, fresh charges), the base health of a new game,
// shooting every 0.15 s and using the medkit below 40% health, until the first fight lost. The
// counter "depth" is the depth of that fight. Items and offers are authored to depth 100.
void BM_LabXDeepestDepth(benchmark::State& state) {
  LabXWorld world;
  const int gear = static_cast<int>(state.range(0));
  static constexpr ItemType kTypes[] = {
      ItemType::Helmet,       ItemType::BodyArmor, ItemType::Pants,    ItemType::Boots,           ItemType::Backpack,
      ItemType::TacticalVest, ItemType::Detector,  ItemType::Weapon,   ItemType::SecondaryWeapon, ItemType::Grenade,
      ItemType::Medkit,       ItemType::Amulet,    ItemType::Artifact, ItemType::Artifact,        ItemType::Artifact};
  long long depth = 0;
  for (auto _ : state) {
    world.Reset();
    for (int i = 0; i < 15; ++i) {
      const ItemBase* best = nullptr;
      for (const ItemBase* d : ItemDatabase::GetItemsByMinLevelAndType(gear, kTypes[i]))
        if (d->dropCategory == ItemDropCategory::Default && (!best || d->minLvl > best->minLvl)) best = d;
      world.player->equipment->TakeItem(i);
      if (best) world.player->equipment->SetItem(i, std::make_unique<ItemInstance>(best, gear));
    }
    world.player->baseStats.maxHealth = 100;
    world.player->RecalculateBonusesFromEquipment();
    world.player->currentHealth = world.player->TotalStats().maxHealth;
    long long frames = 0;
    world.Start(frames);
    while (world.battle->isBattleActive && world.lab->currentDepth < 1000) {
      if (world.player->currentHealth < 0.4f * world.player->TotalStats().maxHealth) world.battle->UseMedkit();
      world.battle->PlayerAttack();
      world.Frames(18, frames);
    }
    depth += world.lab->currentDepth;
    world.lab->CollectShopAndFinish();
  }
  state.counters["depth"] = benchmark::Counter(static_cast<double>(depth), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LabXDeepestDepth)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Arg(93)
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Building the results shop of a depth-30 run (12 offers with their affixes).
void BM_LabXResultsShopDepth30(benchmark::State& state) {
  LabXWorld world;
  world.lab->currentDepth = 30;
  for (auto _ : state) {
    world.lab->PrepareShopForResults();
    benchmark::DoNotOptimize(world.lab->CurrentOffers().size());
  }
}
BENCHMARK(BM_LabXResultsShopDepth30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ash
