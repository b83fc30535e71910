#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "anomaly/GridManager.h"
#include "app/App.h"
#include "audio/AudioBackend.h"
#include "platform/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"

namespace ash {
namespace {

// The game's own screens, as the player sees them, rendered to the software surface.
struct GameScreen {
  Engine engine;
  ScriptDriver driver{engine};
  std::unique_ptr<Renderer> renderer;

  explicit GameScreen(const std::string& script) {
    Log::SetStderr(false);
    Assets::SetRoot(ASH_SOURCE_DATA_DIR);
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

void RenderScreen(benchmark::State& state, const char* script) {
  GameScreen screen(script);
  for (auto _ : state) {
    screen.renderer->Render();
    benchmark::DoNotOptimize(screen.renderer->Surface()->pixels);
  }
}

void BM_RenderHubScreen(benchmark::State& state) { RenderScreen(state, ""); }
BENCHMARK(BM_RenderHubScreen)->Unit(benchmark::kMillisecond);

// The map is the busiest screen so far: the painted zone, 22 markers, the legend and the buttons.
void BM_RenderMapScreen(benchmark::State& state) { RenderScreen(state, "click **/HubButtons/MapButton\nframes 2"); }
BENCHMARK(BM_RenderMapScreen)->Unit(benchmark::kMillisecond);

void BM_RenderExplorationScreen(benchmark::State& state) {
  RenderScreen(state, "click **/HubButtons/ExploreButton\nframes 2\nclick **/ExplorationPanel/**/ExploreButton\nwait 0.5");
}
BENCHMARK(BM_RenderExplorationScreen)->Unit(benchmark::kMillisecond);

// One whole frame of the game on the exploration screen during a step: the frame's logic, the
// change check and the redraw.
void BM_FrameWhileExploring(benchmark::State& state) {
  GameScreen screen("click **/HubButtons/ExploreButton\nframes 2\nclick **/ExplorationPanel/**/AutoExploreButton");
  for (auto _ : state) {
    screen.engine.VirtualFrame();
    if (screen.renderer->NeedsRedraw()) screen.renderer->Render();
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

}  // namespace
}  // namespace ash
