/*
 * Shows the details of one location in a panel and starts the trip there. ShowLocationInfo fills
 * the labels, remembers the location in selectedLocation and sets up the travel button, whose
 * click or refusal later reads that pointer. Starting a trip hands the location and its step cost
 * to ExplorationManager and swaps the map panel for the game panel. Awake finds the panels and
 * widgets by name and Start builds the emblem table, so both have to run before a location can be
 * shown in full.
 */
#include "world/LocationUIManager.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "world/ColorList.h"
#include "world/ExplorationManager.h"
#include "world/MapManager.h"

namespace ash {

namespace {

// A record that gives only a sprite or only a tint takes the other half from the fallback.
FactionEmblem ReadEmblem(const LayoutNode& node, std::string_view key, const FactionEmblem& fallback) {
  const LayoutNode* it = layout::Record(node, key);
  if (!it) return fallback;
  return {layout::String(*it, "sprite", fallback.sprite), layout::ColorValue(*it, "tint", fallback.tint)};
}

}  // namespace

void LocationUIManager::Configure(const LayoutNode& node) {
  settings.infoPanelName = layout::String(node, "infoPanel", settings.infoPanelName);
  settings.mapPanelName = layout::String(node, "MapPanel", settings.mapPanelName);
  settings.gamePanelName = layout::String(node, "GamePanel", settings.gamePanelName);
  settings.securityColors = ReadColorList(node, "securityColors", settings.securityColors, "LocationUIManager");
  settings.stalkerIcon = ReadEmblem(node, "stalkerIcon", settings.stalkerIcon);
  settings.banditIcon = ReadEmblem(node, "banditIcon", settings.banditIcon);
  settings.militaryIcon = ReadEmblem(node, "militaryIcon", settings.militaryIcon);
  settings.scientistsIcon = ReadEmblem(node, "scientistsIcon", settings.scientistsIcon);
  settings.huntersIcon = ReadEmblem(node, "huntersIcon", settings.huntersIcon);
  settings.mercenariesIcon = ReadEmblem(node, "mercenariesIcon", settings.mercenariesIcon);
  settings.neutralIcon = ReadEmblem(node, "neutralIcon", settings.neutralIcon);
}

void LocationUIManager::Awake() {
  instance = this;
  Scene* scene = GetScene();
  if (!ASH_INVARIANT(scene, "a behaviour wakes inside a scene")) return;
  GameObject& root = scene->Root();
  // The panels are searched from the scene root, so they need not lie below this object. infoPanel
  // has to be found before the widgets, which are bound through it.
  infoPanel = root.FindDescendant(settings.infoPanelName);
  MapPanel = root.FindDescendant(settings.mapPanelName);
  GamePanel = root.FindDescendant(settings.gamePanelName);
  Bind(locationNameText, infoPanel, "LocationNameText");
  Bind(subLocationNameText, infoPanel, "SubLocationNameText");
  Bind(safetyLevelText, infoPanel, "SafetyLevelText");
  Bind(factionText, infoPanel, "FactionText");
  Bind(idText, infoPanel, "IdText");
  Bind(travelButton, infoPanel, "TravelButton");
  if (travelButton) travelRefused = travelButton->onRefused.Connect([this] { SayWhyNoTravel(); });
  Bind(factionIconImage, infoPanel, "FactionIconImage");
  Bind(safetyBarFill, infoPanel, "SafetyBarFill");
  Bind(safetyStatusText, infoPanel, "SafetyStatusText");
  Bind(radiationText, infoPanel, "RadiationText");
  Bind(stepsText, infoPanel, "StepsText");
  if (infoPanel) infoPanel->SetActive(false);
}

// Takes the emblems from settings, so Configure has to come before this; later changes to settings
// do not reach the table.
void LocationUIManager::Start() {
  factionIcons = {{Faction::Stalkers, settings.stalkerIcon},  {Faction::Bandits, settings.banditIcon},
                  {Faction::Military, settings.militaryIcon}, {Faction::Scientists, settings.scientistsIcon},
                  {Faction::Hunters, settings.huntersIcon},   {Faction::Mercenaries, settings.mercenariesIcon},
                  {Faction::Neutral, settings.neutralIcon}};
}

void LocationUIManager::OnDestroy() {
  // Another manager may have taken over instance in its Awake, so only the present holder clears
  // it.
  if (instance == this) instance = nullptr;
}

void LocationUIManager::PlayClick() const {
  if (AudioManager* audio = AudioManager::Instance) audio->Play("Click");
}

Location* LocationUIManager::PlayerLocation() const {
  const PlayerCharacter* player = GameContext::Take(&GameContext::Player, KindName());
  return player ? player->currentLocation : nullptr;
}

float LocationUIManager::SafetyMultiplier(SafetyLevel level) {
  switch (level) {
    case SafetyLevel::Safe:
      return 0.8f;
    case SafetyLevel::Neutral:
      return 1.0f;
    case SafetyLevel::Dangerous:
      return 1.2f;
    case SafetyLevel::Aggressive:
      return 1.5f;
  }
  return 1.0f;
}

int LocationUIManager::CalculateStepsToLocation(const Location& target) const {
  return CalculateStepsToLocation(PlayerLocation(), target);
}

// From id 2 to id 5 two places are skipped, so a base of 100 becomes 140. Dangerous makes that
// 168, a 5 percent bonus at level 2 makes it 151.2, a discovered route halves it to 75.6, and
// rounding up gives 76. With a null origin no distance is added.
int LocationUIManager::CalculateStepsToLocation(const Location* origin, const Location& target) {
  int base = target.baseStepsCost;
  if (origin) {
    // Only trips two or more ids ahead pay for the ids skipped on the way; going back is free.
    const int d = origin->id - target.id;
    if (d < -1) base += 20 * (target.id - origin->id - 1);
  }
  // Single precision, in this order, so the counts match the authored tables to the step.
  const float safety = SafetyMultiplier(target.safetyLevel);
  // The factor has a floor of 0.2: 10 percent per level at level 9 would leave 0.1, but a fifth of
  // the cost is still paid.
  const float speed =
      std::max(0.2f, 1.0f - target.speedBonusPerLevelPercent * static_cast<float>(target.explorationLevel) / 100.0f);
  const float discovered = target.routeDiscovered ? 0.5f : 1.0f;
  return static_cast<int>(std::ceil(discovered * (speed * (safety * static_cast<float>(base)))));
}

namespace {
constexpr std::string_view kNoTripText = "—";
}  // namespace

void LocationUIManager::ShowLocationInfo(Location& loc) {
  PlayClick();
  if (infoPanel) infoPanel->SetActive(true);
  // Only the address is kept, and hiding the panel does not clear it, so the location has to
  // outlive later presses of the button.
  selectedLocation = &loc;

  if (factionText) factionText->text = Localization::GetLocalisedValue(FactionTextKey(loc.faction));
  if (locationNameText) locationNameText->text = Localization::GetLocalisedValue(loc.locationName);
  if (idText) idText->text = FormatIndexed("[{0}]", {loc.id});
  if (subLocationNameText) subLocationNameText->text = Localization::GetLocalisedValue(loc.subLocationName);
  if (safetyLevelText) safetyLevelText->text = std::to_string(loc.safetyRating);
  if (safetyStatusText)
    safetyStatusText->text = "[" + Localization::GetLocalisedValue(SafetyLevelName(loc.safetyLevel)) + "]";
  if (radiationText) radiationText->text = loc.hasRadiation ? FixedToString(loc.radiationPerStep, 1) : "0";
  // No trip leads to where the player stands: a cost there would be a number that means nothing.
  if (stepsText)
    stepsText->text = PlayerLocation() == &loc ? std::string(kNoTripText) : WholeNumber(CalculateStepsToLocation(loc));
  if (factionIconImage) {
    // For a faction not in the table, or before Start has filled it, the image keeps its picture.
    if (auto it = factionIcons.find(loc.faction); it != factionIcons.end()) {
      factionIconImage->sprite = it->second.sprite;
      factionIconImage->spriteTint = it->second.tint;
    }
  }
  // Worked in float from the start, so a save with a rating far outside the range cannot
  // overflow on the way to the bar.
  const float fill = std::clamp((static_cast<float>(loc.safetyRating) + 1500.0f) / 3000.0f, 0.0f, 1.0f);
  // Ratings from -1500 to 1500 map to 0 to 1: a rating of 0 fills half the bar, 750 gives 0.75 and
  // 3000 is held at 1.
  if (safetyBarFill) safetyBarFill->fillAmount = fill;
  const auto level = static_cast<size_t>(loc.safetyLevel);
  // The list may be shorter than the number of levels: a level past its end leaves both colours
  // untouched.
  if (level < settings.securityColors.size()) {
    if (safetyStatusText) safetyStatusText->color = settings.securityColors[level];
    if (safetyBarFill) safetyBarFill->color = settings.securityColors[level];
  }
  UpdateMoveOnButton(loc);
}

void LocationUIManager::HideLocationInfo() {
  if (infoPanel) infoPanel->SetActive(false);
}

// Location 4 can be reached once its own route or that of location 3 is discovered, and id 1 is
// open from the start. Without a map the neighbour cannot be checked and counts as undiscovered.
bool LocationUIManager::IsReachable(const Location& loc) const {
  if (loc.id == 1 || loc.routeDiscovered) return true;
  const MapManager* map = GameContext::Take(&GameContext::Map, KindName());
  if (!map) return false;
  return std::any_of(map->locations.begin(), map->locations.end(), [&loc](const Location* other) {
    return other && other->id == loc.id - 1 && other->routeDiscovered;
  });
}

void LocationUIManager::SetButtonCaption(Button& button, const std::string& text) {
  GameObject* caption = button.gameObject ? button.gameObject->FindDescendant("Caption") : nullptr;
  if (auto* label = caption ? caption->GetComponent<Label>() : nullptr) label->text = text;
}

// The player's own place is tested first, because its route may be discovered too and the second
// case would then offer a trip to it. The second case covers both a known route and one that is
// next in line, and the caption tells them apart.
void LocationUIManager::UpdateMoveOnButton(Location& loc) {
  if (!travelButton) return;
  const bool here = PlayerLocation() == &loc;
  if (here) {
    travelButton->interactable = false;
    SetButtonCaption(*travelButton, Localization::GetLocalisedValue("you_are_here"));
  } else if (IsReachable(loc)) {
    travelButton->interactable = true;
    SetButtonCaption(*travelButton, loc.routeDiscovered ? Localization::GetLocalisedValue("move_on")
                                                        : Localization::GetLocalisedValue("discover"));
    travelClick = travelButton->onClick.Connect([this] { TravelToLocation(); });
  } else {
    travelButton->interactable = false;
    SetButtonCaption(*travelButton, Localization::GetLocalisedValue("too_far_away"));
  }
}

// Runs when the button refuses a press. The reason is worked out anew from the player's present
// place, and the place named is the one with the id just below; without a map or such a location a
// question mark stands in for the name.
void LocationUIManager::SayWhyNoTravel() const {
  if (!selectedLocation) return;
  if (PlayerLocation() == selectedLocation) {
    GameNotifier::ShowMessage(LocalText::Of("_ui_travel_here_already"));
    return;
  }
  // Routes open one place at a time: the place before this one must be reached first.
  const Location* before = nullptr;
  if (MapManager* map = GameContext::Take(&GameContext::Map, KindName()))
    before = map->GetLocationById(selectedLocation->id - 1);
  GameNotifier::ShowMessage(
      LocalText::Of("_ui_travel_too_far_why", {before ? LocalText::Arg(before->PlaceName()) : LocalText::Arg("?")}));
}

void LocationUIManager::TravelToLocation() {
  PlayClick();
  ExplorationManager* exploration = GameContext::Take(&GameContext::Exploration, KindName());
  if (exploration && selectedLocation) {
    // The cost is worked out again from where the player stands at the press, so it does not rest
    // on the number shown in the panel.
    exploration->SetTargetLocation(selectedLocation, CalculateStepsToLocation(*selectedLocation));
  }
  HideLocationInfo();
  if (MapPanel) MapPanel->SetActive(false);
  if (GamePanel) GamePanel->SetActive(true);
}

}  // namespace ash
