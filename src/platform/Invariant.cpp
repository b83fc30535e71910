#include "platform/Invariant.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/io/Log.h"

namespace ash::invariant {

void Broken(const char* condition, const char* message, const char* file, int line, bool stop) {
  std::string place = file;
  if (const auto slash = place.find_last_of("/\\"); slash != std::string::npos) place.erase(0, slash + 1);
  const std::string text =
      "[Invariant] " + place + ":" + std::to_string(line) + ": " + message + " (" + condition + ")";
  if (stop) {
    Log::Error(text);
    std::abort();
  }
  // Once a place: a broken rule inside a frame's work would otherwise fill the log every frame.
  static std::mutex guard;
  static std::set<std::pair<std::string, int>> told;
  {
    const std::lock_guard lock(guard);
    if (!told.emplace(file, line).second) return;
  }
  Log::Error(text);
}

}  // namespace ash::invariant
