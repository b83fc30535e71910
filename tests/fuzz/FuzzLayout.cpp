#include <cstddef>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/io/Log.h"
#include "platform/ui/Layout.h"

// Any bytes as a layout (a scene or panel file): building it with the engine's widgets, waking it,
// laying it out and running a frame never crashes; a bad value only leaves its default.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (ash::Log::SetStderr(false), true);
  (void)ready;
  const ash::LayoutNode node = ash::LayoutNode::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (node.is_discarded() || !node.is_object()) return 0;
  ash::Engine engine;
  ash::Scene& scene = engine.GetScene();
  scene.BeginBatch();
  ash::Layout::Build(node, scene.Root());
  scene.EndBatch();
  engine.VirtualFrame();
  return 0;
}
