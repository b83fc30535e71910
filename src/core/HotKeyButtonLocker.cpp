/*
 * Locks a shortcut button by making it non-interactable and showing its icon; SetLocked changes
 * both together, and either may be absent.
 */
#include "core/HotKeyButtonLocker.h"

namespace ash {

void HotKeyButtonLocker::Configure(const LayoutNode& node) {
  lockIconName = layout::String(node, "lockIcon", lockIconName);
}

void HotKeyButtonLocker::Awake() {
  if (!button) button = gameObject->GetComponent<Button>();
  if (!lockIcon) lockIcon = gameObject->FindDescendant(lockIconName);
  if (lockIcon) lockIcon->SetActive(false);
}

void HotKeyButtonLocker::SetLocked(bool locked) {
  if (button) button->interactable = !locked;
  if (lockIcon) lockIcon->SetActive(locked);
}

}  // namespace ash
