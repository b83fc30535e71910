// Headless balance run: plays automatic sessions of a new game per class with the starting kit
// worn, and prints how the fights of the first places go.
//
//   ash_balance [--sessions N] [--steps S] [--places 1,2,3] [--seed K]
//
// Each session is a new game on the real game scene: the class is chosen on the class screen, every
// kit item that fits is put on, the player stands at the place and explores it step by step. A
// fight is played by a simple player: a medkit below 40% health while it has a use, otherwise
// attack; a defeat follows the game's own rules (the player wakes up back along the route and goes
// on from there). Loot that reaches the backpack is counted and then thrown away, so a full
// backpack never stops a session.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "audio/AudioBackend.h"
#include "combat/BattleSystem.h"
#include "core/ExplorationNotifier.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemInstance.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "player/ClassManager.h"
#include "player/ClassSelectionUI.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash {
namespace {

struct Settings {
  int sessions = 20;
  int steps = 200;
  std::vector<int> places{1, 2, 3};
  unsigned seed = 1;
};

struct Tally {
  int sessions = 0;
  long steps = 0;
  int fights = 0;
  int wins = 0;
  int deaths = 0;
  int escapes = 0;
  long loot = 0;
  void Add(const Tally& o) {
    sessions += o.sessions;
    steps += o.steps;
    fights += o.fights;
    wins += o.wins;
    deaths += o.deaths;
    escapes += o.escapes;
    loot += o.loot;
  }
};

// Counts the fights' ends from the game's own log lines, the one place every ending passes.
class FightCounter {
 public:
  explicit FightCounter(Tally& tally)
      : id(Log::AddSink([&tally](const LogLine& line) {
          if (line.text == "Перемога! Можна дати лут.")
            ++tally.wins;
          else if (line.text == "Гравець програв! Обробити наслідки.")
            ++tally.deaths;
          else if (line.text == "Втеча..!")
            ++tally.escapes;
        })) {}
  ~FightCounter() { Log::RemoveSink(id); }
  FightCounter(const FightCounter&) = delete;
  FightCounter& operator=(const FightCounter&) = delete;

 private:
  int id;
};

bool MedkitReady(const PlayerCharacter& player) {
  const ItemInstance* medkit = player.equipment ? player.equipment->GetEquippedItemOfType(ItemType::Medkit) : nullptr;
  if (!medkit) return false;
  const float need = medkit->GetEffectiveStat("MedkitNeedToUse");
  return need > 0.0f && medkit->medkitCharge >= need;
}

void WearKit(PlayerCharacter& player) {
  if (!player.equipment || !player.inventory) return;
  // From the end, so an equipped item moving out does not shift what is still to be tried.
  for (int i = player.inventory->SlotCount() - 1; i >= 0; --i) {
    if (player.inventory->GetItem(i)) player.equipment->Equip(i);
  }
}

long TakeLoot(Inventory& backpack) {
  long found = 0;
  for (int i = 0; i < backpack.SlotCount(); ++i) {
    if (backpack.GetItem(i)) {
      ++found;
      (void)backpack.TakeItem(i);
    }
  }
  return found;
}

// One fight to its end, played by the simple player above.
void PlayFight(Engine& engine, BattleSystem& battle, PlayerCharacter& player) {
  for (int frame = 0; battle.isBattleActive && frame < 120 * 600; ++frame) {
    if (battle.PendingEnemyAttacks() == 0) {
      const float maxHealth = player.TotalStats().maxHealth;
      if (player.currentHealth < 0.4f * maxHealth && MedkitReady(player))
        battle.UseMedkit();
      else
        battle.PlayerAttack();
    }
    engine.VirtualFrame();
  }
}

Tally PlaySession(const PlayerClassInfo& info, int place, const Settings& settings, unsigned seed,
                  const std::filesystem::path& dataDir) {
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  DataStorage::Instance().SetRoot(dataDir);
  Random::SetSource(std::make_shared<SeededRandom>(seed));
  GameManager::OnGameLoaded.Clear();
  ExplorationNotifier::ResetStatics();

  Tally tally;
  tally.sessions = 1;
  Engine engine;
  engine.LoadScene("GameScene");
  engine.VirtualFrame();
  engine.VirtualFrame();

  Scene& scene = engine.GetScene();
  auto* selection = scene.FindObjectOfType<ClassSelectionUI>(true);
  GameManager* gm = GameManager::Instance;
  auto* battle = scene.FindObjectOfType<BattleSystem>(true);
  if (!selection || !gm || !gm->Player || !gm->Exploration || !gm->Map || !battle) {
    std::fprintf(stderr, "The game scene lacks the class screen, the player, the map or the battle.\n");
    std::exit(1);
  }
  PlayerCharacter& player = *gm->Player;
  selection->selectedClass = info.playerClass;
  selection->OnContinue();
  engine.VirtualFrame();
  WearKit(player);
  if (player.inventory) TakeLoot(*player.inventory);  // what did not fit is no loot

  if (Location* start = gm->Map->GetLocationById(place)) {
    player.currentLocation = start;
    gm->Exploration->SetLocation(start);
  }

  FightCounter counter(tally);
  for (int step = 0; step < settings.steps; ++step) {
    gm->Exploration->StartExploration();
    for (int frame = 0; gm->Exploration->IsStepRunning() && frame < 1000; ++frame) engine.VirtualFrame();
    if (battle->isBattleActive) {
      ++tally.fights;
      PlayFight(engine, *battle, player);
    }
    engine.VirtualFrame();
    if (player.inventory) tally.loot += TakeLoot(*player.inventory);
    ++tally.steps;
  }
  return tally;
}

void PrintRow(const std::string& name, const std::string& place, const Tally& t) {
  const double perHundred = t.steps > 0 ? 100.0 / static_cast<double>(t.steps) : 0.0;
  std::printf("%-16s %-6s %8d %7d %6.1f%% %7d %8.2f %8.2f\n", name.c_str(), place.c_str(), t.sessions, t.fights,
              t.fights > 0 ? 100.0 * t.wins / t.fights : 0.0, t.deaths, t.deaths * perHundred, t.loot * perHundred);
}

std::vector<int> ParsePlaces(std::string_view text) {
  std::vector<int> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!part.empty()) out.push_back(std::atoi(part.c_str()));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

int Run(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--sessions" && hasValue)
      settings.sessions = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--steps" && hasValue)
      settings.steps = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--places" && hasValue)
      settings.places = ParsePlaces(argv[++i]);
    else if (arg == "--seed" && hasValue)
      settings.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else {
      std::fprintf(stderr, "usage: ash_balance [--sessions N] [--steps S] [--places 1,2,3] [--seed K]\n");
      return 2;
    }
  }

  Log::SetStderr(false);
  Assets::SetRoot(Assets::SourceDataDir());
  Preferences::Instance().Reset();
  AudioBackend::UseSilent();
  RegisterGameComponents();
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ash_balance_run";

  // The class records, as the class manager of the scene holds them.
  std::vector<PlayerClassInfo> classes;
  {
    Engine engine;
    engine.LoadScene("GameScene");
    if (ClassManager::Instance) classes = ClassManager::Instance->classDefinitions;
  }
  if (classes.empty()) {
    std::fprintf(stderr, "No class records found.\n");
    return 1;
  }

  std::printf("%d sessions of %d steps per class and place, seed %u\n", settings.sessions, settings.steps,
              settings.seed);
  std::printf("%-16s %-6s %8s %7s %7s %7s %8s %8s\n", "class", "place", "sessions", "fights", "wins", "deaths",
              "death/100", "loot/100");
  Tally all;
  for (const PlayerClassInfo& info : classes) {
    Tally perClass;
    for (int place : settings.places) {
      Tally perPlace;
      for (int s = 0; s < settings.sessions; ++s) {
        const unsigned seed = settings.seed * 7919u + static_cast<unsigned>(place) * 104729u + static_cast<unsigned>(s);
        perPlace.Add(PlaySession(info, place, settings, seed, dataDir));
      }
      PrintRow(std::string(PlayerClassName(info.playerClass)), std::to_string(place), perPlace);
      perClass.Add(perPlace);
    }
    PrintRow(std::string(PlayerClassName(info.playerClass)), "all", perClass);
    all.Add(perClass);
  }
  PrintRow("every class", "all", all);
  std::filesystem::remove_all(dataDir);
  return 0;
}

}  // namespace
}  // namespace ash

int main(int argc, char** argv) { return ash::Run(argc, argv); }
