#pragma once

#include <optional>
#include <vector>

#include "items/ItemTypes.h"

namespace ash {

struct UpgradeKitEntry {
  ItemRarity rarity = ItemRarity::Common;
  int count = 0;
};

// Save record of one kit stock.
struct UpgradeKitEntryData {
  ItemRarity rarity = ItemRarity::Common;
  int count = 0;
  friend bool operator==(const UpgradeKitEntryData&, const UpgradeKitEntryData&) = default;
};

// Save record of the kit stocks. `kits` is absent when a hand-edited save leaves it out; loading
// such a record keeps the current counts.
struct UpgradeKitStorageData {
  std::optional<std::vector<UpgradeKitEntryData>> kits;
  friend bool operator==(const UpgradeKitStorageData&, const UpgradeKitStorageData&) = default;
};

// The player's upgrade kits, one stock per rarity: the workshop's currency. Counts are not
// clamped here (a negative amount may take a count below 0); spenders check first.
class UpgradeKitStorage {
 public:
  std::vector<UpgradeKitEntry> kits;

  // The count of the first entry with that rarity; 0 when there is none.
  [[nodiscard]] float GetCount(ItemRarity rarity) const;
  [[nodiscard]] bool HasKit(ItemRarity rarity) const { return GetCount(rarity) >= 1.0f; }
  // One kit less when there is at least one; false and nothing changed otherwise.
  bool TryUseKit(ItemRarity rarity);
  // A rarity without an entry is ignored.
  void AddKit(ItemRarity rarity, int amount);
  void SetKitCount(ItemRarity rarity, int amount);
  [[nodiscard]] std::vector<UpgradeKitEntry>& GetAll() { return kits; }
  [[nodiscard]] const std::vector<UpgradeKitEntry>& GetAll() const { return kits; }
  // Seven empty stocks, Common to Unique, when there are none yet.
  void InitializeIfNeeded();

  [[nodiscard]] UpgradeKitStorageData GetSaveData() const;
  // Sets the saved rarities only; an absent record (or one without kits) changes nothing.
  void ApplySaveData(const UpgradeKitStorageData* data);
  void ApplySaveData(const UpgradeKitStorageData& data) { ApplySaveData(&data); }

 private:
  UpgradeKitEntry* Find(ItemRarity rarity);
  [[nodiscard]] const UpgradeKitEntry* Find(ItemRarity rarity) const;
};

}  // namespace ash
