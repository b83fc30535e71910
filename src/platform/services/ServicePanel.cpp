#include "platform/services/ServicePanel.h"

#include "platform/Engine.h"
#include "platform/ui/Layout.h"

namespace ash {

GameObject* BuildServicePanel(std::string_view layout) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  GameObject* parent = engine->GetScene().Find("Canvas");
  if (!parent) parent = &engine->GetScene().Root();
  return Layout::Load(layout, *parent);
}

}  // namespace ash
