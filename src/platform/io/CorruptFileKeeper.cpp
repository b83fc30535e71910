/*
 * Moves an unreadable file to a free, time-stamped name in the same folder. Both MoveAside forms
 * take the time once and count attempts upwards until AsideName gives a name that is not taken;
 * one works by name through DataStorage, the other directly on a path.
 */
#include "platform/io/CorruptFileKeeper.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {

std::string CorruptFileKeeper::AsideName(std::string_view name, std::time_t when, int attempt) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".save" is all stem, while "save.tar.gz" splits at the last
  // dot into "save.tar" and ".gz".
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string_view extension = stem.size() == name.size() ? std::string_view{} : name.substr(dot);
  std::string aside = std::string(stem) + ".corrupt-" + stamp;
  if (attempt > 1) aside += "-" + std::to_string(attempt);
  return aside + std::string(extension);
}

std::optional<std::string> CorruptFileKeeper::MoveAside(std::string_view name) {
  DataStorage& storage = DataStorage::Instance();
  const std::time_t now = std::time(nullptr);
  // Two damaged files within one second must not replace one another.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    std::string aside = AsideName(name, now, attempt);
    // Renaming would replace a file already under that name, so a taken one is skipped.
    if (storage.Occupied(aside)) continue;
    if (!storage.Rename(name, aside)) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> CorruptFileKeeper::MoveAside(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::filesystem::path aside = file.parent_path() / AsideName(file.filename().string(), now, attempt);
    // lstat does not follow links, so even a dangling link counts as a taken name.
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0) continue;
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
      Log::Error("CorruptFileKeeper: cannot move " + file.string() + " aside: " + std::strerror(errno));
      return std::nullopt;
    }
    return aside;
  }
  return std::nullopt;
}

}  // namespace ash
