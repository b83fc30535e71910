#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ash {

// The kind of an item. The numbers are part of the save format and of the price table, so new
// kinds go at the end.
enum class ItemType {
  Helmet = 0,
  BodyArmor = 1,
  Pants = 2,
  Boots = 3,
  Backpack = 4,
  TacticalVest = 5,
  Detector = 6,
  Weapon = 7,
  SecondaryWeapon = 8,
  Grenade = 9,
  Medkit = 10,
  Amulet = 11,
  Artifact = 12,
};
inline constexpr int kItemTypeCount = 13;
inline constexpr std::array<std::string_view, kItemTypeCount> kItemTypeNames{
    "Helmet", "BodyArmor",       "Pants",   "Boots",  "Backpack", "TacticalVest", "Detector",
    "Weapon", "SecondaryWeapon", "Grenade", "Medkit", "Amulet",   "Artifact"};

// An item's rarity is its affix count; the names double as localisation keys.
enum class ItemRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Mystic = 5, Unique = 6 };
inline constexpr int kItemRarityCount = 7;
inline constexpr std::array<std::string_view, kItemRarityCount> kItemRarityNames{
    "Common", "Uncommon", "Rare", "Epic", "Legendary", "Mystic", "Unique"};

// Only Default definitions come out of random finds; the others are handed out on purpose.
enum class ItemDropCategory { Default = 0, Craftable = 1, Special = 2 };
inline constexpr std::array<std::string_view, 3> kItemDropCategoryNames{"Default", "Craftable", "Special"};

enum class WeaponSlot { Primary = 0, Secondary = 1 };
inline constexpr std::array<std::string_view, 2> kWeaponSlotNames{"Primary", "Secondary"};

namespace detail {
template <typename Enum, std::size_t N>
constexpr std::string_view EnumName(const std::array<std::string_view, N>& names, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view{};
}
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> ParseEnum(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}
}  // namespace detail

// Names as written in data files; an out-of-range value has the empty name. Parsing is exact
// (case-sensitive) and gives none for anything else.
constexpr std::string_view ItemTypeName(ItemType v) { return detail::EnumName(kItemTypeNames, v); }
constexpr std::string_view ItemRarityName(ItemRarity v) { return detail::EnumName(kItemRarityNames, v); }
constexpr std::string_view ItemDropCategoryName(ItemDropCategory v) {
  return detail::EnumName(kItemDropCategoryNames, v);
}
constexpr std::string_view WeaponSlotName(WeaponSlot v) { return detail::EnumName(kWeaponSlotNames, v); }

constexpr std::optional<ItemType> ParseItemType(std::string_view name) {
  return detail::ParseEnum<ItemType>(kItemTypeNames, name);
}
constexpr std::optional<ItemRarity> ParseItemRarity(std::string_view name) {
  return detail::ParseEnum<ItemRarity>(kItemRarityNames, name);
}
constexpr std::optional<ItemDropCategory> ParseItemDropCategory(std::string_view name) {
  return detail::ParseEnum<ItemDropCategory>(kItemDropCategoryNames, name);
}
constexpr std::optional<WeaponSlot> ParseWeaponSlot(std::string_view name) {
  return detail::ParseEnum<WeaponSlot>(kWeaponSlotNames, name);
}

}  // namespace ash
