/*
 * Writes one location's name, id, safety and progress into labels that are looked up once, and
 * colours the safety text by level.
 */
#include "world/LocationStatusHUD.h"

#include "core/Localization.h"
#include "core/NumberText.h"
#include "platform/text/TextFormat.h"

namespace ash {

void LocationStatusHUD::Configure(const LayoutNode& node) {
  settings.safeC = layout::ColorValue(node, "safeC", settings.safeC);
  settings.neutralC = layout::ColorValue(node, "neutralC", settings.neutralC);
  settings.dangerC = layout::ColorValue(node, "dangerC", settings.dangerC);
  settings.aggrC = layout::ColorValue(node, "aggrC", settings.aggrC);
}

void LocationStatusHUD::Awake() { BindLabels(); }

// The search runs once, from Awake or the first Show, whichever comes earlier. A label that is not
// found is not sought again, and Show skips it. Without a gameObject nothing is marked as bound,
// so a later call can still search.
void LocationStatusHUD::BindLabels() {
  if (bound || !gameObject) return;
  bound = true;
  if (!nameText) Bind(nameText, "NameText");
  if (!idText) Bind(idText, "IdText");
  if (!safetyText) Bind(safetyText, "SafetyText");
  if (!safetyRating) Bind(safetyRating, "SafetyRating");
  if (!levelText) Bind(levelText, "LevelText");
  if (!steplText) Bind(steplText, "SteplText");
}

// The reference points into settings, so it must not outlive this component. A value outside the
// four levels gets the neutral colour.
const Color& LocationStatusHUD::ColorFor(SafetyLevel level) const {
  switch (level) {
    case SafetyLevel::Safe:
      return settings.safeC;
    case SafetyLevel::Neutral:
      return settings.neutralC;
    case SafetyLevel::Dangerous:
      return settings.dangerC;
    case SafetyLevel::Aggressive:
      return settings.aggrC;
  }
  return settings.neutralC;
}

void LocationStatusHUD::Show(const Location* loc) {
  // The labels keep what they last showed.
  if (!loc) return;
  BindLabels();
  if (nameText) nameText->text = loc->LocalisedPlaceName();
  if (idText) idText->text = FormatIndexed("[{0}]", {loc->id});
  if (safetyText) {
    safetyText->text = Localization::GetLocalisedValue(SafetyLevelName(loc->safetyLevel));
    safetyText->color = ColorFor(loc->safetyLevel);
  }
  if (safetyRating) safetyRating->text = FormatIndexed("{0}", {loc->safetyRating});
  if (levelText)
    levelText->text =
        FormatLocalised("{0} {1}", {Localization::GetLocalisedValue("exploration_level"), loc->explorationLevel});
  if (steplText) steplText->text = FormatLocalised("{0}/{1}", {loc->explorationSteps, loc->requiredStepsForLevel});
}

}  // namespace ash
