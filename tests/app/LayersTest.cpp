#include <gtest/gtest.h>

#include "support/FileText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ash::test {
namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = fs::path(ASH_SOURCE_DATA_DIR).parent_path();
  return root;
}

// The allowed uses, from the first code block of docs/Layers.md: "folder: other other".
std::map<std::string, std::set<std::string>> AllowedUses() {
  std::istringstream doc(ReadFileText(Root() / "docs" / "Layers.md"));
  std::map<std::string, std::set<std::string>> allowed;
  std::string line;
  bool inBlock = false;
  while (std::getline(doc, line)) {
    if (line.starts_with("```")) {
      if (inBlock) break;
      inBlock = true;
      continue;
    }
    if (!inBlock) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::set<std::string>& uses = allowed[line.substr(0, colon)];
    std::istringstream rest(line.substr(colon + 1));
    for (std::string folder; rest >> folder;) uses.insert(folder);
  }
  return allowed;
}

// The debts, from the second code block of docs/Layers.md: "folder -> folder: why".
struct Debt {
  std::string from, to, why;
};
std::vector<Debt> Debts() {
  std::istringstream doc(ReadFileText(Root() / "docs" / "Layers.md"));
  std::vector<Debt> debts;
  std::string line;
  int block = 0;
  bool inBlock = false;
  while (std::getline(doc, line)) {
    if (line.starts_with("```")) {
      inBlock = !inBlock;
      if (inBlock) ++block;
      continue;
    }
    if (!inBlock || block != 2) continue;
    const std::regex debt(R"(^\s*([a-z_]+)\s*->\s*([a-z_]+)\s*:\s*(.*)$)");
    std::smatch match;
    if (std::regex_match(line, match, debt)) debts.push_back({match[1], match[2], match[3]});
  }
  return debts;
}

bool IsDebt(const std::vector<Debt>& debts, const std::string& from, const std::string& to) {
  return std::any_of(debts.begin(), debts.end(), [&](const Debt& d) { return d.from == from && d.to == to; });
}

// A way from `folder` back to itself along the listed uses, as "a -> b -> a"; empty if none.
std::string LoopThrough(const std::map<std::string, std::set<std::string>>& allowed, const std::string& folder) {
  std::vector<std::string> path{folder};
  std::set<std::string> seen;
  std::function<bool(const std::string&)> walk = [&](const std::string& at) {
    auto uses = allowed.find(at);
    if (uses == allowed.end()) return false;
    for (const auto& next : uses->second) {
      path.push_back(next);
      if (next == folder) return true;
      if (seen.insert(next).second && walk(next)) return true;
      path.pop_back();
    }
    return false;
  };
  if (!walk(folder)) return {};
  std::string text;
  for (const auto& step : path) text += (text.empty() ? "" : " -> ") + step;
  return text;
}

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string from;     // the folder of the including file
  std::string to;       // the folder of the included header
  std::string written;  // the path as the include writes it
  std::string header;   // the header it reaches, relative to src/
};

// Every quoted include, resolved the way the compiler does (beside the including file first,
// then from src/), so that "../rewards/AdsController.h" counts as an edge to rewards.
// Includes that reach no file under src/ are not the game's and are left out.
std::vector<Include> GameIncludes() {
  const fs::path src = Root() / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string from = relative.begin()->string();
    std::istringstream text(ReadFileText(entry.path()));
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string written = match[1];
      fs::path target = (entry.path().parent_path() / written).lexically_normal();
      if (!fs::is_regular_file(target)) target = (src / written).lexically_normal();
      const fs::path header = target.lexically_relative(src);
      if (!fs::is_regular_file(target) || header.empty() || *header.begin() == "..") continue;
      out.push_back(
          {relative.generic_string(), number, from, header.begin()->string(), written, header.generic_string()});
    }
  }
  return out;
}

TEST(LayersTest, IncludesFollowTheAllowedUses) {
  const auto allowed = AllowedUses();
  ASSERT_FALSE(allowed.empty()) << "docs/Layers.md has no list of allowed uses";
  const auto debts = Debts();
  const auto includes = GameIncludes();
  ASSERT_GT(includes.size(), 100u);
  std::vector<std::string> faults;
  for (const Include& i : includes) {
    if (i.from == i.to || i.to == "platform" || i.from == "app") continue;
    const std::string where = "src/" + i.file + ":" + std::to_string(i.line) + " includes " + i.to + "/: ";
    if (i.from == "platform") {
      faults.push_back(where +
                       "the engine must not use the game. Move what it needs into src/platform, or let the "
                       "game register it with the engine (as components and sprites are).");
      continue;
    }
    auto uses = allowed.find(i.from);
    if (IsDebt(debts, i.from, i.to)) continue;
    if (uses == allowed.end()) {
      faults.push_back(where + "the folder " + i.from + " is not in docs/Layers.md; add a line '" + i.from +
                       ": <the folders it may use>' there.");
    } else if (!uses->second.contains(i.to)) {
      faults.push_back(where + i.from + " may not use " + i.to + ". Reach it through a signal or a folder " + i.from +
                       " may use, or, if the use is part of the folder's job, add it to the line '" + i.from +
                       ":' in docs/Layers.md (see 'A new edge' there).");
    }
  }
  std::string message;
  for (const auto& fault : faults) message += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " includes break the layers:" << message;
}

// An include names its header from src/, so that the edge it makes is plain to a reader.
TEST(LayersTest, IncludesNameTheirHeaderFromSrc) {
  std::string message;
  for (const Include& i : GameIncludes()) {
    if (i.written != i.header) {
      message += "\n  src/" + i.file + ":" + std::to_string(i.line) + " includes \"" + i.written + "\"; write \"" +
                 i.header + "\"";
    }
  }
  EXPECT_TRUE(message.empty()) << "includes that do not name their header from src/:" << message;
}

// An allowed use that no include makes is a door left open: the next edge through it would pass
// unseen. Each listed use is made by at least one file of the folder.
TEST(LayersTest, EveryAllowedUseIsMade) {
  std::set<std::pair<std::string, std::string>> made;
  for (const Include& i : GameIncludes()) made.emplace(i.from, i.to);
  std::string message;
  for (const auto& [folder, uses] : AllowedUses()) {
    for (const auto& used : uses) {
      if (!made.contains({folder, used})) {
        message += "\n  " + folder + " may use " + used + ", but no file of src/" + folder + " includes src/" + used +
                   "/; remove " + used + " from the line '" + folder + ":' in docs/Layers.md";
      }
    }
  }
  EXPECT_TRUE(message.empty()) << "allowed uses that nothing makes:" << message;
}

// The listed uses form no loop, so the folders stand in layers; what still points up is a named
// debt with its reason, and only while something still uses it.
TEST(LayersTest, TheListHasNoLoopsAndEveryDebtIsNamedAndUsed) {
  const auto allowed = AllowedUses();
  for (const auto& [folder, uses] : allowed) {
    const std::string loop = LoopThrough(allowed, folder);
    EXPECT_TRUE(loop.empty()) << "docs/Layers.md lets " << folder << " reach itself: " << loop
                              << ". Cut one of these uses, or move it to the debts with its reason.";
  }
  const auto debts = Debts();
  ASSERT_FALSE(debts.empty()) << "docs/Layers.md has no block of debts (an empty one is a block with no lines)";
  std::set<std::pair<std::string, std::string>> used;
  for (const Include& i : GameIncludes()) used.emplace(i.from, i.to);
  for (const Debt& d : debts) {
    EXPECT_FALSE(d.why.empty()) << d.from << " -> " << d.to << ": a debt says why it is not cut yet";
    EXPECT_TRUE(allowed.contains(d.from) && allowed.contains(d.to))
        << d.from << " -> " << d.to << ": not two listed folders";
    auto uses = allowed.find(d.from);
    EXPECT_FALSE(uses != allowed.end() && uses->second.contains(d.to))
        << d.from << " -> " << d.to << " is both a listed use and a debt";
    EXPECT_TRUE(used.contains({d.from, d.to}))
        << d.from << " -> " << d.to << " is no longer used: the debt is paid, remove its line";
  }
}

// The list names only real folders (or ones on their way), and every listed use is a listed folder.
TEST(LayersTest, TheListNamesKnownFolders) {
  const auto allowed = AllowedUses();
  for (const auto& [folder, uses] : allowed) {
    for (const auto& used : uses) {
      EXPECT_TRUE(allowed.contains(used)) << folder << " uses " << used << ", which has no line of its own";
      EXPECT_NE(used, folder);
    }
  }
  for (const auto& entry : fs::directory_iterator(Root() / "src")) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name == "app" || name == "platform") continue;
    EXPECT_TRUE(allowed.contains(name)) << "src/" << name << " has no line in docs/Layers.md";
  }
}

}  // namespace
}  // namespace ash::test
