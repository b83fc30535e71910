#pragma once

#include <string>
#include <vector>

#include "platform/ui/ComponentFactory.h"

namespace ash {

// Knows the full-screen panels by depth and closes them from the top (also on Space/Escape).
// Layout settings name the panels: "level1": [...], "level2": [...], "level3": [...],
// "mainMenu": "MainMenuPanel", "labX": "LabXPanel" (object names, found anywhere in the scene).
class PanelHierarchyController : public Component {
  ASH_COMPONENT(PanelHierarchyController)
 public:
  static inline PanelHierarchyController* Instance = nullptr;
  std::vector<GameObject*> level3Panels;
  std::vector<GameObject*> level2Panels;
  std::vector<GameObject*> level1Panels;
  GameObject* mainMenuPanel = nullptr;
  GameObject* LabXPanel = nullptr;

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void CloseTopPanel();
  void CloseAllPanel();
  void CloseAllPanelsAndShowMainMenu();
  void MainMenuActivator();
  void OpenPanel(GameObject* panel);
  void ShowItemPanel(GameObject* panel);
  void Open_LabX();
  static bool AnyPanelActive(const std::vector<GameObject*>& panels);
  static void CloseAllPanels(const std::vector<GameObject*>& panels);
  static bool CloseAnyActivePanel(const std::vector<GameObject*>& panels);

 private:
  std::vector<std::string> level3Names, level2Names, level1Names;
  std::string mainMenuName, labXName;
};

}  // namespace ash
