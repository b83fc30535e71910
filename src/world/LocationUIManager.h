#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"
#include "world/Location.h"

namespace ash {

// A faction's emblem: a painted picture by name, in the faction's colour.
struct FactionEmblem {
  std::string sprite;
  Color tint{1, 1, 1, 1};
};

// The location panel: names, faction, safety, radiation and the steps a trip would take, and the
// one travel button. It sits on an always-active object and shows and hides the panel object.
//
// Layout settings: object names "infoPanel" (default "LocationInfoPanel"), "MapPanel",
// "GamePanel"; "securityColors": [4 colours, Safe to Aggressive]; the emblems "stalkerIcon",
// "banditIcon", "militaryIcon", "scientistsIcon", "huntersIcon", "mercenariesIcon", "neutralIcon",
// each { "sprite": "shield", "tint": "#RRGGBB" }. The labels and pictures are found inside the
// panel by their field names in PascalCase (LocationNameText, TravelButton, SafetyBarFill, ...).
class LocationUIManager : public Component {
  ASH_COMPONENT(LocationUIManager)
 public:
  static inline LocationUIManager* instance = nullptr;

  GameObject* MapPanel = nullptr;
  GameObject* GamePanel = nullptr;
  GameObject* infoPanel = nullptr;
  Label* locationNameText = nullptr;
  Label* subLocationNameText = nullptr;
  Label* safetyLevelText = nullptr;
  Label* factionText = nullptr;
  Label* idText = nullptr;
  Button* travelButton = nullptr;
  Location* selectedLocation = nullptr;
  Image* factionIconImage = nullptr;
  Image* safetyBarFill = nullptr;
  Label* safetyStatusText = nullptr;
  Label* radiationText = nullptr;
  Label* stepsText = nullptr;
  struct Settings {
    FactionEmblem stalkerIcon;
    FactionEmblem banditIcon;
    FactionEmblem militaryIcon;
    FactionEmblem scientistsIcon;
    FactionEmblem huntersIcon;
    FactionEmblem mercenariesIcon;
    FactionEmblem neutralIcon;
    std::vector<Color> securityColors;
    std::string infoPanelName = "LocationInfoPanel";
    std::string mapPanelName = "MapPanel";
    std::string gamePanelName = "GamePanel";
  } settings;
  std::map<Faction, FactionEmblem> factionIcons;

  LocationUIManager() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowLocationInfo(Location& loc);
  void HideLocationInfo();
  void UpdateMoveOnButton(Location& loc);
  void TravelToLocation();
  // Trip length from the player's current location.
  [[nodiscard]] int CalculateStepsToLocation(const Location& target) const;
  // The same from a given origin. Without an origin (a player placed nowhere) no location counts
  // as ahead of it, so the trip costs its base alone.
  [[nodiscard]] static int CalculateStepsToLocation(const Location* origin, const Location& target);
  [[nodiscard]] static int CalculateStepsToLocation(const Location& origin, const Location& target) {
    return CalculateStepsToLocation(&origin, target);
  }
  [[nodiscard]] static float SafetyMultiplier(SafetyLevel level);

 private:
  Connection travelClick;
  [[nodiscard]] Location* PlayerLocation() const;
  [[nodiscard]] bool IsReachable(const Location& loc) const;
  static void SetButtonCaption(Button& button, const std::string& text);
  void PlayClick() const;
  // A tap on the travel button that cannot act: why not.
  void SayWhyNoTravel() const;

  Connection travelRefused;
};

}  // namespace ash
