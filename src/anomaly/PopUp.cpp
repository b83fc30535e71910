/*
 * Adds up scene-clock time from the moment of enabling and destroys the whole object, not just
 * this component, once deletetime is reached.
 */
#include "anomaly/PopUp.h"

#include "platform/scene/Scene.h"

namespace ash {

void PopUp::Configure(const LayoutNode& node) { deletetime = layout::Float(node, "deletetime", deletetime); }

void PopUp::OnEnable() { elapsed = 0.0f; }

void PopUp::Update() {
  elapsed += GetScene()->GetClock().deltaTime;
  if (elapsed >= deletetime) GetScene()->Destroy(gameObject);
}

}  // namespace ash
