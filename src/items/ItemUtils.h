#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CSVLoader.h"
#include "core/LocalText.h"
#include "items/ItemTypes.h"
#include "platform/Math.h"

namespace ash {

class ItemInstance;

// One stat an item can show and be boosted in. The label is at once the stat key every rule
// passes to GetEffectiveStat and the localisation key of its row.
class StatDescriptor {
 public:
  std::string Label;
  std::function<std::string()> GetLabel;
  std::function<float(const ItemInstance&)> GetValue;  // the stored value, before affixes and wear
  std::string Suffix;                                  // "%" or empty
  bool IsInteger = false;                              // shown rounded down to a whole number
  std::vector<std::string> AdditiveAffixKeys;
  std::vector<std::string> MultiplicativeAffixKeys;  // each multiplies by (100 + value) / 100

  StatDescriptor(std::string label, std::function<std::string()> getLabel,
                 std::function<float(const ItemInstance&)> getValue, std::string suffix);
  StatDescriptor& WithAdd(std::initializer_list<std::string_view> keys);
  StatDescriptor& WithMult(std::initializer_list<std::string_view> keys);
  StatDescriptor& AsInteger();
};

// Shared item helpers: rarity order and colours, the skewed rolls, price factors, number
// read-outs and the stat table. Number read-outs round down, never up, so a shown value is
// never more than the player has. Everything is built once, on first use, and never changes.
class ItemUtils {
 public:
  static const std::vector<ItemRarity>& RarityOrder();
  static const std::map<ItemRarity, Color>& RarityColors();
  // The rarity's colour; grey (Common's) for a value outside the enumeration.
  static Color GetRarityColor(ItemRarity rarity);
  // Six-digit hexadecimal RGB for text colour tags ("A336ED").
  static std::string GetRarityHex(ItemRarity rarity);
  // An item's name with its tier ("Name II"), kept to be looked up again after a language switch.
  static LocalText NameText(const ItemInstance& item);
  // The same in its rarity's colour.
  static LocalText ColouredNameText(const ItemInstance& item);

  // A count of items for people, its thousands grouped as the player's language writes them
  // ("20 000", "20,000"); looked up again after a language switch.
  static LocalText CountText(long long count);

  // The rarity `affixCount` places after `baseRarity`, clamped to Common..Unique.
  static ItemRarity GetRarityByAffixCount(ItemRarity baseRarity, int affixCount);

  // A value in 0..1 skewed hard towards 0: two float draws, the first picks a band, the second
  // a value inside it.
  static float GetSegmentedChanceValue();
  // min + (max - min) * t with t as above, so mostly near `min` (also when min > max).
  static float SegmentedRoll(float min, float max);

  static float GetRarityPriceMultiplier(ItemRarity rarity);
  static int GetTypePriceAdd(ItemType type);

  // value rounded down to `decimals` places, printed with exactly that many places.
  static std::string FloorToString(float value, int decimals);
  // The same rounded up.
  static std::string CeilToString(float value, int decimals);
  // As FloorToString above 1; at or below 1 it reads 1, so health never shows 0 while alive.
  static std::string SmartToString(float value, int decimals);

  // The read-outs players look at most, one format per kind on every screen.
  // Health (the player's and a mutant's): whole points, never reading 0 while alive
  // (SmartToString with 0 places); the current value is never shown above the maximum.
  static std::string HealthText(float current, float maximum);
  // What the health read-out lost between two moments, in its own whole points, so a popup
  // says exactly what the bar dropped by ("14" when 100 became 86.0, not the blow's "13.9").
  static std::string HealthLostText(float before, float after, float maximum);
  // Stamina moves in half points: one decimal, rounded, ".0" dropped ("50/53.5", "0.7/10").
  static std::string StaminaText(float value);
  static std::string StaminaText(float current, float maximum);
  // Charges of medkits, grenades and detectors: one decimal, rounded down so a kit never seems
  // to hold more than it does, ".0" dropped ("2.8", "1.7", "3"); with a maximum, "2.8/3".
  static std::string ChargeText(float value);
  static std::string ChargeText(float current, float maximum);

  // The 24 stats, in display order.
  static const std::vector<StatDescriptor>& BaseStatDefinitions();
  static const std::unordered_map<std::string, const StatDescriptor*, TransparentStringHash, std::equal_to<>>&
  StatLookup();
  // The descriptor of a label, or null when the label is not in the table.
  static const StatDescriptor* FindStat(std::string_view label);
};

}  // namespace ash
