#include "player/FirstGameHint.h"

#include "core/GameContext.h"
#include "core/Localization.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Scene.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"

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
  gameLoaded = GameContext::OnGameLoaded.Connect([this] { RestoreAfterLoad(); });
  ShowText();
  // Awake while the scene loads, to hear of the loaded game; hidden until it is shown or restored.
  gameObject->SetActive(false);
}

void FirstGameHint::Update() {
  // Doing what the hint says is as good as dismissing it.
  if (doneWhen && doneWhen->ActiveInHierarchy()) Dismiss();
}

const PlayerCharacter* FirstGameHint::CurrentPlayer() const {
  return GameContext::Take(&GameContext::Player, KindName());
}

void FirstGameHint::Show() {
  ShowText();
  gameObject->SetActive(true);
  const PlayerCharacter* player = CurrentPlayer();
  Preferences& prefs = Preferences::Instance();
  prefs.SetString(kOpenKey, player ? player->characterName : std::string());
  prefs.Save();
}

void FirstGameHint::Dismiss() {
  gameObject->SetActive(false);
  Preferences& prefs = Preferences::Instance();
  if (!prefs.HasKey(kOpenKey)) return;
  prefs.DeleteKey(kOpenKey);
  prefs.Save();
}

void FirstGameHint::RestoreAfterLoad() {
  Preferences& prefs = Preferences::Instance();
  if (!prefs.HasKey(kOpenKey)) return;
  const PlayerCharacter* player = CurrentPlayer();
  const ClassManager* classes = ClassManager::Instance;
  // A hint left open by a game that is gone (a new game is on its class choice) is not this one's.
  if (!player || (classes && classes->IsNewGame()) || prefs.GetString(kOpenKey) != player->characterName) {
    Dismiss();
    return;
  }
  ShowText();
  gameObject->SetActive(true);
}

void FirstGameHint::ShowText() {
  if (text) text->text = Localization::GetLocalisedValue(settings.key);
}

}  // namespace ash
