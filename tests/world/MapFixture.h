#pragma once

#include <string>

#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/LocationUIManager.h"
#include "world/MapComponents.h"
#include "world/MapManager.h"
#include "world/WorldComponents.h"

namespace ash::test {

// Colours that tell every level and faction apart in assertions.
inline constexpr const char* kMapColours = R"("teretoreColor":["#00FF00","#FFFF00","#FF8000","#FF0000","#808080"],
  "factionColors":["#000010","#000020","#000030","#000040","#000050","#000060","#000070"])";

// The map's behaviours on the silent audio backend, in English.
class MapFixture : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    RegisterAudioComponents();
    RegisterWorldComponents();
    RegisterMapComponents();
    Localization::SetLanguage(Localization::Language::English);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }

  // The shipped game scene with its real map screen and location panel; a new game stands at the
  // start of the route.
  void GameScene() {
    LoadScene("GameScene");
    Frames(1);
    ASSERT_NE(GameManager::Instance, nullptr);
    map = GameManager::Instance->Map;
    player = GameManager::Instance->Player;
    exploration = GameManager::Instance->Exploration;
    panel = LocationUIManager::instance;
    ASSERT_NE(map, nullptr);
    ASSERT_NE(panel, nullptr);
    if (!player->currentLocation) StandAt(map->StartingLocation());
  }

  // A map without a screen: its markers are built under the manager's own object.
  MapManager* BareMap(const std::string& records) {
    BuildLayout(GetScene(),
                std::string(R"({"name":"Map","MapManager":{)") + kMapColours + R"(,"locations":[)" + records + "]}}");
    return GetScene().FindObjectOfType<MapManager>();
  }

  // A small world with the hub, the player, the exploration manager, a map screen with a
  // 1000 x 1000 window over a 2000 x 3000 map, the location panel and a game screen. The map
  // button also carries a panel button to the game screen, which the map must replace.
  void World(const std::string& records) { WorldWith(R"("locations":[)" + records + "]"); }
  // The same world with other map settings (for instance the shipped locations file).
  void WorldWith(const std::string& mapSettings) {
    BuildLayout(GetScene(), std::string(R"({"name":"World","children":[
      {"name":"Audio","AudioManager":{"soundBG":false}},
      {"name":"Hub","GameManager":{},"PanelHierarchyController":{"level1":["MapPanel","GameScreen"],
        "level2":["LocationInfoPanel"]}},
      {"name":"Player","PlayerCharacter":{}},
      {"name":"Exploration","ExplorationManager":{"widgets":"GameScreen"}},
      {"name":"MapButton","Button":{},"PanelOpenButton":{"panel":"GameScreen"}},
      {"name":"GameScreen","active":false},
      {"name":"MapSystem","MapManager":{)") +
                                kMapColours + R"(,"mapOpener":"MapButton","zoomSpread":[0.4,2.0],)" + mapSettings +
                                R"(},
        "LocationUIManager":{"GamePanel":"GameScreen","securityColors":["#00FF00","#FFFF00","#FF8000","#FF0000"],
          "stalkerIcon":{"sprite":"star","tint":"#0000FF"},"neutralIcon":{"sprite":"circle","tint":"#999999"}}},
      {"name":"MapPanel","active":false,"children":[
        {"name":"ScrollRect","rect":[40,100,1000,1000],"ScrollView":{"horizontal":true,"vertical":true},"children":[
          {"name":"Viewport","stretch":true,"children":[
            {"name":"Content","rect":[0,0,2000,3000],"children":[
              {"name":"ZoomContent","rect":[0,0,2000,3000],"children":[
                {"name":"Markers","stretch":true},
                {"name":"PlayerMarker","rect":[0,0,50,50]}]}]}]}]},
        {"name":"ZoomText","Label":{}},
        {"name":"ZoomUpButton","Button":{}},{"name":"ZoomDownButton","Button":{}},
        {"name":"SecurityViewButton","Button":{}},{"name":"FactionViewButton","Button":{}}]},
      {"name":"LocationInfoPanel","active":false,"children":[
        {"name":"LocationNameText","Label":{}},{"name":"SubLocationNameText","Label":{}},
        {"name":"SafetyLevelText","Label":{}},{"name":"FactionText","Label":{}},{"name":"IdText","Label":{}},
        {"name":"SafetyStatusText","Label":{}},{"name":"RadiationText","Label":{}},{"name":"StepsText","Label":{}},
        {"name":"FactionIconImage","Image":{}},{"name":"SafetyBarFill","Image":{}},
        {"name":"TravelButton","Button":{},"children":[{"name":"Caption","Label":{}}]}]}]})");
    map = GetScene().FindObjectOfType<MapManager>();
    panel = LocationUIManager::instance;
    exploration = GetScene().FindObjectOfType<ExplorationManager>();
    player = GetScene().FindObjectOfType<PlayerCharacter>();
  }

  Location* Loc(int id) {
    GameObject* marker = Find("**/Location_" + std::to_string(id));
    return marker ? marker->GetComponent<Location>() : nullptr;
  }
  Color MarkerColour(int id) { return Loc(id)->MarkerImage()->color; }
  // Puts the player (and the exploration manager) at a location, as arrival does.
  void StandAt(Location* loc) {
    player->currentLocation = loc;
    exploration->SetLocation(loc);
  }
  std::string InfoText(const std::string& name) {
    return Find("World/LocationInfoPanel/" + name)->GetComponent<Label>()->text;
  }
  std::string TravelCaption() { return InfoText("TravelButton/Caption"); }
  Button* TravelButton() { return Find("World/LocationInfoPanel/TravelButton")->GetComponent<Button>(); }
  int Clicks() { return AudioBackend::Silent()->CountCalls(AudioCall::Kind::Play, "Click"); }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }
  static Color Hex(const char* text) { return *ParseColor(text); }

  MapManager* map = nullptr;
  LocationUIManager* panel = nullptr;
  ExplorationManager* exploration = nullptr;
  PlayerCharacter* player = nullptr;
};

}  // namespace ash::test
