#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace ash {

// "ConfirmDialog": "Message", "YesButton", "NoButton". Shows the question; Yes runs `onYes`, No
// (or Escape) only closes the dialog.
void AskToConfirm(Component& asker, const std::string& dialogName, const std::string& question,
                  std::function<void()> onYes);

}  // namespace ash
