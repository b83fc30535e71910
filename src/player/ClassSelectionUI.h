#pragma once

#include <string>
#include <vector>

#include "items/ItemBase.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerClassData.h"

namespace ash {

// The class selection screen of a new game: one card a class offered, the chosen class's
// portrait, name, description, bonuses and starting kit, and the button that sets out with it.
// The records come from ClassManager::Instance. Widgets are found below this object by their
// field names in PascalCase (DescriptionText, ImageObj, ClassButtonParent, ...); ClassNameText
// shows the chosen class's name. A card is a copy of ClassButtonTemplate with a "Caption" label
// and a "Portrait" image; a kit tile is a copy of ItemClassHaveTemplate.
// Layout setting: "numberOfAvailableClasses" (default 3).
class ClassSelectionUI : public Component {
  ASH_COMPONENT(ClassSelectionUI)
 public:
  Label* descriptionText = nullptr;
  Label* bonusesText = nullptr;
  Label* itemsText = nullptr;
  Image* imageObj = nullptr;
  Button* continueButton = nullptr;
  GameObject* classButtonParent = nullptr;
  GameObject* classButtonTemplate = nullptr;
  GameObject* itemClassHaveParent = nullptr;
  GameObject* itemClassHaveTemplate = nullptr;
  struct Settings {
    int numberOfAvailableClasses = 3;
  } settings;
  PlayerClass selectedClass = PlayerClass::Stalker;

  Label* classNameText = nullptr;
  std::vector<Button*> classButtons;  // the cards, in record order

  ClassSelectionUI() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  // The screen's first showing builds the cards.
  void Start() override;

  // One card per offered record; one frame later the first one is selected.
  void GenerateClassButtons();
  void OnClassSelected(int classIndex);
  // Cards show their class's name; the selected one in brackets.
  void UpdateClassButtonTexts(int selectedIndex);
  void DisplayClassItems(const std::vector<const ItemBase*>& items);
  // Gives the selected class to the player and leaves for the hub.
  void OnContinue();

  // The bonus lines of a record, in their fixed order; empty when it has none.
  [[nodiscard]] static std::string FormatBonuses(const PlayerClassInfo& info);
  // A fraction as a percentage: 0.15 reads "15", 0.125 reads "12.5".
  [[nodiscard]] static std::string PercentText(float fraction);

 private:
  Routine SelectFirstClassNextFrame();
  Connection continueClick;
  std::vector<Connection> cardClicks;
};

}  // namespace ash
