// Exploration: steps, automatic exploration, travel and the anomaly field's start.
// Sections: life cycle, exploring, automatic exploration, pauses, anomaly field, location and travel,
//   snapshot, other systems.
#include "world/ExplorationManager.h"

#include <algorithm>

#include "anomaly/AnomalyEvent.h"
#include "audio/AudioManager.h"
#include "core/ExplorationNotifier.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "core/PanelHierarchyController.h"
#include "core/TextLocalaserUI.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "items/LootGenerator.h"
#include "persistence/ExplorationQuickSave.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationEventSystem.h"
#include "world/Location.h"
#include "world/LocationStatusHUD.h"
#include "world/MapManager.h"
#include "world/TravelHUD.h"

namespace ash {

namespace {

// Frame times are not exact in binary, so their sum can land a hair under the total (120 frames
// of 1/120 s summed in float do); the step allows for that as the scheduler's own waits do.
constexpr double kTimerSlack = 1e-6;

// "{0} [{1}]"-style texts about a location: its localised place name and its id.
std::string PlaceText(std::string_view pattern, const Location* location) {
  if (!location) return FormatIndexed(pattern, {std::string(), -1});
  return FormatIndexed(pattern, {location->LocalisedPlaceName(), location->id});
}

}  // namespace

void ExplorationManager::Configure(const LayoutNode& node) {
  settings.widgetsRootName = layout::String(node, "widgets", settings.widgetsRootName);
  settings.stepsToRemoveRadiation = layout::Int(node, "stepsToRemoveRadiation", settings.stepsToRemoveRadiation);
  settings.radiationToRemove = layout::Float(node, "radiationToRemove", settings.radiationToRemove);
}

// --- life cycle ---------------------------------------------------------------------------------

void ExplorationManager::Awake() {
  FindWidgets();
  BindButtons();
  gameLoaded = GameContext::OnGameLoaded.Connect([this] { HandleGameLoaded(); });
  // The equipment raises this after its own views refreshed, which is where the anomaly
  // check belongs.
  equipmentChanged = EquipmentContainer::AfterEquipmentChanged.Connect([this] { CheckCanAnomaly(); });
  // The caption is ours, not a fixed label's: it follows the language in whichever state it is.
  // The status box and the trip's lines are ours too: every text on the screen follows at once.
  languageChanged = Localization::OnLanguageChanged.Connect([this] {
    SetAutoCaption(autoCaptionKey);
    if (currentLocation) ShowStatus();
    if (targetLocation) ShowTravelFromTo();
  });
  SetAutoCaption(autoCaptionKey);
}

void ExplorationManager::Start() {
  // Taken at the start: the hub hands its pieces out after every wake, ours included.
  if (!character) character = GameContext::Take(&GameContext::Player, KindName());
  HideTravel();
}

void ExplorationManager::OnDestroy() {
  gameLoaded.Disconnect();
  equipmentChanged.Disconnect();
  buttonClicks.clear();
  languageChanged.Disconnect();
}

void ExplorationManager::FindWidgets() {
  Scene& scene = *GetScene();

  const GameObject* under = &scene.Root();
  // A layout that names where the widgets are must have them there; a manager without one
  // (built bare for a rule or a save) may have none.
  const Need need = settings.widgetsRootName.empty() ? Need::Optional : Need::Required;
  if (!settings.widgetsRootName.empty()) {
    if (GameObject* named = scene.Root().FindDescendant(settings.widgetsRootName)) {
      under = named;
    } else {
      Log::Warning("[Exploration] Не знайдено об'єкт віджетів: " + settings.widgetsRootName);
    }
  }
  if (!exploreButton) Bind(exploreButton, under, "ExploreButton", need);
  if (!autoExploreButton) Bind(autoExploreButton, under, "AutoExploreButton", need);
  if (!explorationFill) Bind(explorationFill, under, "ExplorationFill", need);
  if (!staminaText) Bind(staminaText, under, "StaminaText", need);
  if (!anomalyStartButton) Bind(anomalyStartButton, under, "AnomalyStartButton", need);
  if (!cancelTravelButton) Bind(cancelTravelButton, under, "CancelTravelButton", need);
  if (!statusHUD) statusHUD = scene.FindObjectOfType<LocationStatusHUD>(true);
  if (!travelHUD) travelHUD = scene.FindObjectOfType<TravelHUD>(true);
  if (!eventSystem) eventSystem = scene.FindObjectOfType<ExplorationEventSystem>(true);
  if (autoExploreButton) autoExploreCaption = autoExploreButton->gameObject->GetComponentInChildren<Label>(true);
  if (exploreButton) exploreCaption = exploreButton->gameObject->GetComponentInChildren<TextLocalaserUI>(true);
}

void ExplorationManager::BindButtons() {
  auto bind = [this](Button* button, void (ExplorationManager::*handler)()) {
    if (!button) return;
    buttonClicks.push_back(button->onClick.Connect([this, handler] { (this->*handler)(); }));
  };
  bind(exploreButton, &ExplorationManager::StartExploration);
  bind(autoExploreButton, &ExplorationManager::StartAutoExploration);
  bind(anomalyStartButton, &ExplorationManager::OnStartAnomalyEventClicked);
  bind(cancelTravelButton, &ExplorationManager::CancelTravel);
}

void ExplorationManager::Update() {
  if (!currentLocation || !character) return;
  const float stamina = character->GetStamina();
  if (autoExploreButton) autoExploreButton->interactable = stamina > 0.0f;
  ShowBackpackFull(!BackpackHasFreeSlot());
  if (staminaText) staminaText->text = ItemUtils::StaminaText(stamina, character->TotalStats().maxStamina);
}

// --- exploring ----------------------------------------------------------------------------------

void ExplorationManager::StartExploration() {
  if (!currentLocation) return;
  // The button is unclickable while a step runs; a call from elsewhere must not overlap either.
  if (stepRunning) return;
  if (!BackpackHasFreeSlot()) {
    // The button reads "to the dealer" while the backpack is full: it takes the player there.
    GameNotifier::ShowMessage(LocalText::Of("_action_inventory_full"));
    OpenDealer();
    return;
  }
  StartRoutine(ExplorationStep());
}

void ExplorationManager::ShowBackpackFull(bool full) {
  if (full == backpackFullShown) return;
  backpackFullShown = full;
  if (!exploreCaption) return;
  exploreCaption->settings.key = full ? "_ui_explore_to_dealer" : "_ui_explore_step";
  exploreCaption->ChangeText();
}

void ExplorationManager::OpenDealer() {
  GameObject* traders = GetScene()->Root().FindDescendant("TradersPanel");
  if (!traders || !PanelHierarchyController::Instance) return;
  PanelHierarchyController::Instance->OpenPanel(traders);
  if (GameObject* tab = traders->FindDescendant("TraderButton")) {
    if (auto* button = tab->GetComponent<Button>()) button->Click();
  }
}

Routine ExplorationManager::ExplorationStep() {
  stepRunning = true;
  if (exploreButton) exploreButton->interactable = false;
  LockHotKeys(true);

  const Clock& clock = GetScene()->GetClock();
  const double total = kStepDuration;
  double elapsed = 0.0;
  while (elapsed + kTimerSlack < total) {
    elapsed += clock.deltaTime;
    if (explorationFill) explorationFill->fillAmount = static_cast<float>(std::min(elapsed / total, 1.0));
    co_await NextFrame();
  }
  FinishStep();
}

void ExplorationManager::FinishStep() {
  DetectorTryCharge();
  // The step's radiation and progress belong to the place being left, even on the arriving step.
  if (currentLocation && character) currentLocation->MakeStep(*character);

  if (targetLocation) {
    stepsToTarget -= 1;
    // The box keeps its "From:"/"To:" labels on every step, not only when the trip is set.
    if (stepsToTarget > 0) {
      ShowTravelFromTo();
    } else {
      ArriveAtTarget();
    }
  }
  // Refreshed after every step, trips included: the steps of a trip land in the place being left,
  // and its read-out must not stand still while its progress (and level) grows.
  ShowStatus();

  // Released before the step's events, so that a fight they start takes its own lock.
  LockHotKeys(false);
  // After an arrival the events already belong to the new place.
  if (eventSystem) eventSystem->TryTriggerExplorationEvent();

  if (explorationFill) explorationFill->fillAmount = 0.0f;
  if (exploreButton) exploreButton->interactable = true;
  HandleRadiationRecovery();
  if (character) character->AddStamina(kStepStaminaGain);
  PlayStepSound();
  stepRunning = false;
}

void ExplorationManager::ArriveAtTarget() {
  Location* arrived = targetLocation;
  currentLocation = arrived;
  if (character) character->currentLocation = arrived;
  arrived->routeDiscovered = true;
  targetLocation = nullptr;
  stepsToTarget = 0;
  stepsTotalToTarget = 0;
  mode = ExplorationMode::Idle;
  HideTravel();
  const LocalText place = arrived->PlaceName();
  GameNotifier::ShowMessage(LocalText::Of("_action_travel_location", {place}));
  ExplorationNotifier::Show(LocalText::Of("_action_travel_complete", {place}));
  UpdateMapPlayerMarker();
}

void ExplorationManager::HandleRadiationRecovery() {
  if (!character || character->GetRadiation() <= 0.0f) return;
  const bool exposed = currentLocation && currentLocation->hasRadiation && currentLocation->radiationPerStep > 0.0f;
  // Protection that absorbs the whole exposure makes the step as safe as a clean place.
  const bool safe = !exposed || character->TotalStats().RadiationProtection >= currentLocation->radiationPerStep;
  if (safe) {
    ++safeStepCounter;
    if (safeStepCounter < settings.stepsToRemoveRadiation) return;
    character->RemoveRadiation(settings.radiationToRemove);
    ExplorationNotifier::Append(LocalText::Of("_action_radiation_removed", {settings.radiationToRemove}));
  }
  safeStepCounter = 0;
}

// --- automatic exploration ----------------------------------------------------------------------

bool ExplorationManager::HasAutoExplorationRoutine() const { return IsRoutineRunning(autoExplorationRoutine); }

void ExplorationManager::StartAutoExploration() {
  // One routine, never two. A pause clears isAutoExploring while the routine waits, so the flag
  // cannot tell whether a routine exists; the routine itself is asked. A press while it exists
  // stops it: at once when it is only waiting (for a pause, a free slot or a manual step), after
  // its current step when it is running one.
  if (HasAutoExplorationRoutine()) {
    if (autoPhase == AutoPhase::Stepping) {
      shouldStopAutoExploring = true;
      SetAutoCaption("_ui_auto_explore_start");
      return;
    }
    const bool heldInventory = autoPhase == AutoPhase::WaitingForSlot;
    StopRoutine(autoExplorationRoutine);
    // The pause the routine set for the full backpack is its own to clear.
    if (heldInventory) ReleasePause(PauseReason::Inventory);
    FinishAutoExploration();
    return;
  }
  if (!character || character->GetStamina() <= 0.0f) return;
  isAutoExploring = true;
  shouldStopAutoExploring = false;
  SetAutoCaption("_ui_auto_explore_stop");
  const RoutineId id = StartRoutine(AutoExploration());
  // A routine that could not start (or ended at once) must not leave the button saying "stop".
  if (IsRoutineRunning(id)) {
    autoExplorationRoutine = id;
  } else if (isAutoExploring) {
    FinishAutoExploration();
  }
}

Routine ExplorationManager::AutoExploration() {
  while (character && character->GetStamina() > 0.0f) {
    autoPhase = AutoPhase::WaitingForPause;
    while (IsPaused()) co_await NextFrame();

    if (!BackpackHasFreeSlot()) {
      isAutoExploring = false;
      pauseReasons |= PauseReason::Inventory;
      autoPhase = AutoPhase::WaitingForSlot;
      // Waiting without a word looks like a hung button: say why and where to go.
      ExplorationNotifier::Show(LocalText::Of("_action_auto_inventory_full"));
      while (!BackpackHasFreeSlot()) co_await NextFrame();
      ReleasePause(PauseReason::Inventory);
    }

    // A manual step pressed just before must end first: two steps never run side by side.
    autoPhase = AutoPhase::WaitingForStep;
    while (stepRunning) co_await NextFrame();

    autoPhase = AutoPhase::Stepping;
    co_await ExplorationStep();
    if (character) character->ChangeStamina(kAutoStepStaminaCost);
    if (shouldStopAutoExploring) break;
  }
  FinishAutoExploration();
}

void ExplorationManager::FinishAutoExploration() {
  isAutoExploring = false;
  shouldStopAutoExploring = false;
  SetAutoCaption(kAutoCaptionKey);
  autoExplorationRoutine = {};
  autoPhase = AutoPhase::None;
}

void ExplorationManager::SetAutoCaption(std::string_view key) {
  autoCaptionKey = key;
  if (autoExploreCaption) autoExploreCaption->text = Localization::GetLocalisedValue(autoCaptionKey);
}

// --- pauses -------------------------------------------------------------------------------------

void ExplorationManager::RequestPause(PauseReason reason) {
  isAutoExploring = false;
  pauseReasons |= reason;
}

void ExplorationManager::ReleasePause(PauseReason reason) { pauseReasons &= ~reason; }

// --- anomaly field ------------------------------------------------------------------------------

ItemInstance* ExplorationManager::EquippedDetector() const {
  if (!character || !character->equipment) return nullptr;
  return character->equipment->GetEquippedItemOfType(ItemType::Detector);
}

void ExplorationManager::DetectorTryCharge() {
  ItemInstance* detector = EquippedDetector();
  if (!detector) return;
  detector->Charging();
  if (anomalyStartButton) anomalyStartButton->gameObject->SetActive(detector->IsDetectorCharged());
}

void ExplorationManager::CheckCanAnomaly() {
  if (anomalyStartButton) anomalyStartButton->gameObject->SetActive(false);
  const ItemInstance* detector = EquippedDetector();
  if (detector && anomalyStartButton) anomalyStartButton->gameObject->SetActive(detector->IsDetectorCharged());
}

void ExplorationManager::OnStartAnomalyEventClicked() {
  if (!anomalyEvent) anomalyEvent = GetScene()->FindObjectOfType<AnomalyEvent>(true);
  // Without a field to open (or without a detector) the button only hides: it never stays up
  // doing nothing.
  ItemInstance* detector = EquippedDetector();
  if (anomalyEvent && detector) {
    anomalyEvent->StartAnomalyEvent(static_cast<int>(detector->EffectiverolledPower()),
                                    currentLocation ? currentLocation->id : 0);
    // One unit stays in the detector, as in a new one.
    detector->detectorCharge = 1.0f;
  }
  if (anomalyStartButton) anomalyStartButton->gameObject->SetActive(false);
}

// --- location and travel ------------------------------------------------------------------------

void ExplorationManager::SetLocation(Location* location) {
  currentLocation = location;
  ShowStatus();
}

void ExplorationManager::SetTargetLocation(Location* newLocation, int steps) {
  if (newLocation == currentLocation) return;
  if (!newLocation) {
    Log::Warning("[Exploration] Ціль подорожі не задана.");
    return;
  }
  targetLocation = newLocation;
  stepsToTarget = steps;
  stepsTotalToTarget = steps;
  mode = ExplorationMode::Traveling;
  ShowTravelFromTo();
  ShowStatus();
}

void ExplorationManager::ShowTravelFromTo() {
  if (!travelHUD) return;
  travelHUD->Show(PlaceText(Localization::GetLocalisedValue("_ui_travel_current"), currentLocation),
                  PlaceText(Localization::GetLocalisedValue("_ui_travel_target"), targetLocation), stepsToTarget,
                  stepsTotalToTarget);
}

void ExplorationManager::CancelTravel() {
  targetLocation = nullptr;
  stepsToTarget = 0;
  stepsTotalToTarget = 0;
  mode = ExplorationMode::Idle;
  HideTravel();
  ExplorationNotifier::Show(LocalText::Of("_action_travel_cancel"));
}

void ExplorationManager::ClearTargetPathOnDeath() {
  // The trip's total, the mode and the display stay as they were; the next snapshot stores the
  // mode without a target, which restores as Idle.
  targetLocation = nullptr;
  stepsToTarget = 0;
  ExplorationNotifier::Append(LocalText::Of("_action_travel_cancel_death"));
}

ItemInstance* ExplorationManager::GiveMicroLoot() {
  if (!currentLocation || !character) return nullptr;
  const CategoryWeights modifiers = currentLocation->GetDropModifiersAsDictionary();
  const CategoryWeights weights = currentLocation->dropChances.GetEffectiveChances(&modifiers);
  auto item = LootGenerator::GenerateMicroLoot(currentLocation->id, weights, character->TotalStats().Rarity);
  if (!item) return nullptr;
  ItemInstance* found = item.get();
  const std::string name = item->baseData ? item->baseData->itemName : std::string();
  if (character->inventory && character->inventory->TryAddItem(item)) {
    Log::Info("[MicroLoot] Отримано: " + name);
  } else {
    Log::Warning("[MicroLoot] Рюкзак не прийняв знахідку " + name + "; її збережено поза рюкзаком.");
    undeliveredLoot.push_back(std::move(item));
  }
  return found;
}

void ExplorationManager::HideTravel() {
  if (travelHUD) travelHUD->Hide();
}

void ExplorationManager::ShowStatus() {
  if (statusHUD) statusHUD->Show(currentLocation);
}

void ExplorationManager::LockHotKeys(bool locked) {
  // Only a lock this manager took is given back: the count is shared with battles and Lab X.
  if (locked == holdsHotKeyLock) return;
  holdsHotKeyLock = locked;
  if (GameContext::Current) GameContext::Current->SetHotKeyLockState(locked);
}

// --- snapshot -----------------------------------------------------------------------------------

ExplorationManagerState ExplorationManager::GetState() const {
  ExplorationManagerState state;
  const Location* here = currentLocation ? currentLocation : (character ? character->currentLocation : nullptr);
  state.currentLocationId = here ? here->id : -1;
  state.targetLocationId = targetLocation ? targetLocation->id : -1;
  state.stepsToTarget = stepsToTarget;
  state.stepsTotalToTarget = stepsTotalToTarget;
  state.mode = mode == ExplorationMode::Exploring ? ExplorationMode::Idle : mode;
  state.safeStepCounter = safeStepCounter;
  return state;
}

void ExplorationManager::RestoreState(const ExplorationManagerState& data) {
  Location* location = MapLocationById(data.currentLocationId);
  if (!location && character) location = character->currentLocation;
  SetLocation(location);
  if (character) character->currentLocation = location;

  targetLocation = nullptr;
  stepsToTarget = 0;
  stepsTotalToTarget = 0;
  mode = ExplorationMode::Idle;
  Location* target = data.targetLocationId >= 0 ? MapLocationById(data.targetLocationId) : nullptr;
  if (target && target != location && data.stepsToTarget > 0) {
    targetLocation = target;
    stepsToTarget = std::max(1, data.stepsToTarget);
    stepsTotalToTarget = std::max(data.stepsTotalToTarget, stepsToTarget);
    mode = ExplorationMode::Traveling;
    ShowTravelFromTo();
  } else {
    HideTravel();
  }
  safeStepCounter = std::max(0, data.safeStepCounter);

  ShowStatus();
  CheckCanAnomaly();
  UpdateMapPlayerMarker();
  Log::Info(FormatIndexed("[Exploration] Restored: cur={0}, tgt={1}, steps={2}/{3}, mode={4}",
                          {currentLocation ? currentLocation->id : -1, data.targetLocationId, stepsToTarget,
                           stepsTotalToTarget, ExplorationModeName(mode)}));
}

void ExplorationManager::SaveExplorationLight(bool onlyIfChanged) {
  ExplorationQuickSave::Save(GetState(), onlyIfChanged);
}

void ExplorationManager::HandleGameLoaded() {
  std::optional<ExplorationManagerState> snapshot;
  if (ExplorationQuickSave::TryLoadForLoadedSave(snapshot) && snapshot) {
    RestoreState(*snapshot);
    return;
  }
  SetLocation(character ? character->currentLocation : nullptr);
  CheckCanAnomaly();
  ShowStatus();
  HideTravel();
}

// --- other systems -----------------------------------------------------------------------------

bool ExplorationManager::BackpackHasFreeSlot() const {
  return !character || !character->inventory || character->inventory->HasFreeSlot();
}

MapManager* ExplorationManager::Map() { return GameContext::Take(&GameContext::Map, StaticKind); }

Location* ExplorationManager::MapLocationById(int id) {
  MapManager* map = Map();
  return map ? map->GetLocationById(id) : nullptr;
}

void ExplorationManager::UpdateMapPlayerMarker() {
  if (MapManager* map = Map()) map->UpdatePlayerMarker();
}

void ExplorationManager::PlayStepSound() {
  if (AudioManager::Instance) AudioManager::Instance->Play("Search");
}

}  // namespace ash
