/*
 * Walks through the game's screens on each canvas shape and measures what a finger can press
 * there. A test loads the scene, plays its way to a screen by script and calls Check, which lays
 * the scene out, gathers the shown targets and reports those that are too small or outside the
 * safe area. The fixture remembers what it has reported and counts the screens checked; each test
 * ends by comparing that count with the number it meant to visit, so a screen that did not open
 * cannot go unnoticed. The steps of a test build on one another, so moving one changes what the
 * later ones find.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anomaly/AnomalyFixture.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ui/ItemSlotUI.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/CanvasCases.h"
#include "support/GameSceneTest.h"
#include "support/LabXReady.h"

namespace ash::test {
namespace {

// A finger is 48 dp wide: 126 pixels of the 1080-wide canvas.
constexpr float kMinTarget = 126.0f;

// Anything a finger presses: an object with a component that takes taps or drags.
bool TakesPointer(const GameObject& object) {
  // A disabled component does not count, so an object whose only handler is switched off is no
  // target.
  return std::any_of(object.Components().begin(), object.Components().end(),
                     [](const auto& c) { return c->Enabled() && (c->HandlesClick() || c->HandlesDrag()); });
}

// Walks the tree depth first. An inactive or destroyed object ends its whole branch, while one
// that is merely invisible, not interactable or without a handler is left out itself but still has
// its children visited.
void CollectTargets(const GameObject& object, std::vector<const GameObject*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (object.IsVisible() && IsInteractableInTree(object) && TakesPointer(object)) out.push_back(&object);
  for (const auto& child : object.Children()) CollectTargets(*child, out);
}

// Every screen of the game visited as a player reaches it, on each canvas of kCanvasCases, with
// every shown tap target measured on the real layouts: large enough, and on the canvas clear of
// the safe insets. A target at fault is reported once, on the first screen that shows it.
// With ASH_SCREENS=DIR set, each screen is also written to DIR/<canvas>/<screen>.png.
class TapTargetsTest : public QuietGameTest, public ::testing::WithParamInterface<CanvasCase> {
 protected:
  void SetUp() override {
    QuietGameTest::SetUp();
    engine->SetCanvasShape(GetParam().shape);
  }
  // Measures what is shown now. `screen` must be visible and hold at least one target, so that a
  // screen that failed to open does not pass unseen.
  void Check(const std::string& screen, const std::string& shownPath) {
    // The path is looked up first, and an early return leaves `screens` as it was, so the total at
    // the end of the test fails as well.
    GameObject* shown = Find(shownPath);
    if (!shown || !shown->IsVisible()) {
      ADD_FAILURE() << screen << ": " << shownPath << " is not shown";
      return;
    }
    GetScene().ApplyLayouts();
    std::vector<const GameObject*> targets;
    // Gathered from the root, not from `shown`, so that targets of other panels visible at the
    // same time are measured too.
    CollectTargets(GetScene().Root(), targets);
    int own = 0;
    const Rect safe = GetScene().SafeRect();
    for (const GameObject* target : targets) {
      // Adds one for the screen itself or a target inside it; with none, the panel is visible but
      // offers nothing to press.
      own += shown == target || shown->IsAncestorOf(target);
      const Rect r = target->WorldRect();
      // The smaller side decides, with half a pixel allowed for rounding: 300 x 125.5 passes, 300
      // x 125 does not. The insert comes last in the condition, so a target is remembered only
      // once it has failed.
      if (std::min(r.w, r.h) < kMinTarget - 0.5f && reported.insert(target->Path()).second)
        ADD_FAILURE() << screen << ": " << target->Path() << " is " << r.w << " x " << r.h << " px";
      // What a list scrolled away hides does not count; what shows must be where a finger reaches.
      if (!ShownInsideSafeArea(*target, GetScene()) && reported.insert(target->Path() + " outside").second) {
        const Rect seen = ShownPart(*target);
        ADD_FAILURE() << screen << ": " << target->Path() << " shows at " << seen.x << ", " << seen.y << " (" << seen.w
                      << " x " << seen.h << ") outside the safe area " << safe.x << ", " << safe.y << " (" << safe.w
                      << " x " << safe.h << ")";
      }
    }
    EXPECT_GT(own, 0) << screen << ": no tap target under " << shownPath;
    ++screens;
    Shoot(screen);
  }
  void Shoot(const std::string& screen) {
    const char* folder = std::getenv("ASH_SCREENS");
    // An unset or empty variable means that no pictures are wanted.
    if (!folder || !*folder) return;
    std::string file;
    // Whatever is not a letter or digit becomes a dash, so "map, faction view" is saved as
    // "map--faction-view". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char c : screen) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    const std::filesystem::path dir = std::filesystem::path(folder) / GetParam().name;
    std::filesystem::create_directories(dir);
    Renderer renderer(GetScene());
    std::string error;
    EXPECT_TRUE(renderer.SavePng((dir / (file + ".png")).string(), error)) << error;
  }
  // A tap in the middle of an object, through the pointer dispatch (item slots are no buttons).
  void TapOn(const std::string& path) {
    GameObject* target = Find(path);
    ASSERT_NE(target, nullptr) << path;
    TapOn(*target);
  }
  // Lays the scene out before reading the rectangle, as the tap goes to a point and not to an
  // object. The wait gives the screen time to answer and keeps two taps in a row apart.
  void TapOn(const GameObject& target) {
    GetScene().ApplyLayouts();
    const Rect r = target.WorldRect();
    driver->Tap({r.x + r.w / 2, r.y + r.h / 2});
    Wait(0.5f);
  }
  // Needs the game scene loaded and its class choice open. The player is fetched after the choice,
  // and Give and the tests rely on that pointer.
  void StartGame() {
    Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
  }
  // A slot of zero or more wears the item; the default of -1 puts it in the backpack, which must
  // have room.
  void Give(const char* id, int level, int slot = -1) {
    auto item = std::make_unique<ItemInstance>(ItemDatabase::GetById(id), level);
    if (slot >= 0) {
      player->equipment->SetItem(slot, std::move(item));
    } else {
      ASSERT_TRUE(player->inventory->TryAddItem(item));
    }
  }

  // Belongs to the fixture, so it starts empty for each test and canvas: a fault is reported again
  // on the next canvas.
  std::set<std::string> reported;
  int screens = 0;
  PlayerCharacter* player = nullptr;
};

TEST_P(TapTargetsTest, TitleScreensAndTheirDialogs) {
  // Two saves first, so that the title offers a backup to restore and asks before starting over.
  LoadScene("GameScene");
  Frames(2);
  StartGame();
  Script("pause\nresume\nframes 1");
  // The purse is changed between the two saves so that they differ.
  player->currentMoney += 10;
  Script("pause\nresume\nframes 1\nclick **/MainMenuPanel/MenuButton\nwait 2.6");

  Check("title", "**/TitleMenu");
  Script("click **/TitleMenu/SettingsButton\nframes 2");
  Check("title settings and backups", "**/SettingsPanel");
  Script("click **/Backups/**/Rows/Backup0/RestoreButton\nframes 1");
  Check("restore confirmation", "**/ConfirmDialog/Box");
  Script("click **/ConfirmDialog/**/NoButton\nframes 1\nkey Space\nframes 1");
  Script("click **/TitleMenu/NewGameButton\nframes 1");
  Check("new game confirmation", "**/ConfirmDialog/Box");
  Script("click **/ConfirmDialog/**/NoButton\nframes 1");
  Script("click **/TitleMenu/HelpButton\nframes 1");
  Check("questions", "**/HelpPanel");
  Script("click **/HelpPanel/Questions/Radiation/QuestionButton\nframes 1");
  Check("answer", "**/HelpPanel/PanelAnswer");
  EXPECT_EQ(screens, 6);
}

TEST_P(TapTargetsTest, HubMapAndPlaces) {
  LoadScene("GameScene");
  Frames(2);
  // Has to come before StartGame, which makes the choice and closes this panel.
  Check("class choice", "**/ClassSelectionPanel");
  StartGame();
  Check("hub", "**/MainMenuPanel");
  Script("click **/HubButtons/MapButton\nframes 2");
  Check("map", "**/MapPanel");
  Script("click **/MapPanel/FactionViewButton\nframes 1");
  // The same panel again: the faction view may show other targets than the first one.
  Check("map, faction view", "**/MapPanel");
  Script("click **/MapPanel/LocationCarousel/DetailsButton\nframes 1");
  Check("location panel from the cards", "**/LocationInfoPanel/Card");
  Script("key Space\nframes 1\nclick **/Location_2\nframes 1");
  Check("location panel from a marker", "**/LocationInfoPanel/Card");
  EXPECT_EQ(screens, 6);
}

TEST_P(TapTargetsTest, ExplorationFightsAndTheField) {
  LoadScene("GameScene");
  Frames(2);
  StartGame();
  // A charged detector offers the anomaly field on the exploration screen.
  auto detector = std::make_unique<ItemInstance>(ItemDatabase::GetById("detector_tin_clicker"), 1);
  // The charge has to be set before the move below, which leaves `detector` null.
  detector->detectorCharge = 1000;
  player->equipment->SetItem(static_cast<int>(EquipmentSlotType::Detector), std::move(detector));
  Script("click **/HubButtons/ExploreButton\nframes 2");
  EXPECT_TRUE(Find("**/ExplorationPanel/AnomalyStartButton")->IsVisible());
  Check("exploration", "**/ExplorationPanel");
  Script("key Space\nframes 1\nclick **/HubButtons/MapButton\nframes 2\nclick **/Location_2\nframes 1");
  Script("click **/LocationInfoPanel/**/TravelButton\nframes 2");
  Check("travelling", "**/ExplorationPanel/TravelStatus");
  Script("key Space\nframes 1");
  Script("fight ash_hound 3\nframes 2");
  Check("battle", "**/BattlePanel");
  Script("click **/BattlePanel/**/EscapeButton\nwait 2\nframes 2");
  Script("anomaly 5 1\nframes 2");
  Check("anomaly field", "**/AnomalyPanel");
  // A step onto radiation with one life left ends the search and offers a life for an ad.
  auto* grid = GetScene().FindObjectOfType<GridManager>(true);
  ASSERT_NE(grid, nullptr);
  // The field is cleared so that the step from {0, 2} to its neighbour {1, 2} meets only the
  // radiation placed there, and one life is not enough to survive it.
  ClearField(*grid, {0, 2});
  grid->playerHealth = 1;
  // The cell takes both the anomaly itself and the property that marks it as holding one.
  grid->CellAt({1, 2})->anomaly = Anomaly{AnomalyType::Radiation};
  grid->CellAt({1, 2})->AddProperty(CellProperty::Anomaly);
  Script("click **/Cell_1_2\nframes 2");
  EXPECT_TRUE(Find("**/AnomalyPanel/**/NewLifebtn")->IsVisible());
  Check("anomaly field, lost", "**/AnomalyPanel");
  // The small field is left first. The large one is checked because its cells do not all fit the
  // view, and only their shown part is held against the safe area.
  Script("key Space\nframes 2\nanomaly 30 3\nframes 2");
  Check("large anomaly field", "**/AnomalyPanel");
  EXPECT_EQ(screens, 6);
}

TEST_P(TapTargetsTest, BackpackTradersAndWorkshop) {
  LoadScene("GameScene");
  Frames(2);
  StartGame();
  Give("helmet_felt_hood", 3);
  // Worn at level 5 while the one above is carried at level 3: the comparison needs two items for
  // the same slot.
  Give("helmet_felt_hood", 5, static_cast<int>(EquipmentSlotType::Helmet));
  Script("click **/HubButtons/BackpackButton\nframes 2");
  Check("backpack", "**/BackpackPanel");
  Script("click **/BackpackPanel/EquipmentCard/RarityButton\nframes 1");
  Check("rarity chances", "**/RarityChancePanel/Card");
  Script("key Space\nframes 1");
  TapOn("**/EquipmentSlots/Helmet");
  Check("item panel", "**/ItemInfoPanel/Card");
  // A carried helmet beside the worn one offers the comparison.
  Script("key Space\nframes 1");
  // The carried hood's slot is not known, so the grid is searched for it. Empty slots have no
  // item, and the worn hood is not in this grid.
  for (ItemSlotUI* slot : Find("**/BackpackGrid")->GetComponentsInChildren<ItemSlotUI>()) {
    const ItemInstance* item = slot->Item();
    if (item && item->baseData->uniqueId == "helmet_felt_hood") TapOn(*slot->gameObject);
  }
  EXPECT_TRUE(Find("**/ItemInfoPanel/**/CompareButton")->IsVisible());
  Check("item panel with comparison", "**/ItemInfoPanel/Card");
  // The first Space closes the item panel, the second the backpack, which brings back the hub and
  // its buttons.
  Script("key Space\nframes 1\nkey Space\nframes 1\nclick **/HubButtons/TradersButton\nframes 1");
  // Workshop stays last because the step after the loop picks a row on its screen.
  for (const char* tab : {"Medic", "Technician", "Trader", "Workshop"}) {
    Script(std::string("click **/TradersPanel/Tabs/") + tab + "Button\nframes 1");
    Check(std::string("traders: ") + tab, "**/TradersPanel");
    if (std::string(tab) == "Trader") {
      Script("click **/TraderPanel/**/ToBuyBackSwicher\nframes 1");
      Check("traders: buy back", "**/TradersPanel");
    }
  }
  Script("click **/WorkshopScreen/ItemListParent/Row_0/SelectButton\nframes 1");
  Check("workshop detail", "**/TradersPanel/SelectedItemModal/Card");
  // Four backpack screens, four tabs, the buy-back list and the workshop detail.
  EXPECT_EQ(screens, 10);
}

TEST_P(TapTargetsTest, ShopSettingsPromoAndAds) {
  LoadScene("GameScene");
  Frames(2);
  StartGame();
  Script("click **/HubButtons/ShopButton\nframes 2");
  Check("shop", "**/ShopPanel");
  Script("click **/ShopPanel/MoneyPack0\nframes 1");
  Check("store confirmation", "**/StoreConfirmPanel/Dialog");
  Script("click **/StoreConfirmPanel/**/CancelButton\nframes 1\nkey Space\nframes 1");
  Script("click **/HubButtons/SettingsButton\nframes 1");
  Check("settings", "**/SettingsPanel");
  Script("click **/SettingsPanel/PromoCodeButton\nframes 1");
  Check("promo code", "**/PromoCodePanel");
  // Two saves that differ, so the game's backups panel has a row to restore.
  Script("key Space\nframes 1\npause\nresume");
  player->currentMoney += 1.0f;
  Script("pause\nresume\nclick **/SettingsPanel/BackupsButton\nframes 1");
  Check("backups in the game", "**/BackupsPanel");
  Script("click **/BackupsPanel/**/Backup0/RestoreButton\nframes 1");
  Check("restore confirmation in the game", "**/ConfirmDialog/Box");
  // Goes back one layer at a time, from the dialog to the backups, the settings and then the hub,
  // where the help button is.
  Script("key Escape\nframes 1\nkey Space\nframes 1\nkey Space\nframes 1\nclick **/HubButtons/HelpButton\nframes 1");
  Check("help in the game", "**/HelpPanel");
  Script("key Space\nframes 1\nads seconds 5\nshowad ArtifactRecovery\nframes 2");
  Check("rewarded ad", "**/RewardedAdPanel");
  EXPECT_EQ(screens, 8);
}

TEST_P(TapTargetsTest, LabXScreens) {
  LoadScene("GameScene");
  Frames(2);
  StartGame();
  GearUpForLabX(*player);
  Script("click **/MainMenuPanel/**/LabXButton\nframes 1");
  Check("Lab X entry", "**/LabXPanel/EntryPanel");
  Script("click **/EntryPanel/StartButton\nsaved\nframes 1");
  // Checked before the wait below, while the intro is still up; the fight's actions appear only
  // after it.
  Check("Lab X depth intro", "**/BattlePanel");
  Script("wait 2.2");
  Check("Lab X fight", "**/BattlePanel/Actions");
  // Fleeing ends the run, and that brings up the results together with the shop rows measured
  // next.
  Script("click **/BattlePanel/**/EscapeButton\nframes 1");
  EXPECT_TRUE(Find("**/ShopListParent/Offer_0/BuyButton")->IsVisible());
  Check("Lab X results", "**/LabXPanel/ResultsPanel");
  EXPECT_EQ(screens, 4);
}

// Runs each test once for every canvas, with the canvas in the test's name.
INSTANTIATE_TEST_SUITE_P(Canvases, TapTargetsTest, ::testing::ValuesIn(kCanvasCases), CanvasCaseName);

}  // namespace
}  // namespace ash::test
