/*
 * Supplies the shared rules for rarity, skewed random rolls, price factors, number read-outs and
 * the stat table. Apart from the random source, the state kept here is a few function-local
 * statics, built on first call and handed out by const reference. Read-outs work in layers: a
 * value is first rounded to what may be shown, then printed, and for stamina and charges stripped
 * of a needless ".0" before its thousands are grouped. The label lookup holds pointers into the
 * stat table, so that table must stay unchanged once built.
 */
#include "items/ItemUtils.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "items/ItemInstance.h"
#include "platform/Random.h"
#include "platform/text/TextFormat.h"

namespace ash {

// Both affix key lists start empty and IsInteger starts false; the chained calls below fill them
// in.
StatDescriptor::StatDescriptor(std::string label, std::function<std::string()> getLabel,
                               std::function<float(const ItemInstance&)> getValue, std::string suffix)
    : Label(std::move(label)),
      GetLabel(std::move(getLabel)),
      GetValue(std::move(getValue)),
      Suffix(std::move(suffix)) {}

// Appends, so a second call extends the list instead of replacing it. Returning *this lets calls
// be chained on a temporary, which lives until the end of the full expression; push_back then
// copies from it, because the result is an lvalue.
StatDescriptor& StatDescriptor::WithAdd(std::initializer_list<std::string_view> keys) {
  for (auto key : keys) AdditiveAffixKeys.emplace_back(key);
  return *this;
}

StatDescriptor& StatDescriptor::WithMult(std::initializer_list<std::string_view> keys) {
  for (auto key : keys) MultiplicativeAffixKeys.emplace_back(key);
  return *this;
}

// Touches the flag alone, so its place in a chain of calls does not matter.
StatDescriptor& StatDescriptor::AsInteger() {
  IsInteger = true;
  return *this;
}

const std::vector<ItemRarity>& ItemUtils::RarityOrder() {
  // GetRarityByAffixCount counts steps by position in this list, so reordering it changes which
  // rarity a number of affixes leads to.
  static const std::vector<ItemRarity> order{ItemRarity::Common, ItemRarity::Uncommon,  ItemRarity::Rare,
                                             ItemRarity::Epic,   ItemRarity::Legendary, ItemRarity::Mystic,
                                             ItemRarity::Unique};
  return order;
}

const std::map<ItemRarity, Color>& ItemUtils::RarityColors() {
  // The Common entry must stay: GetRarityColor falls back to it with at(), which throws when the
  // key is absent.
  static const std::map<ItemRarity, Color> colors{
      {ItemRarity::Common, {0.5f, 0.5f, 0.5f, 1.0f}},    {ItemRarity::Uncommon, {0.0f, 1.0f, 0.0f, 1.0f}},
      {ItemRarity::Rare, {0.0f, 0.5f, 1.0f, 1.0f}},      {ItemRarity::Epic, {0.64f, 0.21f, 0.93f, 1.0f}},
      {ItemRarity::Legendary, {1.0f, 0.5f, 0.0f, 1.0f}}, {ItemRarity::Mystic, {0.0f, 1.0f, 1.0f, 1.0f}},
      {ItemRarity::Unique, {1.0f, 0.0f, 0.0f, 1.0f}}};
  return colors;
}

Color ItemUtils::GetRarityColor(ItemRarity rarity) {
  const auto& colors = RarityColors();
  auto it = colors.find(rarity);
  // A hand-edited save can carry any number; show it as Common rather than fail.
  return it != colors.end() ? it->second : colors.at(ItemRarity::Common);
}

std::string ItemUtils::GetRarityHex(ItemRarity rarity) { return ColorToHex(GetRarityColor(rarity)); }

// An item without base data has no name to look up, so it gets an empty text before baseData is
// dereferenced.
LocalText ItemUtils::NameText(const ItemInstance& item) {
  if (!item.baseData) return {};
  return LocalText::Pattern("{0} {1}", {LocalText::Of(item.baseData->itemName), item.baseData->TierNumeral});
}

LocalText ItemUtils::CountText(long long count) {
  // A count of things is never below none; the number is grouped when the text is shown.
  return LocalText::Pattern("{0}", {std::max(count, 0LL)});
}

// The "#" comes from the pattern, so GetRarityHex must return bare digits. Without base data the
// tags enclose an empty text.
LocalText ItemUtils::ColouredNameText(const ItemInstance& item) {
  return LocalText::Pattern("<color=#{0}>{1}</color>", {GetRarityHex(item.rarity), NameText(item)});
}

// Moves along RarityOrder and stops at its ends: Rare with 3 affixes goes from place 2 to 5,
// Mystic; Epic with 10 would reach 13 and stops at Unique; a negative count steps down, no further
// than Common.
ItemRarity ItemUtils::GetRarityByAffixCount(ItemRarity baseRarity, int affixCount) {
  const auto& order = RarityOrder();
  const auto found = std::find(order.begin(), order.end(), baseRarity);
  // A base rarity that is not in the list counts as Common. The sum is done in long long so that a
  // huge affix count cannot overflow before the clamp.
  const long long start = found == order.end() ? 0 : found - order.begin();
  const long long last = static_cast<long long>(order.size()) - 1;
  const long long position = std::clamp(start + static_cast<long long>(affixCount), 0LL, last);
  return order[static_cast<std::size_t>(position)];
}

// The thresholds are running totals, tested from the rarest band up, so their order matters. The
// bands have chances of about 0.5%, 1%, 2%, 5%, 30% and 61.5%. A first draw of 0.05 fails the
// first three tests, passes 0.085, and the second draw then falls between 0.6 and 0.8.
float ItemUtils::GetSegmentedChanceValue() {
  const float v = Random::Range(0.0f, 1.0f);
  if (v <= 0.005f) return Random::Range(0.99f, 1.0f);
  if (v <= 0.015f) return Random::Range(0.9f, 0.99f);
  if (v <= 0.035f) return Random::Range(0.8f, 0.9f);
  if (v <= 0.085f) return Random::Range(0.6f, 0.8f);
  if (v <= 0.385f) return Random::Range(0.4f, 0.6f);
  return Random::Range(0.0f, 0.4f);
}

float ItemUtils::SegmentedRoll(float min, float max) {
  // Keeps the result between the two ends whatever the draw gives. The ends may come in either
  // order: min 10, max 4 and t 0.25 give 8.5.
  const float t = std::clamp(GetSegmentedChanceValue(), 0.0f, 1.0f);
  return min + (max - min) * t;
}

float ItemUtils::GetRarityPriceMultiplier(ItemRarity rarity) {
  switch (rarity) {
    case ItemRarity::Uncommon:
      return 1.25f;
    case ItemRarity::Rare:
      return 1.5f;
    case ItemRarity::Epic:
      return 2.0f;
    case ItemRarity::Legendary:
      return 3.0f;
    case ItemRarity::Mystic:
      return 5.0f;
    case ItemRarity::Unique:
      return 7.0f;
    // Common and values outside the enumeration end here; 1 leaves a multiplied price as it is.
    default:
      return 1.0f;
  }
}

// There is no default label, so a compiler that warns about unhandled enumerators can point at a
// newly added type.
int ItemUtils::GetTypePriceAdd(ItemType type) {
  switch (type) {
    case ItemType::Helmet:
      return 1;
    case ItemType::BodyArmor:
      return 2;
    case ItemType::Pants:
      return 1;
    case ItemType::Boots:
      return 1;
    case ItemType::Backpack:
      return 1;
    case ItemType::TacticalVest:
      return 2;
    case ItemType::Detector:
      return 0;
    case ItemType::Weapon:
      return 1;
    case ItemType::SecondaryWeapon:
      return 1;
    case ItemType::Grenade:
      return 0;
    case ItemType::Medkit:
      return 0;
    case ItemType::Amulet:
      return 3;
    case ItemType::Artifact:
      return 7;
  }
  // Reached by a number outside the enumeration, such as one cast from stored data; it adds
  // nothing.
  return 0;
}

// Scales, floors and scales back: 2.87 with one place becomes 28.7, then 28, then 2.8. The floor
// goes towards minus infinity, so -1.25 reads -1.3.
std::string ItemUtils::FloorToString(float value, int decimals) {
  // A negative count would scale the wrong way, and a float carries only about seven significant
  // digits.
  decimals = std::clamp(decimals, 0, 7);
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  float floored = std::floor(value * scale) / scale;
  if (floored == 0.0f) floored = 0.0f;  // turns -0 into 0, so nothing reads "-0.0"
  return FixedToString(floored, decimals);
}

// Mirrors FloorToString with ceil: 2.81 with one place becomes 28.1, then 29, then 2.9.
std::string ItemUtils::CeilToString(float value, int decimals) {
  decimals = std::clamp(decimals, 0, 7);
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  float ceiled = std::ceil(value * scale) / scale;
  if (ceiled == 0.0f) ceiled = 0.0f;  // -0.04 rounds up to -0; show it as 0
  return FixedToString(ceiled, decimals);
}

std::string ItemUtils::SmartToString(float value, int decimals) {
  // Zero and negative values read 1 here as well, so a caller that must show "none left" has to
  // test for it first, as ShownHealth does. With one decimal the text is "1.0".
  if (value <= 1.0f) return FixedToString(1.0, std::clamp(decimals, 0, 7));
  return FloorToString(value, decimals);
}

namespace {

// The whole points the health read-out shows: none left reads 0, a living sliver reads 1.
float ShownHealth(float current, float maximum) {
  // The cap comes before the rounding: 120 of 100 shows 100, 86.9 shows 86, 0.4 shows 1, and zero
  // or less shows 0.
  const float shown = std::min(current, maximum);
  if (shown <= 0.0f) return 0.0f;
  return shown <= 1.0f ? 1.0f : std::floor(shown);
}

// Looks for a plain ".", so it has to run on the text before GroupedDecimal does. "53.0" becomes
// "53", while "10.5" and "100" stay whole.
std::string WithoutTrailingZero(std::string text) {
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  // "-0.0" has just lost its ending and would otherwise show a minus sign on nothing.
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

std::string ItemUtils::HealthText(float current, float maximum) {
  // A living player never reads 0 (a fraction shows as 1); none left reads 0, everywhere. Whole
  // points, grouped as the player's language writes thousands.
  const float whole = maximum <= 1.0f ? 1.0f : std::floor(maximum);
  // Both sides round down alike, so 100.5 of 100.5 reads 100/100. A maximum of zero still shows as
  // 1, giving 0/1.
  return WholeNumber(NearestWhole(ShownHealth(current, maximum))) + "/" + WholeNumber(NearestWhole(whole));
}

std::string ItemUtils::HealthLostText(float before, float after, float maximum) {
  // Subtracts the shown figures, not the raw ones, so it agrees with two successive read-outs:
  // from 1.5 to 0.5 both show 1 and the loss is 0, while 100 to 86.9 gives 14.
  const float lost = ShownHealth(before, maximum) - ShownHealth(after, maximum);
  // Healing makes the difference negative; that reads as no loss.
  return WholeNumber(NearestWhole(std::max(lost, 0.0f)));
}

// Rounds to tenths in double before printing. Under the default rounding mode a tie goes to the
// even digit, so 0.25 becomes 2.5, then 2, and reads 0.2.
std::string ItemUtils::StaminaText(float value) {
  return GroupedDecimal(
      WithoutTrailingZero(FixedToString(std::nearbyint(static_cast<double>(value) * 10.0) / 10.0, 1)));
}

// Current is not capped here, unlike in the charge read-out, so a value above the maximum is shown
// as it is.
std::string ItemUtils::StaminaText(float current, float maximum) {
  return StaminaText(current) + "/" + StaminaText(maximum);
}

std::string ItemUtils::ChargeText(float value) { return GroupedDecimal(WithoutTrailingZero(FloorToString(value, 1))); }

std::string ItemUtils::ChargeText(float current, float maximum) {
  // The cap comes before formatting: 3.4 of 3 reads 3/3.
  return ChargeText(std::min(current, maximum)) + "/" + ChargeText(maximum);
}

namespace {

// Builds a row whose GetLabel returns the key itself. The reader is a plain function pointer, so
// the lambdas passed in cannot capture anything.
StatDescriptor Stat(std::string label, float (*read)(const ItemInstance&), std::string suffix = {}) {
  // Copied before the label is moved away, so the closure owns its own text whatever order the
  // arguments are evaluated in.
  std::string shown = label;
  return StatDescriptor(
      std::move(label), [shown] { return shown; }, read, std::move(suffix));
}

// Push order is the order in which the rows are listed. Labels must be unique, because the lookup
// keeps the first of two equal ones. The affix keys are matched as text, so a misspelt key links
// to no affix.
std::vector<StatDescriptor> BuildStatTable() {
  using I = const ItemInstance&;
  std::vector<StatDescriptor> t;
  t.reserve(24);
  // Numbered keys are separate affixes that all add to this one stat; a new number must be listed
  // here to count.
  t.push_back(Stat("Damage", [](I i) { return i.rolledDamage; })
                  .WithAdd({"AddDamage", "AddDamage_1", "AddDamage_2", "AddDamage_3", "AddDamage_4", "AddDamage_5",
                            "AddDamage_6"})
                  .WithMult({"IncreaseDamage"}));
  // A percentage stat takes additive keys alone, so an affix adds points to it and does not scale
  // it.
  t.push_back(Stat(
                  "Accuracy", [](I i) { return i.rolledAccuracy; }, "%")
                  .WithAdd({"AddAccuracy"}));
  t.push_back(Stat("GrenadeDamage", [](I i) { return i.rolledGrenadeDamage; })
                  .WithAdd({"AddGrenadeDamage"})
                  .WithMult({"IncreaseGrenadeDamage"}));
  t.push_back(Stat(
                  "CritChance", [](I i) { return i.rolledCritChance; }, "%")
                  .WithAdd({"AddCritChance"}));
  t.push_back(Stat("CritMultiplier", [](I i) { return i.rolledCritMultiplier; }).WithAdd({"AddCritMultiplier"}));
  t.push_back(
      Stat("Stamina", [](I i) { return i.rolledStamina; }).WithAdd({"AddStamina"}).WithMult({"IncreaseStamina"}));
  t.push_back(Stat("Life", [](I i) { return i.rolledLife; })
                  .WithAdd({"AddLife", "AddLifeArt_1", "AddLifeArt_2", "AddLifeArt_3", "AddLifeArt_4", "AddLifeArt_5",
                            "AddLifeArt_6"})
                  .WithMult({"IncreasedLife"}));
  t.push_back(Stat("ProtectionBullets", [](I i) { return i.rolledProtectionVsBullets; })
                  .WithAdd({"AddProtectionBullets"})
                  .WithMult({"IncreaseProtectionBullets"}));
  t.push_back(Stat("ProtectionMutants", [](I i) { return i.rolledProtectionVsMutants; })
                  .WithAdd({"AddProtectionMutants"})
                  .WithMult({"IncreaseProtectionMutants"}));
  t.push_back(Stat("ProtectionRadiation", [](I i) { return i.rolledRadiationProtection; })
                  .WithAdd({"AddProtectionRadiation"})
                  .WithMult({"IncreaseProtectionRadiation"}));
  t.push_back(Stat("ProtectionExplosion", [](I i) { return i.rolledExplosionProtection; })
                  .WithAdd({"AddProtectionExplosion"})
                  .WithMult({"IncreaseProtectionExplosion"}));
  // The current charge has no affix keys: it is a running amount, and affixes act on the maximum
  // in the next row.
  t.push_back(Stat("DetectorCharge", [](I i) { return i.detectorCharge; }));
  t.push_back(Stat("DetectorMaxCharge", [](I i) { return i.notrolleddetectorMaxCharge; })
                  .WithAdd({"AddDetectorMaxCharge"})
                  .WithMult({"IncreaseDetectorMaxCharge"}));
  t.push_back(Stat("DetectorPower", [](I i) { return i.rolledPower; }).AsInteger().WithAdd({"AddDetectorPower"}));
  t.push_back(Stat("DetectorChargePower", [](I i) { return i.rolleddetectorChargePower; })
                  .WithAdd({"AddDetectorChargePower"})
                  .WithMult({"IncreaseDetectorChargePower"}));
  t.push_back(Stat("MedkitHealAmount", [](I i) { return i.rolledhealAmount; })
                  .WithAdd({"AddHealAmount"})
                  .WithMult({"IncreaseHealAmount"}));
  t.push_back(Stat("MedkitNeedToUse", [](I i) { return i.rolledmedkitNeedToUse; })
                  .WithAdd({"AddMedkitNeedToUse"})
                  .WithMult({"IncreaseMedkitNeedToUse"}));
  t.push_back(Stat("MedkitCharge", [](I i) { return i.medkitCharge; }));
  t.push_back(Stat("MedkitMaxCharge", [](I i) { return i.rolledmedkitMaxCharge; })
                  .WithAdd({"AddMedkitMaxCharge"})
                  .WithMult({"IncreaseMedkitMaxCharge"}));
  t.push_back(Stat("GrenadeNeedToUse", [](I i) { return i.rolledgrenadeNeedToUse; })
                  .WithAdd({"AddGrenadeNeedToUse"})
                  .WithMult({"IncreaseGrenadeNeedToUse"}));
  t.push_back(Stat("GrenadeCharge", [](I i) { return i.grenadeCharge; }));
  t.push_back(Stat("GrenadeMaxCharge", [](I i) { return i.rolledgrenadeMaxCharge; })
                  .WithAdd({"AddGrenadeMaxCharge"})
                  .WithMult({"IncreaseGrenadeMaxCharge"}));
  // The cast is there because each reader returns float; AsInteger brings the display back to
  // whole numbers.
  t.push_back(Stat("Slot", [](I i) { return static_cast<float>(i.rolledSlots); }).AsInteger().WithAdd({"AddSlot"}));
  // Reads the numeric rolledRarity stat, not the item's own rarity, which sets its colour.
  t.push_back(Stat("Rarity", [](I i) { return i.rolledRarity; })
                  .WithAdd({"AddRarity", "AddRarityArt_1", "AddRarityArt_2", "AddRarityArt_3", "AddRarityArt_4",
                            "AddRarityArt_5", "AddRarityArt_6"}));
  return t;
}

}  // namespace

const std::vector<StatDescriptor>& ItemUtils::BaseStatDefinitions() {
  static const std::vector<StatDescriptor> table = BuildStatTable();
  return table;
}

const std::unordered_map<std::string, const StatDescriptor*, TransparentStringHash, std::equal_to<>>&
ItemUtils::StatLookup() {
  static const auto lookup = [] {
    std::unordered_map<std::string, const StatDescriptor*, TransparentStringHash, std::equal_to<>> map;
    // Must iterate by reference: the address of a loop copy would dangle as soon as the step
    // ended. The pointers hold because the table is a static that is never resized.
    for (const auto& stat : BaseStatDefinitions()) map.emplace(stat.Label, &stat);
    return map;
  }();
  return lookup;
}

const StatDescriptor* ItemUtils::FindStat(std::string_view label) {
  const auto& lookup = StatLookup();
  // The transparent hash and comparison let a string_view be searched without building a
  // std::string. The match is exact, including case.
  auto it = lookup.find(label);
  return it == lookup.end() ? nullptr : it->second;
}

}  // namespace ash
