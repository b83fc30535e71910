/*
 * Keeps the stock of kits per rarity by a linear search over `kits`, where the first entry with a
 * rarity is the one read and written. AddKit and SetKitCount change existing entries but add none,
 * so InitializeIfNeeded has to fill the list before they can take effect. ApplySaveData makes that
 * call itself, then overwrites the saved rarities one by one.
 */
#include "player/UpgradeKitStorage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ash {

UpgradeKitEntry* UpgradeKitStorage::Find(ItemRarity rarity) {
  auto it = std::find_if(kits.begin(), kits.end(), [rarity](const UpgradeKitEntry& e) { return e.rarity == rarity; });
  return it == kits.end() ? nullptr : &*it;
}

const UpgradeKitEntry* UpgradeKitStorage::Find(ItemRarity rarity) const {
  auto it = std::find_if(kits.begin(), kits.end(), [rarity](const UpgradeKitEntry& e) { return e.rarity == rarity; });
  return it == kits.end() ? nullptr : &*it;
}

float UpgradeKitStorage::GetCount(ItemRarity rarity) const {
  const UpgradeKitEntry* entry = Find(rarity);
  return entry ? static_cast<float>(entry->count) : 0.0f;
}

bool UpgradeKitStorage::TryUseKit(ItemRarity rarity) {
  UpgradeKitEntry* entry = Find(rarity);
  // Counts may be negative, hence the test for 0 or less.
  if (!entry || entry->count <= 0) return false;
  --entry->count;
  return true;
}

void UpgradeKitStorage::AddKit(ItemRarity rarity, int amount) {
  UpgradeKitEntry* entry = Find(rarity);
  if (!entry) return;
  // A loaded count may sit at the edge of the range; the sum stops there instead of wrapping.
  const std::int64_t sum = static_cast<std::int64_t>(entry->count) + amount;
  // With 2147483647 in stock, adding 5 leaves 2147483647.
  entry->count =
      static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void UpgradeKitStorage::SetKitCount(ItemRarity rarity, int amount) {
  if (UpgradeKitEntry* entry = Find(rarity)) entry->count = amount;
}

void UpgradeKitStorage::InitializeIfNeeded() {
  // A list with entries stays as it is, even if some rarity is absent from it.
  if (!kits.empty()) return;
  kits.reserve(kItemRarityCount);
  for (int r = 0; r < kItemRarityCount; ++r) kits.push_back({static_cast<ItemRarity>(r), 0});
}

UpgradeKitStorageData UpgradeKitStorage::GetSaveData() const {
  UpgradeKitStorageData data;
  // An empty stock is saved as a present, empty list, which differs from an absent one.
  data.kits.emplace();
  data.kits->reserve(kits.size());
  for (const UpgradeKitEntry& entry : kits) data.kits->push_back({entry.rarity, entry.count});
  return data;
}

void UpgradeKitStorage::ApplySaveData(const UpgradeKitStorageData* data) {
  if (!data || !data->kits) return;
  // Without entries SetKitCount would drop the loaded counts.
  InitializeIfNeeded();
  // Counts are set, not added: loading twice changes nothing more, and of two records for one
  // rarity the last wins.
  for (const UpgradeKitEntryData& saved : *data->kits) SetKitCount(saved.rarity, saved.count);
}

}  // namespace ash
