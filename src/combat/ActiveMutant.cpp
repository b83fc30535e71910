/*
 * Turns a mutant definition into the numbers one fight uses, in two passes. The definition's
 * scaling model, or its flat stats when it has none, gives health, damage and armour for the
 * encounter level; the gear-lag factor then multiplies all three. Both passes are logged.
 */
#include "combat/ActiveMutant.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "platform/io/Log.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash {

namespace {

void LogValues(std::string_view tag, const ActiveMutant& m) {
  const MutantDefinition* def = m.definition;
  const std::string scaling = def && def->scalingModel ? def->scalingModel->name : std::string("base");
  Log::Info(fmt::format("[{}] {} L{} -> HP:{:.2f}, DMG:{:.2f}, ARM:{:.2f} (scaling:{})", tag,
                        def ? def->displayName : std::string(), m.level, m.scaledMaxHealth, m.scaledDamage,
                        m.scaledArmor, scaling));
}

}  // namespace

ActiveMutant::ActiveMutant(const MutantDefinition* def, int overrideLevel, float averageEquippedItemLevel)
    : definition(def) {
  // Resolved before the scaling below, since the model and the gear factor both work from this
  // level.
  level = overrideLevel != 0 ? overrideLevel : CurrentLocationLevel();
  ScaledStats values;
  if (def && def->scalingModel) {
    values = def->scalingModel->Evaluate(*def, level);
  } else {
    const MutantStats base = def ? def->stats : MutantStats{};
    values = {base.maxHealth, base.damage, base.armor};
  }
  scaledDamage = std::max(values.dmg, 0.0f);
  scaledArmor = std::max(values.armor, 0.0f);
  // Health bottoms out at 1 rather than 0, so a fresh mutant does not start out dead.
  scaledMaxHealth = std::max(values.hp, 1.0f);
  currentHp = scaledMaxHealth;
  LogValues("ActiveMutant", *this);

  const float factor = GearLagFactor(level, averageEquippedItemLevel);
  scaledMaxHealth *= factor;
  scaledDamage *= factor;
  scaledArmor *= factor;
  // Refilled after the factor, or the fight would open with a partly empty health bar.
  currentHp = scaledMaxHealth;
  LogValues("BustedActiveMutant", *this);
}

int ActiveMutant::CurrentLocationLevel() {
  // Quiet: a mutant scaled outside a game (a balance run, a rule test) stands at level 1.
  const ExplorationManager* exploration = GameContext::Take(&GameContext::Exploration, "ActiveMutant", Need::Optional);
  if (exploration && exploration->currentLocation) return exploration->currentLocation->id;
  return 1;
}

float ActiveMutant::GearLagFactor(int level, float averageEquippedItemLevel) {
  // Whole levels count: level 10 against an average of 7.4 gives 2.6, floored to 2, so the factor
  // is 1.05 * 1.05 = 1.1025.
  const double gap = std::floor(static_cast<double>(level) - static_cast<double>(averageEquippedItemLevel));
  if (!(gap >= 1.0)) return 1.0f;  // also a NaN average
  return std::pow(kGearLagFactorPerLevel, static_cast<float>(gap));
}

}  // namespace ash
