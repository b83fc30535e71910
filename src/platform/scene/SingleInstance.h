#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ash {

// A scene's one object of a kind, reached through a static pointer: the first to wake takes
// the pointer; a later one (a second copy in a newly loaded scene) removes its own object.
template <typename T>
bool ClaimSingleInstance(T*& instance, T& self) {
  if (instance && instance != &self) {
    if (Scene* scene = self.GetScene()) scene->Destroy(self.gameObject);
    return false;
  }
  instance = &self;
  return true;
}

template <typename T>
void ReleaseSingleInstance(T*& instance, const T& self) {
  if (instance == &self) instance = nullptr;
}

}  // namespace ash
