// The kill tool's paths mode: kills the game with SIGKILL at random moments along each path that
// gives or takes something (a purchase, a promo code, a rewarded ad, a Lab X collect, New game,
// restore, import, export), starts it again, and checks the files on disk: nothing paid for or
// earned is lost, nothing is given twice, and the save is never an older game. Each kill runs in
// another time zone (TZ); the game has no clock offset of its own to move.
//
// Every kill starts from the same prepared folder: a Scientist with 11111 money (the "base"
// game) and, for restore and import, a Stalker with 77777 (the "other" game) as a backup or an
// exported file. After the kill a settling run starts the game, lets it finish what it owes
// (pending orders, the promo code or the ad tried again) and closes it.
#include "SaveKillPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "persistence/SaveExportFile.h"

namespace fs = std::filesystem;

namespace ash::savekill {
namespace {

constexpr double kBaseMoney = 11111;
constexpr double kOtherMoney = 77777;
constexpr int kLabDocs = 400;
const char* const kZones[] = {"UTC",          "Asia/Tokyo",  "America/New_York",    "Pacific/Kiritimati",
                              "America/Adak", "Europe/Kyiv", "Australia/Lord_Howe", "Asia/Kathmandu"};

const char* const kEnterGame = "frames 3\nclick **/PlayButton\nwait 2.6\n";

std::optional<nlohmann::json> ReadJson(const fs::path& path) {
  const auto text = ReadFile(path);
  if (!text) return std::nullopt;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

long RunGame(const std::string& binary, const Run& run, int killAfterMs, int* exitStatus) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, 1);
      ::dup2(devNull, 2);
    }
    ::setenv("TZ", run.zone.c_str(), 1);
    if (!run.documents.empty()) ::setenv("XDG_DOCUMENTS_DIR", run.documents.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    std::_Exit(127);
  }
  if (killAfterMs >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (exitStatus) *exitStatus = status;
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

namespace {

// A game told apart by its money and class.
struct Game {
  double money = -1;
  std::string playerClass;
  int items = 0;
};

std::optional<Game> ReadGame(const fs::path& file) {
  const auto json = ReadJson(file);
  if (!json || !json->is_object() || !json->contains("playerData")) return std::nullopt;
  Game game;
  const auto& player = (*json)["playerData"];
  game.money = player.value("currentMoney", -1.0);
  game.playerClass = player.value("playerClassKey", std::string());
  for (const char* section : {"inventoryData", "equipmentData"}) {
    if (!json->contains(section)) continue;
    const auto& list =
        (*json)[section].value(section == std::string("inventoryData") ? "items" : "slots", nlohmann::json::array());
    for (const auto& item : list) game.items += item.is_object() && !item.value("baseDataId", std::string()).empty();
  }
  return game;
}

bool IsBase(const Game& g) { return g.playerClass == "Scientist" && g.money >= kBaseMoney - 0.5; }
bool IsOther(const Game& g) { return g.playerClass == "Stalker" && g.money >= kOtherMoney - 0.5; }

// The save and every backup in the folder.
std::vector<Game> AllGames(const fs::path& dir) {
  std::vector<Game> games;
  if (!fs::exists(dir)) return games;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("save") || !name.ends_with(".json") || name.find(".corrupt-") != std::string::npos) continue;
    if (auto game = ReadGame(entry.path())) games.push_back(*game);
  }
  return games;
}

nlohmann::json Preferences(const fs::path& dir) {
  auto json = ReadJson(dir / "preferences.json");
  return json && json->is_object() ? *json : nlohmann::json::object();
}

// Every value of a key, whichever typed section of the preferences holds it.
std::optional<nlohmann::json> Preference(const nlohmann::json& prefs, const std::string& key) {
  if (prefs.contains(key)) return prefs[key];
  for (const auto& [section, values] : prefs.items()) {
    if (values.is_object() && values.contains(key)) return values[key];
  }
  return std::nullopt;
}

bool AnyPreferenceStartsWith(const nlohmann::json& prefs, const std::string& prefix) {
  std::function<bool(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
    if (!node.is_object()) return false;
    for (const auto& [key, value] : node.items()) {
      if (key.starts_with(prefix) && !(value.is_string() && value.get<std::string>().empty())) return true;
      if (visit(value)) return true;
    }
    return false;
  };
  return visit(prefs);
}

int PreferenceInt(const nlohmann::json& prefs, const std::string& key, int fallback) {
  const auto value = Preference(prefs, key);
  return value && value->is_number() ? value->get<int>() : fallback;
}

std::string PreferenceString(const nlohmann::json& prefs, const std::string& key) {
  const auto value = Preference(prefs, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// What one kill did: the verdicts the report counts.
struct Verdict {
  bool lost = false;
  bool doubled = false;
  // Given again in the one window the design allows: the kill fell after the goods reached the
  // save and before their mark did (docs/Decisions.md, "Rewards given once").
  bool again = false;
  bool older = false;
  std::string why;
};

struct Path {
  std::string name;
  std::string script;        // the path itself; empty for import (a command-line option)
  std::string settleScript;  // the start after the kill
  // Prepares the prepared folder further (a backup, Lab X results, an export file).
  std::function<void(const fs::path& base, const fs::path& work)> prepare;
  // State read right after the kill (what had been paid or marked by then).
  std::function<Verdict(const fs::path& game, const nlohmann::json& prefsAtKill, const fs::path& documents)> judge;
  // Whether the save read right after the kill already held the goods while their mark was not
  // yet written (a second giving then is the allowed one); none when the path has no such mark.
  std::function<bool(double gainedAtKill, const nlohmann::json& prefsAtKill)> inWindow;
  // After a run that was not killed: empty when the path did what it is for, else what is missing.
  std::function<std::string(const fs::path& game, const fs::path& documents)> done;
};

double Gained(const fs::path& game) {
  const auto save = ReadGame(game / "save.json");
  return save ? save->money - kBaseMoney : 0;
}

std::string SettleInGame(const std::string& extra) { return std::string(kEnterGame) + extra + "pause\nresume\nquit\n"; }

// Lab X results waiting with kLabDocs documents, as a run that ended deep leaves them.
void PendingLabResults(const fs::path& base) {
  auto prefs = Preferences(base);
  nlohmann::json& ints = prefs["int"];
  ints["LabX_RunState"] = 2;
  ints["LabX_RunDepth"] = 140;  // 3 documents a won fight: 400 are within what 140 depths pay
  ints["LabX_RunDocs"] = kLabDocs;
  ints["LabX_RunDoubled"] = 0;
  ints["LabX_RunShopSeed"] = 12345;
  prefs["float"]["LabX_RunShopRarity"] = 0.0;
  prefs["string"]["LabX_RunTaken"] = "";
  WriteFile(base / "preferences.json", prefs.dump());
}

// Backups written by a game played 14 hours ahead (Tokyo, say, before a flight to New York): their
// names read later than any local time here, so a backup the game makes now sorts as the oldest.
// `count` of them hold a third game (a Hunter); the last is `newest` when given.
void BackupsFromAhead(const fs::path& base, const fs::path& work, int count, const fs::path& newest = {}) {
  const std::time_t ahead = std::time(nullptr) + 14 * 3600;
  for (int i = 0; i <= count; ++i) {
    const std::time_t when = ahead + i * 60;
    std::tm tm{};
    gmtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const fs::path to = base / ("save.backup-" + std::string(stamp) + ".json");
    if (i < count) {
      fs::copy_file(work / "third-save.json", to);
    } else if (!newest.empty()) {
      fs::copy_file(newest, to);
    }
  }
}

Verdict JudgeBaseKept(const fs::path& game) {
  Verdict v;
  const auto save = ReadGame(game / "save.json");
  if (!save || !IsBase(*save)) {
    v.older = true;
    v.why = "the save is not the game that was being played";
  }
  return v;
}

std::vector<Path> Paths() {
  std::vector<Path> paths;

  paths.push_back({"purchase",
                   std::string(kEnterGame) +
                       "click **/HubButtons/ShopButton\nframes 2\nclick **/ShopPanel/MoneyPack0\nframes 1\n"
                       "click **/StoreConfirmPanel/**/BuyButton\nframes 30\nwait 2\nquit\n",
                   SettleInGame("wait 3\n"),
                   nullptr,
                   [](const fs::path& game, const nlohmann::json& prefs, const fs::path&) {
                     Verdict v = JudgeBaseKept(game);
                     const bool paid = AnyPreferenceStartsWith(prefs, "iap.granted.") ||
                                       !PreferenceString(prefs, "service.store.unconfirmed").empty();
                     const auto save = ReadGame(game / "save.json");
                     const double gained = save ? save->money - kBaseMoney : 0;
                     if (paid && gained < 1) {
                       v.lost = true;
                       v.why = "paid for and not given";
                     } else if (gained > 20000 * 1.5 + 1) {
                       v.doubled = true;
                       v.why = "given twice (" + std::to_string(gained) + ")";
                     }
                     return v;
                   },
                   {},
                   {}});

  const std::string promo =
      "click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/PromoCodeButton\nframes 1\n"
      "type **/PromoCodePanel/InputField CINDER\nclick **/PromoCodePanel/ActivateButton\nframes 1\n";
  paths.push_back({"promo",
                   std::string(kEnterGame) + promo + "frames 30\nquit\n",
                   // The code tried again: a used mark lost with the money kept would pay twice.
                   SettleInGame(promo),
                   nullptr,
                   [](const fs::path& game, const nlohmann::json&, const fs::path&) {
                     Verdict v = JudgeBaseKept(game);
                     const auto save = ReadGame(game / "save.json");
                     const double gained = save ? save->money - kBaseMoney : 0;
                     if (gained < 1) {
                       v.lost = true;
                       v.why = "the code is used up and its money is gone";
                     } else if (gained > 1000 + 0.5) {
                       v.doubled = true;
                       v.why = "paid twice (" + std::to_string(gained) + ")";
                     }
                     return v;
                   },
                   {},
                   {}});

  const std::string openLab = "click **/MainMenuPanel/**/LabXButton\nframes 2\n";
  const std::string watch =
      "ads seconds 1\nshowad X2Reward\nwait 1.5\nclick **/RewardedAdPanel/CloseButton\nframes 2\n";
  paths.push_back({"ad",
                   std::string(kEnterGame) + openLab + watch + "frames 30\nquit\n",
                   SettleInGame(openLab + watch),
                   [](const fs::path& base, const fs::path&) { PendingLabResults(base); },
                   [](const fs::path& game, const nlohmann::json&, const fs::path&) {
                     Verdict v = JudgeBaseKept(game);
                     const auto prefs = Preferences(game);
                     const int docs = PreferenceInt(prefs, "LabX_RunDocs", -1);
                     const bool doubledMark = PreferenceInt(prefs, "LabX_RunDoubled", 0) != 0;
                     if (docs > 2 * kLabDocs) {
                       v.doubled = true;
                       v.why = "doubled more than once (" + std::to_string(docs) + ")";
                     } else if (doubledMark && docs < 2 * kLabDocs) {
                       v.lost = true;
                       v.why = "the doubling is used up and the documents were not doubled";
                     }
                     return v;
                   },
                   {},
                   {}});

  const std::string collect = "click **/ResultsPanel/**/ClaimButton\nframes 2\n";
  paths.push_back(
      {"labx",
       std::string(kEnterGame) + openLab + "click **/ResultsPanel/**/ShopListParent/*/BuyButton\nframes 2\n" + collect +
           "frames 30\nquit\n",
       // Collected again after the start, if the results still wait.
       SettleInGame(openLab + collect),
       [](const fs::path& base, const fs::path&) { PendingLabResults(base); },
       [](const fs::path& game, const nlohmann::json& prefsAtKill, const fs::path&) {
         Verdict v = JudgeBaseKept(game);
         const auto save = ReadGame(game / "save.json");
         const auto base = ReadGame(game.parent_path() / "base" / "save.json");
         const int gained = save && base ? save->items - base->items : 0;
         // Bought for sure once the record says so (taken, or the results collected).
         const std::string taken = PreferenceString(prefsAtKill, "LabX_RunTaken");
         const bool bought =
             PreferenceInt(prefsAtKill, "LabX_RunState", 0) == 0 || taken.find('1') != std::string::npos;
         if (bought && gained < 1) {
           v.lost = true;
           v.why = "bought with documents and not in the backpack (the record at the kill: state " +
                   std::to_string(PreferenceInt(prefsAtKill, "LabX_RunState", 0)) + ", taken \"" + taken + "\")";
         } else if (gained > (bought ? 1 : 0)) {
           v.doubled = true;
           v.why = "in the backpack more often than bought (" + std::to_string(gained) + ")";
         }
         return v;
       },
       {},
       {}});

  const auto bothKept = [](const fs::path& game, const char* what) {
    Verdict v;
    const auto games = AllGames(game);
    if (std::none_of(games.begin(), games.end(), IsBase)) {
      v.lost = true;
      v.why = std::string("the game played before ") + what + " is in neither the save nor a backup";
    }
    return v;
  };
  paths.push_back({"newgame",
                   "frames 3\nclick **/NewGameButton\nframes 1\nclick **/ConfirmDialog/**/YesButton\nwait 2.6\n"
                   "click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n"
                   "pause\nresume\nframes 30\nquit\n",
                   "frames 3\nquit\n",
                   [](const fs::path& base, const fs::path& work) { BackupsFromAhead(base, work, 5); },
                   [bothKept](const fs::path& game, const nlohmann::json&, const fs::path&) {
                     Verdict v = bothKept(game, "New game");
                     const auto save = ReadGame(game / "save.json");
                     if (save && !IsBase(*save) && !save->playerClass.empty() && save->playerClass != "Stalker") {
                       v.older = true;
                       v.why = "the save is neither the old game nor the new one";
                     }
                     return v;
                   },
                   {},
                   {}});

  paths.push_back(
      {"restore",
       "frames 3\nclick **/TitleMenu/SettingsButton\nframes 2\nclick **/Backups/**/Rows/Backup0/RestoreButton\n"
       "frames 1\nclick **/ConfirmDialog/**/YesButton\nframes 30\nquit\n",
       "frames 3\nquit\n",
       // The backup restored is the newest of five (the first row).
       [](const fs::path& base, const fs::path& work) { BackupsFromAhead(base, work, 4, work / "other-save.json"); },
       [bothKept](const fs::path& game, const nlohmann::json&, const fs::path&) {
         Verdict v = bothKept(game, "the restore");
         const auto games = AllGames(game);
         if (std::none_of(games.begin(), games.end(), IsOther)) {
           v.lost = true;
           v.why = "the backup chosen for the restore is gone";
         }
         const auto save = ReadGame(game / "save.json");
         if (!save || (!IsBase(*save) && !IsOther(*save))) {
           v.older = true;
           v.why = "the save is neither the game played nor the one restored";
         }
         return v;
       },
       {},
       {}});

  paths.push_back({"import",
                   "frames 30\nquit\n",
                   "frames 3\nquit\n",
                   [](const fs::path& base, const fs::path& work) { BackupsFromAhead(base, work, 5); },
                   [bothKept](const fs::path& game, const nlohmann::json&, const fs::path&) {
                     Verdict v = bothKept(game, "the import");
                     const auto save = ReadGame(game / "save.json");
                     if (!save || (!IsBase(*save) && !IsOther(*save))) {
                       v.older = true;
                       v.why = "the save is neither the game played nor the one imported";
                     }
                     return v;
                   },
                   {},
                   {}});

  paths.push_back({"export",
                   std::string(kEnterGame) +
                       "click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/BackupsButton\n"
                       "frames 1\nclick **/Backups/ExportButton\nframes 30\nquit\n",
                   "frames 3\nquit\n",
                   nullptr,
                   [](const fs::path& game, const nlohmann::json&, const fs::path& documents) {
                     Verdict v = JudgeBaseKept(game);
                     if (!fs::exists(documents)) return v;
                     for (const auto& entry : fs::directory_iterator(documents)) {
                       const auto text = ReadFile(entry.path());
                       // A file under the final name is whole; a part written is under another.
                       if (!entry.path().filename().string().ends_with(SaveExportFile::kExtension)) continue;
                       if (!text || !SaveExportFile::Read(*text).ok) {
                         v.lost = true;
                         v.why = "a torn export: " + entry.path().filename().string();
                       }
                     }
                     return v;
                   },
                   {},
                   {}});
  using Done = std::function<std::string(const fs::path&, const fs::path&)>;
  const std::map<std::string, Done> done{
      {"purchase", [](const fs::path& game,
                      const fs::path&) { return Gained(game) >= 20000 ? std::string() : "no money pack was granted"; }},
      {"promo",
       [](const fs::path& game, const fs::path&) {
         return Gained(game) == 1000 ? std::string() : "the code paid " + std::to_string(Gained(game));
       }},
      {"ad",
       [](const fs::path& game, const fs::path&) {
         return PreferenceInt(Preferences(game), "LabX_RunDocs", 0) == 2 * kLabDocs ? std::string()
                                                                                    : "the documents were not doubled";
       }},
      {"labx",
       [](const fs::path& game, const fs::path&) {
         const auto save = ReadGame(game / "save.json");
         const auto base = ReadGame(game.parent_path() / "base" / "save.json");
         return save && base && save->items == base->items + 1 &&
                        PreferenceInt(Preferences(game), "LabX_RunState", 0) == 0
                    ? std::string()
                    : "no offer was bought and collected";
       }},
      {"newgame",
       [](const fs::path& game, const fs::path&) {
         const auto save = ReadGame(game / "save.json");
         return save && save->playerClass == "Stalker" ? std::string() : "no new game was started";
       }},
      {"restore",
       [](const fs::path& game, const fs::path&) {
         const auto save = ReadGame(game / "save.json");
         return save && IsOther(*save) ? std::string() : "the backup was not restored";
       }},
      {"import",
       [](const fs::path& game, const fs::path&) {
         const auto save = ReadGame(game / "save.json");
         return save && IsOther(*save) ? std::string() : "the file was not imported";
       }},
      {"export",
       [](const fs::path&, const fs::path& documents) {
         return fs::exists(documents) && !fs::is_empty(documents) ? std::string() : "nothing was exported";
       }},
  };
  for (Path& path : paths) path.done = done.at(path.name);
  for (Path& path : paths) {
    if (path.name == "purchase")
      path.inWindow = [](double gained, const nlohmann::json& prefs) {
        return gained >= 1 && !AnyPreferenceStartsWith(prefs, "iap.granted.");
      };
    if (path.name == "promo")
      path.inWindow = [](double gained, const nlohmann::json& prefs) {
        return gained >= 1 && !AnyPreferenceStartsWith(prefs, "promo.used.");
      };
  }
  return paths;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) fs::copy(entry.path(), to / entry.path().filename());
}

// The base game: a Scientist made by the game itself, then given 11111 money; the other game
// the same as a Stalker with 77777, as a save file and as an exported game.
bool PrepareGames(const std::string& binary, const fs::path& work) {
  const fs::path made = work / "made";
  fs::remove_all(made);
  fs::create_directories(made);
  WriteFile(work / "make.txt", std::string(kEnterGame) +
                                   "click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\n"
                                   "frames 2\npause\nresume\nquit\n");
  Run run;
  run.args = {"--headless", "--seed", "1", "--data-dir", made.string(), "--script", (work / "make.txt").string()};
  RunGame(binary, run, -1);
  auto save = ReadJson(made / "save.json");
  if (!save) return false;
  (*save)["playerData"]["currentMoney"] = kBaseMoney;
  WriteFile(made / "save.json", save->dump());
  // Nothing else in the folder: the backups the first save made would blur which game is which.
  for (const auto& entry : fs::directory_iterator(made)) {
    const std::string name = entry.path().filename().string();
    if (name != "save.json" && name != "preferences.json" && name != "exploration_state.json") fs::remove(entry.path());
  }
  auto other = *save;
  other["playerData"]["currentMoney"] = kOtherMoney;
  other["playerData"]["playerClassKey"] = "Stalker";
  WriteFile(work / "other-save.json", other.dump());
  auto third = *save;
  third["playerData"]["currentMoney"] = 33333;
  third["playerData"]["playerClassKey"] = "Hunter";
  WriteFile(work / "third-save.json", third.dump());
  const auto exported = SaveExportFile::Write(other.dump(), std::nullopt);
  if (!exported) return false;
  WriteFile(work / "other.ashsave", *exported);
  return true;
}

struct Tally {
  int kills = 0, lost = 0, doubled = 0, older = 0, again = 0;
};

}  // namespace

int RunPaths(const std::string& binary, const std::vector<std::string>& names, int kills, unsigned seed,
             const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!PrepareGames(binary, dir)) {
    std::fprintf(stderr, "could not make the base game\n");
    return 2;
  }
  std::mt19937 random(seed);
  bool ok = true;
  for (const Path& path : Paths()) {
    if (!names.empty() && std::find(names.begin(), names.end(), path.name) == names.end()) continue;
    const fs::path base = dir / "base";
    CopyFolder(dir / "made", base);
    if (path.prepare) path.prepare(base, dir);
    const fs::path script = dir / (path.name + ".txt");
    const fs::path settle = dir / (path.name + "-settle.txt");
    WriteFile(script, path.script);
    WriteFile(settle, path.settleScript);
    const fs::path game = dir / "game";
    const fs::path documents = dir / "documents";
    const auto runOf = [&](const fs::path& file, bool importing, const std::string& zone) {
      Run run;
      run.zone = zone;
      run.documents = documents;
      run.args = {"--headless", "--seed", std::to_string(random() % 100000), "--data-dir", game.string()};
      if (importing) run.args.insert(run.args.end(), {"--import", (dir / "other.ashsave").string()});
      run.args.insert(run.args.end(), {"--script", file.string()});
      return run;
    };
    // The whole path once, unkilled: how long it runs, so that kills fall along all of it, and
    // whether it does what it is for.
    CopyFolder(base, game);
    fs::remove_all(documents);
    fs::create_directories(documents);
    int status = 0;
    const long whole = std::max(50L, RunGame(binary, runOf(script, path.name == "import", "UTC"), -1, &status));
    const std::string missed = path.done(game, documents);
    if (status != 0 || !missed.empty()) {
      std::printf("%-8s did not run through: %s\n", path.name.c_str(),
                  status != 0 ? ("exit status " + std::to_string(status)).c_str() : missed.c_str());
      ok = false;
      continue;
    }
    Tally tally;
    std::uniform_int_distribution<int> delay(0, static_cast<int>(whole));
    for (int k = 1; k <= kills; ++k) {
      CopyFolder(base, game);
      fs::remove_all(documents);
      fs::create_directories(documents);
      const std::string zone = kZones[random() % std::size(kZones)];
      RunGame(binary, runOf(script, path.name == "import", zone), delay(random));
      const nlohmann::json prefsAtKill = Preferences(game);
      const double gainedAtKill = Gained(game);
      // Started again in yet another zone, as after a flight.
      RunGame(binary, runOf(settle, false, kZones[random() % std::size(kZones)]), -1);
      Verdict v = path.judge(game, prefsAtKill, documents);
      if (v.doubled && path.inWindow && path.inWindow(gainedAtKill, prefsAtKill)) {
        v.doubled = false;
        v.again = true;
      }
      ++tally.kills;
      tally.lost += v.lost;
      tally.doubled += v.doubled;
      tally.older += v.older;
      tally.again += v.again;
      if (v.lost || v.doubled || v.older)
        std::fprintf(stderr, "%s, kill %d (%s): %s\n", path.name.c_str(), k, zone.c_str(), v.why.c_str());
    }
    std::printf(
        "%-8s kills %d, lost %d, doubled %d, older %d; given again in the allowed window %d (a whole run %ld ms)\n",
        path.name.c_str(), tally.kills, tally.lost, tally.doubled, tally.older, tally.again, whole);
    std::fflush(stdout);
    ok = ok && tally.lost == 0 && tally.doubled == 0 && tally.older == 0;
  }
  if (ok) fs::remove_all(dir);
  return ok ? 0 : 1;
}

}  // namespace ash::savekill
