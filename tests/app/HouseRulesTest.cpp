#include <gtest/gtest.h>

#include "support/FileText.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ash::test {
namespace {

namespace fs = std::filesystem;

// The rules every game folder keeps (docs/CodingStyle.md), read from the sources as the layers
// rule is: each breach is named by file and line with what to write instead.

struct Rule {
  const char* name;
  std::regex pattern;
  const char* instead;
};

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"a quiet look-up", std::regex(R"(\bFindInChildren\s*<)"),
       "bind the widget with Bind(field, name) (or Bind(field, under, name)) in Awake; one a layout may leave out "
       "is Need::Optional, said so at the call"},
      {"a quiet look-up helper", std::regex(R"(return\s+\w+\s*\?\s*\w+->GetComponent<T>\(\)\s*:\s*nullptr)"),
       "drop the helper and bind with Bind(field, under, name), which names a missing widget"},
      {"a cleared listener", std::regex(R"((\.|->)\s*on[A-Z]\w*\s*\.\s*Clear\s*\(\s*\))"),
       "keep the subscription as a Connection member (connection = button->onClick.Connect(...)); assigning it "
       "again replaces only this behaviour's listener and leaves the others (sounds, panels)"},
      {"a scene search for a piece of the game",
       std::regex(R"(FindObjectOfType<\s*(PlayerCharacter|MapManager|ExplorationManager|PanelHierarchyController)\b)"),
       "take it from the game's context: GameContext::Take(&GameContext::Player, KindName()) names what is missing"},
      {"a reach through the context",
       std::regex(R"(Current\s*->\s*(Player|Map|Exploration|PanelHierarchyController)\b)"),
       "take the piece with GameContext::Take(&GameContext::Player, KindName()), which names what is missing"},
  };
  return rules;
}

// Every breach of `rule` in the game folders (not the engine, not app, not the hub that fills the
// context), as "src/file:line: text".
std::vector<std::string> Breaches(const Rule& rule) {
  const fs::path src = fs::path(ASH_SOURCE_DATA_DIR).parent_path() / "src";
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string folder = relative.begin()->string();
    if (folder == "platform" || folder == "app" || folder == "game") continue;
    std::istringstream text(ReadFileText(entry.path()));
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
      ++number;
      if (std::regex_search(line, rule.pattern))
        out.push_back("src/" + relative.generic_string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return out;
}

TEST(HouseRulesTest, GameFoldersBindLoudlyConnectAndTakeTheGamesPieces) {
  for (const Rule& rule : Rules()) {
    const auto breaches = Breaches(rule);
    std::string message;
    for (const auto& breach : breaches) message += "\n  " + breach;
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " times " << rule.name << "; " << rule.instead << ":"
                                  << message;
  }
}

// The patterns catch the forms they are written for and leave the sound ones alone.
TEST(HouseRulesTest, ThePatternsTellBreachesFromTheRule) {
  struct Case {
    const char* line;
    const char* rule;  // nullptr: no rule matches
  };
  const Case cases[] = {
      {"  hintText = FindInChildren<Label>(\"HintText\");", "a quiet look-up"},
      {"  Bind(hintText, \"HintText\");", nullptr},
      {"  return o ? o->GetComponent<T>() : nullptr;", "a quiet look-up helper"},
      {"  return o ? o->GetComponent<Label>() : nullptr;", nullptr},
      {"    button->onClick.Clear();", "a cleared listener"},
      {"  toggle->onValueChanged.Clear();", "a cleared listener"},
      {"  OnLanguageChanged.Clear();", nullptr},  // a signal's owner resetting its own
      {"  click = button->onClick.Connect([this] { Go(); });", nullptr},
      {"  player = GetScene()->FindObjectOfType<PlayerCharacter>(true);", "a scene search for a piece of the game"},
      {"  battle = scene->FindObjectOfType<BattleSystem>(true);", nullptr},
      {"  if (GameContext::Current) return GameContext::Current->Player;", "a reach through the context"},
      {"  if (GameContext::Current) GameContext::Current->SetHotKeyLockState(locked);", nullptr},
  };
  for (const Case& c : cases) {
    const char* matched = nullptr;
    for (const Rule& rule : Rules()) {
      if (std::regex_search(c.line, rule.pattern)) matched = rule.name;
    }
    EXPECT_STREQ(matched, c.rule) << c.line;
  }
}

}  // namespace
}  // namespace ash::test
