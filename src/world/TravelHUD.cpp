/*
 * Shows a trip's endpoints, step count and fill bar. Show, Hide and IsShown call BindWidgets
 * first, so they work before Awake has run.
 */
#include "world/TravelHUD.h"

#include <algorithm>

#include "core/Localization.h"
#include "core/NumberText.h"
#include "platform/text/TextFormat.h"

namespace ash {

void TravelHUD::Awake() { BindWidgets(); }

void TravelHUD::BindWidgets() {
  // With no gameObject yet, bound stays false and a later call tries again; after that the lookups
  // run only once.
  if (bound || !gameObject) return;
  bound = true;
  if (!root) root = gameObject->FindChild("Root");
  if (!root) root = gameObject;
  if (!fromText) Bind(fromText, "FromText");
  if (!toText) Bind(toText, "ToText");
  if (!stepsText) Bind(stepsText, "StepsText");
  if (!statusText) Bind(statusText, "StatusText");
  if (!progress) Bind(progress, "Progress");
}

void TravelHUD::Show(std::string_view from, std::string_view to, int stepsLeft, int stepsTotal) {
  BindWidgets();
  if (root) root->SetActive(true);
  if (fromText) fromText->text = std::string(from);
  if (toText) toText->text = std::string(to);
  // With 2 steps left of 5, done is 3 and the bar fills to 0.6.
  const int done = stepsTotal - stepsLeft;
  if (stepsText) stepsText->text = FormatLocalised("{0}/{1}", {done, stepsTotal});
  // A trip of no steps would divide by zero; its bar stays empty.
  if (progress)
    progress->fillAmount = stepsTotal > 0 ? static_cast<float>(done) / static_cast<float>(stepsTotal) : 0.0f;
  if (statusText) statusText->text = Localization::GetLocalisedValue("_traveling_to");
}

void TravelHUD::Hide() {
  BindWidgets();
  if (root) root->SetActive(false);
}

bool TravelHUD::IsShown() {
  BindWidgets();
  // Reads root's own flag, so this can be true while a hidden parent keeps it off screen.
  return root && root->ActiveSelf();
}

}  // namespace ash
