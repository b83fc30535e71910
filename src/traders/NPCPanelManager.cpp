/*
 * Switches between the NPC tabs and scrolls the view back to the top. Awake pairs each button with
 * its panel in panelMap; a click, or enabling the screen, runs ShowOnlyThisNPC over those pairs
 * and then starts the scroll routine, which moves the view a little each frame.
 */
#include "traders/NPCPanelManager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "traders/TraderUi.h"

namespace ash {

void NPCPanelManager::Configure(const LayoutNode& node) {
  settings.activeColor = layout::ColorValue(node, "activeColor", settings.activeColor);
  settings.inactiveColor = layout::ColorValue(node, "inactiveColor", settings.inactiveColor);
  settings.activeTextColor = layout::ColorValue(node, "activeTextColor", settings.activeTextColor);
  settings.inactiveTextColor = layout::ColorValue(node, "inactiveTextColor", settings.inactiveTextColor);
}

void NPCPanelManager::Awake() {
  medicPanel = gameObject->FindDescendant("MedicPanel");
  technicianPanel = gameObject->FindDescendant("TechnicianPanel");
  traderPanel = gameObject->FindDescendant("TraderPanel");
  workshopPanel = gameObject->FindDescendant("WorkshopPanel");
  Bind(medicButton, "MedicButton");
  Bind(technicianButton, "TechnicianButton");
  Bind(traderButton, "TraderButton");
  Bind(workshopButton, "WorkshopButton");
  Bind(scrollRect, "ScrollRect");
  panelMap = {{medicButton, medicPanel},
              {technicianButton, technicianPanel},
              {traderButton, traderPanel},
              {workshopButton, workshopPanel}};
  buttonClicks.clear();
  for (const auto& [button, panel] : panelMap) {
    if (button) buttonClicks.push_back(button->onClick.Connect([this, b = button] { ShowOnlyThisNPC(b); }));
  }
}

void NPCPanelManager::OnEnable() { ShowOnlyThisNPC(medicButton); }

// Button and panel are checked separately, so a missing widget of one tab does not stop the others
// from switching.
void NPCPanelManager::ShowOnlyThisNPC(Button* activeButton) {
  TraderUi::Play("Click");
  for (const auto& [button, panel] : panelMap) {
    const bool active = button == activeButton;
    if (panel) panel->SetActive(active);
    if (!button) continue;
    if (auto* image = button->gameObject->GetComponent<Image>())
      image->color = active ? settings.activeColor : settings.inactiveColor;
    if (Label* caption = TraderUi::Caption(button))
      caption->color = active ? settings.activeTextColor : settings.inactiveTextColor;
  }
  SmoothScrollToTop(0.4f);
}

// Scroll offsets grow downwards while this position grows upwards: an offset of 200 in a range of
// 800 gives 0.75. Without a scroll view or anything to scroll it counts as the top, which also
// avoids dividing by zero.
float NPCPanelManager::VerticalPosition() const {
  if (!scrollRect) return 1.0f;
  const float range = scrollRect->MaxOffset().y;
  return range > 0.0f ? 1.0f - scrollRect->ScrollOffset().y / range : 1.0f;
}

void NPCPanelManager::SetVerticalPosition(float position) {
  if (!scrollRect) return;
  const Vec2 offset = scrollRect->ScrollOffset();
  scrollRect->SetScrollOffset({offset.x, (1.0f - std::clamp(position, 0.0f, 1.0f)) * scrollRect->MaxOffset().y});
}

// The running scroll is stopped first, or two routines would both set the position each frame.
void NPCPanelManager::SmoothScrollToTop(float duration) {
  if (IsRoutineRunning(scrollRoutine)) StopRoutine(scrollRoutine);
  if (IsActiveAndEnabled()) scrollRoutine = StartRoutine(ScrollToTop(duration));
}

Routine NPCPanelManager::ScrollToTop(float duration) {
  // The start is read a frame after the switch, not in the call that toggled the panels.
  co_await NextFrame();
  const float start = VerticalPosition();
  if (std::fabs(start - 1.0f) < 0.001f) {
    SetVerticalPosition(1.0f);
    co_return;
  }
  float t = 0.0f;
  while (true) {
    // Unscaled time keeps the scroll moving at its own pace when game time is slowed or paused.
    t += Time::UnscaledDeltaTime();
    if (t >= duration) break;
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    // Eases in and out: a quarter of the way through the time, k = 0.25 gives s = 0.15625, and k =
    // 0.5 gives 0.5.
    const float s = 3 * k * k - 2 * k * k * k;
    SetVerticalPosition(start + (1.0f - start) * s);
    co_await NextFrame();
  }
  // Lands exactly on the top whatever the last frame's length. A duration of 0 comes here at once,
  // before the division by it.
  SetVerticalPosition(1.0f);
}

}  // namespace ash
