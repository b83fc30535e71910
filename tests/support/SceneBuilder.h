#pragma once

#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"

namespace ash::test {

// Builds objects from an inline layout (JSON text) under the scene root, as a scene file would.
inline GameObject* BuildLayout(Scene& scene, const std::string& json) {
  return Layout::Build(LayoutNode::parse(json), scene.Root());
}

}  // namespace ash::test
