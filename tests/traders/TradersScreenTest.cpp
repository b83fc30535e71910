/*
 * Drives the traders' panel with scripted clicks, keys and frames, then checks what the player
 * would see: which tab's panel is up, how a switch scrolls the page, how a row's picture opens the
 * item panel above it, and how large the touch targets are. Items are placed with Carry or Wear
 * before OpenTab, and layouts are applied before a size or a scroll range is read. ExpectOnly
 * carries the tab checks, going through the names in kTabs so that a panel left visible fails as
 * surely as a missing one.
 */
#include <gtest/gtest.h>

#include "TradersFixture.h"
#include "items/ui/ItemInfoPanelController.h"
#include "traders/NPCPanelManager.h"

namespace ash::test {
namespace {

const char* const kTabs[] = {"Medic", "Technician", "Trader", "Workshop"};

class TradersScreenTest : public TradersTest {
 protected:
  NPCPanelManager* Screen() { return Find("**/TradersPanel")->GetComponent<NPCPanelManager>(); }
  void ExpectOnly(const std::string& tab) {
    for (const char* t : kTabs) {
      EXPECT_EQ(Visible(std::string("**/TradersPanel/**/") + t + "Panel"), tab == t) << t;
      // The caption colour is compared with the screen's own settings, so a change of theme needs
      // no change here.
      const Label* caption = Find(std::string("**/TradersPanel/Tabs/") + t + "Button/Caption")->GetComponent<Label>();
      EXPECT_EQ(caption->color, tab == t ? Screen()->settings.activeTextColor : Screen()->settings.inactiveTextColor)
          << t;
    }
  }
};

TEST_F(TradersScreenTest, TheHubButtonOpensTheMedicAndEachTabShowsItsNpcAlone) {
  Script("click **/HubButtons/TradersButton\nframes 1");
  ASSERT_TRUE(Visible("**/TradersPanel"));
  ExpectOnly("Medic");
  EXPECT_EQ(Text("**/MedicPanel/**/NameText"), "Mirta Kalyn");
  EXPECT_EQ(Find("**/MedicPanel/**/Portrait")->GetComponent<Image>()->sprite, "npc_medic");
  for (const char* tab : kTabs) {
    SCOPED_TRACE(tab);
    // Drops the sounds of earlier taps, so the one Click counted below belongs to this tab. The
    // first pass taps Medic while it is already open, and that must sound too.
    AudioBackend::Silent()->ClearCalls();
    Script(std::string("click **/TradersPanel/Tabs/") + tab + "Button\nframes 1");
    ExpectOnly(tab);
    EXPECT_EQ(Plays("Click"), 1);
  }
  // Back on the hub and in again: the medic first.
  Script("key Space\nframes 1");
  EXPECT_FALSE(Visible("**/TradersPanel"));
  Script("click **/HubButtons/TradersButton\nframes 1");
  ExpectOnly("Medic");
  Script("key Escape\nframes 1");
  EXPECT_FALSE(Visible("**/TradersPanel"));
}

TEST_F(TradersScreenTest, ASwitchScrollsBackToTheTopSmoothly) {
  const ItemBase knife = Def("test_knife", ItemType::SecondaryWeapon);  // outlives the items
  for (int i = 0; i < 10; ++i) Carry(i, knife, 1, [](ItemInstance& item) { item.defPrice = 5; });
  OpenTab("Trader");
  NPCPanelManager* screen = Screen();
  GetScene().ApplyLayouts();
  ASSERT_GT(screen->scrollRect->MaxOffset().y, 0.0f);  // the trader's page is taller than the view
  // The position runs from 0 at the bottom to 1 at the top, so the switch has the full way to
  // travel.
  screen->SetVerticalPosition(0.0f);
  Script("click **/TradersPanel/Tabs/TraderButton\nframes 1");
  EXPECT_LT(screen->VerticalPosition(), 0.01f);  // one step of 1/120 s eased in: barely moved
  Wait(0.2f);
  const float midway = screen->VerticalPosition();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  Wait(0.3f);
  EXPECT_FLOAT_EQ(screen->VerticalPosition(), 1.0f);
}

TEST_F(TradersScreenTest, ARowsPictureOpensTheItemPanelOverTheScreen) {
  ItemBase knife = Def("test_knife", ItemType::SecondaryWeapon);
  Carry(0, knife, 4, [](ItemInstance& i) { i.defPrice = 12; });
  OpenTab("Trader");
  Script("click **/SellScreen/ItemListParent/Row_0/ItemIconButton\nframes 1");
  EXPECT_TRUE(Visible("**/ItemInfoPanel"));
  EXPECT_TRUE(Visible("**/TradersPanel"));
  EXPECT_EQ(ItemInfoPanelController::Instance->currentItem, backpack->GetItem(0));
  // The first back key closes the item panel only.
  Script("key Space\nframes 1");
  EXPECT_FALSE(Visible("**/ItemInfoPanel"));
  EXPECT_TRUE(Visible("**/TradersPanel"));
}

TEST_F(TradersScreenTest, EveryButtonOnEveryTabIsATapTargetOfAtLeast126Pixels) {
  ItemBase helmet = Def("test_helmet", ItemType::Helmet, 50);
  Wear(EquipmentSlotType::Helmet, helmet, 3, [](ItemInstance& i) { i.durability = 10; });
  Carry(0, helmet, 3, [](ItemInstance& i) {
    i.defPrice = 5;
    i.AddAffix("AddStamina", RolledAffix(1, "T1"));
  });
  for (const char* tab : kTabs) {
    SCOPED_TRACE(tab);
    OpenTab(tab);
    // Row_1 is the carried helmet, because the worn one is listed first. Selecting it opens the
    // item window before the sizes are taken.
    if (std::string(tab) == "Workshop") Script("click **/WorkshopScreen/ItemListParent/Row_1/SelectButton\nframes 1");
    GetScene().ApplyLayouts();
    int checked = 0;
    for (Button* b : Find("**/TradersPanel")->GetComponentsInChildren<Button>()) {
      const Rect r = b->gameObject->WorldRect();
      // The shorter side decides: a button of 300 by 100 would fail.
      EXPECT_GE(std::min(r.w, r.h), 126.0f) << b->gameObject->Path();
      ++checked;
    }
    for (Toggle* t : Find("**/TradersPanel")->GetComponentsInChildren<Toggle>()) {
      const Rect r = t->gameObject->WorldRect();
      EXPECT_GE(std::min(r.w, r.h), 126.0f) << t->gameObject->Path();
    }
    // Without this count an empty search would pass, having measured nothing.
    EXPECT_GT(checked, 5);
  }
}

}  // namespace
}  // namespace ash::test
