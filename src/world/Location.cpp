/*
 * Holds one place's progress: its settings come from a layout node, its steps turn into levels,
 * and its safety rating decides its safety level. A step taken through MakeStep may irradiate the
 * player and then adds to the step count; reaching the required count raises the level, improves
 * the rating and shows a notice. The safety level is derived from the rating, so code that changes
 * the rating must refresh it afterwards, as ChangeSafetyRating and ApplySaveData do. The marker's
 * picture and id label are looked up on the object and its children, and both may be absent.
 */
#include "world/Location.h"

#include <limits>

#include <algorithm>

#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "platform/Random.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"

namespace ash {

// The position in kFactionNames is cast straight to the enum, so the table must keep the enum's
// order. The match is exact, including case.
std::optional<Faction> ParseFaction(std::string_view name) {
  for (size_t i = 0; i < kFactionNames.size(); ++i) {
    if (kFactionNames[i] == name) return static_cast<Faction>(i);
  }
  return std::nullopt;
}

// The tests run upwards and each bound belongs to the level above it: -750 is Dangerous, 0 is
// Neutral and 750 is Safe.
SafetyLevel SafetyLevelFromRating(int rating) {
  if (rating < -750) return SafetyLevel::Aggressive;
  if (rating < 0) return SafetyLevel::Dangerous;
  if (rating < 750) return SafetyLevel::Neutral;
  return SafetyLevel::Safe;
}

void Location::Configure(const LayoutNode& node) {
  locationName = layout::String(node, "locationName", locationName);
  subLocationName = layout::String(node, "subLocationName", subLocationName);
  id = layout::Int(node, "id", id);
  hasRadiation = layout::Bool(node, "hasRadiation", hasRadiation);
  radiationPerStep = layout::Float(node, "radiationPerStep", radiationPerStep);
  routeDiscovered = layout::Bool(node, "routeDiscovered", routeDiscovered);
  baseStepsCost = layout::Int(node, "baseStepsCost", baseStepsCost);
  // A level needs at least one step, or the level-up division would fail.
  requiredStepsForLevel = std::max(1, layout::Int(node, "requiredStepsForLevel", requiredStepsForLevel));
  speedBonusPerLevelPercent = layout::Float(node, "speedBonusPerLevelPercent", speedBonusPerLevelPercent);
  playerAnchorName = layout::String(node, "playerAnchor", playerAnchorName);
  if (const LayoutNode* it = layout::Record(node, "dropChances")) {
    for (auto c = it->begin(); c != it->end(); ++c) {
      // Entries with an unknown category or a non-integer weight are skipped, leaving the table's
      // existing weight.
      if (auto cat = ParseDropCategory(c.key()); cat && c.value().is_number_integer())
        WeightOf(dropChances.categoryChances, *cat) = c.value().get<int>();
    }
  }
  if (const LayoutNode* it = layout::List(node, "dropModifiers")) {
    for (const auto& m : *it) {
      if (auto cat = ParseDropCategory(layout::String(m, "category"))) {
        // Appends to the list, so configuring the same object twice would count its bonuses twice.
        dropModifiers.push_back({*cat, layout::Int(m, "weightBonus", 0)});
      }
    }
  }
}

void Location::Start() {
  // An anchor that is already set wins over the configured name.
  if (!playerAnchor && !playerAnchorName.empty()) playerAnchor = gameObject->FindDescendant(playerAnchorName);
  textID = IdLabel();
  if (textID) textID->text = std::to_string(id);
}

Image* Location::MarkerImage() const {
  if (GameObject* dot = gameObject->FindChild("Dot")) {
    if (auto* image = dot->GetComponent<Image>()) return image;
  }
  return gameObject->GetComponent<Image>();
}

Label* Location::IdLabel() const {
  // Optional: a marker may carry its number on its first child instead.
  Label* label = nullptr;
  if (Bind(label, "IdLabel", Need::Optional)) return label;
  return gameObject->ChildCount() > 0 ? gameObject->Child(0)->GetComponent<Label>() : nullptr;
}

std::string Location::LocalisedPlaceName() const { return Localization::GetLocalisedValue(subLocationName); }

void Location::MakeStep(PlayerCharacter& player) {
  if (hasRadiation && radiationPerStep > 0) player.AddRadiation(radiationPerStep);
  AddExplorationSteps();
}

void Location::AddExplorationSteps() {
  // Counts from a save may stand at the int limit; they stop there rather than wrap.
  if (explorationSteps < std::numeric_limits<int>::max()) explorationSteps += 1;
  if (explorationSteps < requiredStepsForLevel) return;
  // The field is public and can be changed after Configure, so the divisor is guarded again here.
  const int perLevel = std::max(1, requiredStepsForLevel);
  const int gained = explorationSteps / perLevel;
  // The room left is checked before adding, because signed overflow is undefined.
  explorationLevel = explorationLevel > std::numeric_limits<int>::max() - gained ? std::numeric_limits<int>::max()
                                                                                 : explorationLevel + gained;
  // The remainder counts towards the next level. With 100 steps per level, a loaded count of 250
  // becomes 251, gains 2 levels and leaves 51.
  explorationSteps %= perLevel;
  // Drawn once per call, however many levels were gained.
  const int delta = Random::Range(1, 6);
  ChangeSafetyRating(delta);
  GameNotifier::ShowMessage(LocalText::Of("_action_location_explored", {PlaceName(), explorationLevel, delta}));
}

void Location::ChangeSafetyRating(int delta) {
  // Widened so that a rating loaded out of range cannot overflow on the way back in.
  const long long next = static_cast<long long>(safetyRating) + delta;
  safetyRating = static_cast<int>(std::clamp<long long>(next, kMinRating, kMaxRating));
  UpdateSafetyLevelFromRating();
}

void Location::UpdateSafetyLevelFromRating() { safetyLevel = SafetyLevelFromRating(safetyRating); }

void Location::ChangeFaction(Faction newFaction) { faction = newFaction; }

CategoryWeights Location::GetDropModifiersAsDictionary() const {
  CategoryWeights sums;
  // Repeated categories add up: Weapon 3 and Weapon 2 give 5.
  for (const auto& m : dropModifiers) WeightOf(sums, m.category) += m.weightBonus;
  return sums;
}

// The security view wins when both flags are set. A colour list too short for the index leaves the
// marker as it was.
void Location::ApplyVisualStyle(bool securityView, bool factionView, const std::vector<Color>& securityColors,
                                const std::vector<Color>& factionColors) {
  Image* image = MarkerImage();
  if (!image) return;
  auto pick = [](const std::vector<Color>& colors, size_t index) -> const Color* {
    return index < colors.size() ? &colors[index] : nullptr;
  };
  const Color* color = nullptr;
  if (securityView) {
    color = pick(securityColors, static_cast<size_t>(safetyLevel));
  } else if (factionView) {
    color = pick(factionColors, static_cast<size_t>(faction));
  } else {
    // Index 4 lies just past the four safety levels, so the plain view needs a fifth entry in the
    // security colours.
    color = pick(securityColors, 4);
  }
  if (color) image->color = *color;
}

LocationData Location::GetSaveData() const {
  return {id, safetyRating, faction, routeDiscovered, explorationLevel, explorationSteps};
}

// The id is not copied, so the caller must pass the record that belongs to this location.
void Location::ApplySaveData(const LocationData& data) {
  safetyRating = data.safetyRating;
  faction = data.faction;
  routeDiscovered = data.routeDiscovered;
  explorationLevel = data.explorationLevel;
  explorationSteps = data.explorationSteps;
  UpdateSafetyLevelFromRating();
}

}  // namespace ash
