#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "FullBackpack.h"
#include "app/App.h"
#include "audio/AudioBackend.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "platform/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"

namespace ash {
namespace {

// The backpack screen with 60 items of every kind and rarity (46 of them past the capacity,
// so the list scrolls), as the player sees it, rendered to the software surface.
struct BackpackScreen {
  Engine engine;
  ScriptDriver driver{engine};
  std::unique_ptr<Renderer> renderer;
  Vec2 start;

  explicit BackpackScreen(int items = 60) {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    Preferences::Instance().Reset();
    AudioBackend::UseSilent();
    RegisterGameComponents();
    engine.LoadScene("GameScene");
    driver.Frames(3);
    if (GameObject* classes = engine.GetScene().Find("**/ClassSelectionPanel")) classes->SetActive(false);
    FillBackpack(items);
    auto result = driver.RunText("click **/HubButtons/BackpackButton\nframes 2", "bench");
    if (!result.ok) Log::Error(result.error);
    renderer = std::make_unique<Renderer>(engine.GetScene());
    renderer->Render();
    engine.GetScene().ApplyLayouts();
    if (GameObject* cell = engine.GetScene().Find("**/BackpackGrid/Slot_0")) start = cell->WorldRect().Center();
  }

  void HoldAnItem() {
    engine.PointerDown(start);
    engine.PointerMove({start.x, start.y - 40});
  }
};

// A finger that keeps moving over the screen, so every frame the icon moves and a redraw is due.
Vec2 FingerAt(Vec2 start, int frame) {
  const float t = static_cast<float>(frame) * 0.05f;
  return {start.x + 300.0f + 250.0f * std::sin(t), start.y - 400.0f + 300.0f * std::cos(t * 0.7f)};
}

void BM_BackpackFrameWhileDragging(benchmark::State& state) {
  BackpackScreen screen;
  screen.HoldAnItem();
  int frame = 0;
  for (auto _ : state) {
    screen.engine.PointerMove(FingerAt(screen.start, ++frame));
    screen.engine.VirtualFrame();
    screen.renderer->Render();
    benchmark::DoNotOptimize(screen.renderer->Surface()->pixels);
  }
}
BENCHMARK(BM_BackpackFrameWhileDragging)->Unit(benchmark::kMillisecond);

// The same screen at rest: the frame's logic and the change check, which finds nothing to draw.
void BM_BackpackFrameIdle(benchmark::State& state) {
  BackpackScreen screen;
  for (auto _ : state) {
    screen.engine.VirtualFrame();
    screen.renderer->Render();
  }
}
BENCHMARK(BM_BackpackFrameIdle)->Unit(benchmark::kMillisecond);

// A helmet equipped by a drop and taken off again by another, with 60 items in the backpack:
// each drop runs the equipment chain and refreshes the backpack view several times.
void BM_BackpackDropRoundTrip(benchmark::State& state) {
  BackpackScreen screen;
  Inventory* backpack = GameManager::Instance->Player->inventory;
  if (const ItemBase* helmet = ItemDatabase::GetById("helmet_lantern")) {
    (void)backpack->TakeItem(0);
    backpack->SetItem(0, std::make_unique<ItemInstance>(helmet, helmet->minLvl));
  }
  screen.engine.VirtualFrame();
  Scene& scene = screen.engine.GetScene();
  scene.ApplyLayouts();
  const Vec2 worn = scene.Find("**/EquipmentSlots/Helmet")->WorldRect().Center();
  auto drop = [&](Vec2 from, Vec2 to) {
    screen.engine.PointerDown(from);
    screen.engine.PointerMove({from.x, from.y - 40});
    screen.engine.PointerMove(to);
    screen.engine.PointerUp(to);
    screen.engine.VirtualFrame();
  };
  drop(screen.start, worn);
  if (!GameManager::Instance->Player->equipment->GetItem(0)) {
    state.SkipWithError("the helmet did not land on its position");
    return;
  }
  drop(worn, screen.start);
  for (auto _ : state) {
    drop(screen.start, worn);
    drop(worn, screen.start);
  }
}
BENCHMARK(BM_BackpackDropRoundTrip)->Unit(benchmark::kMillisecond);

// A finger scrolling the backpack up and down, with 60, 2,000 and 20,000 items: each frame the
// list moves and the cells that came into view are bound.
void BM_BackpackScrollFrame(benchmark::State& state) {
  BackpackScreen screen(static_cast<int>(state.range(0)));
  auto* scroll = screen.engine.GetScene().Find("**/BackpackScroll")->GetComponent<ScrollView>();
  int frame = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(++frame) * 0.05f;
    scroll->SetScrollOffset({0, scroll->MaxOffset().y * 0.5f * (1.0f + std::sin(t))});
    screen.engine.VirtualFrame();
    screen.renderer->Render();
    benchmark::DoNotOptimize(screen.renderer->Surface()->pixels);
  }
}
BENCHMARK(BM_BackpackScrollFrame)->Arg(60)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Opening the backpack screen (the tap's frame and the frame that draws it), with 60, 2,000 and
// 20,000 items.
void BM_BackpackOpen(benchmark::State& state) {
  BackpackScreen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto closed = screen.driver.RunText("key Escape\nframes 2", "bench");
    if (!closed.ok) state.SkipWithError(closed.error.c_str());
    screen.renderer->Render();
    state.ResumeTiming();
    auto result = screen.driver.RunText("click **/HubButtons/BackpackButton\nframes 1", "bench");
    if (!result.ok) state.SkipWithError(result.error.c_str());
    screen.renderer->Render();
  }
}
BENCHMARK(BM_BackpackOpen)->Arg(60)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One full redraw of the screen with 60 items.
void BM_RenderBackpackScreen(benchmark::State& state) {
  BackpackScreen screen;
  for (auto _ : state) {
    screen.renderer->RenderAll();
    benchmark::DoNotOptimize(screen.renderer->Surface()->pixels);
  }
}
BENCHMARK(BM_RenderBackpackScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash
