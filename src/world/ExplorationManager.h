#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemInstance.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"
#include "world/ExplorationManagerState.h"

namespace ash {

class AnomalyEvent;
class ExplorationEventSystem;
class Location;
class LocationStatusHUD;
class MapManager;
class PlayerCharacter;
class TravelHUD;
class TextLocalaserUI;

// Why exploration is held. Several can be set at once; exploration is paused while any is.
enum class PauseReason : int { None = 0, Battle = 1, Inventory = 2, Modal = 4, MapOpen = 8 };

constexpr PauseReason operator|(PauseReason a, PauseReason b) {
  return static_cast<PauseReason>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr PauseReason operator&(PauseReason a, PauseReason b) {
  return static_cast<PauseReason>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr PauseReason operator~(PauseReason a) { return static_cast<PauseReason>(~static_cast<int>(a)); }
constexpr PauseReason& operator|=(PauseReason& a, PauseReason b) { return a = a | b; }
constexpr PauseReason& operator&=(PauseReason& a, PauseReason b) { return a = a & b; }
constexpr bool HasAny(PauseReason reasons, PauseReason of) { return (reasons & of) != PauseReason::None; }

// The main loop: one-second exploration steps in the current location, by hand or automatically
// until stamina runs out, with travel towards a target location counted down step by step.
//
// It lives on an always-active object and finds its widgets by name in its creation step:
// ExploreButton, AutoExploreButton, ExplorationFill, StaminaText, AnomalyStartButton and
// CancelTravelButton, below the object named by the layout setting "widgets" (anywhere in the
// scene without it), and the two displays by kind. Other layout settings:
// "stepsToRemoveRadiation", "radiationToRemove".
class ExplorationManager : public Component {
  ASH_COMPONENT(ExplorationManager)
 public:
  static constexpr float kStepDuration = 1.0f;
  static constexpr float kStepStaminaGain = 0.5f;
  static constexpr float kAutoStepStaminaCost = 1.0f;
  // The auto button's resting caption is a fixed text, not a localisation key.
  static constexpr std::string_view kAutoCaptionKey = "_ui_auto_explore";

  PlayerCharacter* character = nullptr;
  Location* currentLocation = nullptr;
  bool isAutoExploring = false;
  RoutineId autoExplorationRoutine;
  bool shouldStopAutoExploring = false;
  ExplorationEventSystem* eventSystem = nullptr;  // optional; found by kind
  Button* exploreButton = nullptr;
  Button* autoExploreButton = nullptr;
  Image* explorationFill = nullptr;
  Label* staminaText = nullptr;
  Button* anomalyStartButton = nullptr;
  AnomalyEvent* anomalyEvent = nullptr;  // the field's starter; found by kind
  int stepsToTarget = 0;
  int stepsTotalToTarget = 0;
  Location* targetLocation = nullptr;
  TravelHUD* travelHUD = nullptr;
  int safeStepCounter = 0;
  struct Settings {
    int stepsToRemoveRadiation = 10;
    float radiationToRemove = 5.0f;
    std::string widgetsRootName;
  } settings;
  LocationStatusHUD* statusHUD = nullptr;
  ExplorationMode mode = ExplorationMode::Idle;
  PauseReason pauseReasons = PauseReason::None;
  // Finds the backpack could not take (the player has none): kept here rather than destroyed.
  std::vector<std::unique_ptr<ItemInstance>> undeliveredLoot;

  ExplorationManager() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Button handlers.
  void StartExploration();
  void StartAutoExploration();
  void OnStartAnomalyEventClicked();
  void CancelTravel();

  void SetLocation(Location* location);
  void SetTargetLocation(Location* newLocation, int steps);
  void ClearTargetPathOnDeath();
  // A small find for the current location, put into the backpack. The item, or null when the
  // place gave nothing.
  ItemInstance* GiveMicroLoot();
  void RequestPause(PauseReason reason);
  void ReleasePause(PauseReason reason);
  [[nodiscard]] bool IsPaused() const { return pauseReasons != PauseReason::None; }
  void CheckCanAnomaly();
  void HandleRadiationRecovery();

  [[nodiscard]] ExplorationManagerState GetState() const;
  void RestoreState(const ExplorationManagerState& data);
  // Writes the snapshot, marked with the save on disk; with `onlyIfChanged`, only when its text
  // differs from the last one written.
  void SaveExplorationLight(bool onlyIfChanged = false);
  void HandleGameLoaded();

  // Whether an exploration step (manual or automatic) is under way.
  [[nodiscard]] bool IsStepRunning() const { return stepRunning; }
  // Whether the automatic routine exists, running a step or waiting in a pause.
  [[nodiscard]] bool HasAutoExplorationRoutine() const;

  Routine ExplorationStep();
  // Everything a step does once its second is over: detector, location, travel, lock release,
  // recovery, stamina and sound. The step routine calls it; the benchmarks call it alone.
  void FinishStep();
  Routine AutoExploration();

 private:
  // Where the automatic routine is, so that a press of the auto button knows whether it can
  // stop the routine at once or must let the current step finish.
  enum class AutoPhase { None, WaitingForPause, WaitingForSlot, WaitingForStep, Stepping };

  void FindWidgets();
  void BindButtons();
  void FinishAutoExploration();
  void SetAutoCaption(std::string_view key);
  void ShowTravelFromTo();
  void ArriveAtTarget();
  void HideTravel();
  void ShowStatus();
  void LockHotKeys(bool locked);
  // A full backpack turns the step button into the way to the dealer (its caption says so).
  void ShowBackpackFull(bool full);
  void OpenDealer();

  // The player's backpack has room (a player without a backpack never runs out of it).
  [[nodiscard]] bool BackpackHasFreeSlot() const;
  // The equipped detector charges once; the anomaly button shows when it is full.
  void DetectorTryCharge();
  [[nodiscard]] ItemInstance* EquippedDetector() const;
  // The map, when the scene has one: location look-up by id and the player marker.
  [[nodiscard]] static MapManager* Map();
  [[nodiscard]] static Location* MapLocationById(int id);
  static void UpdateMapPlayerMarker();
  static void PlayStepSound();

  Label* autoExploreCaption = nullptr;
  TextLocalaserUI* exploreCaption = nullptr;
  bool backpackFullShown = false;
  Button* cancelTravelButton = nullptr;
  bool stepRunning = false;
  bool holdsHotKeyLock = false;
  AutoPhase autoPhase = AutoPhase::None;
  Connection gameLoaded;
  Connection equipmentChanged;
  std::vector<Connection> buttonClicks;
  Connection languageChanged;
  std::string_view autoCaptionKey = kAutoCaptionKey;
};

}  // namespace ash
