#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/ItemInstance.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "player/PlayerClassData.h"

namespace ash {

class PlayerCharacter;

// Knows the character classes and gives the chosen one to the player. It sits on an always-active
// object above the selection screen and shows that screen when a new game has loaded.
// Layout settings: "folder" (data folder of the class records, default "Classes"; empty keeps
// what code put into classDefinitions) and "selectionPanel" (object name of the selection screen
// below this object, default "ClassSelectionPanel").
class ClassManager : public Component {
  ASH_COMPONENT(ClassManager)
 public:
  static inline ClassManager* Instance = nullptr;

  std::vector<PlayerClassInfo> classDefinitions;  // display order
  std::map<PlayerClass, PlayerClassInfo> classInfoDict;
  struct Settings {
    std::string folder = "Classes";
    std::string selectionPanelName = "ClassSelectionPanel";
  } settings;
  GameObject* selectionPanel = nullptr;
  // Starting items the backpack refused. A new game's backpack is empty, far from the bound at
  // which the backpack refuses (below it a full one keeps the surplus past its end), but a
  // refused item stays with the caller, and a starting kit must never vanish, so any such item is
  // kept here rather than dropped.
  std::vector<std::unique_ptr<ItemInstance>> undeliveredItems;

  ClassManager() = default;

  void Configure(const LayoutNode& node);
  // After the item registry, whose definitions the records name.
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void OnDestroy() override;

  // Fills classInfoDict from classDefinitions; a later record of the same class wins.
  void BuildClassInfoDict();
  [[nodiscard]] const PlayerClassInfo* GetClassInfo(PlayerClass cls) const;
  // Sets the player's class and puts a fresh item of every starting definition into the backpack.
  // A class without a record changes nothing.
  void ApplyClassToPlayer(PlayerCharacter* player, PlayerClass selectedClass);

  // Whether the game is a new one, which starts on the class selection: no save was loaded (a
  // loaded game has its class already) and no class has been chosen since the scene loaded.
  [[nodiscard]] bool IsNewGame() const;

  // Shows the selection screen; the screen hides itself once a class is chosen.
  void ShowClassSelection();

 private:
  void OnGameLoaded();

  bool classChosen = false;
  Connection gameLoaded;
};

}  // namespace ash
