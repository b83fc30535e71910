/*
 * Gathers the localisation keys that the sources and the authored JSON use and checks that each
 * has a non-empty text in all three languages. Keys come from literal look-ups in the code, from
 * data fields recognised by name, and from a fixed list of enumeration names; a set removes
 * repeats. The tables are loaded from the source data folder, so the test judges the real texts.
 */
#include <gtest/gtest.h>

#include "support/FileText.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Localization.h"
#include "platform/io/Assets.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

// Keys the code looks up by a literal.
void CollectCodeKeys(std::set<std::string>& keys) {
  // Matches only calls whose sole argument is a literal; the white space allowed around it lets
  // the literal stand on a line of its own.
  static const std::regex lookUp(R"re(GetLocalisedValue\(\s*"([^"]+)"\s*\))re");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(ASH_SOURCE_DATA_DIR).parent_path() / "src")) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    // Held in a named variable because the regex iterator points into it throughout the loop.
    const std::string text = test::ReadFileText(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), lookUp), end; it != end; ++it) keys.insert((*it)[1]);
  }
}

// Fields of authored data whose string values are localisation keys.
bool IsKeyField(const std::string& field) {
  static const std::set<std::string> fields{
      "key",      "locationName", "subLocationName", "nameKey",     "descriptionKey",
      "itemName", "displayName",  "suffixKey",       "questionKey", "answerKey"};
  // The suffix rule covers new fields without a list entry: "titleKey" passes, while a bare "Key"
  // is too short. "playerClassKey" has the suffix but is excluded.
  return fields.count(field) > 0 || (field.size() > 3 && field.ends_with("Key") && field != "playerClassKey");
}

// Walks the whole tree. A key field gives its string or the strings of its array; one holding an
// object is searched like any other node.
void CollectDataKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.value().is_string() && IsKeyField(it.key())) {
        if (!it.value().get<std::string>().empty()) keys.insert(it.value().get<std::string>());
      } else if (it.value().is_array() && IsKeyField(it.key())) {
        for (const auto& v : it.value()) {
          if (v.is_string()) keys.insert(v.get<std::string>());
        }
      } else {
        CollectDataKeys(it.value(), keys);
      }
    }
  } else if (node.is_array()) {
    for (const auto& v : node) CollectDataKeys(v, keys);
  }
}

std::set<std::string> UsedKeys() {
  std::set<std::string> keys;
  CollectCodeKeys(keys);
  for (const auto& entry : fs::recursive_directory_iterator(ASH_SOURCE_DATA_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    if (entry.path().string().find("/ui/test/") != std::string::npos) continue;  // engine test fixtures
    // A broken file is recorded as a failure and the scan goes on, so one run names each such
    // file. ADD_FAILURE does not return, which a function with a result needs.
    try {
      CollectDataKeys(nlohmann::json::parse(test::ReadFileText(entry.path())), keys);
    } catch (const std::exception& e) {
      ADD_FAILURE() << entry.path() << " is not valid JSON: " << e.what();
    }
  }
  // Enumeration names used as keys as they are.
  for (const char* k :
       {"Neutral", "Stalkers", "Bandits", "Military", "Scientists", "Hunters", "Mercenaries", "Safe", "Dangerous",
        "Aggressive", "Common", "Uncommon", "Rare", "Epic", "Legendary", "Mystic", "Unique"})
    keys.insert(k);
  return keys;
}

// Every key that the code or the data uses has a text in each of the three languages.
TEST(LocalisationCoverage, EveryUsedKeyHasATextInEveryLanguage) {
  Assets::SetRoot(Assets::SourceDataDir());
  Localization::Reset();
  Localization::Init();
  const auto keys = UsedKeys();
  // Guards against a scan that found next to nothing: the 17 fixed names alone do not reach the 21
  // keys required.
  ASSERT_GT(keys.size(), 20u);
  struct Column {
    const char* name;
    const LocalisedDictionary* texts;
  };
  for (Column column : {Column{"UA", &Localization::LocalisedUA}, Column{"RU", &Localization::LocalisedRu},
                        Column{"ENG", &Localization::LocalisedENG}}) {
    for (const auto& key : keys) {
      auto it = column.texts->find(key);
      // A key with an empty text fails like a missing one. EXPECT lets the loops go on, so one run
      // lists the gaps of all three languages.
      EXPECT_TRUE(it != column.texts->end() && !it->second.empty())
          << "key '" << key << "' has no " << column.name << " text";
    }
  }
  Localization::Reset();
}

}  // namespace
}  // namespace ash
