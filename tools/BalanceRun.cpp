// Headless balance run. Two modes, both on the real game scene with the real game code:
//
//   ash_balance [--sessions N] [--steps S] [--places 1,2,3] [--seed K]
//     plays automatic sessions of a new game per class with the starting kit worn, and prints how
//     the fights of the first places go (described below).
//   ash_balance --play MINUTES [--sessions N] [--seed K]
//     plays whole sessions of a new game per class, as a sensible player would, for MINUTES of game
//     time or until Lab X has been entered, and prints when the milestones of the first hour came
//     and where the money went (see PlaySession in the second half of this file).
//   ash_balance --long STEPS [--scale S] [--seed K]
//     plays one whole session of the first class (as --play, Lab X runs included) for STEPS
//     exploration steps with the renderer drawing every frame at the window's scale (or S pixels
//     per canvas unit: 1 is a window of the canvas's full size), and prints
//     the process's resident memory (VmRSS) at step 1,000 and every 1,000 after, with the
//     renderer's cache sizes: memory that grows with the length of a session shows here.
//
// Each session is a new game on the real game scene: the class is chosen on the class screen, every
// kit item that fits is put on, the player stands at the place and explores it step by step. A
// fight is played by a simple player: a medkit below 40% health while it has a use, otherwise
// attack; a defeat follows the game's own rules (the player wakes up back along the route and goes
// on from there). Loot that reaches the backpack is counted and then thrown away, so a full
// backpack never stops a session.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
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
#include "labx/LabXManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "player/ClassManager.h"
#include "player/ClassSelectionUI.h"
#include "player/PlayerCharacter.h"
#include "traders/ChargeNPCUI.h"
#include "traders/RepairNPCUI.h"
#include "traders/SellNPCUI.h"
#include "traders/TraderPrices.h"
#include "traders/UpgradeWorkshopPanel.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/LocationUIManager.h"
#include "world/MapManager.h"

namespace ash {
namespace {

struct Settings {
  int sessions = 20;
  int steps = 200;
  std::vector<int> places{1, 2, 3};
  unsigned seed = 1;
  int playMinutes = 0;  // > 0: whole sessions of that many minutes of game time
  int longSteps = 0;    // > 0: one long session with the renderer drawing (see the top)
  float longScale = 0;  // its pixels per canvas unit; 0: the window's default size
};

// Called after every frame the sessions run (the long session draws there).
std::function<void(Engine&)> afterFrame;

void Frame(Engine& engine) {
  engine.VirtualFrame();
  if (afterFrame) afterFrame(engine);
}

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
    Frame(engine);
  }
}

// A new game on fresh storage with the seed, the class chosen on the class screen.
struct NewGame {
  GameManager* gm = nullptr;
  BattleSystem* battle = nullptr;
};
NewGame StartNewGame(Engine& engine, const PlayerClassInfo& info, unsigned seed, const std::filesystem::path& dataDir) {
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  DataStorage::Instance().SetRoot(dataDir);
  Preferences::Instance().Reset();
  Random::SetSource(std::make_shared<SeededRandom>(seed));
  GameManager::OnGameLoaded.Clear();
  ExplorationNotifier::ResetStatics();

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
  selection->selectedClass = info.playerClass;
  selection->OnContinue();
  if (GameObject* classes = scene.Find("**/ClassSelectionPanel")) classes->SetActive(false);
  engine.VirtualFrame();
  return {gm, battle};
}

Tally PlaySession(const PlayerClassInfo& info, int place, const Settings& settings, unsigned seed,
                  const std::filesystem::path& dataDir) {
  Tally tally;
  tally.sessions = 1;
  Engine engine;
  const NewGame game = StartNewGame(engine, info, seed, dataDir);
  GameManager* gm = game.gm;
  BattleSystem* battle = game.battle;
  PlayerCharacter& player = *gm->Player;
  WearKit(player);
  if (player.inventory) TakeLoot(*player.inventory);  // what did not fit is no loot

  if (Location* start = gm->Map->GetLocationById(place)) {
    player.currentLocation = start;
    gm->Exploration->SetLocation(start);
  }

  FightCounter counter(tally);
  for (int step = 0; step < settings.steps; ++step) {
    gm->Exploration->StartExploration();
    for (int frame = 0; gm->Exploration->IsStepRunning() && frame < 1000; ++frame) Frame(engine);
    if (battle->isBattleActive) {
      ++tally.fights;
      PlayFight(engine, *battle, player);
    }
    Frame(engine);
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

// --- Whole sessions ------------------------------------------------------------------------------
//
// The sensible player: explores automatically while it has stamina and taps the explore button when
// it has none (each tap is counted); fights as the simple fighter above; puts on every find of a
// higher level (then rarity) than what it wears in a fitting position; goes to the traders when the
// backpack is full, health is below half or a worn item is below 60% durability, and there sells
// every page, heals, repairs and charges the medkit, in that order; spends upgrade kits on worn
// items at the workshop; travels on to the next place whenever it is not travelling, except that
// after a death it first explores the place it woke up in for one exploration level; enters Lab X
// as soon as the entry rule allows it and plays the run out. Every action goes through the game's
// own screens and managers (the traders' screen is opened from the hub as a player opens it); the
// minutes are the game clock's.

enum Milestone { kPlace2, kPlace5, kFirstRare, kFirstUpgrade, kLabX, kMilestones };
constexpr std::array<const char*, kMilestones> kMilestoneNames{"place 2", "place 5", "1st Rare", "1st upgrade",
                                                               "Lab X"};
enum Outlay { kHeal, kRepair, kCharge, kLabXFee, kOutlays };
constexpr std::array<const char*, kOutlays> kOutlayNames{"heal", "repair", "charge", "Lab X"};

struct SessionResult {
  std::array<double, kMilestones> minutes{-1, -1, -1, -1, -1};  // -1: not reached
  std::array<long, kMilestones> taps{};
  double minutesPlayed = 0;
  long tapsTotal = 0;
  double earned = 0;
  std::array<double, kOutlays> spent{};
  int deaths = 0;
  int healVisits = 0;        // trader visits with health to restore
  int healUnaffordable = 0;  // ... where the money did not cover the heal on arrival
  int healStuck = 0;         // ... and still did not after selling a page
  int furthest = 1;          // the furthest place reached
  float wornLevel = 0;       // average worn level at the end
};

class SessionPlayer {
 public:
  SessionPlayer(Engine& engine, GameManager& gm, BattleSystem& battle)
      : engine(engine),
        driver(engine),
        player(*gm.Player),
        exploration(*gm.Exploration),
        map(*gm.Map),
        battle(battle),
        deathSink(Log::AddSink([this](const LogLine& line) {
          if (line.text == "Гравець програв! Обробити наслідки.") ++result.deaths, justDied = true;
        })) {}
  ~SessionPlayer() { Log::RemoveSink(deathSink); }
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  // Plays `minutes` of game time or until Lab X is entered; with `untilSteps`, that many steps
  // instead, Lab X runs included (the long session).
  SessionResult Play(double minutes, const long* steps = nullptr, long untilSteps = 0) {
    const double start = engine.clock.time;
    auto goOn = [&] {
      if (untilSteps > 0) return *steps < untilSteps;
      return (engine.clock.time - start) / 60.0 < minutes && result.minutes[kLabX] < 0;
    };
    while (goOn()) {
      if (battle.isBattleActive) {
        PlayFight(engine, battle, player);
        continue;
      }
      if (!exploration.IsStepRunning()) BetweenSteps();
      if (result.minutes[kLabX] >= 0 && untilSteps == 0) break;
      if (!exploration.IsStepRunning() && !exploration.HasAutoExplorationRoutine() && !battle.isBattleActive) {
        if (player.GetStamina() > 0.0f) {
          exploration.StartAutoExploration();
        } else {
          exploration.StartExploration();
          ++result.tapsTotal;
        }
      }
      Frame(engine);
    }
    result.minutesPlayed = (engine.clock.time - start) / 60.0;
    result.wornLevel = player.equipment->GetAverageEquippedItemLevel();
    return result;
  }

 private:
  double Minutes() const { return engine.clock.time / 60.0; }
  void Mark(Milestone m) {
    if (result.minutes[m] >= 0) return;
    result.minutes[m] = Minutes();
    result.taps[m] = result.tapsTotal;
  }
  void Ui(const std::string& script) {
    const ScriptDriver::Result r = driver.RunText(script, "balance player");
    if (!r.ok) {
      std::fprintf(stderr, "The simulated player could not act: %s at minute %.1f\n", r.error.c_str(), Minutes());
      std::exit(1);
    }
  }
  bool Visible(const char* path) const {
    const GameObject* o = engine.GetScene().Find(path);
    return o && o->IsVisible();
  }

  void BetweenSteps() {
    const int place = player.currentLocation ? player.currentLocation->id : 0;
    if (place >= 2) Mark(kPlace2);
    if (place >= 5) Mark(kPlace5);
    result.furthest = std::max(result.furthest, place);
    if (justDied && player.currentLocation) {
      holdUntil = engine.clock.time + player.currentLocation->requiredStepsForLevel * ExplorationManager::kStepDuration;
      justDied = false;
    }
    WearBest();
    NoteRare();
    // The hub's buttons are locked while a step or a fight holds the lock, for a player as here.
    if (GameManager::Instance->isLocked()) return;
    const bool trade = NeedsTraders();
    const bool upgrade = HasUsableKit();
    if (trade || upgrade) {
      Ui("click **/HubButtons/TradersButton\nframes 1");
      if (trade) VisitTraders();
      if (upgrade) VisitWorkshop();
      CloseTraders();
    }
    // Leaving the traders' screen lets a waiting automatic exploration step on.
    if (GameManager::Instance->isLocked()) return;
    TryLabX();
    Travel();
  }

  // Higher level first, then higher rarity; an empty position takes anything that fits.
  static int Worth(const ItemInstance* item) { return item ? item->itemLvl * 10 + static_cast<int>(item->rarity) : -1; }
  void WearBest() {
    Inventory& backpack = *player.inventory;
    EquipmentContainer& worn = *player.equipment;
    for (bool moved = true; moved;) {
      moved = false;
      for (int i = 0; i < backpack.SlotCount() && !moved; ++i) {
        const ItemInstance* item = backpack.GetItem(i);
        if (!item) continue;
        for (int slot = 0; slot < worn.SlotCount(); ++slot) {
          if (!worn.CanAcceptItem(slot, item) || Worth(worn.GetItem(slot)) >= Worth(item)) continue;
          moved = worn.Equip(backpack, i, slot);
          break;
        }
      }
    }
  }
  void NoteRare() {
    for (const ItemInstance* item : player.equipment->GetEquippedItems())
      if (item && item->rarity >= ItemRarity::Rare) Mark(kFirstRare);
    for (int i = 0; i < player.inventory->SlotCount(); ++i)
      if (const ItemInstance* item = player.inventory->GetItem(i); item && item->rarity >= ItemRarity::Rare)
        Mark(kFirstRare);
  }

  bool NeedsTraders() {
    if (!player.inventory->HasFreeSlot()) return true;
    // For health the player goes when the heal is affordable, or with a page of finds to sell.
    float missing = 0.0f;
    const bool canPay = TraderPrices::HealCost(player, TraderConfig::Get().healCostPerHP, missing) <= player.GetMoney();
    const int itemsPerPage = TraderConfig::Get().itemsPerPage;
    const float maxHealth = player.TotalStats().maxHealth;
    if (player.currentHealth < 0.5f * maxHealth && (canPay || player.inventory->FilledSlotCount() >= itemsPerPage))
      return true;
    // Before a trip the player tops up when it can pay for it.
    if (!exploration.targetLocation && player.currentHealth < 0.9f * maxHealth && canPay) return true;
    // For wear when an item is under its first penalty mark and the whole repair is affordable.
    bool worn = false;
    float repair = 0.0f;
    for (const ItemInstance* item : player.equipment->GetEquippedItems()) {
      if (!item || !item->HasDurability()) continue;
      worn = worn || item->DurabilityPercent() < 0.6f;
      repair += TraderPrices::RepairCost(*item);
    }
    return worn && repair <= player.GetMoney();
  }

  void OpenTab(const std::string& tab) { Ui("click **/TradersPanel/Tabs/" + tab + "Button\nframes 1"); }
  void CloseTraders() {
    for (int i = 0; i < 3 && Visible("**/TradersPanel"); ++i) Ui("key Escape\nframes 1");
  }
  // Runs an action and books what it cost.
  template <typename F>
  void Pay(Outlay outlay, F&& action) {
    const float before = player.GetMoney();
    action();
    result.spent[outlay] += std::max(0.0f, before - player.GetMoney());
  }

  float HealCost(float& missing) {
    auto* medic = engine.GetScene().FindObjectOfType<ChargeMedKitNPCUI>();
    return medic ? medic->CalculateHealCost(missing) : 0.0f;
  }

  void SellPage() {
    auto* sell = engine.GetScene().FindObjectOfType<SellNPCUI>();
    if (!sell) return;
    sell->RefreshList();
    const float before = player.GetMoney();
    if (!sell->currentEntries.empty()) sell->SellAllItems();
    result.earned += std::max(0.0f, player.GetMoney() - before);
  }

  void VisitTraders() {
    const float maxHealth = player.TotalStats().maxHealth;
    const bool wantsHeal = player.currentHealth < 0.9f * maxHealth;
    bool unaffordable = false;
    if (wantsHeal) {
      OpenTab("Medic");
      float missing = 0.0f;
      unaffordable = HealCost(missing) > player.GetMoney();
      // Counted when the visit is for health (below half), not a heal on the way.
      if (player.currentHealth < 0.5f * maxHealth) {
        ++result.healVisits;
        if (unaffordable) ++result.healUnaffordable;
      } else {
        unaffordable = false;
      }
    }
    OpenTab("Trader");
    SellPage();
    if (unaffordable) {
      OpenTab("Medic");
      float missing = 0.0f;
      if (HealCost(missing) > player.GetMoney()) ++result.healStuck;
      OpenTab("Trader");
    }
    for (int pages = 0; pages < 8 && player.inventory->FilledSlotCount() > 0; ++pages) SellPage();
    if (wantsHeal) {
      OpenTab("Medic");
      if (auto* medic = engine.GetScene().FindObjectOfType<ChargeMedKitNPCUI>())
        Pay(kHeal, [&] { medic->HealPlayer(); });
    }
    OpenTab("Technician");
    if (auto* repair = engine.GetScene().FindObjectOfType<RepairNPCUI>()) {
      repair->RefreshList();
      Pay(kRepair, [&] { repair->RepairAllItems(); });
    }
    OpenTab("Medic");
    if (auto* medic = engine.GetScene().FindObjectOfType<ChargeMedKitNPCUI>()) {
      medic->RefreshList();
      if (medic->totalChargeCost > 0.0f && medic->totalChargeCost <= player.GetMoney())
        Pay(kCharge, [&] { medic->ChargeFull(); });
    }
  }

  // A worn item below its type's affix limit for which a kit of the next rarity is in store.
  ItemInstance* KitTarget() const {
    for (ItemInstance* item : player.equipment->GetEquippedItems()) {
      if (!item || item->baseData == nullptr || item->baseData->itemType == ItemType::Artifact) continue;
      const int next = static_cast<int>(item->rarity) + 1;
      if (next > static_cast<int>(ItemRarity::Unique)) continue;
      if (item->affixes.Count() >= UpgradeWorkshopPanel::GetMaxAffixCount(item)) continue;
      if (player.upgradeKits.HasKit(static_cast<ItemRarity>(next))) return item;
    }
    return nullptr;
  }
  bool HasUsableKit() const { return KitTarget() != nullptr; }
  void VisitWorkshop() {
    OpenTab("Workshop");
    auto* workshop = engine.GetScene().FindObjectOfType<UpgradeWorkshopPanel>();
    for (int i = 0; workshop && i < 6; ++i) {
      ItemInstance* item = KitTarget();
      if (!item) break;
      const ItemRarity before = item->rarity;
      workshop->SelectItem(item, true);
      workshop->TryUpgrade();
      if (item->rarity > before) Mark(kFirstUpgrade);
      if (item->rarity >= ItemRarity::Rare) Mark(kFirstRare);
    }
    if (workshop) workshop->CloseSelectedItemModal();
  }

  void TryLabX() {
    LabXManager* lab = LabXManager::Instance;
    std::string reason;
    if (!lab || !lab->CanStart(reason)) return;
    Mark(kLabX);
    Pay(kLabXFee, [&] { lab->StartRun(); });
    // The run: fights one after another until one is not won, then the results are collected.
    for (int frame = 0; frame < 120 * 60 * 30 && !lab->HasPendingResults(); ++frame) {
      if (battle.isBattleActive) PlayFight(engine, battle, player);
      Frame(engine);
    }
    if (lab->HasPendingResults()) lab->CollectShopAndFinish();
  }

  void Travel() {
    if (exploration.targetLocation || engine.clock.time < holdUntil || !player.currentLocation) return;
    // A trip starts in good health only.
    if (player.currentHealth < 0.7f * player.TotalStats().maxHealth) return;
    Location* next = map.GetLocationById(player.currentLocation->id + 1);
    LocationUIManager* panel = LocationUIManager::instance;
    if (!next || !panel) return;
    panel->ShowLocationInfo(*next);
    if (panel->travelButton && panel->travelButton->IsClickable()) panel->TravelToLocation();
    panel->HideLocationInfo();
  }

  Engine& engine;
  ScriptDriver driver;
  PlayerCharacter& player;
  ExplorationManager& exploration;
  MapManager& map;
  BattleSystem& battle;
  SessionResult result;
  bool justDied = false;
  double holdUntil = 0;  // after a death: explore the place woken up in until then
  int deathSink;
};

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

SessionResult PlayWholeSession(const PlayerClassInfo& info, const Settings& settings, unsigned seed,
                               const std::filesystem::path& dataDir) {
  Engine engine;
  const NewGame game = StartNewGame(engine, info, seed, dataDir);
  SessionPlayer sessionPlayer(engine, *game.gm, *game.battle);
  return sessionPlayer.Play(settings.playMinutes);
}

std::string Cell(const std::vector<double>& minutes, const std::vector<double>& taps, int sessions) {
  char text[48];
  if (minutes.empty()) return "-";
  if (static_cast<int>(minutes.size()) < sessions)
    std::snprintf(text, sizeof text, "%.1f/%.0f (%zu/%d)", Median(minutes), Median(taps), minutes.size(), sessions);
  else
    std::snprintf(text, sizeof text, "%.1f/%.0f", Median(minutes), Median(taps));
  return text;
}

int RunSessions(const Settings& settings, const std::vector<PlayerClassInfo>& classes,
                const std::filesystem::path& dataDir) {
  std::printf("%d whole sessions per class of up to %d minutes of game time (ending at Lab X's entry), seed %u\n",
              settings.sessions, settings.playMinutes, settings.seed);
  std::printf(
      "Milestones: median minutes/manual taps over the sessions that reached them (reached/all when not all)\n");
  std::printf("%-13s", "class");
  for (const char* name : kMilestoneNames) std::printf(" %-17s", name);
  std::printf("\n");
  std::vector<std::vector<SessionResult>> all;
  for (const PlayerClassInfo& info : classes) {
    std::vector<SessionResult> results;
    for (int s = 0; s < settings.sessions; ++s) {
      const unsigned seed = settings.seed * 7919u + static_cast<unsigned>(s) * 104729u;
      results.push_back(PlayWholeSession(info, settings, seed, dataDir));
    }
    std::printf("%-13s", std::string(PlayerClassName(info.playerClass)).c_str());
    for (int m = 0; m < kMilestones; ++m) {
      std::vector<double> minutes, taps;
      for (const SessionResult& r : results)
        if (r.minutes[m] >= 0) minutes.push_back(r.minutes[m]), taps.push_back(static_cast<double>(r.taps[m]));
      std::printf(" %-17s", Cell(minutes, taps, settings.sessions).c_str());
    }
    std::printf("\n");
    all.push_back(std::move(results));
  }
  std::printf(
      "\nPer hour of play: money earned (selling) and spent, deaths; trader visits needing a heal, of them\n"
      "unaffordable on arrival and still unaffordable after selling a page (totals over the sessions);\n"
      "median furthest place and average worn level at the end\n");
  std::printf("%-13s %8s", "class", "earned");
  for (const char* name : kOutlayNames) std::printf(" %8s", name);
  std::printf(" %8s %6s %6s %6s %8s %6s\n", "deaths", "heals", "short", "stuck", "furthest", "worn");
  for (std::size_t c = 0; c < classes.size(); ++c) {
    double hours = 0, earned = 0;
    std::array<double, kOutlays> spent{};
    int deaths = 0, visits = 0, shortOf = 0, stuck = 0;
    std::vector<double> furthest, worn;
    for (const SessionResult& r : all[c]) {
      hours += r.minutesPlayed / 60.0;
      earned += r.earned;
      for (int o = 0; o < kOutlays; ++o) spent[o] += r.spent[o];
      deaths += r.deaths;
      visits += r.healVisits;
      shortOf += r.healUnaffordable;
      stuck += r.healStuck;
      furthest.push_back(r.furthest);
      worn.push_back(r.wornLevel);
    }
    const double perHour = hours > 0 ? 1.0 / hours : 0.0;
    std::printf("%-13s %8.0f", std::string(PlayerClassName(classes[c].playerClass)).c_str(), earned * perHour);
    for (double s : spent) std::printf(" %8.0f", s * perHour);
    std::printf(" %8.2f %6d %6d %6d %8.1f %6.2f\n", deaths * perHour, visits, shortOf, stuck, Median(furthest),
                Median(worn));
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}

long ResidentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

// One long session with the renderer drawing every frame at the window's scale (see the top).
int RunLong(const Settings& settings, const PlayerClassInfo& info, const std::filesystem::path& dataDir) {
  std::unique_ptr<Renderer> renderer;
  long steps = 0;
  bool stepping = false;
  afterFrame = [&](Engine& engine) {
    if (!renderer) {
      renderer = std::make_unique<Renderer>(engine.GetScene());
      renderer->SetPixelScale(settings.longScale > 0
                                  ? settings.longScale
                                  : static_cast<float>(Window::kDefaultWidth) / engine.GetScene().canvas.w);
    }
    renderer->Render();
    const bool running = GameManager::Instance && GameManager::Instance->Exploration &&
                         GameManager::Instance->Exploration->IsStepRunning();
    if (stepping && !running && ++steps % 1000 == 0) {
      const Renderer::CacheSizes caches = renderer->Caches();
      constexpr double kMb = 1024.0 * 1024.0;
      std::printf("%8ld %10.1f %8zu %8.1f %8zu %9zu %10.1f %8.1f\n", steps, static_cast<double>(ResidentKb()) / 1024.0,
                  caches.glyphs, static_cast<double>(caches.glyphBytes) / kMb, caches.layouts, caches.pictures,
                  static_cast<double>(caches.pictureBytes) / kMb, engine.clock.time / 60.0);
      std::fflush(stdout);
    }
    stepping = running;
  };
  std::printf("one whole session of %d steps (%s, seed %u), the renderer drawing every frame\n", settings.longSteps,
              std::string(PlayerClassName(info.playerClass)).c_str(), settings.seed);
  std::printf("%8s %10s %8s %8s %8s %9s %10s %8s\n", "steps", "VmRSS MB", "glyphs", "glyph MB", "layouts", "pictures",
              "picture MB", "minutes");
  {
    Engine engine;
    const NewGame game = StartNewGame(engine, info, settings.seed, dataDir);
    SessionPlayer sessionPlayer(engine, *game.gm, *game.battle);
    const SessionResult result = sessionPlayer.Play(0, &steps, settings.longSteps);
    std::printf("%ld steps in %.0f minutes of game time, %d deaths, furthest place %d\n", steps, result.minutesPlayed,
                result.deaths, result.furthest);
    afterFrame = nullptr;
    renderer.reset();
  }
  std::filesystem::remove_all(dataDir);
  return 0;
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
    else if (arg == "--play" && hasValue)
      settings.playMinutes = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--long" && hasValue)
      settings.longSteps = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--scale" && hasValue)
      settings.longScale = std::clamp(static_cast<float>(std::atof(argv[++i])), 0.1f, 2.0f);
    else if (arg == "--seed" && hasValue)
      settings.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else {
      std::fprintf(stderr,
                   "usage: ash_balance [--sessions N] [--steps S] [--places 1,2,3] [--seed K]\n"
                   "       ash_balance --play MINUTES [--sessions N] [--seed K]\n"
                   "       ash_balance --long STEPS [--scale S] [--seed K]\n");
      return 2;
    }
  }

  Log::SetStderr(false);
  Assets::SetRoot(Assets::SourceDataDir());
  Preferences::Instance().Reset();
  AudioBackend::UseSilent();
  RegisterGameComponents();
  // One folder per process: two runs at once must not remove each other's saves.
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("ash_balance_run_" + std::to_string(getpid()));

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

  if (settings.playMinutes > 0) return RunSessions(settings, classes, dataDir);
  if (settings.longSteps > 0) return RunLong(settings, classes.front(), dataDir);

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
