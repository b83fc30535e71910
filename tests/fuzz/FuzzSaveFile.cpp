#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/GameDataJson.h"
#include "platform/io/Log.h"

// Any bytes as "save.json": the reader never throws or crashes, and whatever it reads is written
// out and read back to the very same text (nothing is lost or changed between a load and the
// next save).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ash::Log::SetStderr(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ash::GameDataJson::ReadResult read = ash::GameDataJson::Read(text);
  if (read.outcome != ash::GameDataJson::ReadResult::Outcome::Read) return 0;
  const std::string written = ash::GameDataJson::Write(*read.data);
  const ash::GameDataJson::ReadResult again = ash::GameDataJson::Read(written);
  if (again.outcome != ash::GameDataJson::ReadResult::Outcome::Read || !again.notes.empty() ||
      ash::GameDataJson::Write(*again.data) != written)
    __builtin_trap();
  return 0;
}
