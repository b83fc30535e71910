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
  std::string error;
  const auto parsed = ash::Layout::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!parsed || !parsed->is_object()) return 0;
  const ash::LayoutNode& node = *parsed;
  ash::Engine engine;
  ash::Scene& scene = engine.GetScene();
  scene.BeginBatch();
  ash::Layout::Build(node, scene.Root());
  scene.EndBatch();
  engine.VirtualFrame();
  return 0;
}
