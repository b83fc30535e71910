#pragma once

#include "platform/scene/GameObject.h"

namespace ash {

// Keeps its object (a top-level one) alive across scene changes.
class NotDestroyOnLoad : public Component {
  ASH_COMPONENT(NotDestroyOnLoad)
 public:
  void Start() override {
    GameObject* top = gameObject;
    while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
    top->dontDestroyOnLoad = true;
  }
};

}  // namespace ash
