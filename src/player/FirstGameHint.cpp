#include "player/FirstGameHint.h"

#include "core/Localization.h"
#include "platform/scene/Scene.h"

namespace ash {

void FirstGameHint::Configure(const LayoutNode& node) {
  settings.key = layout::String(node, "key", settings.key);
  settings.doneWhen = layout::String(node, "doneWhen", settings.doneWhen);
}

void FirstGameHint::Awake() {
  Bind(text, "Text");
  Bind(dismissButton, "DismissButton");
  if (dismissButton) dismissClick = dismissButton->onClick.Connect([this] { Dismiss(); });
  if (!settings.doneWhen.empty()) doneWhen = GetScene()->Root().FindDescendant(settings.doneWhen);
  languageChanged = Localization::OnLanguageChanged.Connect([this] { ShowText(); });
  ShowText();
}

void FirstGameHint::Update() {
  // Doing what the hint says is as good as dismissing it.
  if (doneWhen && doneWhen->ActiveInHierarchy()) Dismiss();
}

void FirstGameHint::Show() {
  ShowText();
  gameObject->SetActive(true);
}

void FirstGameHint::Dismiss() { gameObject->SetActive(false); }

void FirstGameHint::ShowText() {
  if (text) text->text = Localization::GetLocalisedValue(settings.key);
}

}  // namespace ash
