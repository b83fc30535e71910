/*
 * Rolls an item's stats from its shared definition, keeps its affixes and wear, and turns these
 * into the numbers other code reads. Construction rolls each spread stat once; afterwards the
 * rolled fields stay as they are, and affixes and wear are applied on each read by
 * GetEffectiveStat. Adding or removing an affix recomputes the rarity, while wear and repair go
 * through ChangeDurability, which tells the owner when the penalty step changes. Saving and
 * loading copy the fields through the shared field list.
 */
#include "items/ItemInstance.h"

#include <algorithm>
#include <cmath>

#include "items/AffixDatabase.h"
#include "items/ItemDatabase.h"
#include "items/ItemUtils.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "player/PlayerCharacter.h"

namespace ash {

// The pointer refers into the entry vector, so a later Set, Erase or Clear can invalidate it.
const RolledAffix* AffixMap::Find(std::string_view key) const {
  for (const auto& entry : entries) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

void AffixMap::Set(std::string_view key, RolledAffix affix) {
  for (auto& entry : entries) {
    if (entry.first == key) {
      entry.second = std::move(affix);
      return;
    }
  }
  entries.emplace_back(std::string(key), std::move(affix));
}

bool AffixMap::Erase(std::string_view key) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
  if (it == entries.end()) return false;
  entries.erase(it);
  return true;
}

ItemInstance::ItemInstance(const ItemBase* definition) : ItemInstance(definition, 1) {}

ItemInstance::ItemInstance(const ItemBase* definition, int level) : baseData(definition), itemLvl(level) {
  spread = 0.2f;
  GenerateRandomStats();
}

bool ItemInstance::HasDurability() const {
  if (!baseData) return false;
  switch (baseData->itemType) {
    case ItemType::Helmet:
    case ItemType::BodyArmor:
    case ItemType::Pants:
    case ItemType::Boots:
    case ItemType::TacticalVest:
    case ItemType::Weapon:
      return true;
    default:
      return false;
  }
}

float ItemInstance::DurabilityPercent() const {
  // Written as a negated comparison so that a NaN maximum also ends here and is never divided by.
  if (!baseData || !(baseData->maxDurability > 0.0f)) return 0.0f;
  return durability / baseData->maxDurability;
}

// With spread 0.2 the factor lies between 0.8 and 1.2, so a count of 50 gives 40 to 60. The roll
// happens even when count is 0, so a stat the item lacks still uses up its draws.
float ItemInstance::GetSpreadCount(float count) const {
  return ItemUtils::SegmentedRoll(1.0f - spread, 1.0f + spread) * count;
}

void ItemInstance::GenerateRandomStats() {
  if (baseData) {
    const ItemBase& d = *baseData;
    // The level enters the stat roll only here: a base price of 100 at level 5 becomes 105.
    defPrice = d.defPrice + static_cast<float>(itemLvl);
    durability = d.maxDurability;
    // The order of the spreads is the order of the random draws: seeded runs depend on it.
    rolledRarity = GetSpreadCount(d.rarity);
    rolledAccuracy = GetSpreadCount(d.accuracy);
    rolledDamage = GetSpreadCount(d.baseDamage);
    rolledCritChance = GetSpreadCount(d.chanceCrit);
    rolledCritMultiplier = GetSpreadCount(d.critMultiplier);
    rolledProtectionVsBullets = GetSpreadCount(d.protectionVsBullets);
    rolledProtectionVsMutants = GetSpreadCount(d.protectionVsMutants);
    rolledRadiationProtection = GetSpreadCount(d.radiationProtection);
    rolledExplosionProtection = GetSpreadCount(d.explosionProtection);
    rolledStamina = GetSpreadCount(d.bootsStamina);
    rolledGrenadeDamage = GetSpreadCount(d.explosionDamage);
    rolleddetectorChargePower = GetSpreadCount(d.detectorChargePower);
    // A new detector holds one unit, not a full charge: it has to be walked up first.
    if (d.itemType == ItemType::Detector) detectorCharge = 1.0f;
    notrolleddetectorMaxCharge = d.detectorMaxCharge;
    rolledPower = d.detectPower;
    rolledhealAmount = GetSpreadCount(d.healAmount);
    rolledmedkitNeedToUse = d.medkitNeedToUse;
    rolledmedkitMaxCharge = GetSpreadCount(d.medkitMaxCharge);
    // Starts full, so the maximum has to be rolled first; the grenade charge below follows the
    // same rule.
    medkitCharge = rolledmedkitMaxCharge;
    rolledgrenadeNeedToUse = d.grenadeNeedToUse;
    rolledgrenadeMaxCharge = GetSpreadCount(d.grenadeMaxCharge);
    grenadeCharge = rolledgrenadeMaxCharge;
    rolledSlots = d.inventorySlotBonus;
    rolledLife = GetSpreadCount(d.life);
  }
  UpdateRarity();
}

void ItemInstance::AddAffix(std::string_view affixKey, RolledAffix affix) {
  if (affixKey.empty()) return;
  affixes.Set(affixKey, std::move(affix));
  UpdateRarity();
}

bool ItemInstance::RemoveAffix(std::string_view affixKey) {
  if (!affixes.Erase(affixKey)) return false;
  UpdateRarity();
  return true;
}

// Starts from Common each time and not from the current rarity, so removing an affix can lower it
// again.
void ItemInstance::UpdateRarity() { rarity = ItemUtils::GetRarityByAffixCount(ItemRarity::Common, affixes.Count()); }

// Draws in a fixed order: a tier probe for each definition that fits and is not yet held, then the
// index, the tier and the value. Changing that order changes seeded runs.
void ItemInstance::AddRandomAffix() {
  if (!baseData || affixes.Count() > 5) return;
  const ItemType type = baseData->itemType;
  std::vector<const AffixDefinition*> candidates;
  for (const auto& definition : AffixDatabase::All) {
    // Keys already held are skipped because storing one again would replace its value and leave
    // the count unchanged.
    if (!definition.IsApplicableTo(type) || affixes.Contains(definition.affixKey)) continue;
    // Only asks whether a tier covers the level, but it draws like the real roll when several do.
    if (definition.GetRandomTier(itemLvl)) candidates.push_back(&definition);
  }
  if (candidates.empty()) return;
  const int count = static_cast<int>(candidates.size());
  const int index = std::clamp(Random::Range(0, count), 0, count - 1);
  const AffixDefinition& chosen = *candidates[static_cast<std::size_t>(index)];
  // The tier found while filtering was not kept, so this is a fresh roll and may give a different
  // tier.
  const AffixTier* tier = chosen.GetRandomTier(itemLvl);
  if (!tier) return;
  const float value = ItemUtils::SegmentedRoll(tier->minValue, tier->maxValue);
  AddAffix(chosen.affixKey, RolledAffix(value, tier->tierName));
}

float ItemInstance::GetBaseStatValue(std::string_view label) const {
  const StatDescriptor* stat = ItemUtils::FindStat(label);
  return stat ? stat->GetValue(*this) : 0.0f;
}

// Sums before it multiplies: base 50 with an additive 10 and multiplicative affixes of 20 and 10
// gives 60 * 1.2 * 1.1 = 79.2. Affixes the stat does not list have no effect on it.
float ItemInstance::CalculateBoostedValue(std::string_view label, float baseValue) const {
  const StatDescriptor* stat = ItemUtils::FindStat(label);
  if (!stat || affixes.Empty()) return baseValue;
  float value = baseValue;
  for (const auto& key : stat->AdditiveAffixKeys) {
    if (const RolledAffix* affix = affixes.Find(key)) value += affix->value;
  }
  for (const auto& key : stat->MultiplicativeAffixKeys) {
    if (const RolledAffix* affix = affixes.Find(key)) value *= (100.0f + affix->value) / 100.0f;
  }
  return value;
}

// Wear comes last and scales the affix bonuses too: a boosted 79.2 at half durability is 79.2 *
// 0.75 = 59.4.
float ItemInstance::GetEffectiveStat(std::string_view label) const {
  float value = CalculateBoostedValue(label, GetBaseStatValue(label));
  if (HasDurability()) value *= GetDurabilityPenaltyMultiplier();
  return value;
}

float ItemInstance::GetDurabilityPenaltyMultiplier() const {
  if (!HasDurability()) return 1.0f;
  const float p = DurabilityPercent();
  // Both limits are strict, so exactly 0.3 gives 0.75 and exactly 0.6 gives 1. A wearing item
  // without a positive maximum has percentage 0 and gets 0.5.
  if (p < 0.3f) return 0.5f;
  if (p < 0.6f) return 0.75f;
  return 1.0f;
}

// The multiplier is read on both sides of the write. With a maximum of 100, going from 61 to 59
// moves it from 1 to 0.75 and triggers the owner; 59 to 40 does not. The new durability must be
// stored before the owner recalculates.
void ItemInstance::ChangeDurability(float newDurability, PlayerCharacter* owner) {
  const float before = GetDurabilityPenaltyMultiplier();
  durability = newDurability;
  const float after = GetDurabilityPenaltyMultiplier();
  if (owner && std::fabs(before - after) > 0.01f) owner->RecalculateBonusesFromEquipment();
}

void ItemInstance::ReduceDurability(float amount, PlayerCharacter* owner) {
  if (amount <= 0.0f || !HasDurability()) return;
  ChangeDurability(std::max(0.0f, durability - amount), owner);
}

void ItemInstance::RestoreDurability(float amount, PlayerCharacter* owner) {
  // HasDurability is false without a definition, which makes the baseData access below valid.
  if (amount <= 0.0f || !HasDurability()) return;
  ChangeDurability(std::min(baseData->maxDurability, durability + amount), owner);
}

// Step and cap are both effective values, so affixes on either stat count. Detectors do not wear,
// so no penalty enters.
void ItemInstance::Charging() {
  detectorCharge += EffectiverolleddetectorChargePower();
  const float max = EffectiveMaxDetectorCharge();
  if (detectorCharge > max) detectorCharge = max;
}

ItemInstanceData ItemInstance::ToSaveData() const {
  ItemInstanceData d;
  d.baseDataId = baseData ? baseData->uniqueId : std::string();
// Expands to one assignment per listed field, such as d.rarity = rarity, so a field added to the
// list is saved without a change here.
#define ASH_TO_RECORD(type, name, onNewItem, inRecord) d.name = name;
  ASH_ITEM_SAVED_FIELDS(ASH_TO_RECORD)
#undef ASH_TO_RECORD
  d.affixes.reserve(static_cast<std::size_t>(affixes.Count()));
  for (const auto& [key, affix] : affixes) d.affixes.push_back({key, affix.value, affix.tierName});
  return d;
}

void ItemInstance::ApplySaveData(const ItemInstanceData& d) {
  baseData = ItemDatabase::GetById(d.baseDataId);
  // An unknown id leaves baseData null, but the stats and affixes below are restored all the same.
  if (!baseData) Log::Warning("[ItemInstance] Base item not found for ID: " + d.baseDataId);
#define ASH_FROM_RECORD(type, name, onNewItem, inRecord) name = d.name;
  ASH_ITEM_SAVED_FIELDS(ASH_FROM_RECORD)
#undef ASH_FROM_RECORD
  affixes.Clear();
  // Uses Set and not AddAffix, because AddAffix would recompute the rarity and overwrite the saved
  // one.
  for (const auto& record : d.affixes) affixes.Set(record.key, RolledAffix(record.value, record.tierName));
}

}  // namespace ash
