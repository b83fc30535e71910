/*
 * Fills a dialog found by name in the asker's scene, wires its two buttons to this question and
 * then shows it. The connections are kept in a static map with one pair for each dialog, so they
 * outlive the call.
 */
#include "core/ConfirmQuestion.h"

#include <map>
#include <utility>

#include "platform/Signal.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"

namespace ash {

void AskToConfirm(Component& asker, const std::string& dialogName, const std::string& question,
                  std::function<void()> onYes) {
  Scene* scene = asker.GetScene();
  GameObject* dialog = scene ? scene->Root().FindDescendant(dialogName) : nullptr;
  if (!dialog) {
    Log::Warning("[ConfirmDialog] No dialog " + dialogName);
    return;
  }
  Label* message = nullptr;
  Button* yes = nullptr;
  Button* no = nullptr;
  if (asker.Bind(message, dialog, "Message")) message->text = question;
  asker.Bind(yes, dialog, "YesButton");
  asker.Bind(no, dialog, "NoButton");
  // Without both buttons the dialog is not shown, as the player could not answer it.
  if (!yes || !no) return;
  // A new question replaces the answers of the last one on that dialog; the buttons' other
  // listeners (their sound) stay.
  static std::map<const GameObject*, std::pair<Connection, Connection>> answers;
  auto& [yesClick, noClick] = answers[dialog];
  yesClick = yes->onClick.Connect([dialog, onYes] {
    // The dialog closes before onYes runs, so this handler cannot hide a dialog that onYes opens.
    dialog->SetActive(false);
    if (onYes) onYes();
  });
  noClick = no->onClick.Connect([dialog] { dialog->SetActive(false); });
  dialog->SetActive(true);
}

}  // namespace ash
