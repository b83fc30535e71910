/*
 * Opens the item panel by tapping cells of the backpack screen and reads back what it shows:
 * header, stat rows, affix rows, comparison, lock and durability bar. A test sets rolled values on
 * an item, places it in a container, runs a frame and calls Inspect; small helpers then turn the
 * panel's objects into strings to compare. The frame has to come before the tap, so that the cell
 * already holds the item. Two tests also call ShowItem directly, for calls that a tap does not
 * make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemScreenFixture.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemInfoPanelController.h"

namespace ash::test {
namespace {

using Slot = EquipmentSlotType;

// The panel opened the way the player opens it: a tap on a cell of the backpack screen.
class ItemInfoPanelTest : public ItemScreenTest {
 protected:
  // The panel covers the screen, so an open one is closed first, as a player would.
  void Inspect(int backpackSlot) {
    ClosePanel();
    TapOn(Cell(backpackSlot));
  }
  void Inspect(Slot position) {
    ClosePanel();
    TapOn(Cell(position));
  }
  void ClosePanel() {
    // Does nothing when no panel is open, so Inspect can call it before the first tap. The extra
    // frame lets the close take effect before the next tap lands.
    if (Visible("**/ItemInfoPanel")) Script("click **/ItemInfoPanel/**/CloseButton\nframes 1");
  }

  // One line of a list in the panel. The first label gives text and the second gives tier, each
  // empty if there is no such label; name is the row object's own name, by which RowText finds it.
  struct Row {
    std::string text;
    std::string tier;
    std::string name;
  };
  // Keeps the order of the children, so tests can check the order of rows. A list that is not
  // found gives an empty result, the same as a list with no rows.
  std::vector<Row> Rows(const char* list) {
    std::vector<Row> rows;
    GameObject* parent = Find(std::string("**/ItemInfoPanel/**/") + list);
    if (!parent) return rows;
    for (const auto& child : parent->Children()) {
      // A destroyed row can still be among the children, and counting it would mix old rows with
      // current ones.
      if (child->IsDestroyed()) continue;
      auto labels = child->GetComponentsInChildren<Label>(true);
      rows.push_back({labels.size() > 0 ? labels[0]->text : "", labels.size() > 1 ? labels[1]->text : "", child->name});
    }
    return rows;
  }
  // A missing row gives a text that names it. A failed comparison then explains itself, and a test
  // can check that a row is absent by expecting that text.
  std::string RowText(const char* list, const std::string& name) {
    for (const Row& row : Rows(list)) {
      if (row.name == name) return row.text;
    }
    return "<no row " + name + ">";
  }
  std::string Panel(const std::string& name) { return Text("**/ItemInfoPanel/**/" + name); }
  Image* PanelImage(const std::string& name) { return Find("**/ItemInfoPanel/**/" + name)->GetComponent<Image>(); }

  // A maximum durability of 100 lets the tests write durability as a percentage. The detector and
  // the amulet are defined without one.
  ItemBase rifle = Def("test_rifle", ItemType::Weapon, "item_rifle", 100);
  ItemBase helmet = Def("test_helmet", ItemType::Helmet, "item_helmet", 100);
  ItemBase detector = Def("test_detector", ItemType::Detector, "item_detector");
  ItemBase amulet = Def("test_amulet", ItemType::Amulet, "item_amulet");
};

TEST_F(ItemInfoPanelTest, ATapOpensThePanelWithTheItemsHeader) {
  // These lines change the definition, not the item. GoogleTest builds a new fixture for every
  // test, so the other tests still see the plain helmet.
  helmet.TierNumeral = "IV";
  helmet.minLvl = 2;
  Put(*backpack, 3, helmet, [](ItemInstance& i) {
    i.itemLvl = 7;
    i.defPrice = 4242.5f;  // a price reads as money: whole credits, halves away from zero, grouped
    i.rarity = ItemRarity::Rare;
  });
  Frames(1);
  Inspect(3);
  ASSERT_TRUE(Visible("**/ItemInfoPanel"));
  EXPECT_TRUE(Visible("**/BackpackPanel"));  // the panel opens over the screen, closing nothing
  EXPECT_EQ(Panel("ItemNameText"), "#_item_test_helmet IV");
  EXPECT_EQ(PanelImage("ItemImage")->sprite, "item_helmet");
  EXPECT_EQ(Panel("RarityText"), "Rare");
  EXPECT_EQ(Find("**/ItemInfoPanel/**/RarityText")->GetComponent<Label>()->color,
            ItemUtils::GetRarityColor(ItemRarity::Rare));
  EXPECT_EQ(Panel("TypeText"), "Helmet");
  EXPECT_EQ(Panel("LevelText"), "Level 7, found from <color=yellow>2</color>");
  // 4242.5 gives 4,243; rounding halves to even would give 4,242.
  EXPECT_EQ(Panel("PriceText"), "4,243");
  EXPECT_EQ(Panel("TitleBaseStatText"), "Stats");
  EXPECT_EQ(Panel("TitleAffixStatText"), "Properties");
  EXPECT_EQ(Plays("Interact"), 1);

  // A tap on an empty cell only notes it.
  log->Clear();
  Inspect(4);
  EXPECT_FALSE(Visible("**/ItemInfoPanel"));
  EXPECT_TRUE(log->Contains("[ItemSlotUI] OnPointerClick: slotIndex=4, item is empty"));
}

TEST_F(ItemInfoPanelTest, TheEffectiveValueIsColouredByWearFirstAndByBoostSecond) {
  struct Case {
    const char* what;
    float durability;  // of 100
    bool boosted;      // an AddDamage affix of 2
    const char* row;
  };
  // Damage is 10, or 12 with the affix. At 100 and 60 it stays whole. At 45 and 30 it is
  // multiplied by 0.75, so 12 becomes 9.00 and 10 becomes 7.50; at 20 it is halved to 5.00. The
  // base value follows in brackets only in the boosted cases.
  const Case cases[] = {
      {"sound and boosted", 100, true, "Damage: <color=#00ff00>12.00</color> (10.00)"},
      {"sound, no affix", 100, false, "Damage: <color=#F3BE6B>10.00</color>"},
      {"exactly 60%: no penalty yet", 60, false, "Damage: <color=#F3BE6B>10.00</color>"},
      {"45% and boosted: the wear colour wins", 45, true, "Damage: <color=#ffff00>9.00</color> (10.00)"},
      {"exactly 30%: still the first penalty", 30, false, "Damage: <color=#ffff00>7.50</color>"},
      {"worn out", 20, false, "Damage: <color=#ff0000>5.00</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearContainers();
    Put(*backpack, 0, rifle, [&c](ItemInstance& i) {
      i.rolledDamage = 10;
      i.rolledAccuracy = 0;
      i.rolledCritChance = 0;
      i.rolledCritMultiplier = 0;
      i.durability = c.durability;
      if (c.boosted) i.AddAffix("AddDamage", {2, "II"});
    });
    Frames(1);
    Inspect(0);
    EXPECT_EQ(RowText("BaseStatParent", "Damage"), c.row);
  }
}

TEST_F(ItemInfoPanelTest, AnIntegerStatShowsItsBoostedValueRoundedDown) {
  Put(*backpack, 0, detector, [](ItemInstance& i) {
    i.rolledPower = 3;
    i.AddAffix("AddDetectorPower", {0.7f, "II"});
  });
  Frames(1);
  Inspect(0);
  // 3 + 0.7 = 3.7 is shown as 3.00. The row is still green and has its brackets, because these
  // follow the affix and not the difference between the two printed numbers.
  EXPECT_EQ(RowText("BaseStatParent", "DetectorPower"), "Detector power: <color=#00ff00>3.00</color> (3.00)");
}

// A charge reads as at the trader and in the fight: tenths rounded down, no ".00".
TEST_F(ItemInfoPanelTest, ChargeRowsReadInTenthsRoundedDown) {
  ItemBase medkit = Def("test_medkit", ItemType::Medkit, "item_medkit");
  Put(*backpack, 0, medkit, [](ItemInstance& i) {
    i.medkitCharge = 2.81f;
    i.rolledmedkitMaxCharge = 3;
    i.rolledmedkitNeedToUse = 1.75f;
  });
  Frames(1);
  Inspect(0);
  using L = Localization::Language;
  for (L language : {L::English, L::Ukraine, L::Russ}) {
    SCOPED_TRACE(static_cast<int>(language));
    Localization::SetLanguage(language);
    // The panel is closed and opened again, so that its rows are built in the language just set.
    Inspect(0);
    // Only the number and its closing tag are searched for, since the words before them change
    // with the language.
    EXPECT_NE(RowText("BaseStatParent", "MedkitCharge").find(">2.8</color>"), std::string::npos)
        << RowText("BaseStatParent", "MedkitCharge");
    EXPECT_NE(RowText("BaseStatParent", "MedkitMaxCharge").find(">3</color>"), std::string::npos);
    // Not a charge: the need keeps the stat format.
    EXPECT_NE(RowText("BaseStatParent", "MedkitNeedToUse").find(">1.75</color>"), std::string::npos);
  }
}

TEST_F(ItemInfoPanelTest, AffixRowsShowTheirRollTierAndRangeInStatTableOrder) {
  Put(*backpack, 0, rifle, [](ItemInstance& i) {
    i.rolledDamage = 10;
    i.rolledAccuracy = 0;  // a stat stored at 0 gets no row even though an affix raises it
    // Added in the reverse of the order the list shows them.
    i.AddAffix("AddAccuracy", {4, "III"});
    i.AddAffix("IncreaseDamage", {7, "II"});
    i.AddAffix("AddDamage", {3, "II"});
    i.AddAffix("AddRarity", {1.5f, "no such tier"});
  });
  Frames(1);
  Inspect(0);
  const auto rows = Rows("AffixStatParent");
  // Asserted, because the checks below index all four rows.
  ASSERT_EQ(rows.size(), 4u);
  // The range comes from the affix's tier in its definition: a roll of 3 in tier II lies between 2
  // and 4.
  EXPECT_EQ(rows[0].text, "Damage: 3.00 <color=#C8C8C8>(2.00 to 4.00)</color>");
  EXPECT_EQ(rows[0].tier, "[II]");
  EXPECT_EQ(rows[1].text, "Damage boost: 7.00% <color=#C8C8C8>(5.00 to 9.00)</color>");
  EXPECT_EQ(rows[2].text, "Accuracy: 4.00% <color=#C8C8C8>(4.00 to 7.00)</color>");
  EXPECT_EQ(rows[2].tier, "[III]");
  EXPECT_EQ(rows[3].text, "Find luck: 1.50");  // a tier the definition does not know: no range
  EXPECT_EQ(rows[3].tier, "[no such tier]");
  EXPECT_EQ(RowText("BaseStatParent", "Accuracy"), "<no row Accuracy>");
  // Find luck is likewise raised by an affix here, and that alone does not give it a stat row.
  EXPECT_EQ(RowText("BaseStatParent", "Rarity"), "<no row Rarity>");
  // The stat row borrows the icon of the first affix that affects it.
  EXPECT_EQ(Find("**/BaseStatParent/Damage/IconStat")->GetComponent<Image>()->sprite, "bolt");
}

TEST_F(ItemInfoPanelTest, CompareSwitchesTheLowerListToTheWornItemAndBack) {
  Wear(Slot::Helmet, helmet, [](ItemInstance& i) {
    i.rolledProtectionVsBullets = 3;
    // The remaining stats are set to 0 and so get no row, which leaves the worn helmet with bullet
    // protection alone.
    i.rolledProtectionVsMutants = 0;
    i.rolledRadiationProtection = 0;
    i.rolledExplosionProtection = 0;
    i.rolledLife = 0;
  });
  Put(*backpack, 0, helmet, [](ItemInstance& i) {
    i.rolledProtectionVsBullets = 7;
    i.AddAffix("AddProtectionBullets", {1, "I"});
  });
  Frames(1);
  Inspect(0);
  ASSERT_TRUE(Visible("**/ItemInfoPanel/**/CompareButton"));
  // The lower list holds one row now and one after the switch, so its size cannot tell the two
  // states apart. The titles, the text and the tier have to.
  EXPECT_EQ(Rows("AffixStatParent").size(), 1u);

  Script("click **/ItemInfoPanel/**/CompareButton\nframes 1");
  EXPECT_EQ(Plays("Click"), 1);
  EXPECT_EQ(Panel("TitleBaseStatText"), "This item");
  EXPECT_EQ(Panel("TitleAffixStatText"), "Worn now");
  const auto worn = Rows("AffixStatParent");
  ASSERT_EQ(worn.size(), 1u);
  // 3.00 is the worn helmet's value; the inspected one has 7.
  EXPECT_EQ(worn[0].text, "Bullet protection: <color=#F3BE6B>3.00</color>");

  Script("click **/ItemInfoPanel/**/CompareButton\nframes 1");
  EXPECT_EQ(Panel("TitleAffixStatText"), "Properties");
  ASSERT_EQ(Rows("AffixStatParent").size(), 1u);
  EXPECT_EQ(Rows("AffixStatParent")[0].tier, "[I]");

  // The worn helmet itself has nothing to be compared with.
  Inspect(Slot::Helmet);
  EXPECT_TRUE(Visible("**/ItemInfoPanel"));
  EXPECT_FALSE(Visible("**/ItemInfoPanel/**/CompareButton"));
  EXPECT_EQ(Panel("TitleAffixStatText"), "Properties");
}

TEST_F(ItemInfoPanelTest, TheLockButtonTogglesTheLockUnlessTheCallerLocksItOut) {
  ItemInstance* item = Put(*backpack, 0, amulet);
  Frames(1);
  Inspect(0);
  Image* lock = PanelImage("LockImage");
  // The lock picture is faint while the item is unlocked, with an alpha of 25 out of 255, and
  // fully opaque while it is locked.
  EXPECT_FLOAT_EQ(lock->color.a, 25.0f / 255.0f);
  Script("click **/ItemInfoPanel/**/LockBtn");
  EXPECT_TRUE(item->locked);
  EXPECT_FLOAT_EQ(lock->color.a, 1.0f);
  EXPECT_EQ(Plays("Click"), 1);
  Script("click **/ItemInfoPanel/**/LockBtn");
  EXPECT_FALSE(item->locked);
  EXPECT_FLOAT_EQ(lock->color.a, 25.0f / 255.0f);

  // Opened from the Lab X shop: the button does not react.
  ItemInfoPanelController::ShowItem(item, true);
  Frames(1);
  // The item is unlocked at this point, so a click that got through would set locked to true and
  // fail the next check.
  EXPECT_FALSE(Find("**/ItemInfoPanel/**/LockBtn")->GetComponent<Button>()->Click());
  EXPECT_FALSE(item->locked);
}

TEST_F(ItemInfoPanelTest, TheDurabilityBarIsGreenAboveSixtyYellowAboveThirtyAndRedBelow) {
  const Color green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1}, red{1, 0, 0, 1};
  struct Case {
    float durability;  // of 100
    Color color;
    const char* text;
  };
  // Each limit belongs to the lower colour: 60 is already yellow and 30 already red. The damage
  // rows draw the line the other way, with no penalty at 60 and still the first one at 30. The
  // text rounds down, so 4.9 reads 4%.
  const Case cases[] = {
      {100, green, "100%"}, {61, green, "61%"}, {60, yellow, "60%"},
      {31, yellow, "31%"},  {30, red, "30%"},   {4.9f, red, "4%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearContainers();
    Put(*backpack, 0, helmet, [&c](ItemInstance& i) { i.durability = c.durability; });
    Frames(1);
    Inspect(0);
    ASSERT_TRUE(Visible("**/ItemInfoPanel/**/ParentDurability"));
    EXPECT_EQ(Panel("ParentDurabilityText"), c.text);
    EXPECT_EQ(PanelImage("DurabilityBar")->color, c.color);
    // The bar is filled by the exact share, 0.049 for a durability of 4.9, not by the rounded
    // figure in the text.
    EXPECT_FLOAT_EQ(PanelImage("DurabilityBar")->fillAmount, c.durability / 100.0f);
  }
  // An item that does not wear has no durability to show.
  ClearContainers();
  Put(*backpack, 0, amulet);
  Frames(1);
  Inspect(0);
  EXPECT_FALSE(Visible("**/ItemInfoPanel/**/ParentDurability"));
}

TEST_F(ItemInfoPanelTest, NothingToShowHidesThePanelAndNoPanelIsReported) {
  ItemInstance* item = Put(*backpack, 0, amulet);
  Frames(1);
  Inspect(0);
  ASSERT_TRUE(Visible("**/ItemInfoPanel"));
  ItemInfoPanelController::ShowItem(nullptr, false);
  // The panel hides within the call itself, so no frame is run before this check.
  EXPECT_FALSE(Visible("**/ItemInfoPanel"));

  GetScene().Destroy(Find("**/ItemInfo"));
  Frames(1);
  ASSERT_EQ(ItemInfoPanelController::Instance, nullptr);
  // ShowItem is static and depends on Instance. With no panel left it has to report the error and
  // return, even for a valid item.
  ItemInfoPanelController::ShowItem(item, false);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "ItemInfoPanelController.Instance is null"));
}

}  // namespace
}  // namespace ash::test
