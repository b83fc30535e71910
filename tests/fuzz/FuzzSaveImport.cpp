#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/SaveExportFile.h"
#include "platform/io/Log.h"

// Any bytes as an exported game: reading never throws or crashes, and a file that is accepted
// is written and read back to the same save and snapshot.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ash::Log::SetStderr(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ash::SaveExportFile::ReadResult read = ash::SaveExportFile::Read(text);
  if (!read.ok) return 0;
  const auto written = ash::SaveExportFile::Write(
      read.save, read.snapshot ? std::optional<std::string_view>(*read.snapshot) : std::nullopt);
  if (!written) __builtin_trap();
  const ash::SaveExportFile::ReadResult again = ash::SaveExportFile::Read(*written);
  if (!again.ok || again.save != read.save || again.snapshot != read.snapshot) __builtin_trap();
  return 0;
}
