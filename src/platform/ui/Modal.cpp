#include "platform/ui/Modal.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

// Depth first in drawing order: the last active modal found is the one on top.
void FindTop(GameObject& object, Modal*& top) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (auto* modal = object.GetComponent<Modal>(); modal && modal->Enabled()) top = modal;
  for (const auto& child : object.Children()) FindTop(*child, top);
}

}  // namespace

Modal* Modal::Top(Scene& scene) {
  Modal* top = nullptr;
  FindTop(scene.Root(), top);
  return top;
}

bool Modal::RouteKeys(Scene& scene) {
  if (!Input::AnyKeyDown()) return false;
  Modal* top = Top(scene);
  if (!top) return false;
  const bool escape = Input::GetKeyDown(Key::Escape);
  const bool space = Input::GetKeyDown(Key::Space);
  Input::ClearFrame();  // nothing beneath the modal sees this frame's keys
  if (escape) {
    top->Press(top->escapeButton);
  } else if (space) {
    top->Press(top->spaceButton);
  }
  return true;
}

void Modal::Press(const std::string& buttonName) {
  if (buttonName.empty()) return;
  GameObject* object = gameObject->FindDescendant(buttonName);
  if (auto* button = object && object->ActiveInHierarchy() ? object->GetComponent<Button>() : nullptr) button->Click();
}

}  // namespace ash
