#pragma once

#include <string_view>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// One row of the rarity chance panel: the rarity's label, the chance of its affix step now and
// the chance gained per 5 points of "Rarity". Texts below it: RarityLabel, BonusText, ChanceText.
class RarityEntry : public Component {
  ASH_COMPONENT(RarityEntry)
 public:
  Label* rarityLabel = nullptr;
  Label* bonusText = nullptr;
  Label* chanceText = nullptr;

  RarityEntry() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  // `chance` and `bonus` are fractions (0.12 reads "12.0%").
  void Set(std::string_view label, float chance, float bonus, Color color);

 private:
  void FindTexts();
  bool textsFound = false;
};

}  // namespace ash
