#include "labx/LabXComponents.h"

#include "labx/LabShopItemUI.h"
#include "labx/LabXManager.h"
#include "labx/LabXUIController.h"
#include "labx/TrackEntryUI.h"
#include "platform/ui/Widgets.h"

namespace ash {

void LabXOpenButton::Awake() {
  auto* button = gameObject->GetComponent<Button>();
  if (!button) return;
  button->onClick.Subscribe([] {
    if (LabXManager::Instance) LabXManager::Instance->OpenEntryUI();
  });
}

void RegisterLabXComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<LabXManager>();
  ComponentFactory::Register<LabXUIController>();
  ComponentFactory::Register<LabShopItemUI>();
  ComponentFactory::Register<TrackEntryUI>();
  ComponentFactory::Register<LabXOpenButton>();
}

}  // namespace ash
