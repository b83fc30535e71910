#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/DropCategory.h"
#include "core/LocalText.h"
#include "platform/Math.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class PlayerCharacter;

enum class SafetyLevel { Safe = 0, Neutral = 1, Dangerous = 2, Aggressive = 3 };
enum class Faction { Neutral = 0, Stalkers, Bandits, Military, Scientists, Hunters, Mercenaries };

inline constexpr std::array<std::string_view, 4> kSafetyLevelNames{"Safe", "Neutral", "Dangerous", "Aggressive"};
inline constexpr std::array<std::string_view, 7> kFactionNames{"Neutral",    "Stalkers", "Bandits",    "Military",
                                                               "Scientists", "Hunters",  "Mercenaries"};
inline std::string_view SafetyLevelName(SafetyLevel l) { return kSafetyLevelNames[static_cast<size_t>(l)]; }
inline std::string_view FactionName(Faction f) { return kFactionNames[static_cast<size_t>(f)]; }
std::optional<Faction> ParseFaction(std::string_view name);
// The localisation key of a faction's name on screen. "Neutral" also names a safety level and
// reads as an adverb in Russian and Ukrainian, so the neutral faction has a key of its own.
inline std::string_view FactionTextKey(Faction f) {
  return f == Faction::Neutral ? std::string_view("_faction_neutral") : FactionName(f);
}

// The thresholds that turn a rating (-1500..1500) into a level.
SafetyLevel SafetyLevelFromRating(int rating);

struct LocationDropModifier {
  DropCategory category = DropCategory::Armor;
  int weightBonus = 0;
};

// The save record of one location.
struct LocationData {
  int id = 0;
  int safetyRating = 0;
  Faction faction = Faction::Neutral;
  bool routeDiscovered = false;
  int explorationLevel = 0;
  int explorationSteps = 0;
};

// One place of the zone, on its map marker. The id is at once its identity, its place along
// the route and its difficulty level.
class Location : public Component {
  ASH_COMPONENT(Location)
 public:
  static constexpr int kMinRating = -1500;
  static constexpr int kMaxRating = 1500;

  std::string locationName;
  std::string subLocationName;
  int id = 0;
  GameObject* playerAnchor = nullptr;
  DropCategoryChanceTable dropChances;
  std::vector<LocationDropModifier> dropModifiers;
  bool hasRadiation = false;
  float radiationPerStep = 0.0f;
  int safetyRating = 0;
  SafetyLevel safetyLevel = SafetyLevel::Neutral;
  Faction faction = Faction::Neutral;
  bool routeDiscovered = false;
  int explorationLevel = 0;
  int explorationSteps = 0;
  int baseStepsCost = 200;
  int requiredStepsForLevel = 100;
  float speedBonusPerLevelPercent = 0.7f;
  Label* textID = nullptr;

  // Layout/data settings: every field above by name, "dropModifiers": [{"category": "Weapon",
  // "weightBonus": 3}], "dropChances": {"Armor": 10, ...}, "playerAnchor": object name.
  void Configure(const LayoutNode& node);
  void Start() override;

  void MakeStep(PlayerCharacter& player);
  void AddExplorationSteps();
  void ChangeSafetyRating(int delta);
  void UpdateSafetyLevelFromRating();
  void ChangeFaction(Faction newFaction);
  [[nodiscard]] CategoryWeights GetDropModifiersAsDictionary() const;
  void ApplyVisualStyle(bool securityView, bool factionView, const std::vector<Color>& securityColors,
                        const std::vector<Color>& factionColors);
  // The picture that takes the marker's colours: its child "Dot" when the marker is a tap area
  // larger than the dot it shows, else the marker's own image.
  [[nodiscard]] Image* MarkerImage() const;
  // The label that shows the id: "IdLabel" anywhere below the marker, else its first child's.
  [[nodiscard]] Label* IdLabel() const;
  [[nodiscard]] LocationData GetSaveData() const;
  void ApplySaveData(const LocationData& data);

  // The localised place name, used in most messages.
  [[nodiscard]] std::string LocalisedPlaceName() const;
  // The same name kept for a notice that follows a language switch.
  [[nodiscard]] LocalText PlaceName() const { return LocalText::Of(subLocationName); }

 private:
  std::string playerAnchorName;
};

}  // namespace ash
