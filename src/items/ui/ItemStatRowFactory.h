#pragma once

#include <string>
#include <string_view>

#include "items/ItemInstance.h"
#include "platform/scene/GameObject.h"

namespace ash {

// Builds the stat rows of the item panel (and of the workshop's affix list) from a row
// template: a copy whose first text element gets the row text, whose second gets the tier, and
// whose optional "IconStat" image gets the stat's icon.
class ItemStatRowFactory {
 public:
  // Value colours: boosted by an affix, plain, and the two wear penalties (wear wins over boost).
  static constexpr std::string_view kBoostedColor = "#00ff00";
  static constexpr std::string_view kPlainColor = "#F3BE6B";
  static constexpr std::string_view kWornColor = "#ffff00";
  static constexpr std::string_view kBrokenColor = "#ff0000";

  // One row under `parent`, shown, and named after the label. A base-stat row (no tier) shows
  // the effective value in its colour, with the stored value in brackets when affixes boost it;
  // a row with a tier shows `value` itself (an affix's own roll).
  static GameObject* CreateStatRow(GameObject& parent, const GameObject& rowTemplate, const ItemInstance& item,
                                   std::string_view label, float value, std::string_view suffix,
                                   std::string_view extraText, std::string_view tier, std::string_view icon);
  // Replaces the rows under `parent` with one row per affix the item holds, in stat-table order,
  // additive keys before multiplicative ones. The workshop relies on that order.
  static void RenderAffixesOnly(GameObject& parent, const GameObject& rowTemplate, const ItemInstance* item);

  // Removes every row under `parent` (at the end of the frame; they leave look-ups at once).
  static void RemoveRows(GameObject& parent);
  // The colour of a stat's value on this item.
  [[nodiscard]] static std::string_view ValueColor(const ItemInstance& item, std::string_view label);
  // The localised name shown for a label; a few phrase prefixes stand for a shared word.
  [[nodiscard]] static std::string ShownName(std::string_view label);
};

}  // namespace ash
