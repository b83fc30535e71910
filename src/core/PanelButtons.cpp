/*
 * Connects button clicks to the panel controller: one component opens a named panel, the other
 * closes the top one. Neither connects anything when its object has no Button. The controller and
 * the target panel are looked up at each click, not in Awake, so they need not exist yet when the
 * button wakes.
 */
#include "core/PanelButtons.h"

#include "core/PanelHierarchyController.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"

namespace ash {

void PanelOpenButton::Configure(const LayoutNode& node) {
  panel = layout::String(node, "panel");
  over = layout::Bool(node, "over", over);
}

void PanelOpenButton::Awake() {
  auto* button = gameObject->GetComponent<Button>();
  if (!button) return;
  click = button->onClick.Connect([this] {
    auto* controller = PanelHierarchyController::Instance;
    GameObject* target = GetScene()->Root().FindDescendant(panel);
    if (!controller || !target) {
      Log::Warning("[PanelOpenButton] Немає панелі " + panel);
      return;
    }
    // ShowItemPanel leaves open panels as they are; OpenPanel closes the listed ones first.
    if (over) {
      controller->ShowItemPanel(target);
    } else {
      controller->OpenPanel(target);
    }
  });
}

void PanelCloseButton::Awake() {
  auto* button = gameObject->GetComponent<Button>();
  if (!button) return;
  click = button->onClick.Connect([] {
    if (PanelHierarchyController::Instance) PanelHierarchyController::Instance->CloseTopPanel();
  });
}

}  // namespace ash
