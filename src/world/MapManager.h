#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"
#include "world/Location.h"
#include "world/MapData.h"

namespace ash {

// The zone map: owns every location of the route, deals their factions and safety ratings at
// each scene start, colours their markers, keeps the player marker on the current location, and
// turns the locations' state into the save record and back.
//
// Layout settings (all optional):
//   "locationsFile": "World/Locations"   the authored locations the markers are built from
//   "locations": [ {record}, ... ]       the same records inline, instead of the file
//   "teretoreColor": [5 colours]         Safe, Neutral, Dangerous, Aggressive, plain
//   "factionColors": [7 colours]         one per Faction
//   "zoomSpread": [min, max], "zoomStep": 0.1
//   object names of the screen parts, when they differ from the field names: "mapOpener",
//   "mapPanel", "zoomContent", "zoomText", "scrollRect", "playerMarker", "markers",
//   "markerTemplate"
class MapManager : public Component {
  ASH_COMPONENT(MapManager)
 public:
  std::vector<Location*> locations;
  struct Settings {
    std::vector<Color> teretoreColor;
    std::vector<Color> factionColors;
    std::array<float, 2> zoomSpread{0.5f, 2.0f};
    float zoomStep = 0.1f;
    LayoutNode inlineLocations;
    std::string locationsFile = "World/Locations";
    std::string mapOpenerName = "MapOpener";
    std::string mapPanelName = "MapPanel";
    std::string zoomContentName = "ZoomContent";
    std::string zoomTextName = "ZoomText";
    std::string scrollRectName = "ScrollRect";
    std::string playerMarkerName = "PlayerMarker";
    std::string markersName = "Markers";
    std::string markerTemplateName = "MarkerTemplate";
  } settings;
  // What the player chose on the map; a copy starts with the plain defaults.
  bool isSecurityViewActive = true;
  bool isFactionViewActive = false;
  float zoomLevel = 1.0f;
  GameObject* zoomContent = nullptr;
  Label* zoomText = nullptr;
  Button* mapOpener = nullptr;
  GameObject* mapPanel = nullptr;
  ScrollView* scrollRect = nullptr;
  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
  GameObject* playerMarker = nullptr;

  MapManager() = default;

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // The first location in the list with that id; none (and a warning) when there is none.
  Location* GetLocationById(int locationId);
  // The location with the lowest id: where a new game begins.
  [[nodiscard]] Location* StartingLocation() const;

  void OpenMap();
  void ToggleSecurityView();
  void ToggleFactionView();
  void ZoomUp();
  void ZoomDown();
  void SetZoom(float newZoom);
  void UpdateMapVisual();
  void RefreshSafetyLevelFromRating();

  void UpdatePlayerMarker();
  void CenterOnPlayer();
  void CenterOn(GameObject* target);
  void ClampContentToBounds();
  void PlaceMarkerAtLocation(Location& loc);
  // The centre of a rectangle: x-min + width / 2, y-min + height / 2.
  [[nodiscard]] static Vec2 GetLocalCenter(const Rect& rt);

  void InitializeFactionControl();
  void InitializeLocationRatings();

  [[nodiscard]] MapData GetSaveData() const;
  // A null record changes nothing, not even the colours.
  void ApplySaveData(const MapData* data);

  // The zoom as shown: one decimal, ties to even, in the default number format ("1.2", "2").
  [[nodiscard]] static std::string ZoomDisplayText(float zoom);
  // The faction a start roll r (0..99) gives the location at list position i.
  [[nodiscard]] static Faction FactionForRoll(int position, int r);

 private:
  Connection mapOpenerClick;
  std::vector<Connection> markerClicks;
  std::vector<Connection> viewClicks;
  struct ZoomOriginal {
    Vec2 centre;
    Vec2 size;
  };
  void FindScreenParts();
  void BuildMarkers(const LayoutNode& records);
  GameObject* MakeMarker(GameObject& parent, const LayoutNode& record);
  void CollectLocations();
  void CaptureZoomOriginals(GameObject& node);
  void ApplyZoomLayout();
  void BindButtons();
  void UpdateLegendAndViewButtons();
  [[nodiscard]] Location* PlayerPlace() const;
  [[nodiscard]] GameObject* FindPart(const std::string& name) const;

  GameObject* markers = nullptr;
  Vec2 zoomContentBaseSize{0, 0};
  std::map<GameObject*, ZoomOriginal> zoomOriginals;
};

}  // namespace ash
