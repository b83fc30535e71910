// The map screen: its markers, views, zoom and the player's marker.
// Sections: markers, start rolls, look-up and save, views, zoom, player marker and centring.
#include "world/MapManager.h"

#include <algorithm>
#include <cmath>

#include "core/ExecutionOrder.h"
#include "core/GameContext.h"
#include "core/PanelButtons.h"
#include "core/PanelHierarchyController.h"
#include "platform/Invariant.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "world/ColorList.h"
#include "world/ExplorationManager.h"
#include "world/LocationUIManager.h"

namespace ash {

namespace {

// The locations file keeps its authored field order, as every layout does.
std::optional<LayoutNode> LoadOrdered(const std::string& name) {
  auto text = Assets::ReadText(name);
  if (!text) return std::nullopt;
  std::string error;
  auto node = Layout::Parse(*text, error);
  if (!node) Log::Error("[MapManager] Помилка розбору " + name + ": " + error);
  return node;
}

bool IsFixed(const RectTransform& rt) { return rt.anchorMin == rt.anchorMax; }

void SetViewButtonOutline(GameObject* button, bool active) {
  if (!button) return;
  // The view that is on is outlined in the title gold, the other in the usual button edge.
  if (auto* panel = button->GetComponent<Panel>()) {
    panel->outline = active ? Color{0xF0 / 255.0f, 0xBF / 255.0f, 0x6B / 255.0f, 1}
                            : Color{0x3C / 255.0f, 0x4B / 255.0f, 0x57 / 255.0f, 1};
  }
}

}  // namespace

void MapManager::Configure(const LayoutNode& node) {
  settings.locationsFile = layout::String(node, "locationsFile", settings.locationsFile);
  if (const LayoutNode* it = layout::List(node, "locations")) settings.inlineLocations = *it;
  settings.teretoreColor = ReadColorList(node, "teretoreColor", settings.teretoreColor, "MapManager");
  settings.factionColors = ReadColorList(node, "factionColors", settings.factionColors, "MapManager");
  if (const LayoutNode* it = layout::Find(node, "zoomSpread"); it) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[0].get<float>() <= (*it)[1].get<float>()) {
      settings.zoomSpread = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      Log::Error("[MapManager] Хибне значення 'zoomSpread'");
    }
  }
  settings.zoomStep = layout::Float(node, "zoomStep", settings.zoomStep);
  settings.mapOpenerName = layout::String(node, "mapOpener", settings.mapOpenerName);
  settings.mapPanelName = layout::String(node, "mapPanel", settings.mapPanelName);
  settings.zoomContentName = layout::String(node, "zoomContent", settings.zoomContentName);
  settings.zoomTextName = layout::String(node, "zoomText", settings.zoomTextName);
  settings.scrollRectName = layout::String(node, "scrollRect", settings.scrollRectName);
  settings.playerMarkerName = layout::String(node, "playerMarker", settings.playerMarkerName);
  settings.markersName = layout::String(node, "markers", settings.markersName);
  settings.markerTemplateName = layout::String(node, "markerTemplate", settings.markerTemplateName);
}

// The creation step replaces the opener's bindings, so it has to come after the default-order
// creation steps that bind buttons (the hub's panel buttons); its start still comes well before
// the game manager's load.
int MapManager::ExecutionOrder() const { return ExecutionOrder::Default + 1; }

GameObject* MapManager::FindPart(const std::string& name) const {
  // The map's own parts are looked for inside the map screen first, so that a same-named object
  // of another screen (every scroll view has a "Content") is never taken for them.
  if (mapPanel) {
    if (mapPanel->name == name) return mapPanel;
    if (GameObject* inside = mapPanel->FindDescendant(name)) return inside;
  }
  Scene* scene = GetScene();
  return scene ? scene->Root().FindDescendant(name) : nullptr;
}

void MapManager::FindScreenParts() {
  Scene* scene = GetScene();
  if (!ASH_INVARIANT(scene, "the map finds its parts when it wakes, inside a scene")) return;
  mapPanel = scene->Root().FindDescendant(settings.mapPanelName);
  if (GameObject* o = scene->Root().FindDescendant(settings.mapOpenerName)) mapOpener = o->GetComponent<Button>();
  zoomContent = FindPart(settings.zoomContentName);
  if (GameObject* o = FindPart(settings.zoomTextName)) zoomText = o->GetComponent<Label>();
  if (GameObject* o = FindPart(settings.scrollRectName)) scrollRect = o->GetComponent<ScrollView>();
  if (scrollRect) {
    content = scrollRect->Content();
    viewport = scrollRect->Viewport();
  }
  playerMarker = FindPart(settings.playerMarkerName);
  markers = FindPart(settings.markersName);
  if (!markers) markers = zoomContent;
}

void MapManager::Awake() {
  FindScreenParts();
  if (settings.inlineLocations.is_array()) {
    BuildMarkers(settings.inlineLocations);
  } else if (!settings.locationsFile.empty()) {
    if (auto file = LoadOrdered(settings.locationsFile)) {
      // The file's map size is the one the positions were authored against.
      if (zoomContent && file->contains("mapSize")) {
        const Vec2 authored = layout::Vec(*file, "mapSize", zoomContent->rect.FixedSize());
        zoomContent->rect.SetFixed(zoomContent->rect.offsetMin.x, zoomContent->rect.offsetMin.y, authored.x,
                                   authored.y);
      }
      if (auto list = file->find("locations"); list != file->end() && list->is_array()) {
        BuildMarkers(*list);
      } else {
        Log::Error("[MapManager] У файлі " + settings.locationsFile + " немає списку 'locations'");
      }
    }
  }
  CollectLocations();
  if (zoomContent) {
    zoomContentBaseSize = zoomContent->rect.FixedSize();
    CaptureZoomOriginals(*zoomContent);
  }
  ApplyZoomLayout();
  if (zoomText) zoomText->text = ZoomDisplayText(zoomLevel);
  if (mapOpener) {
    // The map opens itself (and draws its markers first): an authored panel opener on the same
    // button goes, while the button's other listeners (its sound) stay.
    if (auto* authored = mapOpener->gameObject->GetComponent<PanelOpenButton>()) GetScene()->Destroy(authored);
    mapOpenerClick = mapOpener->onClick.Connect([this] { OpenMap(); });
  }
  BindButtons();
}

void MapManager::Start() {
  InitializeFactionControl();
  InitializeLocationRatings();
  UpdateMapVisual();
}

void MapManager::Update() {
  if (Input::GetKeyDown(Key::F)) ToggleFactionView();
}

// --- markers -----------------------------------------------------------------------------------

void MapManager::BuildMarkers(const LayoutNode& records) {
  GameObject* parent = markers ? markers : gameObject;
  for (const auto& record : records) {
    if (!record.is_object() || !record.contains("id") || !record["id"].is_number_integer()) {
      Log::Error("[MapManager] Запис локації без цілого 'id' пропущено");
      continue;
    }
    MakeMarker(*parent, record);
  }
}

GameObject* MapManager::MakeMarker(GameObject& parent, const LayoutNode& record) {
  const int id = record["id"].get<int>();
  GameObject* marker = nullptr;
  GameObject* templ = FindPart(settings.markerTemplateName);
  if (templ && templ != &parent) {
    marker = Layout::Instantiate(*templ, parent);
  } else {
    // Without an authored template the marker is a plain round button with the id on it.
    marker = parent.CreateChild("Marker");
    marker->rect = RectTransform::Fixed(0, 0, 80, 80);
    auto* image = marker->AddComponent<Image>();
    image->sprite = "circle";
    marker->AddComponent<Button>();
    GameObject* label = marker->CreateChild("IdLabel");
    label->rect = RectTransform::Stretch();
    auto* text = label->AddComponent<Label>();
    text->align = TextAlign::Center;
    text->fontSize = 36;
    text->bold = true;
    text->color = {0.06f, 0.07f, 0.08f, 1};
  }
  marker->name = "Location_" + std::to_string(id);
  const Vec2 size = marker->rect.FixedSize();
  const Vec2 at = layout::Vec(record, "position", {size.x / 2, size.y / 2});
  marker->rect = RectTransform::Fixed(at.x - size.x / 2, at.y - size.y / 2, size.x, size.y);

  auto location = std::make_unique<Location>();
  location->Configure(record);
  auto* loc = static_cast<Location*>(marker->AddComponent(std::move(location)));
  if (Label* label = loc->IdLabel()) label->text = std::to_string(id);
  if (auto* button = marker->GetComponent<Button>()) {
    markerClicks.push_back(button->onClick.Connect([loc] {
      if (LocationUIManager::instance) LocationUIManager::instance->ShowLocationInfo(*loc);
    }));
  }
  marker->SetActive(true);
  return marker;
}

void MapManager::CollectLocations() {
  locations.clear();
  GameObject* parent = markers ? markers : gameObject;
  // Map order is the order of the markers under their parent.
  for (const auto& child : parent->Children()) {
    if (child->IsDestroyed()) continue;
    if (auto* loc = child->GetComponent<Location>()) locations.push_back(loc);
  }
}

// --- start rolls -------------------------------------------------------------------------------

Faction MapManager::FactionForRoll(int position, int r) {
  if (position < 10) {
    if (r < 60) return Faction::Neutral;
    if (r < 90) return Faction::Bandits;
    return Faction::Stalkers;
  }
  if (r < 20) return Faction::Neutral;
  if (r < 40) return Faction::Bandits;
  if (r < 55) return Faction::Stalkers;
  if (r < 70) return Faction::Military;
  if (r < 85) return Faction::Scientists;
  if (r < 95) return Faction::Hunters;
  return Faction::Mercenaries;
}

void MapManager::InitializeFactionControl() {
  for (size_t i = 0; i < locations.size(); ++i) {
    const int r = Random::Range(0, 100);
    if (locations[i]) locations[i]->ChangeFaction(FactionForRoll(static_cast<int>(i), r));
  }
}

void MapManager::InitializeLocationRatings() {
  for (size_t i = 0; i < locations.size(); ++i) {
    int rating = 0;
    if (i == 0) {
      rating = Random::Range(750, 1501);
    } else if (i < 10) {
      const int r = Random::Range(0, 100);
      rating = r <= 74 ? Random::Range(0, 750) : Random::Range(-749, 0);
    } else {
      const int r = Random::Range(0, 100);
      if (r <= 19) {
        rating = Random::Range(0, 750);
      } else if (r <= 59) {
        rating = Random::Range(-749, 0);
      } else {
        rating = Random::Range(-1500, -750);
      }
    }
    if (Location* loc = locations[i]) {
      loc->safetyRating = rating;
      loc->UpdateSafetyLevelFromRating();
    }
  }
}

// --- look-up and save --------------------------------------------------------------------------

Location* MapManager::GetLocationById(int locationId) {
  for (Location* loc : locations) {
    if (loc && loc->id == locationId) return loc;
  }
  Log::Warning(FormatIndexed("Location with id {0} not found!", {locationId}));
  return nullptr;
}

Location* MapManager::StartingLocation() const {
  Location* best = nullptr;
  for (Location* loc : locations) {
    if (loc && (!best || loc->id < best->id)) best = loc;
  }
  return best;
}

MapData MapManager::GetSaveData() const {
  MapData data;
  for (const Location* loc : locations) {
    if (loc) data.locations.push_back(loc->GetSaveData());
  }
  return data;
}

void MapManager::ApplySaveData(const MapData* data) {
  if (!data) return;
  for (const LocationData& record : data->locations) {
    if (Location* loc = GetLocationById(record.id)) loc->ApplySaveData(record);
  }
  UpdateMapVisual();
}

// --- views -------------------------------------------------------------------------------------

void MapManager::RefreshSafetyLevelFromRating() {
  for (Location* loc : locations) {
    if (loc) loc->UpdateSafetyLevelFromRating();
  }
}

void MapManager::UpdateMapVisual() {
  RefreshSafetyLevelFromRating();
  for (Location* loc : locations) {
    if (loc)
      loc->ApplyVisualStyle(isSecurityViewActive, isFactionViewActive, settings.teretoreColor, settings.factionColors);
  }
  UpdateLegendAndViewButtons();
}

void MapManager::UpdateLegendAndViewButtons() {
  if (!mapPanel) return;
  struct Group {
    const char* name;
    const std::vector<Color>* colors;
    size_t first;
    bool shown;
  };
  const bool plain = !isSecurityViewActive && !isFactionViewActive;
  for (const Group& g :
       {Group{"SecurityLegend", &settings.teretoreColor, 0, isSecurityViewActive},
        Group{"FactionLegend", &settings.factionColors, 0, !isSecurityViewActive && isFactionViewActive},
        Group{"PlainLegend", &settings.teretoreColor, 4, plain}}) {
    GameObject* legend = mapPanel->FindDescendant(g.name);
    if (!legend) continue;
    legend->SetActive(g.shown);
    // Row i shows colour i of its array, so the legend cannot drift from the markers.
    for (int i = 0; i < legend->ChildCount(); ++i) {
      GameObject* swatch = legend->Child(i)->FindChild("Swatch");
      auto* image = swatch ? swatch->GetComponent<Image>() : nullptr;
      const size_t index = g.first + static_cast<size_t>(i);
      if (image && index < g.colors->size()) image->color = (*g.colors)[index];
    }
  }
  SetViewButtonOutline(mapPanel->FindDescendant("SecurityViewButton"), isSecurityViewActive);
  SetViewButtonOutline(mapPanel->FindDescendant("FactionViewButton"), isFactionViewActive);
}

void MapManager::ToggleSecurityView() {
  isSecurityViewActive = !isSecurityViewActive;
  if (isSecurityViewActive) isFactionViewActive = false;
  UpdateMapVisual();
}

void MapManager::ToggleFactionView() {
  isFactionViewActive = !isFactionViewActive;
  if (isFactionViewActive) isSecurityViewActive = false;
  UpdateMapVisual();
}

void MapManager::BindButtons() {
  auto bind = [this](const char* name, void (MapManager::*action)()) {
    GameObject* o = mapPanel ? mapPanel->FindDescendant(name) : nullptr;
    if (auto* button = o ? o->GetComponent<Button>() : nullptr)
      viewClicks.push_back(button->onClick.Connect([this, action] { (this->*action)(); }));
  };
  bind("ZoomUpButton", &MapManager::ZoomUp);
  bind("ZoomDownButton", &MapManager::ZoomDown);
  bind("SecurityViewButton", &MapManager::ToggleSecurityView);
  bind("FactionViewButton", &MapManager::ToggleFactionView);
}

void MapManager::OpenMap() {
  if (mapPanel) {
    // Through the panel levels, so the map closes the other full screens and Space closes it.
    if (PanelHierarchyController::Instance) {
      PanelHierarchyController::Instance->OpenPanel(mapPanel);
    } else {
      mapPanel->SetActive(true);
    }
  }
  UpdateMapVisual();
  UpdatePlayerMarker();
}

// --- zoom --------------------------------------------------------------------------------------

// In double: a float product rounds 0.95f x 10 up to exactly 9.5, which then ties to 10 and shows
// "1" for a zoom just below 0.95.
std::string MapManager::ZoomDisplayText(float zoom) {
  return FloatToString(static_cast<float>(std::nearbyint(static_cast<double>(zoom) * 10.0) / 10.0));
}

void MapManager::ZoomUp() { SetZoom(zoomLevel + settings.zoomStep); }

void MapManager::ZoomDown() { SetZoom(zoomLevel - settings.zoomStep); }

void MapManager::SetZoom(float newZoom) {
  if (newZoom < settings.zoomSpread[0]) {
    newZoom = settings.zoomSpread[0];
  } else if (newZoom > settings.zoomSpread[1]) {
    newZoom = settings.zoomSpread[1];
  }
  zoomLevel = newZoom;
  ApplyZoomLayout();
  if (zoomText) zoomText->text = ZoomDisplayText(zoomLevel);
  UpdatePlayerMarker();
}

// The engine has no scale transform, so the zoom is made by resizing: the map layer takes its
// authored size times the zoom, and every fixed box on it (the location markers) has its centre
// moved to the authored centre times the zoom. For a flat map that is the same picture a scale
// would give, except that the markers keep their size and stay easy to tap.
void MapManager::CaptureZoomOriginals(GameObject& node) {
  for (const auto& child : node.Children()) {
    if (child.get() == playerMarker) continue;  // placed on its location after every zoom
    if (IsFixed(child->rect)) {
      const Vec2 size = child->rect.FixedSize();
      zoomOriginals[child.get()] = {{child->rect.offsetMin.x + size.x / 2, child->rect.offsetMin.y + size.y / 2}, size};
    } else {
      CaptureZoomOriginals(*child);  // a stretched layer (the markers' parent) follows the map
    }
  }
}

void MapManager::ApplyZoomLayout() {
  if (!zoomContent) return;
  const Vec2 scaled{zoomContentBaseSize.x * zoomLevel, zoomContentBaseSize.y * zoomLevel};
  Vec2 view{0, 0};
  if (viewport) {
    const Rect v = viewport->WorldRect();
    view = {v.w, v.h};
  }
  // A map smaller than the window is centred in it: the scrolled content never gets smaller than
  // the viewport, and the map sits in its middle.
  const Vec2 area{std::max(scaled.x, view.x), std::max(scaled.y, view.y)};
  zoomContent->rect = RectTransform::Fixed((area.x - scaled.x) / 2, (area.y - scaled.y) / 2, scaled.x, scaled.y);
  if (content && content != zoomContent)
    content->rect.SetFixed(content->rect.offsetMin.x, content->rect.offsetMin.y, area.x, area.y);
  for (auto& [object, original] : zoomOriginals) {
    const Vec2 c{original.centre.x * zoomLevel, original.centre.y * zoomLevel};
    object->rect =
        RectTransform::Fixed(c.x - original.size.x / 2, c.y - original.size.y / 2, original.size.x, original.size.y);
  }
  ClampContentToBounds();
}

// --- player marker and centring -----------------------------------------------------------------

Location* MapManager::PlayerPlace() const {
  const ExplorationManager* exploration = GameContext::Take(&GameContext::Exploration, KindName());
  return exploration ? exploration->currentLocation : nullptr;
}

void MapManager::UpdatePlayerMarker() {
  Location* here = PlayerPlace();
  if (!here || !playerMarker) return;
  PlaceMarkerAtLocation(*here);
  if (GameObject* parent = playerMarker->Parent()) playerMarker->SetSiblingIndex(parent->ChildCount() - 1);
  CenterOnPlayer();
}

Vec2 MapManager::GetLocalCenter(const Rect& rt) { return {rt.x + rt.w / 2, rt.y + rt.h / 2}; }

void MapManager::PlaceMarkerAtLocation(Location& loc) {
  if (!playerMarker || !loc.gameObject) return;
  GameObject* anchor = loc.playerAnchor ? loc.playerAnchor : loc.gameObject;
  const Vec2 world = GetLocalCenter(anchor->WorldRect());
  const Rect parent = playerMarker->Parent() ? playerMarker->Parent()->WorldRect() : Rect{};
  const Vec2 size = playerMarker->rect.FixedSize();
  playerMarker->rect =
      RectTransform::Fixed(world.x - parent.x - size.x / 2, world.y - parent.y - size.y / 2, size.x, size.y);
}

void MapManager::CenterOnPlayer() {
  if (playerMarker && viewport && content) CenterOn(playerMarker);
}

// The scroll view keeps the content's top-left at minus its scroll offset, clamped to
// [0, content - viewport]. A centred content position p (0 = content centre on the viewport
// centre) is the offset (content - viewport) / 2 - p, so moving the content by -(target -
// viewport centre) is raising the offset by the same amount, and the clamp to
// [-(c - v) / 2, (c - v) / 2] is the scroll view's own clamp. A map narrower than the window is
// already centred inside a content of the window's size (ApplyZoomLayout), where the offset can
// only be 0.
void MapManager::CenterOn(GameObject* target) {
  if (!target || !viewport || !content || !scrollRect) return;
  if (Scene* scene = GetScene()) scene->ApplyLayouts();
  const Rect view = viewport->WorldRect();
  const Rect area = content->WorldRect();
  const Vec2 inContent = GetLocalCenter(target->WorldRect()) - Vec2{area.x, area.y};
  scrollRect->SetScrollOffset(inContent - Vec2{view.w / 2, view.h / 2});
  ClampContentToBounds();
}

void MapManager::ClampContentToBounds() {
  if (!scrollRect || !viewport || !content) return;
  scrollRect->SetScrollOffset(scrollRect->ScrollOffset());
}

}  // namespace ash
