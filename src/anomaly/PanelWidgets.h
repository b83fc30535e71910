#pragma once

#include <string_view>

#include "platform/scene/GameObject.h"

namespace ash {

// The widget of kind T on the object of that name anywhere below `under` (hidden or not), or
// null: how the field's behaviours find their part of the screen.
template <typename T>
T* FindWidget(const GameObject& under, std::string_view name) {
  GameObject* found = under.FindDescendant(name);
  return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace ash
