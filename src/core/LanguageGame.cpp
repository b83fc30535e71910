/*
 * Turns a click on a language button, or the stored id at Start, into a call to setLanguageId,
 * which switches the language, recolours the row and saves the id. Awake connects the clicks, so
 * the buttons must be known by then: it collects them from the child objects if the list is still
 * empty. LandId is the shared state that both the switch and the colours read.
 */
#include "core/LanguageGame.h"

#include <algorithm>

#include "core/Localization.h"
#include "platform/Invariant.h"
#include "platform/io/Preferences.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

void LanguageGame::Configure(const LayoutNode& config) {
  settings.activeBG = layout::ColorValue(config, "activeBG", settings.activeBG);
  settings.inactiveBG = layout::ColorValue(config, "inactiveBG", settings.inactiveBG);
  settings.activeText = layout::ColorValue(config, "activeText", settings.activeText);
  settings.inactiveText = layout::ColorValue(config, "inactiveText", settings.inactiveText);
}

void LanguageGame::Awake() {
  if (buttons.empty()) AutoCollectButtons();
  for (const LangBtn& entry : buttons) {
    if (!entry.button) continue;
    // The handler captures a copy of the id, so a click does not depend on the vector element
    // still being in place.
    int id = entry.id;
    clicks.push_back(entry.button->onClick.Connect([this, id] { setLanguageId(id); }));
  }
}

// With nothing stored the id is 0, which selects Ukrainian and is then written to the store.
void LanguageGame::Start() { setLanguageId(Preferences::Instance().GetInt("LangId", 0)); }

void LanguageGame::OnDestroy() { clicks.clear(); }

void LanguageGame::setLanguageId(int landId) {
  // Set first, because both calls below read it.
  LandId = landId;
  setLanguageGame();
  UpdateVisuals();
  Preferences& preferences = Preferences::Instance();
  preferences.SetInt("LangId", landId);
  preferences.Save();
}

void LanguageGame::setLanguageGame() {
  switch (LandId) {
    case 0:
      Localization::SetLanguage(Localization::Language::Ukraine);
      break;
    case 1:
      Localization::SetLanguage(Localization::Language::Russ);
      break;
    case 2:
      Localization::SetLanguage(Localization::Language::English);
      break;
    default:
      break;  // an unknown stored id keeps the current language
  }
}

void LanguageGame::UpdateVisuals() {
  for (const LangBtn& entry : buttons) {
    bool active = entry.id == LandId;
    if (entry.bg) entry.bg->color = active ? settings.activeBG : settings.inactiveBG;
    if (entry.text) entry.text->color = active ? settings.activeText : settings.inactiveText;
  }
}

void LanguageGame::AutoCollectButtons() {
  if (!ASH_INVARIANT(gameObject, "the buttons are collected when the scene wakes the row on its object")) return;
  int nextId = 0;
  for (const auto& child : gameObject->Children()) {
    for (Button* button : child->GetComponentsInChildren<Button>(true)) {
      GameObject* owner = button->gameObject;
      GameObject* bgObject = owner->FindChild("BG");
      Image* bg = bgObject ? bgObject->GetComponent<Image>() : nullptr;
      Label* text = nullptr;
      for (const auto& part : owner->Children()) {
        // The background is skipped so that a label on it is not taken for the button's text.
        if (part.get() == bgObject) continue;
        if ((text = part->GetComponent<Label>())) break;
      }
      // Ids count only the buttons that are kept: if the second of four has no label, the first,
      // third and fourth get 0, 1 and 2.
      if (!bg || !text) continue;
      buttons.push_back({nextId++, button, bg, text});
    }
  }
}

}  // namespace ash
