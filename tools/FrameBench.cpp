// The frame on screen, measured where the player pays for it: the game's busiest moments in a
// real window beside a bare SDL window presenting the same size, interleaved in one run. CPU is
// the whole process's (every thread: Mesa's and SDL's too), frames are counted when presented.
//
// Needs a display; tools/frame-bench starts a private Xvfb and runs this.
//   ash_frame_bench [--rounds N] [--seconds S] [--presenters surface,opengl,software] [--only TEXT]
//                   [--bare off]
// --bare off leaves the bare window out (tools/memory-bench: the game's own memory after a session).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FullBackpack.h"
#include "app/App.h"
#include "audio/AudioBackend.h"
#include "combat/BattleSystem.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/ItemDatabase.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/SpritePainter.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"
#include "player/PlayerCharacter.h"

namespace ash {
namespace {

constexpr double kWarmUp = 0.5;  // seconds left out: the window opening and the first full frame
constexpr double kBudgetMs = 1000.0 / 120.0;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Sample {
  double cpu = 0, wall = 0;
  long presents = 0;
  double worstMs = 0;
  long loops = 0;                               // frames run, shown or not
  std::map<std::string, double> worstByScreen;  // a session's longest frame on each screen, ms
  // That frame's split: the game's steps (with the tool's input and events), drawing, presenting.
  std::map<std::string, std::array<double, 3>> worstSplit;
  [[nodiscard]] double LoopRate() const { return wall > 0 ? static_cast<double>(loops) / wall : 0; }
  [[nodiscard]] double Fps() const { return wall > 0 ? static_cast<double>(presents) / wall : 0; }
  [[nodiscard]] double CpuPerFrameMs() const { return presents > 0 ? cpu * 1000.0 / static_cast<double>(presents) : 0; }
  [[nodiscard]] double Share() const { return wall > 0 ? cpu * 100.0 / wall : 0; }  // % of one core
};

// Times a stretch of frames after the warm-up: call Tick() at the start of every frame; it
// returns false once the measured stretch is over.
class Stopwatch {
 public:
  explicit Stopwatch(double seconds) : seconds(seconds), begin(WallSeconds()) {}
  // `ready`: the window has nothing left to prepare (the warm-up lasts until then too).
  bool Tick(long presents, double worstMs, bool ready = true) {
    const double now = WallSeconds();
    if (measuring) ++ticks;
    if (!measuring && ready && now - begin >= kWarmUp) {
      measuring = true;
      startWall = now, startCpu = CpuSeconds(), startPresents = presents;
      return true;
    }
    if (measuring && now - startWall >= seconds) {
      result = {CpuSeconds() - startCpu, now - startWall, presents - startPresents, worstMs, ticks, {}, {}};
      return false;
    }
    return true;
  }
  [[nodiscard]] bool Measuring() const { return measuring; }
  [[nodiscard]] bool WarmedUp() const { return WallSeconds() - begin >= kWarmUp; }
  Sample result;

 private:
  double seconds, begin;
  bool measuring = false;
  double startWall = 0, startCpu = 0;
  long startPresents = 0;
  long ticks = 0;
};

// A bare SDL window of the game's size presenting a new frame at the game's rate.
Sample RunBare(double seconds) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Window::kDefaultWidth,
                                        Window::kDefaultHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  Sample out;
  if (renderer) {
    Stopwatch watch(seconds);
    long presents = 0;
    for (int frame = 0;; ++frame) {
      const double start = WallSeconds();
      if (!watch.Tick(presents, 0)) break;
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame), 20, 30, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      ++presents;
      const double spent = WallSeconds() - start;
      if (spent < 1.0 / 120.0) SDL_Delay(static_cast<Uint32>((1.0 / 120.0 - spent) * 1000.0));
    }
    out = watch.result;
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return out;
}

// One command of a session, the screen it opens (or acts on) and how long the player looks at it.
struct SessionStep {
  std::string screen;
  std::string command;
  double seconds = 0.3;
};

struct Scenario {
  std::string name;
  std::string script;  // run headless before the window opens, after the class choice
  std::function<void(Engine&, ScriptDriver&, int frame)> drive;
  int backpackItems = 0;  // put in the backpack before the script runs
  bool dragGoal = false;
  bool idleGoal = false;
  // A session runs these in turn once the measuring starts, and ends after the last one.
  std::vector<SessionStep> session;
};

// A finger put down at `from` that keeps moving about `centre`, never off the screen, so that
// every frame shows something new.
void Finger(Engine& engine, Vec2 from, Vec2 centre, int frame, Vec2 reach) {
  if (frame == 0) {
    engine.PointerDown(from);
    return;
  }
  const float t = static_cast<float>(frame) * 0.05f;
  engine.PointerMove({centre.x + reach.x * std::sin(t), centre.y + reach.y * std::sin(t * 0.7f)});
}

Vec2 CentreOf(Engine& engine, const char* path, Vec2 fallback) {
  engine.GetScene().ApplyLayouts();
  GameObject* o = engine.GetScene().Find(path);
  return o ? o->WorldRect().Center() : fallback;
}

// The frame between two readings of the window's counts, kept for `screen` when it is the longest
// there: its own work as the window timed it, and (when it presented) where that went.
void NoteFrame(const std::string& screen, const Window::Stats& before, const Window::Stats& now,
               std::map<std::string, double>& worst, std::map<std::string, std::array<double, 3>>& split) {
  const double took = (now.busySeconds - before.busySeconds) * 1000.0;
  double& longest = worst[screen];
  if (took < longest) return;
  longest = took;
  const double render = (now.drawnRenderSeconds - before.drawnRenderSeconds) * 1000.0;
  const double present = (now.drawnPresentSeconds - before.drawnPresentSeconds) * 1000.0;
  split[screen] = {took - render - present, render, present};
}

// A new game every time: the last run's save would skip the class choice, and its preferences
// too (a Lab X run kept there would not start again). They are kept in a file as the game keeps
// them, so that their writes cost what they cost a player.
void FreshDataFolder(const std::filesystem::path& data) {
  for (const auto& entry : std::filesystem::directory_iterator(data)) std::filesystem::remove_all(entry.path());
  Preferences::Instance().Open(data / "preferences.json");
  Random::Seed(7);
}

const std::string kChooseStalker =
    "click **/ClassButton_Stalker\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2";

Sample RunGame(const Scenario& scenario, double seconds, const std::filesystem::path& data) {
  FreshDataFolder(data);
  Engine engine;
  ScriptDriver driver(engine);
  engine.LoadScene("GameScene");
  driver.Frames(3);
  FillBackpack(scenario.backpackItems);
  const auto result = driver.RunText(kChooseStalker + "\n" + scenario.script, scenario.name);
  if (!result.ok) std::fprintf(stderr, "%s: %s\n", scenario.name.c_str(), result.error.c_str());
  Window window;
  double sessionSeconds = 0;
  for (const auto& step : scenario.session) sessionSeconds += step.seconds;
  Stopwatch watch(scenario.session.empty() ? seconds : sessionSeconds);
  int frame = 0;
  // A session's frames count for the screen of the last command run (opening it and what follows).
  size_t step = 0;
  double nextStep = 0;
  Window::Stats before;
  std::string screen;
  std::map<std::string, double> worstByScreen;
  std::map<std::string, std::array<double, 3>> worstSplit;
  window.beforeFrame = [&](Engine& e) {
    // The one-time work of a fresh window (fonts warmed, the zone picture worked out on its
    // thread: about half a second) is left out, as the window opening is.
    const bool ready = !window.Preparing() && !SpritePainter::Preparing();
    if (!watch.Measuring() && watch.WarmedUp() && ready) window.ResetStats();  // counts start with the measuring
    const auto& stats = window.RunStats();
    if (!watch.Tick(stats.presents, stats.worstFrameSeconds * 1000.0, ready)) return false;
    if (scenario.drive) scenario.drive(e, driver, frame++);
    if (!watch.Measuring() || scenario.session.empty()) return true;
    if (!screen.empty()) NoteFrame(screen, before, stats, worstByScreen, worstSplit);
    before = stats;
    const double now = WallSeconds();
    if (nextStep == 0) nextStep = now;
    if (step < scenario.session.size() && now >= nextStep) {
      const SessionStep& s = scenario.session[step++];
      nextStep += s.seconds;
      screen = s.screen;
      const auto ran = driver.Run(s.command);
      if (!ran.ok) std::fprintf(stderr, "%s: %s\n", scenario.name.c_str(), ran.error.c_str());
    }
    return true;
  };
  window.Run(engine, std::nullopt, nullptr);
  engine.Quit();
  watch.result.worstByScreen = std::move(worstByScreen);
  watch.result.worstSplit = std::move(worstSplit);
  return watch.result;
}

// ", 2,000 items" for a count of items, nothing for the 60 of a usual backpack.
std::string ItemsSuffix(int items) { return items == 60 ? "" : items == 2000 ? ", 2,000 items" : ", 20,000 items"; }

// The dealer and the workshop with a backpack of `items`: a session of opening them, turning pages,
// a sale, a buy-back and a pick, and a mouse wheel rolling each screen.
void AddTraderScenarios(std::vector<Scenario>& out, int items) {
  const std::string count = ItemsSuffix(items);
  Scenario session{"dealer and workshop" + count, "", nullptr, items, false, false, {}};
  session.session = {
      {"traders", "click **/HubButtons/TradersButton"},
      {"dealer open", "click **/TradersPanel/Tabs/TraderButton"},
      {"dealer page", "click **/SellScreen/**/NextPageButton"},
      {"dealer page", "click **/SellScreen/**/NextPageButton"},
      {"dealer sell", "click **/SellScreen/ItemListParent/Row_0/ActionButton"},
      {"dealer sell", "click **/SellScreen/ItemListParent/Row_1/ActionButton"},
      {"buy-back", "click **/SellScreen/**/ToBuyBackSwicher"},
      {"buy-back", "click **/SellScreen/ItemListParent/Row_0/ActionButton"},
      {"dealer open", "click **/SellScreen/**/ToBuyBackSwicher"},
      {"workshop open", "click **/TradersPanel/Tabs/WorkshopButton"},
      {"workshop page", "click **/WorkshopScreen/**/NextPageButton"},
      {"workshop page", "click **/WorkshopScreen/**/NextPageButton"},
      {"workshop pick", "click **/WorkshopScreen/ItemListParent/Row_0/SelectButton"},
      {"workshop pick", "click **/SelectedItemModal/**/CloseModalButton"},
      {"hub", "key Escape"},
  };
  out.push_back(std::move(session));
  for (const char* tab : {"Trader", "Workshop"}) {
    // The wheel rolls the screen down and back up, as the backpack scroll does.
    out.push_back({std::string(tab == std::string("Trader") ? "dealer" : "workshop") + " scroll" + count,
                   std::string("click **/HubButtons/TradersButton\nframes 2\nclick **/TradersPanel/Tabs/") + tab +
                       "Button\nframes 2",
                   [](Engine& e, ScriptDriver&, int frame) {
                     // As far as the screen reaches (at most 800 px), never into either end.
                     static Vec2 at;
                     static float step = 12.0f;
                     if (frame == 0) {
                       at = CentreOf(e, "**/TradersPanel/ScrollRect", {540, 1100});
                       GameObject* view = e.GetScene().Find("**/TradersPanel/ScrollRect");
                       auto* scroll = view ? view->GetComponent<ScrollView>() : nullptr;
                       const float reach = scroll ? std::min(800.0f, scroll->MaxOffset().y - 20.0f) : 800.0f;
                       step = std::max(0.0f, reach) * 0.03f / 2.0f;
                     }
                     e.Scroll(at, {0, -step * std::sin(static_cast<float>(frame) * 0.03f)});
                   },
                   items,
                   true,
                   false,
                   {}});
  }
}

// The anomaly field of the exploration: opened, then a walk of steps over its cells.
Scenario AnomalyFieldScenario() {
  Scenario field{"anomaly field", "", nullptr, 0, false, false, {}};
  field.session = {{"anomaly field open", "anomaly 7 3", 0.5}};
  // A zigzag over the middle rows: the steps that are not to a neighbour change nothing.
  for (int i = 0; i < 12; ++i) {
    const int x = i % 7, y = 2 + (i / 7 + i) % 3;
    field.session.push_back(
        {"anomaly field step", "click **/Cell_" + std::to_string(x) + "_" + std::to_string(y), 0.25});
  }
  field.session.push_back({"hub", "key Escape"});
  return field;
}

// A Lab X run as a player plays it: the entry, the start, then a shot every 0.15 s through the
// fights and the depth intros between them. The player gets a strong rifle, health to spare and
// the fee (a new game has neither).
Scenario LabXRunScenario() {
  Scenario run{"Lab X run",
               "",
               [](Engine&, ScriptDriver&, int frame) {
                 if (frame != 0) return;
                 PlayerCharacter* player = GameManager::Instance->Player;
                 player->equipment->TakeItem(static_cast<int>(EquipmentSlotType::WeaponMain));
                 player->equipment->SetItem(
                     static_cast<int>(EquipmentSlotType::WeaponMain),
                     std::make_unique<ItemInstance>(ItemDatabase::GetById("rifle_deep_core"), 93));
                 player->baseStats.maxHealth = 1.0e7f;
                 player->RecalculateBonusesFromEquipment();
                 player->currentHealth = 1.0e7f;
                 player->currentMoney = 1.0e6f;
               },
               0,
               false,
               false,
               {}};
  run.session = {{"Lab X entry", "click **/MainMenuPanel/**/LabXButton"},
                 {"Lab X start", "click **/EntryPanel/StartButton", 2.2}};
  for (int shot = 0; shot < 60; ++shot)
    run.session.push_back({"Lab X fight", "click **/BattlePanel/**/AttackButton", 0.15});
  return run;
}

// An exploration step whose end starts a fight: the fight screen's first frame (the mutant's
// picture, the panel's texts) is the longest of exploration. Seeded at the first frame, so that
// the first step's events are a fight every run.
constexpr std::uint64_t kFightSeed = 1;

Scenario StepIntoFightScenario() {
  Scenario fight{"step into a fight",
                 "",
                 [](Engine& e, ScriptDriver&, int frame) {
                   static double started = 0;
                   static bool told = false;
                   if (frame == 0) {
                     Random::Seed(kFightSeed);
                     started = WallSeconds();
                     told = false;
                     return;
                   }
                   // A figure of a step that found no fight would be no figure.
                   if (told || WallSeconds() - started < 2.4) return;
                   told = true;
                   const auto* battle = e.GetScene().FindObjectOfType<BattleSystem>(true);
                   if (!battle || !battle->isBattleActive)
                     std::fprintf(stderr, "step into a fight: the step started no fight (seed %llu)\n",
                                  static_cast<unsigned long long>(kFightSeed));
                 },
                 0,
                 false,
                 false,
                 {}};
  fight.session = {{"exploration", "click **/HubButtons/ExploreButton", 0.5},
                   {"exploration step", "click **/ExplorationPanel/**/ExploreButton", 0.3},
                   {"step into fight", "# the step ends and its fight begins", 1.4}};
  return fight;
}

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> out;
  out.push_back({"exploring (auto)",
                 "click **/HubButtons/ExploreButton\nframes 2\nclick **/ExplorationPanel/**/AutoExploreButton",
                 nullptr,
                 0,
                 false,
                 true,
                 {}});
  // 60 items scroll already; 20,000 is the most a save may hold.
  for (const int items : {60, 2000, 20000}) {
    const std::string count = ItemsSuffix(items);
    out.push_back({"backpack drag" + count,
                   "click **/HubButtons/BackpackButton\nframes 2",
                   [](Engine& e, ScriptDriver&, int frame) {
                     static Vec2 from;
                     if (frame == 0) from = CentreOf(e, "**/BackpackGrid/Slot_0", {200, 900});
                     Finger(e, from, {540, 1000}, frame, {400, 500});
                   },
                   items,
                   true,
                   false,
                   {}});
    // A mouse wheel rolling the list down 800 px and back up, never into either end (60 items
    // reach past that), so that every frame shows something new.
    out.push_back({"backpack scroll" + count,
                   "click **/HubButtons/BackpackButton\nframes 2",
                   [](Engine& e, ScriptDriver&, int frame) {
                     static Vec2 at;
                     if (frame == 0) at = CentreOf(e, "**/BackpackScroll", {540, 1000});
                     e.Scroll(at, {0, -12.0f * std::sin(static_cast<float>(frame) * 0.03f)});
                   },
                   items,
                   true,
                   false,
                   {}});
  }
  for (const float zoom : {0.4f, 1.0f, 1.3f, 2.0f}) {
    std::string script = "click **/HubButtons/MapButton\nframes 2\n";
    const int steps = static_cast<int>(std::lround((zoom - 1.0f) / 0.1f));
    for (int i = 0; i < std::abs(steps); ++i)
      script += steps > 0 ? "click **/ZoomUpButton\n" : "click **/ZoomDownButton\n";
    script += "frames 2";
    char name[64];
    std::snprintf(name, sizeof name, "map drag, zoom %.1f", static_cast<double>(zoom));
    out.push_back({name,
                   script,
                   [](Engine& e, ScriptDriver&, int frame) {
                     Finger(e, {540, 1000}, {540, 1000}, frame, {350, 450});
                   },
                   0,
                   true,
                   false,
                   {}});
  }
  // Every screen in turn, opened as a player would: the longest frame of each is what counts.
  // The game is seeded so that the exploration step finds the same thing every run.
  Scenario session{"every screen", "", nullptr, 0, false, false, {}};
  session.session = {
      {"exploration", "click **/HubButtons/ExploreButton"},
      {"exploration step", "click **/ExplorationPanel/**/ExploreButton", 1.3},
      {"hub", "key Space"},
      {"map", "click **/HubButtons/MapButton"},
      {"map zoomed", "click **/ZoomUpButton"},
      {"hub", "key Escape"},
      {"backpack", "click **/HubButtons/BackpackButton"},
      {"hub", "key Escape"},
      {"traders", "click **/HubButtons/TradersButton"},
      {"hub", "key Escape"},
      {"anomaly field", "anomaly 7 3"},
      {"hub", "key Escape"},
      {"Lab X", "click **/MainMenuPanel/**/LabXButton"},
      {"hub", "key Escape"},
      {"settings", "click **/MainMenuPanel/**/SettingsButton"},
      {"hub", "key Escape"},
      {"shop", "click **/MainMenuPanel/**/ShopButton"},
      {"hub", "key Escape"},
  };
  out.push_back(std::move(session));
  for (const int items : {60, 2000, 20000}) AddTraderScenarios(out, items);
  out.push_back(AnomalyFieldScenario());
  out.push_back(LabXRunScenario());
  out.push_back(StepIntoFightScenario());
  return out;
}

// The title's Play with a saved game of `items` carried items: the switch to the game scene, the
// loading and the hub's first second, as the player sits through them.
struct TitleScenario {
  std::string name;
  int items = 0;
};

std::vector<TitleScenario> TitleScenarios() {
  return {{"title -> game", 60}, {"title -> game, 2,000 items", 2000}, {"title -> game, 20,000 items", 20000}};
}

// A game of the scenario's size is saved first (headless), then the title shows in the window and
// Play is clicked as the measuring starts: every frame from the click on counts, the longest is
// the figure. Four seconds at least: the cover closes, loads and opens again in about three.
Sample RunTitleToGame(const TitleScenario& scenario, double seconds, const std::filesystem::path& data) {
  FreshDataFolder(data);
  {
    Engine engine;
    ScriptDriver driver(engine);
    engine.LoadScene("GameScene");
    driver.Frames(3);
    const auto chosen = driver.RunText(kChooseStalker, "save");
    if (!chosen.ok) std::fprintf(stderr, "%s: %s\n", scenario.name.c_str(), chosen.error.c_str());
    // The starting kit counts: 20,000 is the most a save may hold in all.
    FillBackpack(scenario.items - GameManager::Instance->Player->inventory->FilledSlotCount());
    engine.Quit();  // saves, as a close does
  }
  Engine engine;
  ScriptDriver driver(engine);
  engine.LoadScene("StartScene");
  Window window;
  Stopwatch watch(std::max(seconds, 4.0));
  bool clicked = false;
  Window::Stats before;
  std::map<std::string, double> worstByScreen;
  std::map<std::string, std::array<double, 3>> worstSplit;
  window.beforeFrame = [&](Engine&) {
    const bool ready = !window.Preparing() && !SpritePainter::Preparing();
    if (!watch.Measuring() && watch.WarmedUp() && ready) window.ResetStats();
    const auto& stats = window.RunStats();
    if (!watch.Tick(stats.presents, stats.worstFrameSeconds * 1000.0, ready)) return false;
    if (clicked) NoteFrame(scenario.name, before, stats, worstByScreen, worstSplit);
    before = stats;
    if (watch.Measuring() && !clicked) {
      clicked = true;
      const auto ran = driver.Run("click **/PlayButton");
      if (!ran.ok) std::fprintf(stderr, "%s: %s\n", scenario.name.c_str(), ran.error.c_str());
    }
    return true;
  };
  window.Run(engine, std::nullopt, nullptr);
  // A figure of a game that did not arrive would be no figure.
  const GameManager* game = GameManager::Instance;
  const bool loaded = game && game->IsGameLoaded() && game->Player && game->Player->inventory &&
                      game->Player->inventory->FilledSlotCount() >= scenario.items;
  if (!loaded)
    std::fprintf(stderr, "%s: the game did not load with its items (%d)\n", scenario.name.c_str(),
                 game && game->Player && game->Player->inventory ? game->Player->inventory->FilledSlotCount() : -1);
  engine.Quit();
  watch.result.worstByScreen = std::move(worstByScreen);
  watch.result.worstSplit = std::move(worstSplit);
  return watch.result;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A screen's longest frame, median of the rounds, with the split of the round that gave the median.
void PrintScreen(const std::vector<Sample>& rounds, const std::string& screen) {
  std::vector<std::pair<double, std::array<double, 3>>> v;
  for (const auto& sample : rounds) {
    const auto it = sample.worstByScreen.find(screen);
    if (it == sample.worstByScreen.end()) continue;
    const auto split = sample.worstSplit.find(screen);
    v.emplace_back(it->second, split == sample.worstSplit.end() ? std::array<double, 3>{} : split->second);
  }
  if (v.empty()) return;
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto& [ms, split] = v[v.size() / 2];
  std::printf("  %-32s %8.2f   (game %.2f, draw %.2f, present %.2f)\n", screen.c_str(), ms, split[0], split[1],
              split[2]);
}

}  // namespace
}  // namespace ash

int main(int argc, char** argv) {
  using namespace ash;
  int rounds = 3;
  double seconds = 3;
  std::vector<std::string> presenters{"surface"};
  std::string only;  // scenarios whose name contains this
  bool withBare = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--rounds") {
      rounds = std::max(1, std::atoi(value.c_str()));
    } else if (key == "--seconds") {
      seconds = std::max(0.5, std::atof(value.c_str()));
    } else if (key == "--only") {
      only = value;
    } else if (key == "--bare") {
      withBare = value != "off";
    } else if (key == "--presenters") {
      presenters.clear();
      std::stringstream list(value);
      for (std::string p; std::getline(list, p, ',');) presenters.push_back(p);
    } else {
      std::fprintf(stderr, "ash_frame_bench: unknown option %s\n", key.c_str());
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "ash_frame_bench: no display (%s)\n", SDL_GetError());
    return 2;
  }
  const auto data = std::filesystem::temp_directory_path() / ("ash_frame_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  Log::SetStderr(false);
  DataStorage::Instance().SetRoot(data);
  Preferences::Instance().Reset();
  Assets::SetRoot(Assets::SourceDataDir());
  AudioBackend::UseSilent();  // the game scene plays nothing here; start-up is measured elsewhere
  RegisterGameComponents();

  // Every round runs the bare window and each scenario with each presenter, one after another.
  std::vector<Scenario> scenarios = Scenarios();
  std::erase_if(scenarios, [&](const Scenario& s) { return s.name.find(only) == std::string::npos; });
  std::vector<TitleScenario> titles = TitleScenarios();
  std::erase_if(titles, [&](const TitleScenario& t) { return t.name.find(only) == std::string::npos; });
  std::map<std::string, std::vector<Sample>> samples;
  std::vector<std::string> order{"bare SDL window"};
  for (const auto& p : presenters) {
    for (const auto& s : scenarios) order.push_back(s.name + " [" + p + "]");
    for (const auto& t : titles) order.push_back(t.name + " [" + p + "]");
  }
  for (int round = 0; round < rounds; ++round) {
    if (withBare) samples["bare SDL window"].push_back(RunBare(seconds));
    for (const auto& p : presenters) {
      setenv("ASH_PRESENT", p.c_str(), 1);
      for (const auto& s : scenarios) samples[s.name + " [" + p + "]"].push_back(RunGame(s, seconds, data));
      for (const auto& t : titles) samples[t.name + " [" + p + "]"].push_back(RunTitleToGame(t, seconds, data));
    }
  }
  std::filesystem::remove_all(data);

  auto med = [&](const std::string& name, double (Sample::*f)() const) {
    std::vector<double> v;
    for (const auto& s : samples[name]) v.push_back((s.*f)());
    return Median(v);
  };
  auto worst = [&](const std::string& name) {
    std::vector<double> v;
    for (const auto& s : samples[name]) v.push_back(s.worstMs);
    return Median(v);
  };
  const std::string bare = "bare SDL window";
  const double bareCpu = med(bare, &Sample::CpuPerFrameMs), bareShare = med(bare, &Sample::Share);
  std::printf("Frames in a %dx%d window, %d rounds of %.1f s interleaved, medians. CPU: all threads of the process.\n",
              Window::kDefaultWidth, Window::kDefaultHeight, rounds, seconds);
  std::printf("%-40s %7s %7s %10s %9s %10s %9s %9s\n", "", "shown", "run", "CPU/frame", "CPU share", "worst",
              "CPU/frame", "share");
  std::printf("%-40s %7s %7s %10s %9s %10s %9s %9s\n", "", "fps", "fps", "ms", "% core", "frame ms", "x bare",
              "x bare");
  for (const auto& name : order) {
    const double cpu = med(name, &Sample::CpuPerFrameMs), share = med(name, &Sample::Share);
    std::printf("%-40s %7.1f %7.1f %10.2f %9.1f %10.2f %9.2f %9.2f\n", name.c_str(), med(name, &Sample::Fps),
                med(name, &Sample::LoopRate), cpu, share, worst(name), bareCpu > 0 ? cpu / bareCpu : 0,
                bareShare > 0 ? share / bareShare : 0);
  }
  for (const auto& p : presenters) {
    for (const auto& s : scenarios) {
      if (s.session.empty()) continue;
      const std::string name = s.name + " [" + p + "]";
      std::printf("\nLongest frame on each screen, %s, ms (median of the rounds):\n", name.c_str());
      std::vector<std::string> screens;
      for (const auto& step : s.session) {
        if (std::find(screens.begin(), screens.end(), step.screen) == screens.end()) screens.push_back(step.screen);
      }
      for (const auto& screen : screens) PrintScreen(samples[name], screen);
    }
    for (const auto& t : titles) {
      const std::string name = t.name + " [" + p + "]";
      std::printf("\nLongest frame from the Play click on, %s, ms (median of the rounds):\n", name.c_str());
      PrintScreen(samples[name], t.name);
    }
  }
  std::printf(
      "\nGoals: exploring at most 5%% of one core; drags at 120 fps with at most %.2f ms CPU a frame\n"
      "(25%% of %.2f ms); no frame of any scenario over %.2f ms.\n",
      kBudgetMs * 0.25, kBudgetMs, kBudgetMs);
  for (const auto& p : presenters) {
    for (const auto& s : scenarios) {
      const std::string name = s.name + " [" + p + "]";
      const double fps = med(name, &Sample::Fps), cpu = med(name, &Sample::CpuPerFrameMs);
      const double share = med(name, &Sample::Share), w = worst(name);
      bool met = w <= kBudgetMs;
      if (s.idleGoal) met = met && share <= 5.0;
      if (s.dragGoal) met = met && fps >= 114.0 && cpu <= kBudgetMs * 0.25;
      std::printf("  %-40s %s\n", name.c_str(), met ? "met" : "MISSED");
    }
    for (const auto& t : titles) {
      const std::string name = t.name + " [" + p + "]";
      std::printf("  %-40s %s\n", name.c_str(), worst(name) <= kBudgetMs ? "met" : "MISSED");
    }
  }
  SDL_Quit();
  return 0;
}
