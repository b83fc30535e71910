// Kills the game with SIGKILL at random moments of a session that saves again and again, and
// checks after every kill that the data folder holds a whole save of an earlier or the latest
// state: never a torn file (the backups included), never a lost or fresh game, and at the end no
// leftovers of the killed writes.
//
// Usage: ash_save_kill GAME_BINARY [--kills N] [--seed S] [--dir FOLDER] [--max-ms M]
// Prints one line per 100 kills and a summary; exits 0 when nothing was torn, lost or left over.
//
// With --paths all|NAME,NAME… it kills along the paths that give or take something instead, N
// kills per path (SaveKillPaths.cpp).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SaveKillPaths.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveBackups.h"

namespace fs = std::filesystem;
using namespace ash;
using savekill::ReadFile;

namespace {

// The title screen, into the game, a new character when there is no save yet, then rounds of
// play that each end in a save: a manual step, loot, a fight, a trip of a step, a pause.
std::string SessionScript(bool newGame) {
  std::string text = "frames 3\nclick **/PlayButton\nwait 2.6\n";
  if (newGame) text += "click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n";
  for (int round = 0; round < 400; ++round) {
    text += "spawn knife_rusty\n";
    text += "pause\nresume\n";
    text += "fight ash_hound 1\nwait 8\n";
    text += "pause\nresume\nwait 0.3\n";
  }
  return text;
}

// What the player has gained, which nothing in the session takes away: the items they carry.
int Progress(const GameData& data) {
  int items = 0;
  if (data.inventoryData)
    for (const auto& item : data.inventoryData->items) items += !item.baseDataId.empty();
  if (data.equipmentData)
    for (const auto& item : data.equipmentData->slots) items += !item.baseDataId.empty();
  return items;
}

int RunGame(const std::string& binary, const fs::path& dir, const fs::path& script, int killAfterMs, unsigned seed) {
  savekill::Run run;
  run.args = script.empty() ? std::vector<std::string>{"--headless", "--frames", "5", "--data-dir", dir.string()}
                            : std::vector<std::string>{"--headless", "--seed",   std::to_string(seed), "--data-dir",
                                                       dir.string(), "--script", script.string()};
  int status = 0;
  savekill::RunGame(binary, run, killAfterMs, &status);
  return status;
}

// Backups the kill left torn (their files are reused by later saves) or beyond the rotation's
// count (a kill between a backup and the rotation leaves one more); each is told on stderr.
int BadBackups(const fs::path& dir, int kill) {
  int bad = 0;
  int rolling = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool save = name.starts_with("save.backup-");
    if ((!save && !name.starts_with("exploration_state.backup-")) || !name.ends_with(".json")) continue;
    rolling += save && name.ends_with("-autosave.json");
    const std::optional<std::string> text = ReadFile(entry.path());
    const bool whole = text && (save ? GameDataJson::Read(*text).outcome == GameDataJson::ReadResult::Outcome::Read
                                     : ExplorationStateJson::Read(*text).state.has_value());
    if (!whole) {
      std::fprintf(stderr, "kill %d: torn backup %s\n", kill, name.c_str());
      ++bad;
    }
  }
  if (rolling > SaveBackups::kKeep + 1) {
    std::fprintf(stderr, "kill %d: %d autosave backups\n", kill, rolling);
    ++bad;
  }
  return bad;
}

std::vector<std::string> Leftovers(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name.find(".tmp-") != std::string::npos) found.push_back(name);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ash_save_kill GAME_BINARY [--kills N] [--seed S] [--dir FOLDER] [--max-ms M]\n");
    return 2;
  }
  const std::string binary = argv[1];
  int kills = 1000;
  unsigned seed = 1;
  int maxMs = 2500;
  fs::path dir = fs::temp_directory_path() / ("ash-save-kill-" + std::to_string(::getpid()));
  std::optional<std::vector<std::string>> paths;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--paths") {
      paths.emplace();
      std::stringstream list(argv[i + 1]);
      for (std::string name; std::getline(list, name, ',');)
        if (name != "all" && !name.empty()) paths->push_back(name);
    } else if (option == "--kills")
      kills = std::atoi(argv[i + 1]);
    else if (option == "--seed")
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (option == "--dir")
      dir = argv[i + 1];
    else if (option == "--max-ms")
      maxMs = std::atoi(argv[i + 1]);
  }
  if (paths) return savekill::RunPaths(binary, *paths, kills, seed, dir);
  fs::remove_all(dir);
  fs::create_directories(dir / "game");
  const fs::path game = dir / "game";
  const fs::path newScript = dir / "new-game.txt";
  const fs::path continueScript = dir / "continue.txt";
  std::ofstream(newScript) << SessionScript(true);
  std::ofstream(continueScript) << SessionScript(false);

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(50, maxMs);
  int torn = 0, lost = 0, fresh = 0, saves = 0, progressed = 0;
  int best = -1;
  bool hadSave = false;
  for (int kill = 1; kill <= kills; ++kill) {
    const bool exists = fs::exists(game / "save.json");
    RunGame(binary, game, exists ? continueScript : newScript, delay(random), seed + static_cast<unsigned>(kill));
    const std::optional<std::string> text = ReadFile(game / "save.json");
    for (const auto& entry : fs::directory_iterator(game)) {
      // The game keeps what it could not read aside: a torn file would show up here.
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
        std::fprintf(stderr, "kill %d: %s was set aside\n", kill, entry.path().filename().c_str());
        ++torn;
        fs::remove(entry.path());
      }
    }
    if (!text) {
      if (hadSave) {
        std::fprintf(stderr, "kill %d: the save is gone\n", kill);
        ++lost;
      }
      continue;
    }
    const GameDataJson::ReadResult read = GameDataJson::Read(*text);
    if (read.outcome != GameDataJson::ReadResult::Outcome::Read) {
      std::fprintf(stderr, "kill %d: torn save: %s\n", kill, read.error.c_str());
      ++torn;
      continue;
    }
    if (const auto snapshot = ReadFile(game / "exploration_state.json")) {
      if (!ExplorationStateJson::Read(*snapshot).state) {
        std::fprintf(stderr, "kill %d: torn snapshot\n", kill);
        ++torn;
      }
    }
    torn += BadBackups(game, kill);
    hadSave = true;
    ++saves;
    if (!read.data->playerData || read.data->playerData->playerClassKey.empty()) {
      std::fprintf(stderr, "kill %d: the save is a game without a class\n", kill);
      ++fresh;
    }
    const int progress = Progress(*read.data);
    if (progress < best) {
      std::fprintf(stderr, "kill %d: progress went back from %d to %d items\n", kill, best, progress);
      ++lost;
    }
    if (progress > best) ++progressed;
    best = std::max(best, progress);
    if (kill % 100 == 0)
      std::printf("%d kills: %d saves read, %d torn, %d lost, %d fresh, progress %d items\n", kill, saves, torn, lost,
                  fresh, best);
  }
  const std::vector<std::string> before = Leftovers(game);
  // A normal start cleans what the killed writes left.
  RunGame(binary, game, {}, -1, seed);
  const std::vector<std::string> after = Leftovers(game);
  std::printf(
      "kills %d, saves read %d, torn %d, lost %d, fresh %d, progress grew %d times to %d items; leftovers before the "
      "next start %zu, after it %zu\n",
      kills, saves, torn, lost, fresh, progressed, best, before.size(), after.size());
  for (const std::string& name : after) std::printf("left over: %s\n", name.c_str());
  const bool ok = torn == 0 && lost == 0 && fresh == 0 && after.empty() && saves > 0;
  if (ok) fs::remove_all(dir);
  return ok ? 0 : 1;
}
