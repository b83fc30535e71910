#pragma once

#include <string>
#include <vector>

#include "items/ItemTypes.h"
#include "items/ProgressiveChanceConfig.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class RarityEntry;

// What the player's "Rarity" is worth: the value, a bar along a fixed uneven scale up to 250,
// and one row per displayed rarity with the chance of its affix step and the gain per 5 points,
// read from the same step table the loot generator rolls.
//
// Widgets below it: RarityProgressBar (fill image), EffectiveRarityText, RarityEntriesParent,
// RarityEntryTemplate (a RarityEntry row).
// Layout settings: "chanceConfig" (data asset of the step table, default the loot generator's),
//   "raritiesToDisplay": [{"rarity": "Uncommon", "label": "...", "color": "#00FF00"}, ...].
class RarityProgressUI : public Component {
  ASH_COMPONENT(RarityProgressUI)
 public:
  struct RarityDisplay {
    ItemRarity rarity = ItemRarity::Common;
    std::string label;  // shown as written
    Color color;
  };

  Image* rarityProgressBar = nullptr;
  Label* effectiveRarityText = nullptr;
  GameObject* rarityEntriesParent = nullptr;
  GameObject* rarityEntryTemplate = nullptr;
  struct Settings {
    ProgressiveChanceConfig chanceConfig;
    std::vector<RarityDisplay> raritiesToDisplay;
    std::vector<float> fillThresholds{0, 10, 25, 50, 75, 100, 250};
    std::vector<float> fillAmounts{0, 0.17f, 0.3f, 0.42f, 0.55f, 0.68f, 1.0f};
  } settings;
  std::vector<RarityEntry*> instantiatedEntries;

  RarityProgressUI() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;

  // Shows the panel, then fills it for the value.
  void Open(float effectiveRarity);
  void Show(float effectiveRarity);
  void UpdateProgressBar(float rarity);
  void UpdateChances(float rarity);
  void ClearEntries();

  // The bar's fill for a rarity on the scale.
  [[nodiscard]] float FillFor(float rarity) const;

 private:
  void FindWidgets();
  bool widgetsFound = false;
};

}  // namespace ash
