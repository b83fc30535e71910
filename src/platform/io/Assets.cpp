/*
 * Finds the data folder and reads text and JSON from below it. The root is one process-wide path:
 * FindDefaultRoot only proposes a folder, and SetRoot must store one before the first read.
 * ReadText, LoadJson and LoadFolder send their path through Resolve, which refuses and logs bad
 * ones, and JSON text then passes through ParseJson. Nothing is cached, so each load goes to the
 * disk again.
 */
#include "platform/io/Assets.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/io/JsonDepth.h"
#include "platform/io/Log.h"

#ifndef ASH_SOURCE_DATA_DIR
#define ASH_SOURCE_DATA_DIR ""
#endif

namespace ash {
namespace {

namespace fs = std::filesystem;

// A static inside the function is built on first use, so the root can be set or read even while
// other globals are still being constructed.
fs::path& RootStorage() {
  static fs::path root;
  return root;
}

// The error_code overload does not throw; a path that cannot be examined simply counts as no file.
bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) return std::nullopt;
  return text;
}

// Resolves an authored relative path under the root; logs and fails when refused.
bool Resolve(std::string_view path, std::string_view operation, bool allowEmpty, fs::path& out) {
  // IsValidPath accepts an empty path, so emptiness is judged here: LoadFolder allows it to mean
  // the root, while the single-file readers do not.
  if ((!allowEmpty && path.empty()) || !Assets::IsValidPath(path)) {
    Log::Error("Assets: " + std::string(operation) + " refused the path \"" + std::string(path) + "\"");
    return false;
  }
  if (RootStorage().empty()) {
    Log::Error("Assets: " + std::string(operation) + " of \"" + std::string(path) + "\" with no data root set");
    return false;
  }
  // Joining an empty path would leave a trailing separator on the root, so the root is used as it
  // is.
  out = path.empty() ? RootStorage() : RootStorage() / fs::path(std::string(path));
  return true;
}

std::optional<nlohmann::json> ParseJson(const fs::path& file, const std::string& text) {
  // Nesting is measured on the raw text, before the parser builds any value from it.
  if (!JsonDepthWithin(text)) {
    Log::Error("Assets: cannot parse " + file.string() + ": " + JsonTooDeepMessage());
    return std::nullopt;
  }
  try {
    return std::optional<nlohmann::json>(std::in_place, nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& error) {
    Log::Error("Assets: cannot parse " + file.string() + ": " + error.what());
    return std::nullopt;
  }
}

}  // namespace

void Assets::SetRoot(const fs::path& root) { RootStorage() = root; }

const fs::path& Assets::Root() { return RootStorage(); }

fs::path Assets::SourceDataDir() { return ASH_SOURCE_DATA_DIR; }

fs::path Assets::FindDefaultRoot(const char* argv0) {
  std::vector<fs::path> candidates;
  fs::path executable;
  // A bare command name, as found through PATH, says nothing about the folder, so the link of the
  // running process is read instead. If that fails too, the path stays empty and only the
  // compiled-in folder is tried.
  if (argv0 && *argv0 && fs::path(argv0).has_parent_path()) {
    executable = argv0;
  } else {
    std::error_code error;
    executable = fs::read_symlink("/proc/self/exe", error);
  }
  if (!executable.empty()) {
    candidates.push_back(executable.parent_path() / "data");
    // An installed game: /usr/games/ashwalker reads /usr/share/ashwalker.
    candidates.push_back(executable.parent_path().parent_path() / "share" / "ashwalker");
  }
  if (*ASH_SOURCE_DATA_DIR) candidates.emplace_back(ASH_SOURCE_DATA_DIR);

  for (const auto& candidate : candidates) {
    if (IsDirectory(candidate)) {
      std::error_code error;
      const fs::path absolute = fs::absolute(candidate, error);
      // Made absolute so that a later change of working directory does not move the root; if that
      // fails, the candidate is returned as found.
      return error ? candidate : absolute.lexically_normal();
    }
  }
  Log::Error("Assets: no data folder found beside the executable nor at " + std::string(ASH_SOURCE_DATA_DIR));
  return {};
}

bool Assets::IsValidPath(std::string_view path) {
  // The length is given explicitly because the NUL would otherwise end the set after the
  // backslash.
  if (path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
  const fs::path asPath{std::string(path)};
  if (asPath.is_absolute() || asPath.has_root_path()) return false;
  // Whole components are compared, so "a/../b" is refused while "a..b" passes.
  return std::none_of(asPath.begin(), asPath.end(), [](const fs::path& part) { return part == ".."; });
}

bool Assets::Exists(std::string_view path) {
  if (path.empty() || !IsValidPath(path) || RootStorage().empty()) return false;
  return IsRegularFile(RootStorage() / fs::path(std::string(path)));
}

std::optional<std::string> Assets::ReadText(std::string_view name) {
  fs::path base;
  if (!Resolve(name, "ReadText", false, base)) return std::nullopt;
  static constexpr std::array<std::string_view, 4> Suffixes{"", ".csv", ".txt", ".json"};
  for (const auto suffix : Suffixes) {
    fs::path candidate = base;
    // The suffix is appended, not swapped for an existing extension: "Texts.en" is tried as
    // "Texts.en", then "Texts.en.csv", and so on.
    candidate += std::string(suffix);
    if (!IsRegularFile(candidate)) continue;
    auto text = ReadFile(candidate);
    if (!text) Log::Error("Assets: cannot read " + candidate.string());
    // The first file that exists decides the outcome; when it cannot be read, later suffixes are
    // not tried.
    return text;
  }
  Log::Error("Assets: no text resource \"" + std::string(name) + "\" under " + RootStorage().string());
  return std::nullopt;
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view path) {
  fs::path file;
  if (!Resolve(path, "LoadJson", false, file)) return std::nullopt;
  // Only ".json" counts as an extension already given, so "Table.v2" becomes "Table.v2.json".
  if (file.extension() != ".json") file += ".json";
  if (!IsRegularFile(file)) {
    Log::Error("Assets: no JSON asset " + file.string());
    return std::nullopt;
  }
  const auto text = ReadFile(file);
  if (!text) {
    Log::Error("Assets: cannot read " + file.string());
    return std::nullopt;
  }
  return ParseJson(file, *text);
}

std::vector<std::pair<std::string, nlohmann::json>> Assets::LoadFolder(std::string_view folder) {
  std::vector<std::pair<std::string, nlohmann::json>> result;
  fs::path directory;
  if (!Resolve(folder, "LoadFolder", true, directory)) return result;
  if (!IsDirectory(directory)) {
    Log::Error("Assets: no asset folder " + directory.string());
    return result;
  }

  std::vector<fs::path> files;
  std::error_code error;
  // The increment that takes an error code reports trouble through it and does not throw, so the
  // loop condition and the check below both look at it.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (path.extension() == ".json" && IsRegularFile(path)) files.push_back(path);
  }
  if (error) {
    Log::Error("Assets: cannot list " + directory.string() + ": " + error.message());
    // Nothing has been parsed yet, so a listing that breaks off halfway gives an empty result, not
    // a partial one.
    return result;
  }
  // Byte order of the names, so the result does not depend on the locale or the filesystem.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });

  for (const auto& file : files) {
    const auto text = ReadFile(file);
    if (!text) {
      Log::Error("Assets: cannot read " + file.string());
      continue;
    }
    if (auto json = ParseJson(file, *text)) result.emplace_back(file.stem().string(), std::move(*json));
  }
  return result;
}

}  // namespace ash
