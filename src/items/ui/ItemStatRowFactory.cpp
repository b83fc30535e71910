/*
 * Builds the text rows that describe an item's stats and affixes. CreateStatRow copies a template
 * row and fills its icon and its first two labels, with help from ShownName for the wording,
 * ValueColor for the colour and StatNumber for the figures. RenderAffixesOnly clears a list and
 * sends each affix it finds through CreateStatRow, while plain stat rows come from callers that
 * use CreateStatRow directly. The tier text tells the two kinds apart, being empty for a plain
 * stat.
 */
#include "items/ui/ItemStatRowFactory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/AffixDatabase.h"
#include "items/ItemUtils.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // in UTF-8 text.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

std::string Two(float value) { return GroupedDecimal(FixedToString(value, 2)); }

// A stat's number on its row: charges in their own read-out (as in the fight and at the
// trader), every other stat with two places.
std::string StatNumber(std::string_view label, float value) {
  static constexpr std::array<std::string_view, 6> charges{"DetectorCharge",  "DetectorMaxCharge", "MedkitCharge",
                                                           "MedkitMaxCharge", "GrenadeCharge",     "GrenadeMaxCharge"};
  if (std::find(charges.begin(), charges.end(), label) != charges.end()) return ItemUtils::ChargeText(value);
  return Two(value);
}

}  // namespace

// A matching prefix replaces the entire label with the localised word for its key, so the rest of
// the label is dropped. Case is ignored, and a label with no listed prefix is used as the key
// itself.
std::string ItemStatRowFactory::ShownName(std::string_view label) {
  // Tested in this order: "less to " must win over "less ".
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> prefixes{
      {{"less to ", "less_to"}, {"less ", "less"}, {"to ", "to"}, {"Inc. ", "inc"}, {"Increase ", "inc"}}};
  for (const auto& [prefix, key] : prefixes) {
    if (StartsWithIgnoringCase(label, prefix)) return Localization::GetLocalisedValue(key);
  }
  return Localization::GetLocalisedValue(label);
}

// Wear outranks a boost: the boosted colour appears only while the multiplier is at least 1. A
// multiplier of 0.8 or exactly 0.75 gives the worn colour, and 0.74 the broken one.
std::string_view ItemStatRowFactory::ValueColor(const ItemInstance& item, std::string_view label) {
  const float penalty = item.GetDurabilityPenaltyMultiplier();
  if (penalty >= 1.0f) return AffixDatabase::IsStatBoosted(item, label) ? kBoostedColor : kPlainColor;
  if (penalty >= 0.75f) return kWornColor;
  return kBrokenColor;
}

GameObject* ItemStatRowFactory::CreateStatRow(GameObject& parent, const GameObject& rowTemplate,
                                              const ItemInstance& item, std::string_view label, float value,
                                              std::string_view suffix, std::string_view extraText,
                                              std::string_view tier, std::string_view icon) {
  GameObject* row = Layout::Instantiate(rowTemplate, parent);
  row->name = std::string(label);
  // Switched on explicitly, so the template can stay hidden in the layout.
  row->SetActive(true);
  const std::vector<Label*> texts = row->GetComponentsInChildren<Label>(true);
  // The first label takes the text and the second the tier. A template with fewer than two still
  // yields a row, but without text or icon handling.
  if (texts.size() < 2) return row;

  if (GameObject* iconObject = row->FindDescendant("IconStat")) {
    if (auto* image = iconObject->GetComponent<Image>(); image && !icon.empty()) {
      image->sprite = std::string(icon);
      iconObject->SetActive(true);
    } else {
      iconObject->SetActive(false);
    }
  }

  const float effective = item.GetEffectiveStat(label);
  const std::string color(ValueColor(item, label));
  const std::string name = ShownName(label);
  const std::string sfx(suffix);
  std::string text;
  // Tested before the tier, so a boosted label shows both numbers even on an affix row. An integer
  // stat stored as 10 with an effective 12.7 shows 12, then 10 in brackets.
  if (AffixDatabase::IsStatBoosted(item, label)) {
    const StatDescriptor* stat = ItemUtils::FindStat(label);
    const float shown = stat && stat->IsInteger ? std::floor(effective) : effective;
    text = name + ": <color=" + color + ">" + StatNumber(label, shown) + sfx + "</color> (" + StatNumber(label, value) +
           sfx + ")";
  } else if (tier.empty()) {
    text = name + ": <color=" + color + ">" + StatNumber(label, effective) + sfx + "</color>";
  } else {
    // An affix row shows the rolled value as passed in, uncoloured and without the item's
    // effective stat.
    text = name + ": " + Two(value) + sfx;
  }
  texts[0]->text = text + std::string(extraText);
  texts[1]->text = std::string(tier);
  return row;
}

void ItemStatRowFactory::RemoveRows(GameObject& parent) {
  Scene* scene = parent.GetScene();
  for (const auto& child : parent.Children()) {
    // A list may be cleared twice in a row, as PopulateStats does before RenderAffixesOnly clears
    // it again, so children already destroyed are passed over.
    if (child->IsDestroyed()) continue;
    if (scene) {
      scene->Destroy(child.get());
    } else {
      child->SetActive(false);
    }
  }
}

// Rows follow the order of the stat definitions, additive keys before multiplicative ones, and not
// the order in which affixes were rolled. An affix whose key no stat lists gets no row.
void ItemStatRowFactory::RenderAffixesOnly(GameObject& parent, const GameObject& rowTemplate,
                                           const ItemInstance* item) {
  RemoveRows(parent);
  if (!item || item->affixes.Empty()) return;
  for (const StatDescriptor& stat : ItemUtils::BaseStatDefinitions()) {
    for (const auto* keys : {&stat.AdditiveAffixKeys, &stat.MultiplicativeAffixKeys}) {
      for (const std::string& key : *keys) {
        const RolledAffix* rolled = item->affixes.Find(key);
        if (!rolled) continue;
        const AffixDefinition* definition = AffixDatabase::Get(key);
        // An affix without a definition still gets a row: the stat lends its label and suffix, and
        // the range and icon are left out.
        const std::string label = definition && !definition->displayName.empty() ? definition->displayName : stat.Label;
        std::string suffix = definition ? definition->SuffixText() : std::string();
        if (suffix.empty()) suffix = stat.Suffix;
        std::string extra;
        if (const AffixTier* tier = definition ? definition->FindTier(rolled->tierName) : nullptr) {
          // Words, not a hyphen: "(-0.03--0.06)" read as a riddle.
          extra = " <color=#C8C8C8>" +
                  FormatIndexed(Localization::GetLocalisedValue("_ui_affix_range"),
                                {Two(tier->minValue), Two(tier->maxValue)}) +
                  "</color>";
        }
        // The brackets keep the tier text from ever being empty, which is how CreateStatRow
        // recognises an affix row.
        CreateStatRow(parent, rowTemplate, *item, label, rolled->value, suffix, extra, "[" + rolled->tierName + "]",
                      definition ? std::string_view(definition->icon) : std::string_view());
      }
    }
  }
}

}  // namespace ash
