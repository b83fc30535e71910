/*
 * Forces the numbers of a loaded game and of an exploration state into fixed ranges, in place, and
 * adds a note for each value it changes. Both Bound overloads make a Bounder over the caller's
 * notes, set its path to the record at hand and then call it once per field, so the path must be
 * right before the fields are bounded. Items in the inventory and in the equipment share
 * BoundItems and BoundItem.
 */
#include "persistence/SaveRanges.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/text/TextFormat.h"
#include "world/Location.h"

namespace ash {

namespace {

// Collects the notes; `path` names the record being bounded.
class Bounder {
 public:
  explicit Bounder(std::vector<std::string>& notes) : notes(notes) {}

  // Value, low and high deduce one Number, so a float field needs float bounds: 0.0f, not 0.
  template <typename Number>
  void operator()(std::string_view field, Number& value, Number low, Number high) {
    Number bounded = value;
    if constexpr (std::is_floating_point_v<Number>) {
      // Clamp would pass NaN through, as its comparisons with NaN are false. NaN becomes 0, or the
      // bound nearest to 0 when 0 is outside the range, and is noted below because it equals
      // nothing.
      if (std::isnan(value)) bounded = std::clamp(Number{0}, low, high);
    }
    bounded = std::clamp(bounded, low, high);
    if (bounded == value) return;
    notes.push_back(path + std::string(field) + ": " + FormatIndexed("{0}", {value}) + " is out of range; read as " +
                    FormatIndexed("{0}", {bounded}));
    value = bounded;
  }

  // Ends in a dot when set, since the field name is appended as it is.
  std::string path;

 private:
  std::vector<std::string>& notes;
};

void BoundItem(Bounder& b, ItemInstanceData& item) {
  // An entry without a baseDataId is passed over whole, its numbers unchanged and unnoted.
  if (item.baseDataId.empty()) return;
  constexpr float kStat = SaveRanges::kMaxStat;
  b("itemLvl", item.itemLvl, 0, SaveRanges::kMaxLevel);
  for (auto [field, value] : std::initializer_list<std::pair<const char*, float*>>{
           {"spread", &item.spread},
           {"defPrice", &item.defPrice},
           {"rolledRarity", &item.rolledRarity},
           {"rolledLife", &item.rolledLife},
           {"rolledAccuracy", &item.rolledAccuracy},
           {"rolledDamage", &item.rolledDamage},
           {"rolledCritChance", &item.rolledCritChance},
           {"rolledCritMultiplier", &item.rolledCritMultiplier},
           {"rolledProtectionVsBullets", &item.rolledProtectionVsBullets},
           {"rolledProtectionVsMutants", &item.rolledProtectionVsMutants},
           {"rolledRadiationProtection", &item.rolledRadiationProtection},
           {"rolledExplosionProtection", &item.rolledExplosionProtection},
           {"rolledStamina", &item.rolledStamina},
           {"rolledGrenadeDamage", &item.rolledGrenadeDamage},
           {"rolledgrenadeNeedToUse", &item.rolledgrenadeNeedToUse},
           {"rolledPower", &item.rolledPower},
           {"rolleddetectorChargePower", &item.rolleddetectorChargePower},
           {"rolledhealAmount", &item.rolledhealAmount},
           {"rolledmedkitNeedToUse", &item.rolledmedkitNeedToUse}}) {
    // These may go below zero, unlike the group that follows, so the range reaches equally far on
    // both sides.
    b(field, *value, -kStat, kStat);
  }
  // What is used up never goes below nothing.
  for (auto [field, value] : std::initializer_list<std::pair<const char*, float*>>{
           {"durability", &item.durability},
           {"grenadeCharge", &item.grenadeCharge},
           {"rolledgrenadeMaxCharge", &item.rolledgrenadeMaxCharge},
           {"detectorCharge", &item.detectorCharge},
           {"notrolleddetectorMaxCharge", &item.notrolleddetectorMaxCharge},
           {"medkitCharge", &item.medkitCharge},
           {"rolledmedkitMaxCharge", &item.rolledmedkitMaxCharge}}) {
    b(field, *value, 0.0f, kStat);
  }
  // The affix loop writes over b.path, so the item's prefix is kept and put back afterwards:
  // "inventoryData.items[3]." grows to "inventoryData.items[3].affixes[0]." and returns.
  const std::string itemPath = b.path;
  for (std::size_t i = 0; i < item.affixes.size(); ++i) {
    b.path = itemPath + "affixes[" + std::to_string(i) + "].";
    b("value", item.affixes[i].value, -kStat, kStat);
  }
  b.path = itemPath;
}

void BoundItems(Bounder& b, std::vector<ItemInstanceData>& items, std::string_view listPath) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The index counts skipped entries as well, so a note points to the entry's true place in the
    // list.
    b.path = std::string(listPath) + "[" + std::to_string(i) + "].";
    BoundItem(b, items[i]);
  }
}

}  // namespace

// Parts that are absent are skipped. Nothing is removed from a list, so positions stay the same. A
// currentRadiation of 250, for instance, becomes 100 and one of -5 becomes 0, each with a note.
void SaveRanges::Bound(GameData& data, std::vector<std::string>& notes) {
  Bounder b(notes);
  if (data.playerData) {
    PlayerData& player = *data.playerData;
    b.path = "playerData.";
    b("currentHealth", player.currentHealth, 0.0f, kMaxPlayerValue);
    // Stamina may run below zero in play (a step costs what it costs); only its size is bounded.
    b("currentStamina", player.currentStamina, -kMaxPlayerValue, kMaxPlayerValue);
    b("currentMoney", player.currentMoney, 0.0f, kMaxMoney);
    b("currentRadiation", player.currentRadiation, 0.0f, 100.0f);
    if (player.upgradeKits && player.upgradeKits->kits) {
      auto& kits = *player.upgradeKits->kits;
      for (std::size_t i = 0; i < kits.size(); ++i) {
        b.path = "playerData.upgradeKits.kits[" + std::to_string(i) + "].";
        b("count", kits[i].count, 0, kMaxCount);
      }
    }
  }
  if (data.inventoryData) BoundItems(b, data.inventoryData->items, "inventoryData.items");
  if (data.equipmentData) BoundItems(b, data.equipmentData->slots, "equipmentData.slots");
  if (data.mapData) {
    auto& locations = data.mapData->locations;
    for (std::size_t i = 0; i < locations.size(); ++i) {
      b.path = "mapData.locations[" + std::to_string(i) + "].";
      // Both signs are allowed here: -2000 becomes -1500.
      b("safetyRating", locations[i].safetyRating, -1500, 1500);
      b("explorationLevel", locations[i].explorationLevel, 0, kMaxLevel);
      b("explorationSteps", locations[i].explorationSteps, 0, kMaxCount);
    }
  }
}

// The path stays empty, so notes name the field alone. A counter of -1 is let through, and
// anything lower is raised to it: -7 reads as -1 with a note.
void SaveRanges::Bound(ExplorationManagerState& state, std::vector<std::string>& notes) {
  Bounder b(notes);
  // The restore clamps these from below; the top bound keeps its additions from wrapping.
  b("stepsToTarget", state.stepsToTarget, -1, kMaxCount);
  b("stepsTotalToTarget", state.stepsTotalToTarget, -1, kMaxCount);
  b("safeStepCounter", state.safeStepCounter, -1, kMaxCount);
}

}  // namespace ash
