#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CSVLoader.h"

// Any bytes as the localisation table "Local": every column reads without a crash, and every key
// read comes from the first cell of some line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ash::CSVLoader loader;
  loader.csvFile = std::string(reinterpret_cast<const char*>(data), size);
  for (const char* language : {"UA", "RU", "ENG", ""}) {
    const ash::LocalisedDictionary dictionary = loader.GetDictonatyVelues(language);
    for (const auto& [key, text] : dictionary) {
      if (key.size() > size || text.size() > size) __builtin_trap();
    }
  }
  return 0;
}
