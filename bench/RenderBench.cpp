#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"

namespace ash {
namespace {

const char* const kLines[] = {"Пошук у руїнах старої станції", "Знайдено <color=#D9A441>стару лампу</color>",
                              "Вода: 3 фляги, їжа: 2 пайки", "Поиск продолжается до вечера",
                              "<b>Небезпека</b>: радіаційний пил"};

// A busy screen: a backdrop, 50 panels in two columns with 50 labels on them, half of them inside
// a scroll view.
void BuildBusyScreen(Scene& scene) {
  GameObject* canvas = scene.Root().CreateChild("Canvas");
  canvas->rect = RectTransform::Stretch();
  canvas->AddComponent<Panel>()->color = {0.08f, 0.1f, 0.12f, 1};
  GameObject* scroll = canvas->CreateChild("Scroll");
  scroll->rect = RectTransform::Fixed(540, 100, 520, 1700);
  scroll->AddComponent<ScrollView>();
  scroll->AddComponent<Panel>()->color = {0.05f, 0.06f, 0.07f, 1};
  GameObject* content = scroll->CreateChild("Content");
  content->rect = RectTransform::Fixed(0, 0, 520, 3000);
  for (int i = 0; i < 50; ++i) {
    const bool scrolled = i % 2 == 1;
    GameObject* row = (scrolled ? content : canvas)->CreateChild("Row" + std::to_string(i));
    const float y = scrolled ? static_cast<float>(i / 2) * 110.0f : 100.0f + static_cast<float>(i / 2) * 70.0f;
    row->rect = RectTransform::Fixed(scrolled ? 10.0f : 20.0f, y, 500, 64);
    auto* panel = row->AddComponent<Panel>();
    panel->color = {0.13f + 0.002f * static_cast<float>(i), 0.17f, 0.2f, 1};
    panel->cornerRadius = i % 3 == 0 ? 12.0f : 0.0f;
    GameObject* text = row->CreateChild("Text");
    text->rect = RectTransform::Stretch(12, 4, 12, 4);
    auto* label = text->AddComponent<Label>();
    label->text = kLines[i % 5];
    label->fontSize = 30;
  }
}

struct BusyScreen {
  Engine engine;
  Renderer renderer{engine.GetScene()};
  BusyScreen() {
    BuildBusyScreen(engine.GetScene());
    renderer.Render();
  }
};

// A full redraw (what a new screen costs).
void BM_RenderBusyScreen(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) {
    screen.renderer.RenderAll();
    benchmark::DoNotOptimize(screen.renderer.Surface()->pixels);
  }
}
BENCHMARK(BM_RenderBusyScreen)->Unit(benchmark::kMillisecond);

// One label shows a new text every frame (a counting timer): its layout and glyphs are new, and
// only its rectangle is repainted.
void BM_RenderBusyScreenWithChangingText(benchmark::State& state) {
  BusyScreen screen;
  auto* label = screen.engine.GetScene().Find("Canvas/Row0/Text")->GetComponent<Label>();
  int tick = 0;
  for (auto _ : state) {
    label->text = "Залишилось " + std::to_string(++tick) + " с";
    screen.renderer.Render();
    benchmark::DoNotOptimize(screen.renderer.Surface()->pixels);
  }
}
BENCHMARK(BM_RenderBusyScreenWithChangingText)->Unit(benchmark::kMillisecond);

// The first frame of a fresh renderer: fonts opened, every text laid out and rasterised.
void BM_RenderBusyScreenFirstFrame(benchmark::State& state) {
  Engine engine;
  BuildBusyScreen(engine.GetScene());
  for (auto _ : state) {
    Renderer renderer(engine.GetScene());
    renderer.Render();
    benchmark::DoNotOptimize(renderer.Surface()->pixels);
  }
}
BENCHMARK(BM_RenderBusyScreenFirstFrame)->Unit(benchmark::kMillisecond);

// The same first frame once the renderer has prepared ahead (as the window does in the spare
// part of earlier frames): only drawing is left. The preparing is not timed.
void BM_RenderBusyScreenFirstFramePrepared(benchmark::State& state) {
  Engine engine;
  BuildBusyScreen(engine.GetScene());
  GameObject* canvas = engine.GetScene().Find("Canvas");
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<Renderer>(engine.GetScene());
    canvas->SetActive(false);  // the screen not shown yet
    renderer->Render();
    while (renderer->Prepare(1.0)) {
    }
    canvas->SetActive(true);
    state.ResumeTiming();
    renderer->Render();
    benchmark::DoNotOptimize(renderer->Surface()->pixels);
  }
}
BENCHMARK(BM_RenderBusyScreenFirstFramePrepared)->Unit(benchmark::kMillisecond);

void BM_NeedsRedrawUnchanged(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) benchmark::DoNotOptimize(screen.renderer.NeedsRedraw());
}
BENCHMARK(BM_NeedsRedrawUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ash
