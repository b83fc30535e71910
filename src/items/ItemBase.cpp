/*
 * Turns one authored JSON record into an item definition. A single reader walks the record field
 * by field into a local definition that starts from the struct's defaults, and the required fields
 * are checked after that. The caller gets either the whole definition or nothing plus a reason. A
 * field newly added to the struct needs its own read here, or it keeps its default.
 */
#include "items/ItemBase.h"

#include "platform/io/RecordReader.h"

namespace ash {

std::optional<ItemBase> ItemBase::FromJson(const nlohmann::json& node, std::string& error, std::string* unknownFields) {
  RecordReader r(node);
  ItemBase d;
  r.String("uniqueId", d.uniqueId);
  r.String("itemName", d.itemName);
  r.String("TierNumeral", d.TierNumeral);
  r.String("description", d.description);
  r.String("icon", d.icon);
  // Presence is noted separately because the value can't show it: itemType starts as Helmet, so a
  // record without the field would look the same as a real helmet.
  const bool hasType = r.Find("itemType") != nullptr;
  r.Name("itemType", kItemTypeNames, d.itemType);
  r.Int("minLvl", d.minLvl);
  r.Float("defPrice", d.defPrice);
  r.Name("dropCategory", kItemDropCategoryNames, d.dropCategory);
  r.Float("maxDurability", d.maxDurability);
  r.Float("rarity", d.rarity);
  r.Float("life", d.life);
  r.Name("weaponSlot", kWeaponSlotNames, d.weaponSlot);
  r.Float("accuracy", d.accuracy);
  r.Float("baseDamage", d.baseDamage);
  r.Float("chanceCrit", d.chanceCrit);
  r.Float("critMultiplier", d.critMultiplier);
  r.String("fireSound", d.fireSound);
  r.Float("protectionVsBullets", d.protectionVsBullets);
  r.Float("protectionVsMutants", d.protectionVsMutants);
  r.Float("radiationProtection", d.radiationProtection);
  r.Float("explosionProtection", d.explosionProtection);
  r.Float("bootsStamina", d.bootsStamina);
  r.String("passiveEffect", d.passiveEffect);
  r.Float("radiationEmission", d.radiationEmission);
  r.Float("detectPower", d.detectPower);
  r.Float("detectorMaxCharge", d.detectorMaxCharge);
  r.Float("detectorChargePower", d.detectorChargePower);
  r.Float("healAmount", d.healAmount);
  r.Float("medkitNeedToUse", d.medkitNeedToUse);
  r.Float("medkitMaxCharge", d.medkitMaxCharge);
  r.String("bonusEffect", d.bonusEffect);
  r.Float("explosionDamage", d.explosionDamage);
  r.Float("grenadeNeedToUse", d.grenadeNeedToUse);
  r.Float("grenadeMaxCharge", d.grenadeMaxCharge);
  r.Int("inventorySlotBonus", d.inventorySlotBonus);

  // Without these two the definition cannot be saved or placed; reading on with defaults would
  // quietly turn it into a helmet nobody can load back.
  if (r.Ok() && d.uniqueId.empty()) r.Fail("no uniqueId");
  // Testing Ok first keeps the earlier reason: a record lacking both fields reports "no uniqueId".
  if (r.Ok() && !hasType) r.Fail("no itemType");
  // The definition is moved out, so d must not be used afterwards.
  return r.Finish(std::move(d), error, unknownFields);
}

}  // namespace ash
