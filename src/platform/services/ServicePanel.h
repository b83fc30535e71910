#pragma once

#include <string_view>

namespace ash {

class GameObject;

// Builds a stand-in service's full-screen layout over the running scene's "Canvas" (or its
// root), last so that it draws on top. nullptr without a running scene or layout.
GameObject* BuildServicePanel(std::string_view layout);

}  // namespace ash
