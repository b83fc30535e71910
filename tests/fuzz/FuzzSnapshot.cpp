#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/ExplorationStateJson.h"
#include "platform/io/Log.h"

// Any bytes as "exploration_state.json": parsing never throws or crashes, and a record that comes
// out is written and read back unchanged (Exploring, a passing state, is stored as Idle).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ash::Log::SetStderr(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ash::ExplorationStateJson::ReadResult parsed = ash::ExplorationStateJson::Read(text);
  if (!parsed.state) return 0;
  ash::ExplorationManagerState expected = *parsed.state;
  if (expected.mode == ash::ExplorationMode::Exploring) expected.mode = ash::ExplorationMode::Idle;
  const ash::ExplorationStateJson::ReadResult again =
      ash::ExplorationStateJson::Read(ash::ExplorationStateJson::Write(*parsed.state));
  if (!again.state || !(*again.state == expected)) __builtin_trap();
  return 0;
}
