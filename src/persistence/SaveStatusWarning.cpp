/*
 * Shows or hides the warning from the save manager's current state, once at start and again on
 * each save-status or language signal. Both connections call back into this object, so they are
 * dropped when it is destroyed.
 */
#include "persistence/SaveStatusWarning.h"

#include "core/Localization.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Widgets.h"

namespace ash {

void SaveStatusWarning::Start() {
  content = gameObject->FindDescendant("Content");
  if (content) Bind(text, "Text");
  statusChanged = SaveAndLoadManager::OnSaveStatusChanged.Connect([this] { Refresh(); });
  languageChanged = Localization::OnLanguageChanged.Connect([this] { Refresh(); });
  Refresh();
}

void SaveStatusWarning::OnDestroy() {
  statusChanged.Disconnect();
  languageChanged.Disconnect();
}

void SaveStatusWarning::Refresh() {
  const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  const bool failing = saves && saves->SavesFailing();
  if (content) content->SetActive(failing);
  // `failing` implies that `saves` is set; a blocked save has its own text.
  if (failing && text)
    text->text = Localization::GetLocalisedValue(saves->SavesBlocked() ? "_save_blocked" : "_save_failing_warning");
}

}  // namespace ash
