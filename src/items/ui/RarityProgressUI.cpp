/*
 * Turns a rarity value into the panel's text, bar fill and chance rows. Show drives both halves:
 * UpdateProgressBar maps the value through a piecewise linear scale, and UpdateChances discards
 * the old rows and copies the template once per configured rarity that has a step in the chance
 * table. Widgets are looked up on first need, so the panel can be filled before Awake has run, and
 * a missing widget just leaves its part out.
 */
#include "items/ui/RarityProgressUI.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "items/LootGenerator.h"
#include "items/ui/RarityEntry.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"

namespace ash {

void RarityProgressUI::Configure(const LayoutNode& node) {
  settings.chanceConfig =
      ProgressiveChanceConfig::Load(layout::String(node, "chanceConfig", LootGenerator::kAffixChanceConfig));
  // The list is replaced only when the layout has one; without it the current entries stay.
  if (const LayoutNode* it = layout::List(node, "raritiesToDisplay")) {
    settings.raritiesToDisplay.clear();
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      const std::string name = layout::String(entry, "rarity");
      const auto rarity = ParseItemRarity(name);
      // An unknown rarity name costs only its own row; the rest of the list is still read.
      if (!rarity) {
        Log::Warning("[RarityProgressUI] Невідома рідкість: " + name);
        continue;
      }
      settings.raritiesToDisplay.push_back(
          {*rarity, layout::String(entry, "label"), layout::ColorValue(entry, "color", {1, 1, 1, 1})});
    }
  }
}

void RarityProgressUI::Awake() { FindWidgets(); }

void RarityProgressUI::FindWidgets() {
  // Without a game object the flag stays unset, so a later call can still do the look-up.
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  Bind(rarityProgressBar, "RarityProgressBar");
  Bind(effectiveRarityText, "EffectiveRarityText");
  rarityEntriesParent = gameObject->FindDescendant("RarityEntriesParent");
  rarityEntryTemplate = gameObject->FindDescendant("RarityEntryTemplate");
}

void RarityProgressUI::Open(float effectiveRarity) {
  if (gameObject) gameObject->SetActive(true);
  Show(effectiveRarity);
}

void RarityProgressUI::Show(float effectiveRarity) {
  UpdateProgressBar(effectiveRarity);
  UpdateChances(effectiveRarity);
}

// Linear between neighbouring points: 30 lies between 25 and 50, so t is 0.2 and the fill 0.3 +
// 0.2 * 0.12 = 0.324. Values below the first threshold clamp to the first amount, values from the
// last threshold on give the last amount.
float RarityProgressUI::FillFor(float rarity) const {
  // Lists of unequal length are read only up to the shorter one; fewer than two points make no
  // segment, and the bar stays empty.
  const std::size_t points = std::min(settings.fillThresholds.size(), settings.fillAmounts.size());
  if (points < 2) return 0.0f;
  for (std::size_t i = 0; i + 1 < points; ++i) {
    if (rarity < settings.fillThresholds[i + 1]) {
      const float span = settings.fillThresholds[i + 1] - settings.fillThresholds[i];
      const float t = span > 0.0f ? std::clamp((rarity - settings.fillThresholds[i]) / span, 0.0f, 1.0f) : 0.0f;
      return settings.fillAmounts[i] + t * (settings.fillAmounts[i + 1] - settings.fillAmounts[i]);
    }
  }
  return settings.fillAmounts[points - 1];
}

void RarityProgressUI::UpdateProgressBar(float rarity) {
  FindWidgets();
  if (effectiveRarityText)
    effectiveRarityText->text = FormatIndexed(Localization::GetLocalisedValue("_lbl_effective_rarity_fmt"), {rarity});
  if (rarityProgressBar) rarityProgressBar->fillAmount = FillFor(rarity);
}

void RarityProgressUI::ClearEntries() {
  FindWidgets();
  if (rarityEntriesParent) {
    for (const auto& child : rarityEntriesParent->Children()) {
      // A child already marked as destroyed can still be listed, so it is passed over.
      if (!child->IsDestroyed()) GetScene()->Destroy(child.get());
    }
  }
  // These pointers belong to the rows just destroyed and must not outlive them.
  instantiatedEntries.clear();
}

void RarityProgressUI::UpdateChances(float rarity) {
  Log::Info(FormatIndexed("[RarityUI] Оновлення шансів для rarity = {0}", {rarity}));
  ClearEntries();
  for (const RarityDisplay& display : settings.raritiesToDisplay) {
    // The table has no step for the lowest rarity, so steps sit one below the enum value: value 1
    // reads step 0, and value 0 gives -1 and is skipped below.
    const int step = static_cast<int>(display.rarity) - 1;
    Log::Info(
        FormatIndexed("[{0}] uses enum = {1}, index = {2}", {display.label, ItemRarityName(display.rarity), step}));
    if (step < 0) {
      Log::Info("[RarityUI] Пропущено " + display.label + " (Common) — немає у конфігурації");
      continue;
    }
    if (step >= settings.chanceConfig.maxSteps) {
      Log::Warning(FormatIndexed("[RarityUI] Індекс {0} виходить за межі конфігурації.", {step}));
      continue;
    }
    const auto at = [step](const std::vector<float>& values) {
      // A list shorter than the step count reads as 0 instead of past its end.
      return static_cast<std::size_t>(step) < values.size() ? values[static_cast<std::size_t>(step)] : 0.0f;
    };
    // The base goes only to the log; the row shows the total from GetChanceForStep and the gain.
    const float base = at(settings.chanceConfig.baseChances);
    const float gain = at(settings.chanceConfig.gainPer5);
    const float chance = settings.chanceConfig.GetChanceForStep(step, rarity);
    Log::Info(FormatIndexed("[{0}] Index: {1}, Base: {2}, Gain/5: {3}, Total: {4}",
                            {display.label, step, base, gain, chance}));
    if (!rarityEntriesParent || !rarityEntryTemplate) continue;
    GameObject* row = Layout::Instantiate(*rarityEntryTemplate, *rarityEntriesParent);
    row->name = "Entry_" + std::string(ItemRarityName(display.rarity));
    row->SetActive(true);
    if (auto* entry = row->GetComponent<RarityEntry>()) {
      entry->Set(display.label, chance, gain, display.color);
      instantiatedEntries.push_back(entry);
    }
  }
}

}  // namespace ash
