/*
 * Keeps three lists of panels and shows or hides them by depth, level 3 being the topmost.
 * Configure stores only names; Awake resolves them to objects, closes every listed panel and shows
 * the main menu, so Configure has to run first. Later calls work on the active flags of the panels
 * themselves, with no separate record of what is open.
 */
#include "core/PanelHierarchyController.h"

#include "core/ExecutionOrder.h"
#include "platform/scene/Input.h"
#include "platform/scene/SingleInstance.h"

namespace ash {

namespace {

std::vector<GameObject*> Resolve(Scene& scene, const std::vector<std::string>& names) {
  std::vector<GameObject*> out;
  for (const auto& n : names) {
    // A name with no object in the scene is left out, so the list can be shorter than the one in
    // the layout.
    if (GameObject* o = scene.Root().FindDescendant(n)) out.push_back(o);
  }
  return out;
}

}  // namespace

void PanelHierarchyController::Configure(const LayoutNode& node) {
  level3Names = layout::Strings(node, "level3");
  level2Names = layout::Strings(node, "level2");
  level1Names = layout::Strings(node, "level1");
  mainMenuName = layout::String(node, "mainMenu");
  labXName = layout::String(node, "labX");
}

int PanelHierarchyController::ExecutionOrder() const { return ExecutionOrder::Early; }

void PanelHierarchyController::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  Scene& scene = *GetScene();
  level3Panels = Resolve(scene, level3Names);
  level2Panels = Resolve(scene, level2Names);
  level1Panels = Resolve(scene, level1Names);
  if (!mainMenuName.empty()) mainMenuPanel = scene.Root().FindDescendant(mainMenuName);
  if (!labXName.empty()) LabXPanel = scene.Root().FindDescendant(labXName);
  CloseAllPanel();
  MainMenuActivator();
}

void PanelHierarchyController::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void PanelHierarchyController::Update() {
  // Escape is the desktop's back key; it does what Space does.
  if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Escape)) CloseTopPanel();
}

bool PanelHierarchyController::AnyPanelActive(const std::vector<GameObject*>& panels) {
  for (auto* p : panels) {
    if (p && p->ActiveSelf()) return true;
  }
  return false;
}

void PanelHierarchyController::CloseAllPanels(const std::vector<GameObject*>& panels) {
  for (auto* p : panels) {
    if (p) p->SetActive(false);
  }
}

// Closes at most one panel, the first active one in list order, and tells the caller whether it
// did.
bool PanelHierarchyController::CloseAnyActivePanel(const std::vector<GameObject*>& panels) {
  for (auto* p : panels) {
    if (p && p->ActiveSelf()) {
      p->SetActive(false);
      return true;
    }
  }
  return false;
}

void PanelHierarchyController::CloseAllPanel() {
  CloseAllPanels(level3Panels);
  CloseAllPanels(level2Panels);
  CloseAllPanels(level1Panels);
}

void PanelHierarchyController::MainMenuActivator() {
  if (mainMenuPanel) mainMenuPanel->SetActive(true);
}

void PanelHierarchyController::CloseAllPanelsAndShowMainMenu() {
  CloseAllPanel();
  MainMenuActivator();
}

void PanelHierarchyController::CloseTopPanel() {
  // Each call closes a single layer: with a level 3 and a level 2 panel open, the first call
  // closes the level 3 one and the second the level 2 one.
  if (CloseAnyActivePanel(level3Panels)) return;
  if (CloseAnyActivePanel(level2Panels)) return;
  const bool anyLevel1 = AnyPanelActive(level1Panels);
  CloseAnyActivePanel(level1Panels);
  // The menu appears when no level 1 panel is left. With one open, it is closed and the menu
  // shows; with two open, one is closed and the other stays without the menu.
  if (!anyLevel1 || !AnyPanelActive(level1Panels)) MainMenuActivator();
}

void PanelHierarchyController::OpenPanel(GameObject* panel) {
  // Closing comes first because `panel` may itself be in a level list, and the reverse order would
  // hide it again. A null panel still closes the rest.
  CloseAllPanel();
  if (panel) panel->SetActive(true);
}

void PanelHierarchyController::ShowItemPanel(GameObject* panel) {
  if (panel) panel->SetActive(true);
}

void PanelHierarchyController::Open_LabX() { OpenPanel(LabXPanel); }

}  // namespace ash
