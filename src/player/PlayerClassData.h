#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "items/ItemBase.h"
#include "player/PlayerClass.h"

namespace ash {

// One character class as authored: what the selection screen shows and what choosing it gives.
// The bonus values are for show; no rule reads them.
struct PlayerClassInfo {
  std::string sprite;  // portrait picture name
  PlayerClass playerClass = PlayerClass::Stalker;
  std::string className;                       // localisation key of the name
  std::string description;                     // localisation key of the description
  std::vector<const ItemBase*> startingItems;  // shared definitions, not owned
  bool canDetectAnomaliesFaster = false;
  float rareArtifactBonus = 0.0f;  // a fraction: 0.15 is 15%
  float healEfficiencyBonus = 0.0f;
  float craftingEfficiencyBonus = 0.0f;
  float damageBonus = 0.0f;  // a fraction
  bool isRadiationResistant = false;
};

// Reads the class records of data/<folder>/*.json, one record a file:
//   { "playerClass": "Scientist", "order": 1, "sprite": "portrait_scientist",
//     "nameKey": "_class_scientist_name", "descriptionKey": "_class_scientist_desc",
//     "startingItems": ["detector_tin_clicker", ...], "canDetectAnomaliesFaster": true,
//     "rareArtifactBonus": 0.15, "healEfficiencyBonus": 0, "craftingEfficiencyBonus": 0,
//     "damageBonus": 0, "isRadiationResistant": false }
// Starting items are item uniqueIds, looked up in ItemDatabase when the record is read, so the
// item definitions must be registered first.
class PlayerClassData {
 public:
  // None, with the reason in `error`, for a record without a known "playerClass" or with a
  // field of the wrong type. An item id that no definition has is logged and left out; the rest
  // of the record stands.
  static std::optional<PlayerClassInfo> FromJson(const nlohmann::json& node, std::string_view source,
                                                 std::string& error);
  // Every good record of the folder in display order: by "order", then by file name; records
  // without an "order" come last. Bad records are logged and left out.
  static std::vector<PlayerClassInfo> LoadFolder(std::string_view folder);
};

}  // namespace ash
