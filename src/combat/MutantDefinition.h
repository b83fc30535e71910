#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "combat/DropCategory.h"

namespace ash {

struct ItemBase;
struct MutantDefinition;

struct MutantStats {
  float maxHealth = 10.0f;
  float damage = 3.0f;
  float armor = 0.0f;  // subtracted from each player hit
};

struct ScaledStats {
  float hp = 0.0f;
  float dmg = 0.0f;
  float armor = 0.0f;
};

// Turns a definition's base values into the values at an encounter level.
class MutantScalingModel {
 public:
  virtual ~MutantScalingModel() = default;
  [[nodiscard]] virtual ScaledStats Evaluate(const MutantDefinition& def, int level) const = 0;

  std::string name;  // named in the scaling log lines
  int levelOffset = 0;

 protected:
  MutantScalingModel() = default;
  MutantScalingModel(const MutantScalingModel&) = default;
  MutantScalingModel& operator=(const MutantScalingModel&) = default;
};

// One roll of a loot category when the mutant falls.
struct MutantGuaranteedLootEntry {
  DropCategory category = DropCategory::Armor;
  int minLocationLevel = 0;  // applies from this fight level on
  float dropChance = 0.0f;   // drops when a 0..1 draw is at most this
};

// One specific item when the mutant falls; the candidates are phases by item level.
struct MutantSpecialLootEntry {
  std::vector<const ItemBase*> specificItemBases;  // shared definitions, not owned
  int minLocationLevel = 0;
  float dropChance = 0.0f;
};

// One authored kind of enemy. Definitions are shared read-only for the whole run.
struct MutantDefinition {
  std::string id;
  std::string displayName;   // localisation key; the log lines print it as it is
  int minLocationLevel = 1;  // below 1 counts as 1
  std::string mutantSprite;  // picture name (SpritePainter)
  std::string attackSound;   // sound name; empty for none
  MutantStats stats;
  std::shared_ptr<const MutantScalingModel> scalingModel;  // none: base values at every level
  std::vector<MutantGuaranteedLootEntry> guaranteedLoot;
  std::vector<MutantSpecialLootEntry> specialLoot;

  // The level from which the mutant may appear (minLocationLevel, at least 1).
  [[nodiscard]] int EffectiveMinLevel() const { return minLocationLevel < 1 ? 1 : minLocationLevel; }

  using ItemResolver = std::function<const ItemBase*(std::string_view uniqueId)>;

  // Reads one authored record: "id", "displayName", "minLocationLevel", "mutantSprite",
  // "attackSound", "stats" {"maxHealth", "damage", "armor"}, "scalingModel" {"type":
  // "Clustered", "name", "levelOffset", "clusters": [{"startLevel", "endLevel",
  // "hpIncreasePerLevel", "dmgIncreasePerLevel", "armorIncreasePerLevel"}]}, "guaranteedLoot":
  // [{"category", "minLocationLevel", "dropChance"}] and "specialLoot": [{"specificItemBases":
  // [item uniqueIds], "minLocationLevel", "dropChance"}]. A field of the wrong type, an unknown
  // category or model type gives none and the reason in `error`. Item ids go through `resolve`;
  // ids it does not know are left out of their entry and listed in `unresolvedItems`. Fields the
  // record does not know are listed in `unknownFields` (the record is still read).
  static std::optional<MutantDefinition> FromJson(const nlohmann::json& node, const ItemResolver& resolve,
                                                  std::string& error, std::string* unknownFields = nullptr,
                                                  std::string* unresolvedItems = nullptr);
};

}  // namespace ash
