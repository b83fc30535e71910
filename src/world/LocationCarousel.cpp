/*
 * Builds a row of location cards in a scroll view, keeps one selected and glides it to the middle.
 * A build is tried on enabling and again on the game-loaded signal; it replaces the cards and
 * centres the current location. Clicks and arrow keys go through SelectIndex and StartSnapTo,
 * while a drag scrolls by hand and selects the nearest card shortly after release. selectedIndex
 * and a card's index are positions in items, which follows the order of the map's locations. One
 * handle, snapRoutine, stands for the running movement.
 */
#include "world/LocationCarousel.h"

#include <algorithm>
#include <cmath>

#include "core/GameContext.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"
#include "world/ColorList.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/LocationUIManager.h"
#include "world/MapManager.h"

namespace ash {

namespace {

float Smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

// --- a card -------------------------------------------------------------------------------------

void LocationCarouselItem::Setup(Location* loc, int idx, std::function<void(LocationCarouselItem&)> onSel,
                                 bool discovered, bool radiationDanger) {
  bg = gameObject->GetComponent<Image>();
  button = gameObject->GetComponent<Button>();
  Bind(topStripe, "TopStripe");
  Bind(levelText, "LevelText");
  Bind(selectedRing, "SelectedRing");
  Bind(radiationIcon, "RadiationIcon");

  location = loc;
  index = idx;
  onSelected = std::move(onSel);
  if (topStripe) topStripe->color = discovered ? kDiscoveredStripe : kUndiscoveredStripe;
  if (levelText && loc) levelText->text = std::to_string(loc->id);
  if (radiationIcon) radiationIcon->gameObject->SetActive(radiationDanger);
  if (button) {
    click = button->onClick.Connect([this] {
      if (onSelected) onSelected(*this);
    });
  }
  // Comes after the ring is bound, and hides it in case the template carries it switched on.
  SetSelected(false);
}

void LocationCarouselItem::SetSelected(bool value) {
  if (selectedRing) selectedRing->gameObject->SetActive(value);
}

// --- the strip ----------------------------------------------------------------------------------

void LocationCarousel::Configure(const LayoutNode& node) {
  settings.maxVisible = layout::Int(node, "maxVisible", settings.maxVisible);
  settings.snapSpeed = layout::Float(node, "snapSpeed", settings.snapSpeed);
  settings.snapAfterReleaseDelay = layout::Float(node, "snapAfterReleaseDelay", settings.snapAfterReleaseDelay);
  settings.fallbackColor = layout::ColorValue(node, "fallbackColor", settings.fallbackColor);
  settings.cardWidth = layout::Float(node, "cardWidth", settings.cardWidth);
  settings.cardHeight = layout::Float(node, "cardHeight", settings.cardHeight);
  settings.spacing = layout::Float(node, "spacing", settings.spacing);
  settings.itemTemplateName = layout::String(node, "itemTemplate", settings.itemTemplateName);
  settings.detailsButtonName = layout::String(node, "detailsButton", settings.detailsButtonName);
  settings.securityColors = ReadColorList(node, "securityColors", settings.securityColors, "LocationCarousel");
}

// Fills in references that are still null. The scroll view is found first because content and
// viewport are taken from it.
void LocationCarousel::Awake() {
  if (!scrollRect) scrollRect = gameObject->GetComponent<ScrollView>();
  if (scrollRect && !content) content = scrollRect->Content();
  if (scrollRect && !viewport) viewport = scrollRect->Viewport();
  if (!itemTemplate) itemTemplate = gameObject->FindDescendant(settings.itemTemplateName);
  if (!detailsButton) {
    GameObject* o = gameObject->FindDescendant(settings.detailsButtonName);
    detailsButton = o ? o->GetComponent<Button>() : nullptr;
  }
  if (itemTemplate) itemTemplate->SetActive(false);
  gameLoaded = GameContext::OnGameLoaded.Connect([this] { HandleGameLoaded(); });
}

void LocationCarousel::OnEnable() { TryBuildOrDefer(); }

void LocationCarousel::OnDisable() { StopSnap(); }

void LocationCarousel::OnDestroy() { gameLoaded.Disconnect(); }

void LocationCarousel::HandleGameLoaded() { TryBuildOrDefer(); }

void LocationCarousel::Update() {
  // A card at a time; the strip does not wrap round at its ends.
  const int step = (Input::GetKeyDown(Key::Right) ? 1 : 0) - (Input::GetKeyDown(Key::Left) ? 1 : 0);
  if (step == 0 || items.empty()) return;
  // On the last of 10 cards, Right gives clamp(10, 0, 9) = 9, the present index, so no new glide
  // starts.
  const int target = std::clamp(selectedIndex + step, 0, static_cast<int>(items.size()) - 1);
  if (target == selectedIndex) return;
  SelectIndex(target);
  StartSnapTo(target, false);
}

// Leaves the old cards alone unless the references, the template's card component and a map with
// locations are all there. The map is optional because enabling can come before a game is loaded.
void LocationCarousel::TryBuildOrDefer() {
  if (!viewport || !content || !scrollRect) {
    Log::Error("[LocationCarousel] Не заповнені посилання viewport/content/scrollRect.");
    return;
  }
  if (!itemTemplate || !itemTemplate->GetComponent<LocationCarouselItem>()) {
    Log::Error("[LocationCarousel] Не призначено шаблон картки (itemTemplate).");
    return;
  }
  const MapManager* map = GameContext::Take(&GameContext::Map, KindName(), Need::Optional);
  if (!map || map->locations.empty()) return;  // the game-loaded signal tries again
  Build();
  CenterOnCurrentLocation();
}

void LocationCarousel::Build() {
  // A running snap reads items by index across frames, so it is stopped before the cards go.
  StopSnap();
  Scene& scene = *GetScene();
  for (const auto& child : content->Children()) {
    if (!child->IsDestroyed()) scene.Destroy(child.get());
  }
  items.clear();
  selectedIndex = -1;

  const PlayerCharacter* player = GameContext::Take(&GameContext::Player, KindName());
  const MapManager* map = GameContext::Take(&GameContext::Map, KindName());
  if (!map) return;
  const auto& locations = map->locations;
  // Cards stand at fixed places (not in a layout group), so hiding the ones outside the window
  // never shifts the others. The padding lets the first and the last card reach the middle.
  const float pad = EdgePadding();
  // With the default card of 130 and spacing of 13 the pitch is 143. In a viewport 800 wide pad is
  // 335, so card 0 has its centre at 335 + 65 = 400, the middle, at scroll 0.
  const float pitch = settings.cardWidth + settings.spacing;
  const float height = content->rect.FixedSize().y;
  const float top = std::max(0.0f, (height - settings.cardHeight) / 2.0f);
  for (std::size_t i = 0; i < locations.size(); ++i) {
    Location* loc = locations[i];
    GameObject* card = Layout::Instantiate(*itemTemplate, *content);
    card->name = "Card_" + std::to_string(loc ? loc->id : static_cast<int>(i));
    card->rect.SetFixed(pad + static_cast<float>(i) * pitch, top, settings.cardWidth, settings.cardHeight);
    card->SetActive(true);
    auto* item = card->GetComponent<LocationCarouselItem>();
    if (!ASH_INVARIANT(item, "the card template was checked to carry a LocationCarouselItem")) continue;
    const int idx = static_cast<int>(i);
    item->Setup(
        loc, idx, [this](LocationCarouselItem& selected) { OnItemButtonClicked(selected); },
        loc && loc->routeDiscovered, loc && IsRadiationDangerous(*loc, player));
    if (item->bg && loc) item->bg->color = ColorForLocation(*loc);
    items.push_back(item);
  }
  const float count = static_cast<float>(locations.size());
  // Five such cards give 670 + 715 - 13 = 1372; no spacing follows the last card. The farthest
  // scroll is 1372 - 800 = 572, exactly what centres the fifth card (972 - 400).
  const float width = locations.empty() ? 0.0f : 2.0f * pad + count * pitch - settings.spacing;
  content->rect.SetFixed(content->rect.offsetMin.x, content->rect.offsetMin.y, width,
                         std::max(height, settings.cardHeight));

  if (detailsButton) {
    detailsClick = detailsButton->onClick.Connect([this] { OpenSelectedDetails(); });
  }
}

// Protection equal to the radiation per step is enough: 2 against 2 is no danger, 1.5 against 2
// is. Without a player the protection counts as 0.
bool LocationCarousel::IsRadiationDangerous(const Location& loc, const PlayerCharacter* player) {
  if (!loc.hasRadiation) return false;
  const float protection = player ? player->TotalStats().RadiationProtection : 0.0f;
  return protection < loc.radiationPerStep;
}

// The level is a position in the colour list. With two colours listed, level 2 gets the fallback,
// and so does every level when the list is empty.
Color LocationCarousel::ColorForLocation(const Location& loc) const {
  const int level = static_cast<int>(loc.safetyLevel);
  if (level >= 0 && level <= 3 && static_cast<std::size_t>(level) < settings.securityColors.size())
    return settings.securityColors[static_cast<std::size_t>(level)];
  return settings.fallbackColor;
}

// Locations are matched by pointer. Without an exploration manager, or when the place is not on
// the strip, idx stays 0 and the first card is selected.
void LocationCarousel::CenterOnCurrentLocation() {
  const ExplorationManager* exploration = GameContext::Take(&GameContext::Exploration, KindName());
  const Location* here = exploration ? exploration->currentLocation : nullptr;
  int idx = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (here && items[i]->location == here) idx = static_cast<int>(i);
  }
  SelectIndex(idx);
  StartSnapTo(idx, true);
}

void LocationCarousel::OnItemButtonClicked(LocationCarouselItem& item) {
  SelectIndex(item.index);
  StartSnapTo(item.index, false);
}

// An index outside items is ignored and the old selection stays. The old ring goes off before the
// new one comes on, so choosing the selected card again leaves its ring lit.
void LocationCarousel::SelectIndex(int idx, bool /*silent*/) {
  if (idx < 0 || idx >= static_cast<int>(items.size())) return;
  if (selectedIndex >= 0 && selectedIndex < static_cast<int>(items.size())) items[selectedIndex]->SetSelected(false);
  selectedIndex = idx;
  items[idx]->SetSelected(true);
  UpdateVisibleWindow();
}

void LocationCarousel::UpdateVisibleWindow() { ShowWindowAround(selectedIndex); }

// Takes an equal share on both sides, then widens to maxVisible, to the left first. With 10 cards
// and maxVisible 7, card 0 starts as 0..3 and grows to 0..6, card 9 starts as 6..9 and grows to
// 3..9. A maxVisible of 4 round card 5 turns 4..6 into 3..6. Below 1 the cards stay as they are.
void LocationCarousel::ShowWindowAround(int s) {
  if (settings.maxVisible < 1) return;
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  const int half = std::max(0, (settings.maxVisible - 1) / 2);
  int left = std::clamp(s - half, 0, std::max(0, n - 1));
  int right = std::clamp(s + half, 0, n - 1);
  const int want = std::min(settings.maxVisible, n);
  while (right - left + 1 < want) {
    if (left > 0) {
      --left;
    } else if (right < n - 1) {
      ++right;
    } else {
      break;
    }
  }
  for (int i = 0; i < n; ++i) items[i]->gameObject->SetActive(i >= left && i <= right);
}

void LocationCarousel::StartSnapTo(int targetIndex, bool immediate) {
  StopSnap();
  snapRoutine = StartRoutine(SnapTo(targetIndex, immediate));
}

Routine LocationCarousel::SnapTo(int targetIndex, bool immediate) {
  co_await NextFrame();  // the layout is settled
  if (targetIndex < 0 || targetIndex >= static_cast<int>(items.size())) co_return;
  // The current scroll cancels out, as CardCentreInViewport subtracts it: goal is the card's
  // centre in the content less half the viewport. In the 800 wide example card 2 gives 686 - 400 =
  // 286.
  const float goal = ScrollX() + CardCentreInViewport(targetIndex);
  if (immediate) {
    SetScrollX(goal);
    co_return;
  }
  const float start = ScrollX();
  const Clock& clock = GetScene()->GetClock();
  float t = 0.0f;
  while (t < 1.0f) {
    // Unscaled time keeps the glide independent of the game's time scale. At the default speed of
    // 8 it takes about 1/8 second: at 60 frames a second t grows by 0.133 and passes 1 on the
    // eighth step.
    t += clock.unscaledDeltaTime * settings.snapSpeed;
    // Smoothstep of a clamped t: the strip eases in and out and its last frame is the goal itself.
    SetScrollX(t >= 1.0f ? goal : start + (goal - start) * Smoothstep(t));
    co_await NextFrame();
  }
}

// The nearest card is chosen after the delay, from where the strip stands by then. A new drag or a
// click within the delay stops the routine before it chooses.
Routine LocationCarousel::SnapAfterDelay() {
  co_await WaitRealSeconds(settings.snapAfterReleaseDelay);
  const int idx = GetNearestToCenterIndex();
  SelectIndex(idx);
  co_await SnapTo(idx, false);
}

// Hidden cards do not compete, so the answer lies in the window that OnDrag moved along. With no
// shown card the result is 0, which SelectIndex ignores when the strip is empty.
int LocationCarousel::GetNearestToCenterIndex() const {
  int best = 0;
  float bestDistance = 0.0f;
  bool found = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i]->gameObject->ActiveSelf()) continue;
    const float distance = std::fabs(CardCentreInViewport(static_cast<int>(i)));
    if (!found || distance < bestDistance) {  // a tie keeps the earlier card
      best = static_cast<int>(i);
      bestDistance = distance;
      found = true;
    }
  }
  return best;
}

void LocationCarousel::OpenSelectedDetails() {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(items.size())) return;
  Location* loc = items[selectedIndex]->location;
  if (loc && LocationUIManager::instance) LocationUIManager::instance->ShowLocationInfo(*loc);
}

void LocationCarousel::OnBeginDrag(const PointerEvent& /*e*/) { StopSnap(); }

void LocationCarousel::OnDrag(const PointerEvent& e) {
  // The scroll view clamps: the strip never runs past its first or its last card.
  if (scrollRect) scrollRect->OnDrag({e.position, {e.delta.x, 0.0f}, e.pressObject, e.dragObject});
  // The window of shown cards travels with the finger: were it to stay round the selection, a long
  // swipe would find only the window's last card near the middle and snap back to it.
  int nearest = 0;
  // Hidden cards are measured too, unlike in GetNearestToCenterIndex, so the window can move on to
  // cards not shown yet. selectedIndex is left alone during the drag.
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (std::fabs(CardCentreInViewport(static_cast<int>(i))) < std::fabs(CardCentreInViewport(nearest)))
      nearest = static_cast<int>(i);
  }
  ShowWindowAround(nearest);
}

void LocationCarousel::OnEndDrag(const PointerEvent& /*e*/) {
  StopSnap();
  snapRoutine = StartRoutine(SnapAfterDelay());
}

// Negative is left of the middle, positive right of it, and an index outside items gives 0. Hidden
// cards can be measured because Build gave them fixed places.
float LocationCarousel::CardCentreInViewport(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(items.size())) return 0.0f;
  const RectTransform& r = items[idx]->gameObject->rect;
  const float centreInContent = r.offsetMin.x + r.FixedSize().x / 2.0f;
  return centreInContent - ScrollX() - ViewportWidth() / 2.0f;
}

float LocationCarousel::ScrollX() const { return scrollRect ? scrollRect->ScrollOffset().x : 0.0f; }

// Also true during the delay after a release, since the wait and the glide share one handle.
bool LocationCarousel::IsSnapping() const { return IsRoutineRunning(snapRoutine); }

float LocationCarousel::ViewportWidth() const { return viewport ? viewport->WorldRect().w : 0.0f; }

float LocationCarousel::EdgePadding() const { return std::max(0.0f, (ViewportWidth() - settings.cardWidth) / 2.0f); }

void LocationCarousel::SetScrollX(float x) {
  if (scrollRect) scrollRect->SetScrollOffset({x, 0.0f});
}

void LocationCarousel::StopSnap() {
  if (snapRoutine.Valid()) StopRoutine(snapRoutine);
  snapRoutine = {};
}

}  // namespace ash
