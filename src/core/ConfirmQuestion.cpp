#include "core/ConfirmQuestion.h"

#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

template <typename T>
T* Below(GameObject* root, std::string_view name) {
  GameObject* object = root ? root->FindDescendant(name) : nullptr;
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void AskToConfirm(Component& asker, const std::string& dialogName, const std::string& question,
                  std::function<void()> onYes) {
  Scene* scene = asker.GetScene();
  GameObject* dialog = scene ? scene->Root().FindDescendant(dialogName) : nullptr;
  if (!dialog) {
    Log::Warning("[ConfirmDialog] No dialog " + dialogName);
    return;
  }
  if (auto* message = Below<Label>(dialog, "Message")) message->text = question;
  auto* yes = Below<Button>(dialog, "YesButton");
  auto* no = Below<Button>(dialog, "NoButton");
  if (!yes || !no) return;
  yes->onClick.Clear();
  no->onClick.Clear();
  yes->onClick.Subscribe([dialog, onYes] {
    dialog->SetActive(false);
    if (onYes) onYes();
  });
  no->onClick.Subscribe([dialog] { dialog->SetActive(false); });
  dialog->SetActive(true);
}

}  // namespace ash
