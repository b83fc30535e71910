#include "items/ui/RarityEntry.h"

#include <string>

#include "items/ItemUtils.h"
#include "platform/text/TextFormat.h"

namespace ash {

void RarityEntry::Awake() { FindTexts(); }

void RarityEntry::FindTexts() {
  if (textsFound || !gameObject) return;
  textsFound = true;
  Bind(rarityLabel, "RarityLabel");
  Bind(bonusText, "BonusText");
  Bind(chanceText, "ChanceText");
}

void RarityEntry::Set(std::string_view label, float chance, float bonus, Color color) {
  // A row is filled right after it is copied, which may be before it has woken.
  FindTexts();
  if (rarityLabel) {
    rarityLabel->text = std::string(label);
    rarityLabel->color = color;
  }
  if (bonusText) {
    bonusText->text = "+" + ItemUtils::FloorToString(bonus * 100.0f, 1) + "%";
    bonusText->color = {0, 1, 0, 1};
  }
  if (chanceText) chanceText->text = FormatIndexed("{0:F1}%", {chance * 100.0f});
}

}  // namespace ash
