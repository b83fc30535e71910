#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"
#include "platform/scene/Routine.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class Location;
class PlayerCharacter;

// One card of the carousel: the location's id, whether its route is discovered (the top stripe)
// and whether its radiation gets through the player's protection (the icon). The card finds its
// parts by name when it is set up: "TopStripe", "LevelText", "RadiationIcon", "SelectedRing"; the
// background picture and the button are its own object's.
class LocationCarouselItem : public Component {
  ASH_COMPONENT(LocationCarouselItem)
 public:
  static constexpr Color kDiscoveredStripe{0.4f, 0.9f, 0.4f, 1};
  static constexpr Color kUndiscoveredStripe{0.4f, 0.4f, 0.4f, 1};

  Image* bg = nullptr;
  Image* topStripe = nullptr;
  Label* levelText = nullptr;
  Image* radiationIcon = nullptr;
  Image* selectedRing = nullptr;
  Button* button = nullptr;
  Location* location = nullptr;
  int index = -1;
  std::function<void(LocationCarouselItem&)> onSelected;

  LocationCarouselItem() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Setup(Location* loc, int idx, std::function<void(LocationCarouselItem&)> onSel, bool discovered,
             bool radiationDanger);
  void SetSelected(bool value);

 private:
  Connection click;
};

// The horizontal strip of location cards on the map screen. The card nearest the middle snaps to
// the centre and is selected; only a window of cards around it is shown; the details button opens
// the location panel for it. Swiped with a mouse or a finger (the carousel is the drag handler of
// its own scroll view, which clips and clamps), moved a card at a time with the arrow keys.
//
// Layout settings: "maxVisible", "snapSpeed", "snapAfterReleaseDelay", "securityColors" (4
// colours, Safe to Aggressive), "fallbackColor", "itemTemplate" (object name, default
// "ItemTemplate"), "detailsButton" (default "DetailsButton"), "cardWidth", "cardHeight",
// "spacing". The scroll view on the same object holds "Viewport/Content".
class LocationCarousel : public Component {
  ASH_COMPONENT(LocationCarousel)
 public:
  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
  ScrollView* scrollRect = nullptr;
  Button* detailsButton = nullptr;
  GameObject* itemTemplate = nullptr;
  struct Settings {
    std::vector<Color> securityColors;
    Color fallbackColor{0.2f, 0.2f, 0.2f, 1};
    int maxVisible = 7;
    float snapSpeed = 8.0f;
    float snapAfterReleaseDelay = 0.05f;
    float cardWidth = 130.0f;
    float cardHeight = 170.0f;
    float spacing = 13.0f;
    std::string itemTemplateName = "ItemTemplate";
    std::string detailsButtonName = "DetailsButton";
  } settings;
  std::vector<LocationCarouselItem*> items;
  int selectedIndex = -1;
  RoutineId snapRoutine{};

  LocationCarousel() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  [[nodiscard]] bool HandlesDrag() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

  void TryBuildOrDefer();
  void Build();
  void CenterOnCurrentLocation();
  void SelectIndex(int idx, bool silent = false);
  void UpdateVisibleWindow();
  void StartSnapTo(int targetIndex, bool immediate);
  Routine SnapTo(int targetIndex, bool immediate);
  Routine SnapAfterDelay();
  [[nodiscard]] int GetNearestToCenterIndex() const;
  void OpenSelectedDetails();
  [[nodiscard]] Color ColorForLocation(const Location& loc) const;
  [[nodiscard]] static bool IsRadiationDangerous(const Location& loc, const PlayerCharacter* player);
  void OnItemButtonClicked(LocationCarouselItem& item);
  void HandleGameLoaded();

  // The x of a card's centre relative to the viewport's centre, at the current scroll.
  [[nodiscard]] float CardCentreInViewport(int idx) const;
  [[nodiscard]] float ScrollX() const;
  [[nodiscard]] bool IsSnapping() const;

 private:
  Connection detailsClick;
  [[nodiscard]] float ViewportWidth() const;
  [[nodiscard]] float EdgePadding() const;
  void SetScrollX(float x);
  // Shows the cards of the window round card s (the selection, or during a swipe the card in the
  // middle) and hides the others.
  void ShowWindowAround(int s);
  void StopSnap();

  Connection gameLoaded;
};

}  // namespace ash
