#include "core/TextLocalaserUI.h"

#include "core/Localization.h"
#include "platform/scene/GameObject.h"

namespace ash {

TextLocalaserUI::~TextLocalaserUI() {
  // The signal is static and outlives every scene; a callback left behind would reach a dead label.
  Unsubscribe();
}

void TextLocalaserUI::Configure(const LayoutNode& config) { key = layout::String(config, "key", key); }

void TextLocalaserUI::OnEnable() {
  if (!textField && gameObject) textField = gameObject->GetComponent<Label>();
  ChangeText();
  if (!subscription) subscription = Localization::OnLanguageChanged.Subscribe([this] { ChangeText(); });
}

void TextLocalaserUI::Start() {
  textField = gameObject ? gameObject->GetComponent<Label>() : nullptr;
  ChangeText();
}

void TextLocalaserUI::OnDisable() { Unsubscribe(); }

void TextLocalaserUI::OnDestroy() { Unsubscribe(); }

void TextLocalaserUI::ChangeText() {
  if (!textField) return;
  textField->text = Localization::GetLocalisedValue(key);
}

void TextLocalaserUI::Unsubscribe() {
  if (!subscription) return;
  Localization::OnLanguageChanged.Unsubscribe(*subscription);
  subscription.reset();
}

}  // namespace ash
