#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/AffixDefinition.h"
#include "items/ItemBase.h"
#include "items/ItemInstanceData.h"

namespace ash {

class PlayerCharacter;

// An item's affixes by key, in the order they were added (saves keep that order). Storing a
// key that is already there replaces its value in place.
class AffixMap {
 public:
  using Entry = std::pair<std::string, RolledAffix>;

  [[nodiscard]] const RolledAffix* Find(std::string_view key) const;
  [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  void Set(std::string_view key, RolledAffix affix);
  bool Erase(std::string_view key);
  void Clear() { entries.clear(); }
  [[nodiscard]] int Count() const { return static_cast<int>(entries.size()); }
  [[nodiscard]] bool Empty() const { return entries.empty(); }
  [[nodiscard]] auto begin() const { return entries.begin(); }
  [[nodiscard]] auto end() const { return entries.end(); }

 private:
  std::vector<Entry> entries;
};

// An item the player owns: one roll of a definition at a level, with its own stats, affixes,
// wear, charges and lock. Every rule reads its stats through GetEffectiveStat.
class ItemInstance {
 public:
  const ItemBase* baseData = nullptr;  // shared definition, not owned
#define ASH_INSTANCE_FIELD(type, name, onNewItem, inRecord) type name = onNewItem;
  ASH_ITEM_SAVED_FIELDS(ASH_INSTANCE_FIELD)
#undef ASH_INSTANCE_FIELD
  AffixMap affixes;

  // A new item at level 1, or at `level`, with freshly rolled stats and no affixes (Common).
  explicit ItemInstance(const ItemBase* definition);
  ItemInstance(const ItemBase* definition, int level);

  // Helmets, body armour, pants, boots, vests and main weapons wear; nothing else does.
  [[nodiscard]] bool HasDurability() const;
  // durability / maxDurability; 0 without a definition or a positive maximum.
  [[nodiscard]] float DurabilityPercent() const;
  [[nodiscard]] float EffectiveMaxDetectorCharge() const { return GetEffectiveStat("DetectorMaxCharge"); }
  [[nodiscard]] float EffectiverolleddetectorChargePower() const { return GetEffectiveStat("DetectorChargePower"); }
  [[nodiscard]] float EffectiverolledPower() const { return GetEffectiveStat("DetectorPower"); }
  [[nodiscard]] bool IsDetectorCharged() const { return detectorCharge >= EffectiveMaxDetectorCharge(); }

  // The stat roll. Each spread is two float draws, in a fixed order (see the .cpp).
  void GenerateRandomStats();
  // count x a factor in [1 - spread, 1 + spread], mostly near the low end.
  float GetSpreadCount(float count) const;

  // The affix map is a member and always exists, so there is nothing to create.
  void InitializeIfNeeded() {}
  // Ignored for an empty key; otherwise stores (or replaces) and updates the rarity.
  void AddAffix(std::string_view affixKey, RolledAffix affix);
  // Removes the key; the rarity follows when something was removed. True when it was there.
  bool RemoveAffix(std::string_view affixKey);
  void UpdateRarity();
  // One new random affix that fits the type and level; nothing at six affixes or more, without a
  // definition, or when no affix can still roll. Does not consult the per-type limit.
  void AddRandomAffix();

  // The stored value the stat table reads for the label; 0 for a label not in the table.
  [[nodiscard]] float GetBaseStatValue(std::string_view label) const;
  // base, plus the stat's additive affixes, then times each multiplicative one (compounding).
  [[nodiscard]] float CalculateBoostedValue(std::string_view label, float baseValue) const;
  // The value every rule uses: boosted, then times the wear penalty for wearing items.
  [[nodiscard]] float GetEffectiveStat(std::string_view label) const;
  // 1 from 60% durability, 0.75 from 30%, 0.5 below; 1 for items that do not wear.
  [[nodiscard]] float GetDurabilityPenaltyMultiplier() const;

  // Wear and repair within 0..maxDurability. When the item crosses a penalty mark the owner (if
  // any) recalculates its equipment bonuses, so totals only change at 30% and 60%.
  void ReduceDurability(float amount, PlayerCharacter* owner);
  void RestoreDurability(float amount, PlayerCharacter* owner);

  // One detector charging step, capped at the effective maximum.
  void Charging();

  void SetLocked(bool state) { locked = state; }
  void ToggleLocked() { locked = !locked; }

  [[nodiscard]] ItemInstanceData ToSaveData() const;
  // Restores every field, the definition (by id) and the affixes; the stored rarity is kept as
  // saved, not recomputed from the affixes.
  void ApplySaveData(const ItemInstanceData& data);

 private:
  void ChangeDurability(float newDurability, PlayerCharacter* owner);
};

}  // namespace ash
