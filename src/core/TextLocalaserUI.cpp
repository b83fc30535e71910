/*
 * Writes the text of a localisation key into the Label on the same object when enabled, when
 * started and at each language change while connected.
 */
#include "core/TextLocalaserUI.h"

#include "core/Localization.h"
#include "platform/scene/GameObject.h"

namespace ash {

void TextLocalaserUI::Configure(const LayoutNode& config) {
  settings.key = layout::String(config, "key", settings.key);
}

void TextLocalaserUI::OnEnable() {
  if (!textField && gameObject) textField = gameObject->GetComponent<Label>();
  ChangeText();
  // The Connected test keeps a repeated enable from adding a second handler; OnDisable drops the
  // connection, so the next enable makes a new one.
  if (!languageChanged.Connected()) languageChanged = Localization::OnLanguageChanged.Connect([this] { ChangeText(); });
}

void TextLocalaserUI::Start() {
  textField = gameObject ? gameObject->GetComponent<Label>() : nullptr;
  ChangeText();
}

void TextLocalaserUI::OnDisable() { languageChanged.Disconnect(); }

void TextLocalaserUI::OnDestroy() { languageChanged.Disconnect(); }

void TextLocalaserUI::ChangeText() {
  if (!textField) return;
  textField->text = Localization::GetLocalisedValue(settings.key);
}

}  // namespace ash
