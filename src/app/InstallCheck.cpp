/*
 * Looks through the data folder for the first sign of damage and reports it as one line of text.
 * The checks run from cheap to thorough: the folder itself, a JSON file in each content folder,
 * then every JSON file read and parsed, and the localisation table last. The helpers return an
 * empty optional when all is well and a reason otherwise; the reason for a JSON file gets its path
 * put in front by the caller.
 */
#include "app/InstallCheck.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CSVLoader.h"
#include "platform/io/DataStorage.h"
#include "platform/io/JsonDepth.h"

namespace ash {

namespace fs = std::filesystem;

namespace {

// The shipped files are a few hundred kilobytes at most.
constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;
// Folders whose files make up a table of the game; each must hold at least one.
constexpr std::array<std::string_view, 7> kContentFolders = {"Affixes", "Classes", "Items",    "Mutants",
                                                             "World",   "Events",  "ui/scenes"};
constexpr std::array<std::string_view, 3> kLanguages = {"UA", "RU", "ENG"};

// Uses forward slashes on every platform; when no relative path can be worked out, the path is
// given as it came.
std::string Relative(const fs::path& file, const fs::path& root) {
  std::error_code error;
  const fs::path relative = fs::relative(file, root, error);
  return error ? file.string() : relative.generic_string();
}

std::optional<std::string> CheckJson(const fs::path& file) {
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file, kMaxDataFileBytes, why);
  if (!text) return why.empty() ? std::string("missing") : why;
  // Nesting is measured on the raw text, so a file nested too deeply is refused before the parser
  // runs on it.
  if (!JsonDepthWithin(*text)) return JsonTooDeepMessage();
  const nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::string("not valid JSON (cut short or damaged)");
  // Only an empty container counts as holding nothing: `[]` and `{}` fail, while a bare `0` or
  // `null` passes.
  if ((value.is_array() || value.is_object()) && value.empty()) return std::string("holds nothing");
  return std::nullopt;
}

std::optional<std::string> CheckTable(const fs::path& root) {
  const fs::path file = root / "Local.csv";
  std::string why;
  std::optional<std::string> text = ReadRegularFile(file, kMaxDataFileBytes, why);
  if (!text) return "Local.csv: " + (why.empty() ? std::string("missing") : why);
  CSVLoader loader;
  loader.csvFile = std::move(text);
  for (std::string_view language : kLanguages) {
    if (!loader.HasEntries(language)) return "Local.csv: no texts in the " + std::string(language) + " column";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindInstallDamage(const fs::path& dataRoot) {
  std::error_code error;
  if (!fs::is_directory(dataRoot, error)) return dataRoot.string() + ": the data folder is missing";
  for (std::string_view folder : kContentFolders) {
    const fs::path path = dataRoot / fs::path(std::string(folder));
    bool any = false;
    // Looks only at files directly in the folder. A folder that is absent or unreadable sets
    // `error`, the loop does not run, and the folder is reported as having no data files.
    for (fs::directory_iterator it(path, error), end; !error && it != end && !any; it.increment(error))
      any = it->path().extension() == ".json";
    if (!any) return std::string(folder) + ": no data files";
  }
  // Sorted, so the message names the same file on every run.
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dataRoot, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // An error ends the walk early with a partial list, so it must be reported here; otherwise the
  // files not reached would go unchecked.
  if (error) return dataRoot.string() + ": " + error.message();
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    if (auto problem = CheckJson(file)) return Relative(file, dataRoot) + ": " + *problem;
  }
  return CheckTable(dataRoot);
}

std::string InstallDamageMessage(const std::string& what) {
  return "Дані гри пошкоджено або їх бракує; перевстановіть гру.\n"
         "Данные игры повреждены или отсутствуют; переустановите игру.\n"
         "The game data is damaged or missing; reinstall the game.\n\n" +
         what;
}

bool TellsInAWindow(bool headless, bool scripted, bool displayAvailable) {
  return !headless && !scripted && displayAvailable;
}

}  // namespace ash
