#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "anomaly/GridManager.h"
#include "app/App.h"
#include "audio/AudioBackend.h"
#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "platform/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "traders/SellNPCUI.h"
#include "traders/UpgradeWorkshopPanel.h"
#include "world/MapPainter.h"

namespace ash {
namespace {

// The game's own screens, as the player sees them, rendered to the software surface.
struct GameScreen {
  Engine engine;
  ScriptDriver driver{engine};
  std::unique_ptr<Renderer> renderer;

  explicit GameScreen(const std::string& script) {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    Preferences::Instance().Reset();
    AudioBackend::UseSilent();
    RegisterGameComponents();
    engine.LoadScene("GameScene");
    driver.Frames(3);
    // A new game opens on the class choice; the screens below are measured as a player sees
    // them after it.
    auto result = driver.RunText(
        "click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n" + script, "bench");
    if (!result.ok) Log::Error(result.error);
    renderer = std::make_unique<Renderer>(engine.GetScene());
    renderer->Render();
  }
};

// A full redraw of the screen (what opening it costs).
void RenderScreen(benchmark::State& state, const char* script) {
  GameScreen screen(script);
  for (auto _ : state) {
    screen.renderer->RenderAll();
    benchmark::DoNotOptimize(screen.renderer->Surface()->pixels);
  }
}

void BM_RenderHubScreen(benchmark::State& state) { RenderScreen(state, ""); }
BENCHMARK(BM_RenderHubScreen)->Unit(benchmark::kMillisecond);

// The map is the busiest screen so far: the painted zone, 22 markers, the legend and the buttons.
void BM_RenderMapScreen(benchmark::State& state) { RenderScreen(state, "click **/HubButtons/MapButton\nframes 2"); }
BENCHMARK(BM_RenderMapScreen)->Unit(benchmark::kMillisecond);

void BM_RenderExplorationScreen(benchmark::State& state) {
  RenderScreen(state,
               "click **/HubButtons/ExploreButton\nframes 2\nclick **/ExplorationPanel/**/ExploreButton\nwait 0.5");
}
BENCHMARK(BM_RenderExplorationScreen)->Unit(benchmark::kMillisecond);

// One whole frame of the game on the exploration screen during a step: the frame's logic, the
// change check and the redraw.
void BM_FrameWhileExploring(benchmark::State& state) {
  GameScreen screen("click **/HubButtons/ExploreButton\nframes 2\nclick **/ExplorationPanel/**/AutoExploreButton");
  for (auto _ : state) {
    screen.engine.VirtualFrame();
    screen.renderer->Render();
  }
}
BENCHMARK(BM_FrameWhileExploring)->Unit(benchmark::kMillisecond);

// A new anomaly field of the given size on its screen, with the frame that clears the last
// field's cells: 7 is the largest authored detector, 30 the bound for crafted saves.
void BM_GenerateAnomalyField(benchmark::State& state) {
  GameScreen screen("anomaly 7 3\nframes 2");
  auto* grid = screen.engine.GetScene().FindObjectOfType<GridManager>(true);
  const auto size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    grid->GenerateGrid(size, 3);
    screen.engine.VirtualFrame();
  }
}
BENCHMARK(BM_GenerateAnomalyField)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond);

// The field screen redrawn whole, and one frame after a step on it (logic, change check, redraw).
// A fight's screen in full: what every frame of a depth intro's fade over a Lab X fight draws.
void BM_RenderBattleScreen(benchmark::State& state) { RenderScreen(state, "fight ash_hound 3\nwait 2.2"); }
BENCHMARK(BM_RenderBattleScreen)->Unit(benchmark::kMillisecond);

void BM_RenderAnomalyScreen(benchmark::State& state) { RenderScreen(state, "anomaly 7 3\nframes 2"); }
BENCHMARK(BM_RenderAnomalyScreen)->Unit(benchmark::kMillisecond);

void BM_FrameAfterAnomalyStep(benchmark::State& state) {
  GameScreen screen("anomaly 7 3\nframes 2");
  auto* grid = screen.engine.GetScene().FindObjectOfType<GridManager>(true);
  for (auto _ : state) {
    state.PauseTiming();
    grid->GenerateGrid(7, 3);
    screen.engine.VirtualFrame();
    screen.renderer->Render();
    const GridPosition p = grid->playerPosition;
    const GridPosition next{p.x == 0 ? 1 : p.x - 1, p.y};
    state.ResumeTiming();
    grid->OnCellClicked(next);
    screen.engine.VirtualFrame();
    if (screen.renderer->NeedsRedraw()) screen.renderer->Render();
  }
}
BENCHMARK(BM_FrameAfterAnomalyStep)->Unit(benchmark::kMillisecond);

// The zone picture resampled into the map's box at zoom 1 in the 540x960 window (what its first
// frame on screen, and each new tile of a drag, pays once the ground is worked out).
void BM_PaintZoneMap(benchmark::State& state) {
  Assets::SetRoot(Assets::SourceDataDir());
  MapPainter painter(ZoneMapPlan::Load());
  (void)painter.Picture();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 550, 750, 32, SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state) {
    painter.Paint(target, {0, 0, 550, 750}, {1, 1, 1, 1});
    benchmark::DoNotOptimize(target->pixels);
  }
  SDL_FreeSurface(target);
}
BENCHMARK(BM_PaintZoneMap)->Unit(benchmark::kMillisecond);
// The traders' screens with a full backpack: `count` items of every kind, levels 1-25, some
// with affixes, priced so that all of them are for sale.
std::unique_ptr<GameScreen> TraderScreen(int count, const char* tab) {
  auto screen = std::make_unique<GameScreen>("");
  PlayerCharacter* player = GameManager::Instance->Player;
  const auto& all = ItemDatabase::GetAll();
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<ItemInstance>(all[static_cast<std::size_t>(i) % all.size()], 1 + i % 25);
    item->defPrice = static_cast<float>(5 + i % 40);
    for (int a = 0; a < i % 4; ++a) item->AddRandomAffix();
    player->inventory->TryAddItem(item);
  }
  auto result =
      screen->driver.RunText(std::string("click **/HubButtons/TradersButton\nframes 1\nclick **/TradersPanel/Tabs/") +
                                 tab + "Button\nframes 60",
                             "bench");
  if (!result.ok) Log::Error(result.error);
  screen->renderer->Render();
  return screen;
}

// A rebuild of the selling list with 500 carried items: the listing itself and the frame that
// clears the old rows and lays out the new ones.
void BM_SellListRebuild500(benchmark::State& state) {
  auto owned = TraderScreen(500, "Trader");
  GameScreen& screen = *owned;
  auto* sell = screen.engine.GetScene().Find("**/SellScreen")->GetComponent<SellNPCUI>();
  for (auto _ : state) {
    sell->RefreshList();
    screen.engine.VirtualFrame();
  }
}
BENCHMARK(BM_SellListRebuild500)->Unit(benchmark::kMillisecond);

// One sale from the first row with a backpack of `items` (20,000: the most a save holds), and the
// frame after it: the backpack is fitted to its capacity and the page bound again. "sold" counts
// the sales, one an iteration.
void BM_SellOneRow(benchmark::State& state) {
  auto owned = TraderScreen(static_cast<int>(state.range(0)), "Trader");
  GameScreen& screen = *owned;
  GameObject* row = screen.engine.GetScene().Find("**/SellScreen/ItemListParent/Row_0/ActionButton");
  auto* button = row ? row->GetComponent<Button>() : nullptr;
  if (!button) {
    state.SkipWithError("no first row");
    return;
  }
  Inventory& backpack = *GameManager::Instance->Player->inventory;
  const int before = backpack.FilledSlotCount();
  for (auto _ : state) {
    button->Click();
    screen.engine.VirtualFrame();
  }
  state.counters["sold"] = static_cast<double>(before - backpack.FilledSlotCount());
}
// As many sales as leave the backpack at least half full, so every one sells.
BENCHMARK(BM_SellOneRow)->Arg(60)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SellOneRow)->Arg(2000)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SellOneRow)->Arg(20000)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_WorkshopListRebuild200(benchmark::State& state) {
  auto owned = TraderScreen(200, "Workshop");
  GameScreen& screen = *owned;
  auto* workshop = screen.engine.GetScene().Find("**/WorkshopScreen")->GetComponent<UpgradeWorkshopPanel>();
  for (auto _ : state) {
    workshop->PopulateItemList();
    screen.engine.VirtualFrame();
  }
}
BENCHMARK(BM_WorkshopListRebuild200)->Unit(benchmark::kMillisecond);

void RenderTraderTab(benchmark::State& state, int count, const char* tab) {
  auto owned = TraderScreen(count, tab);
  GameScreen& screen = *owned;
  for (auto _ : state) {
    screen.renderer->RenderAll();  // a full redraw: Render() would find nothing changed
    benchmark::DoNotOptimize(screen.renderer->Surface()->pixels);
  }
}
void BM_RenderMedicScreen(benchmark::State& state) { RenderTraderTab(state, 20, "Medic"); }
BENCHMARK(BM_RenderMedicScreen)->Unit(benchmark::kMillisecond);
void BM_RenderTechnicianScreen(benchmark::State& state) { RenderTraderTab(state, 20, "Technician"); }
BENCHMARK(BM_RenderTechnicianScreen)->Unit(benchmark::kMillisecond);
void BM_RenderSellScreen(benchmark::State& state) { RenderTraderTab(state, 500, "Trader"); }
BENCHMARK(BM_RenderSellScreen)->Unit(benchmark::kMillisecond);
void BM_RenderWorkshopScreen(benchmark::State& state) { RenderTraderTab(state, 200, "Workshop"); }
BENCHMARK(BM_RenderWorkshopScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash
