/*
 * Copies the player's current numbers into labels and two bars. Awake binds the widgets by name,
 * and Update then calls Refresh each frame, which takes the player from the game context once and
 * recomputes the totals through TotalStats. Nothing is cached between frames except the player
 * pointer, so a change of gear or radiation shows on the next frame without any notification.
 */
#include "player/PlayerStatsUI.h"

#include "core/GameContext.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/ItemUtils.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"

namespace ash {

void PlayerStatsUI::Awake() {
  Bind(staminaText, "StaminaText");
  Bind(damageText, "DamageText");
  Bind(ProtectionVsBulletsText, "ProtectionVsBulletsText");
  Bind(ProtectionVsMutantsText, "ProtectionVsMutantsText");
  Bind(RadiationProtectionText, "RadiationProtectionText");
  Bind(ExplosionProtectionText, "ExplosionProtectionText");
  Bind(RarityText, "RarityText");
  Bind(healthText, "HealthText");
  Bind(MaxhealthText, "MaxhealthText");
  Bind(radiationText, "RadiationText");
  Bind(radiationLimitFill, "RadiationLimitFill");
  Bind(currentHealthFill, "CurrentHealthFill");
}

void PlayerStatsUI::Update() { Refresh(); }

void PlayerStatsUI::Refresh() {
  // Taken at the first refresh: the hub hands its pieces out after every wake.
  if (!player) player = GameContext::Take(&GameContext::Player, KindName());
  // Until the context has a player the widgets keep what they show, and the next frame tries
  // again.
  if (!player) return;
  const CharacterStats total = player->TotalStats();
  // The maximum before the radiation cut, which TotalStats does not give. With base 100, gear 20
  // and radiation 50 this is 120 while total.maxHealth is 66, so a player at full health fills 66
  // / 120 = 0.55 of the bar.
  const float uncutMaxHealth = player->baseStats.maxHealth + player->bonusFromEquipment.maxHealth;
  // A label that is null is passed over, so the panel works with only some of its widgets.
  auto set = [](Label* label, std::string text) {
    if (label) label->text = std::move(text);
  };
  set(healthText, ItemUtils::HealthText(player->currentHealth, total.maxHealth));
  set(MaxhealthText, FormatIndexed(Localization::GetLocalisedValue("_ui_max_health"),
                                   {GroupedDecimal(ItemUtils::SmartToString(uncutMaxHealth, 0))}));
  set(staminaText, ItemUtils::StaminaText(player->currentStamina, total.maxStamina));
  set(damageText, GroupedDecimal(ItemUtils::FloorToString(total.damage, 1)));
  set(ProtectionVsBulletsText, GroupedDecimal(ItemUtils::FloorToString(total.ProtectionVsBullets, 1)));
  set(ProtectionVsMutantsText, GroupedDecimal(ItemUtils::FloorToString(total.ProtectionVsMutants, 1)));
  set(RadiationProtectionText, GroupedDecimal(ItemUtils::FloorToString(total.RadiationProtection, 1)));
  set(ExplosionProtectionText, GroupedDecimal(ItemUtils::FloorToString(total.ExplosionProtection, 1)));
  set(RarityText, GroupedDecimal(ItemUtils::FloorToString(total.Rarity, 1)));
  set(radiationText, GroupedDecimal(ItemUtils::FloorToString(player->currentRadiation, 0)));
  // The health bar is measured against the maximum before radiation, so the cut shows as a
  // part that cannot fill.
  if (currentHealthFill)
    currentHealthFill->fillAmount = uncutMaxHealth > 0 ? player->currentHealth / uncutMaxHealth : 0.0f;
  // Radiation is held between 0 and MaxRadiation by PlayerCharacter's own methods, so this is a
  // fraction from 0 to 1: a level of 50 fills half.
  if (radiationLimitFill) radiationLimitFill->fillAmount = player->currentRadiation / PlayerCharacter::MaxRadiation;
}

}  // namespace ash
