#include <benchmark/benchmark.h>

#include <memory>

#include "app/App.h"
#include "audio/AudioBackend.h"
#include "platform/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "world/LocationCarousel.h"

namespace ash {
namespace {

// One whole frame of the map screen while the location carousel snaps from card to card: the
// frame's logic, the ease, the change check and the redraw. The budget at 120 Hz is 8.33 ms.
void BM_FrameWhileCarouselSnaps(benchmark::State& state) {
  Log::SetStderr(false);
  Assets::SetRoot(Assets::SourceDataDir());
  Preferences::Instance().Reset();
  AudioBackend::UseSilent();
  RegisterGameComponents();
  Engine engine;
  ScriptDriver driver{engine};
  engine.LoadScene("GameScene");
  driver.Frames(3);
  auto result = driver.RunText(
      "click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n"
      "click **/HubButtons/MapButton\nframes 2",
      "bench");
  if (!result.ok) Log::Error(result.error);
  auto* carousel = engine.GetScene().FindObjectOfType<LocationCarousel>();
  Renderer renderer(engine.GetScene());
  renderer.Render();
  int target = 0;
  for (auto _ : state) {
    if (carousel && !carousel->IsSnapping()) {
      target = (target + 1) % static_cast<int>(carousel->items.size());
      carousel->SelectIndex(target);
      carousel->StartSnapTo(target, false);
    }
    engine.VirtualFrame();
    if (renderer.NeedsRedraw()) renderer.Render();
  }
}
BENCHMARK(BM_FrameWhileCarouselSnaps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ash
