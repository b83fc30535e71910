#include <gtest/gtest.h>

#include "support/FileText.h"

#include <algorithm>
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

// Which folders a rule holds in: every game folder but the hub (app and game fill the context,
// so they may reach into it), or every folder but the engine.
enum class Scope { GameFoldersButHub, AllButEngine };

struct Rule {
  const char* name;
  std::regex pattern;
  const char* instead;
  Scope scope = Scope::GameFoldersButHub;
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
      {"a hand-written copy constructor",
       std::regex(R"(\b([A-Z]\w*)\s*\(\s*const\s+\1\s*&\s*(\w+|/\*\s*\w*\s*\*/)?\s*\)(?!\s*=\s*(delete|default)\b))"),
       "gather the authored settings in one `struct Settings {...} settings;` (NoSettings when there are none): "
       "a template copy takes them whole and starts with empty runtime state, so no field can be forgotten",
       Scope::AllButEngine},
      {"a listener kept by token or dropped", std::regex(R"((\.|->)\s*Subscribe\s*\()"),
       "keep the subscription as a Connection member (click = button->onClick.Connect(...)): it ends when the "
       "behaviour goes, even after the signal's owner is gone, and a dropped one is a compile error",
       Scope::AllButEngine},
  };
  return rules;
}

// Every breach of `rule` in the folders of its scope (never the engine), as "src/file:line: text".
std::vector<std::string> Breaches(const Rule& rule) {
  const fs::path src = fs::path(ASH_SOURCE_DATA_DIR).parent_path() / "src";
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string folder = relative.begin()->string();
    if (folder == "platform") continue;
    if (rule.scope == Scope::GameFoldersButHub && (folder == "app" || folder == "game")) continue;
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

TEST(HouseRulesTest, GameFoldersBindLoudlyConnectCopySettingsAndTakeTheGamesPieces) {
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
      {"  Cell(const Cell& other);", "a hand-written copy constructor"},
      {"Cell::Cell(const Cell& other) : Component(other), safeColor(other.safeColor) {}",
       "a hand-written copy constructor"},
      {"  ItemSlotUI(const ItemSlotUI&) : Component() {}", "a hand-written copy constructor"},
      {"    OwnWriter(const OwnWriter& /*other*/) {}", "a hand-written copy constructor"},
      {"  SaveWriter(const SaveWriter&) = delete;", nullptr},
      {"  GameContext(const GameContext&) = default;", nullptr},
      {"  Cell(const Color& colour);", nullptr},  // another kind's reference is no copy
      {"  NoSettings settings;", nullptr},
      {"    button->onClick.Subscribe([this] { Go(); });", "a listener kept by token or dropped"},
      {"  token = Localization::OnLanguageChanged.Subscribe([this] { Refresh(); });",
       "a listener kept by token or dropped"},
      {"  languageChanged = Localization::OnLanguageChanged.Connect([this] { Refresh(); });", nullptr},
      {"  Token Subscribe(Callback callback) {", nullptr},  // a signal's own declaration
  };
  for (const Case& c : cases) {
    const char* matched = nullptr;
    for (const Rule& rule : Rules()) {
      if (std::regex_search(c.line, rule.pattern)) matched = rule.name;
    }
    EXPECT_STREQ(matched, c.rule) << c.line;
  }
}

// A file longer than this opens with an index of its sections. The files past it are the ones
// that hold several jobs (battle, the anomaly field, the window, the scene...); below it a file
// reads in one sitting and its functions are its index.
constexpr int kIndexedFileLines = 400;

// What is wrong with a file's index, or "" when it is sound: its opening comment has a line
// "// Sections: a, b, c." (it may run on over further comment lines), and the file's section
// markers ("// --- a ----") are exactly those names, in that order.
std::string IndexFault(const std::string& text) {
  std::istringstream lines(text);
  std::string line, opening;
  std::vector<std::string> markers;
  bool inOpening = true;
  static const std::regex marker(R"(^// --- (.*?) -*$)");
  while (std::getline(lines, line)) {
    if (inOpening && line.rfind("//", 0) == 0) {
      opening += line.substr(2) + " ";
      continue;
    }
    inOpening = false;
    if (std::smatch m; std::regex_match(line, m, marker)) markers.push_back(m[1]);
  }
  const auto at = opening.find("Sections:");
  if (at == std::string::npos) return "its opening comment has no \"// Sections: ...\" line";
  std::string list = opening.substr(at + 9);
  static const std::regex spaces(R"(\s+)");
  list = std::regex_replace(list, spaces, " ");
  list.erase(0, list.find_first_not_of(' '));
  while (!list.empty() && (list.back() == ' ' || list.back() == '.')) list.pop_back();
  std::vector<std::string> listed;
  std::istringstream names(list);
  for (std::string name; std::getline(names, name, ',');) {
    const auto first = name.find_first_not_of(' ');
    listed.push_back(first == std::string::npos ? "" : name.substr(first));
  }
  if (listed == markers) return "";
  std::string found;
  for (const auto& m : markers) found += (found.empty() ? "" : ", ") + m;
  return "its index lists \"" + list + "\" but its section markers are \"" + found + "\"";
}

TEST(HouseRulesTest, LargeFilesOpenWithAnIndexOfTheirSections) {
  const fs::path src = fs::path(ASH_SOURCE_DATA_DIR).parent_path() / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string text = ReadFileText(entry.path());
    const auto lines = std::count(text.begin(), text.end(), '\n');
    if (lines <= kIndexedFileLines) continue;
    EXPECT_EQ(IndexFault(text), "") << "src/" << fs::relative(entry.path(), src).generic_string() << " (" << lines
                                    << " lines, over " << kIndexedFileLines
                                    << "): open it with \"// Sections: a, b.\" naming its \"// --- a ---\" markers";
  }
}

TEST(HouseRulesTest, AnIndexMatchesTheSectionMarkersInOrder) {
  struct Case {
    const char* text;
    bool sound;
  };
  const Case cases[] = {
      {"// The field.\n// Sections: moves, bolts.\n#include \"a.h\"\n// --- moves ---\nx\n// --- bolts ------\n", true},
      {"// Sections: life cycle, the run,\n//   results shop.\n#pragma once\n// --- life cycle --\n// --- the run --\n"
       "// --- results shop --\n",
       true},
      {"// The field.\n#include \"a.h\"\n// --- moves ---\n", false},               // no index
      {"// Sections: moves, bolts.\n// --- bolts ---\n// --- moves ---\n", false},  // out of order
      {"// Sections: moves.\n// --- moves ---\n// --- bolts ---\n", false},         // a section missing
      {"// Sections: moves, bolts.\n// --- moves ---\n", false},                    // a stale name
      {"#include \"a.h\"\n// Sections: moves.\n// --- moves ---\n", false},         // not at the top
  };
  for (const Case& c : cases) EXPECT_EQ(IndexFault(c.text).empty(), c.sound) << c.text;
}

}  // namespace
}  // namespace ash::test
