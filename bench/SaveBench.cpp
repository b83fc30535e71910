#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "core/ExplorationNotifier.h"
#include "game/GameManager.h"
#include "items/AffixDatabase.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/ExplorationManagerState.h"
#include "world/MapComponents.h"
#include "world/WorldComponents.h"

namespace ash {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A late game: 60 carried items (or `carried`, up to the 20,000 a save may hold) and 15 worn ones,
// each with up to six affixes, on a route of 30 places, saved into a private temporary folder.
struct LargeGame {
  Engine engine;
  fs::path folder;
  SaveAndLoadManager* saves = nullptr;

  explicit LargeGame(int carried = 60) {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    char pattern[] = "/tmp/ashwalker-savebench-XXXXXX";
    folder = ::mkdtemp(pattern);
    DataStorage::Instance().SetRoot(folder);
    RegisterGameComponents();
    RegisterWorldComponents();
    RegisterMapComponents();
    std::string places;
    for (int id = 1; id <= 30; ++id) places += std::string(id > 1 ? "," : "") + R"({"id":)" + std::to_string(id) + "}";
    Layout::Build(LayoutNode::parse(R"({"name":"World","children":[
      {"name":"Hub","GameManager":{}},
      {"name":"Saves","SaveAndLoadManager":{}},
      {"name":"Exploration","ExplorationManager":{}},
      {"name":"Items","ItemRegistry":{}},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"baseStats":{"maxHealth":100}},"children":[
        {"name":"Backpack","Inventory":{"baseSlotCount":60}},{"name":"Equipment","EquipmentContainer":{}}]},
      {"name":"Map","MapManager":{"locations":[)" +
                                    places + "]}}]}"),
                  engine.GetScene().Root());
    engine.VirtualFrame();
    AffixDatabase::Load();
    saves = SaveAndLoadManager::Instance;

    Random::Seed(2026);
    PlayerCharacter& player = *GameManager::Instance->Player;
    const auto& all = ItemDatabase::GetAll();
    auto rolled = [&](std::size_t i) {
      auto item = std::make_unique<ItemInstance>(all[(i * 7) % all.size()], 1 + static_cast<int>(i % 28));
      for (std::size_t a = 0; a < 1 + i % 6; ++a) item->AddRandomAffix();
      return item;
    };
    for (int i = 0; i < 15; ++i) player.equipment->SetItem(i, rolled(static_cast<std::size_t>(100 + i)));
    for (int i = 0; i < 60; ++i) player.inventory->SetItem(i, rolled(static_cast<std::size_t>(i)));
    for (int i = 60; i < carried; ++i) {
      auto item = rolled(static_cast<std::size_t>(i));
      player.inventory->TryAddItem(item);
    }
    saves->SaveGame();
  }
  // Each benchmark has its own game, gone when it ends: the hub and the save manager are single
  // objects, and a game left alive would take their place in later benchmarks' worlds.
  ~LargeGame() {
    DataStorage::Instance().SetRoot({});
    GameManager::OnGameLoaded.Clear();
    ExplorationNotifier::ResetStatics();
    std::error_code error;
    fs::remove_all(folder, error);
  }
};

// The floor under SaveGame: the same bytes written to a file and made durable, without the
// record building, the text and the atomic replace.
void RawWrite(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  ::fsync(fd);
  ::close(fd);
}

// The floor under LoadGame: the same bytes read back.
std::string RawRead(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  std::string bytes;
  char buffer[16384];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The save's and the raw write's time per iteration, their ratio and the bytes written.
void ReportAgainstRaw(benchmark::State& state, double save, double plain, std::size_t bytes) {
  const double n = static_cast<double>(state.iterations());
  state.counters["save_ms"] = 1e3 * save / n;
  state.counters["raw_ms"] = 1e3 * plain / n;
  state.counters["ratio"] = save / plain;
  state.counters["bytes"] = static_cast<double>(bytes);
}

// `save` and a raw write of the bytes on disk, timed side by side in every iteration; "ratio" is
// how many raw writes one save costs.
template <class Save>
void TimeAgainstRaw(benchmark::State& state, const LargeGame& game, Save save) {
  const fs::path raw = game.folder / "raw.json";
  const std::string bytes = RawRead(game.folder / "save.json");
  double ours = 0;
  double plain = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    save();
    const auto b = Clock::now();
    RawWrite(raw, bytes);
    const auto c = Clock::now();
    ours += Seconds(b - a);
    plain += Seconds(c - b);
  }
  ReportAgainstRaw(state, ours, plain, bytes.size());
}

// SaveGame of an unchanged game (no snapshot) against a raw write of its bytes.
void BM_SaveGameAgainstRawWrite(benchmark::State& state) {
  LargeGame game;
  TimeAgainstRaw(state, game, [&] { game.saves->SaveGame(); });
}
BENCHMARK(BM_SaveGameAgainstRawWrite)->Unit(benchmark::kMillisecond);

// The save at close of a game that changed since the last save, as the game manager makes it: the
// replaced save and snapshot kept as a backup (the rotation of the five), the save, then its
// snapshot; against a raw write+fsync of the same save bytes.
void BM_CloseSaveAgainstRawWrite(benchmark::State& state) {
  LargeGame game;
  PlayerCharacter& player = *GameManager::Instance->Player;
  ExplorationManager& exploration = *GameManager::Instance->Exploration;
  const fs::path raw = game.folder / "raw.json";
  double save = 0;
  double plain = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    player.currentMoney += 1.0f;
    const ExplorationManagerState snapshot = exploration.GetState();
    const auto a = Clock::now();
    game.saves->Save(false, true, &snapshot);
    const auto b = Clock::now();
    state.PauseTiming();
    const std::string text = RawRead(game.folder / "save.json");
    bytes = text.size();
    state.ResumeTiming();
    const auto c = Clock::now();
    RawWrite(raw, text);
    const auto d = Clock::now();
    save += Seconds(b - a);
    plain += Seconds(d - c);
  }
  ReportAgainstRaw(state, save, plain, bytes);
}
BENCHMARK(BM_CloseSaveAgainstRawWrite)->Unit(benchmark::kMillisecond);

// The save at close of a game unchanged since its last save (a pause or quit right after the
// autosave): the save and its snapshot are the ones on disk; against a raw write+fsync of the save's
// bytes.
void BM_UnchangedCloseSaveAgainstRawWrite(benchmark::State& state) {
  LargeGame game;
  const ExplorationManagerState snapshot = GameManager::Instance->Exploration->GetState();
  game.saves->Save(false, true, &snapshot);
  TimeAgainstRaw(state, game, [&] { game.saves->Save(false, true, &snapshot); });
}
BENCHMARK(BM_UnchangedCloseSaveAgainstRawWrite)->Unit(benchmark::kMillisecond);

// LoadGame (read, parse, rebuild 75 items and 30 places) and a raw read of the same bytes.
void BM_LoadGameAgainstRawRead(benchmark::State& state) {
  LargeGame game(static_cast<int>(state.range(0)));
  const fs::path file = game.folder / "save.json";
  double load = 0;
  double plain = 0;
  std::size_t size = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    game.saves->LoadGame();
    const auto b = Clock::now();
    size += RawRead(file).size();
    const auto c = Clock::now();
    load += Seconds(b - a);
    plain += Seconds(c - b);
  }
  benchmark::DoNotOptimize(size);
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = 1e3 * load / n;
  state.counters["raw_ms"] = 1e3 * plain / n;
  state.counters["ratio"] = load / plain;
}
BENCHMARK(BM_LoadGameAgainstRawRead)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond);

// A whole leave-and-return: save then load, against a raw write and read of the same bytes.
void BM_SaveAndLoadAgainstRawWriteAndRead(benchmark::State& state) {
  LargeGame game;
  const fs::path raw = game.folder / "raw.json";
  const std::string bytes = RawRead(game.folder / "save.json");
  double ours = 0;
  double plain = 0;
  std::size_t size = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    game.saves->SaveGame();
    game.saves->LoadGame();
    const auto b = Clock::now();
    RawWrite(raw, bytes);
    size += RawRead(raw).size();
    const auto c = Clock::now();
    ours += Seconds(b - a);
    plain += Seconds(c - b);
  }
  benchmark::DoNotOptimize(size);
  state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_SaveAndLoadAgainstRawWriteAndRead)->Unit(benchmark::kMillisecond);

// The frame in which the autosave comes due (once a minute of play), as the game manager does it:
// the record gathered and written as text, compared with the last one, the snapshot beside it,
// and both handed to the writer thread when they changed. "frame_ms" is what that frame pays
// (the benchmark's own time is the same wall time); "budget_share" is it against the 8.33 ms of a
// frame at 120 fps. "writer_ms" is what the writer still needed after the frame had gone on (the
// atomic write with its fsync, the backup rotation), waited for outside the frame: the autosave
// comes a minute apart, so the writer is idle when the next one arrives.
void AutosaveFrame(benchmark::State& state, bool changed) {
  LargeGame game(static_cast<int>(state.range(0)));
  PlayerCharacter& player = *GameManager::Instance->Player;
  ExplorationManager& exploration = *GameManager::Instance->Exploration;
  double frame = 0;
  double writer = 0;
  for (auto _ : state) {
    if (changed) player.currentMoney += 1.0f;
    const auto a = Clock::now();
    const ExplorationManagerState snapshot = exploration.GetState();
    benchmark::DoNotOptimize(game.saves->Save(true, false, &snapshot));
    const auto b = Clock::now();
    state.PauseTiming();
    game.saves->Flush();
    writer += Seconds(Clock::now() - b);
    state.ResumeTiming();
    frame += Seconds(b - a);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = 1e3 * frame / n;
  state.counters["budget_share"] = 1e3 * frame / n / (1000.0 / GameManager::kTargetFrameRate);
  state.counters["writer_ms"] = 1e3 * writer / n;
}
void BM_AutosaveFrameNothingChanged(benchmark::State& state) { AutosaveFrame(state, false); }
void BM_AutosaveFrameSomethingChanged(benchmark::State& state) { AutosaveFrame(state, true); }
// With 60 items and with the 20,000 a save may hold.
BENCHMARK(BM_AutosaveFrameNothingChanged)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutosaveFrameSomethingChanged)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash
