/*
 * Drives the backpack screen with simulated pointer input and checks where items end up. A test
 * puts items straight into the backpack or the equipment, runs a frame so the cells catch up,
 * drags from one cell to another, then compares item pointers in the containers, so a copy would
 * not pass. The table-driven tests share one fixture across their cases, so state left by one case
 * has to be cleared before the next. Other tests press, move and release by hand to change the
 * containers while an item is held, and the rest cover capacity changes, scrolling and long lists.
 */
#include <gtest/gtest.h>

#include "ItemScreenFixture.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemSlotUI.h"

namespace ash::test {
namespace {

using Slot = EquipmentSlotType;

// A place on the screen: a backpack slot, or an equipment position.
struct Place {
  // Decides how index is read: as a backpack slot number, or as the value of an EquipmentSlotType
  // when true.
  bool equipped;
  int index;
};
Place Pack(int index) { return {false, index}; }
Place Gear(Slot position) { return {true, static_cast<int>(position)}; }

class BackpackDragTest : public ItemScreenTest {
 protected:
  // The containers have different types, so one branch is cast to the shared interface to give the
  // conditional a common type. The result refers to the fixture's container and owns nothing.
  IItemContainer& At(Place p) { return p.equipped ? static_cast<IItemContainer&>(*equipment) : *backpack; }
  ItemInstance* ItemAt(Place p) { return At(p).GetItem(p.index); }
  // The cast back to Slot picks the Cell overload for equipment. The bare integer would name the
  // backpack cell with that number instead.
  static std::string PathOf(Place p) { return p.equipped ? Cell(static_cast<Slot>(p.index)) : Cell(p.index); }
  ItemInstance* PutAt(Place p, const ItemBase& def) { return Put(At(p), p.index, def); }

  ItemBase helmet = Def("test_helmet", ItemType::Helmet, "item_helmet", 80);
  // Same type and icon as helmet but a separate definition, so the two can trade places and a test
  // can tell by pointer which one landed where.
  ItemBase otherHelmet = Def("test_helmet_b", ItemType::Helmet, "item_helmet", 80);
  ItemBase boots = Def("test_boots", ItemType::Boots, "item_boots", 60);
  ItemBase medkit = Def("test_medkit", ItemType::Medkit, "item_medkit");
  ItemBase stone = Def("test_stone", ItemType::Artifact, "item_artifact");
  ItemBase otherStone = Def("test_stone_b", ItemType::Artifact, "item_artifact");
  ItemBase bag = Def("test_bag", ItemType::Backpack, "item_backpack");
  ItemBase vest = Def("test_vest", ItemType::TacticalVest, "item_vest", 100);
};

TEST_F(BackpackDragTest, AnItemDraggedOntoAFreePlaceThatTakesItMovesThere) {
  struct Case {
    const char* what;
    const ItemBase* item;
    Place from, to;
  };
  // Covers each direction: within the backpack, onto the equipment, off it, and between two
  // equipment positions.
  const Case cases[] = {
      {"rearranging the backpack", &medkit, Pack(0), Pack(7)},
      {"equipping into a free position", &helmet, Pack(2), Gear(Slot::Helmet)},
      {"unequipping onto a free backpack slot", &helmet, Gear(Slot::Helmet), Pack(3)},
      {"an artifact to another artifact position", &stone, Gear(Slot::ArtifactSlot1), Gear(Slot::ArtifactSlot3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearContainers();
    ItemInstance* moving = PutAt(c.from, *c.item);
    // Gives the cells a frame to pick up the item placed directly in the container, before the
    // drag presses on one.
    Frames(1);
    // The sound count below is for one case, so calls left from the case before are dropped first.
    AudioBackend::Silent()->ClearCalls();
    Drag(PathOf(c.from), PathOf(c.to));
    EXPECT_EQ(ItemAt(c.to), moving);
    EXPECT_EQ(ItemAt(c.from), nullptr);
    EXPECT_EQ(Plays("Interact"), 2);  // picked up, put down
    EXPECT_FALSE(DragController::Instance->IsDragging());
    // The screen follows: the target cell shows the picture, the source is empty again.
    EXPECT_EQ(Find(PathOf(c.to) + "/IconImage")->GetComponent<Image>()->sprite, c.item->icon);
    EXPECT_EQ(Find(PathOf(c.from) + "/IconImage")->GetComponent<Image>()->sprite, "");
  }
}

TEST_F(BackpackDragTest, AnItemDraggedOntoAnOccupiedPlaceTradesPlacesWithWhatIsThere) {
  struct Case {
    const char* what;
    const ItemBase* dragged;
    Place from;
    const ItemBase* waiting;
    Place to;
  };
  // A trade needs both places to accept what they receive: the dragged item must suit the target,
  // and the waiting item must suit the source. In the third case the slot holds otherHelmet, which
  // can be worn in place of the old one.
  const Case cases[] = {
      {"two backpack slots", &medkit, Pack(1), &boots, Pack(4)},
      {"a new helmet over the worn one: the old one takes the new one's slot", &helmet, Pack(5), &otherHelmet,
       Gear(Slot::Helmet)},
      {"the worn helmet onto a backpack slot holding another helmet", &helmet, Gear(Slot::Helmet), &otherHelmet,
       Pack(2)},
      {"two artifact positions", &stone, Gear(Slot::ArtifactSlot1), &otherStone, Gear(Slot::ArtifactSlot2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearContainers();
    ItemInstance* dragged = PutAt(c.from, *c.dragged);
    ItemInstance* waiting = PutAt(c.to, *c.waiting);
    Frames(1);
    Drag(PathOf(c.from), PathOf(c.to));
    EXPECT_EQ(ItemAt(c.to), dragged);
    EXPECT_EQ(ItemAt(c.from), waiting);
    // A copy left in some third place would make this 3, which the two checks above would miss.
    EXPECT_EQ(backpack->FilledSlotCount() + static_cast<int>(equipment->GetEquippedItems().size()), 2);
  }
}

TEST_F(BackpackDragTest, ADropThatOneSideRefusesMovesNothing) {
  struct Case {
    const char* what;
    const ItemBase* dragged;
    Place from;
    const ItemBase* waiting;  // null: the target is free
    Place to;
  };
  // One refusal is enough, on either side. In the first, third and last cases the target position
  // rejects the dragged item. In the second the backpack could take the helmet, but the boots
  // would have to go to the helmet position, which does not take them.
  const Case cases[] = {
      {"a helmet onto the body-armour position", &helmet, Pack(0), nullptr, Gear(Slot::BodyArmor)},
      {"the worn helmet onto a slot holding boots", &helmet, Gear(Slot::Helmet), &boots, Pack(3)},
      {"boots onto the worn helmet", &boots, Pack(6), &helmet, Gear(Slot::Helmet)},
      {"an artifact onto the amulet position", &stone, Gear(Slot::ArtifactSlot2), nullptr, Gear(Slot::Amulet)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearContainers();
    ItemInstance* dragged = PutAt(c.from, *c.dragged);
    // With a free target this stays null, and the check on the target below then says that it is
    // still empty.
    ItemInstance* waiting = c.waiting ? PutAt(c.to, *c.waiting) : nullptr;
    Frames(1);
    // Each case must produce its own warning; one left by an earlier case must not satisfy the
    // check.
    log->Clear();
    Drag(PathOf(c.from), PathOf(c.to));
    EXPECT_EQ(ItemAt(c.from), dragged);
    EXPECT_EQ(ItemAt(c.to), waiting);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[TryDrop] Swap blocked: one side does not accept item"));
    EXPECT_FALSE(DragController::Instance->IsDragging());
    EXPECT_FALSE(Find("**/DragLayer/DragIcon")->ActiveSelf());
  }
}

TEST_F(BackpackDragTest, ADropOutsideAnyCellOrBackOnItsOwnCellOnlyEndsTheDrag) {
  ItemInstance* kit = Put(*backpack, 0, medkit);
  Frames(1);
  GetScene().ApplyLayouts();
  const Vec2 home = Find(Cell(0))->WorldRect().Center();
  const Vec2 outside = Find("**/BackpackPanel/Title")->WorldRect().Center();
  struct Case {
    const char* what;
    Vec2 end;
  };
  // The backpack is not reset between the two cases: neither may move the item, so the second
  // starts from the same state.
  for (const Case& c : {Case{"outside any cell", outside}, Case{"out and back onto its own cell", home}}) {
    SCOPED_TRACE(c.what);
    AudioBackend::Silent()->ClearCalls();
    log->Clear();
    engine->PointerDown(home);
    // Moves 60 right and 60 up, since y grows downwards, to start the drag before the pointer goes
    // to its end point. In the second case this is what makes a press and release at the same spot
    // a drag and not a tap.
    engine->PointerMove({home.x + 60, home.y - 60});
    Frames(1);
    engine->PointerMove(c.end);
    engine->PointerUp(c.end);
    Frames(1);
    EXPECT_EQ(backpack->GetItem(0), kit);
    EXPECT_EQ(backpack->FilledSlotCount(), 1);
    EXPECT_EQ(Plays("Interact"), 1);  // only the pick-up: a drop that goes nowhere makes no sound
    EXPECT_FALSE(log->Contains("[TryDrop] to=Inventory, idx=0, item=test_medkit"));
    EXPECT_TRUE(log->Contains("[EndDrag] Clearing drag state"));
    EXPECT_FALSE(DragController::Instance->IsDragging());
    EXPECT_FALSE(Find("**/DragLayer/DragIcon")->ActiveSelf());
    // A release over the pressed cell would open this panel if it counted as a tap.
    EXPECT_FALSE(Visible("**/ItemInfoPanel"));
  }
}

TEST_F(BackpackDragTest, AnItemThatLeftItsSlotWhileHeldIsNotMovedByTheDrop) {
  ItemInstance* held = Put(*backpack, 0, helmet);
  Frames(1);
  GetScene().ApplyLayouts();
  const Vec2 start = Find(Cell(0))->WorldRect().Center();
  const Vec2 over = Find(Cell(Slot::Helmet))->WorldRect().Center();
  engine->PointerDown(start);
  engine->PointerMove({start.x, start.y - 40});
  // The rest of the test means nothing unless the 40 unit move has started a drag, so it stops
  // here if not.
  ASSERT_TRUE(DragController::Instance->IsDragging());
  // While the finger is down the helmet moves on and another item takes its slot.
  backpack->SetItem(6, backpack->TakeItem(0));
  // The newcomer is a helmet too, so the helmet position would accept it. A drop that looked only
  // at the slot number would equip this one; the checks below require both items to stay where
  // they are.
  ItemInstance* newcomer = Put(*backpack, 0, otherHelmet);
  engine->PointerMove(over);
  engine->PointerUp(over);
  EXPECT_EQ(Worn(Slot::Helmet), nullptr);
  EXPECT_EQ(backpack->GetItem(6), held);
  EXPECT_EQ(backpack->GetItem(0), newcomer);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[TryDrop] Drop cancelled: the dragged item is no longer in its slot"));
  EXPECT_FALSE(DragController::Instance->IsDragging());
}

TEST_F(BackpackDragTest, TheBackpackChangingUnderAHeldItemNeitherLosesTheDropNorLeavesTheDragBehind) {
  // Loot arriving refreshes the backpack view; the held item still lands.
  ItemInstance* held = Put(*backpack, 0, helmet);
  Frames(1);
  GetScene().ApplyLayouts();
  Vec2 start = Find(Cell(0))->WorldRect().Center();
  const Vec2 helmetPosition = Find(Cell(Slot::Helmet))->WorldRect().Center();
  engine->PointerDown(start);
  engine->PointerMove({start.x, start.y - 40});
  auto loot = std::make_unique<ItemInstance>(&medkit, 1);
  backpack->TryAddItem(loot);
  // This frame refreshes the cells with the loot while the finger is still down, which is the
  // moment under test.
  Frames(1);
  engine->PointerMove(helmetPosition);
  engine->PointerUp(helmetPosition);
  Frames(1);
  EXPECT_EQ(Worn(Slot::Helmet), held);
  EXPECT_FALSE(DragController::Instance->IsDragging());

  // The backpack shrinks past the held cell, which goes away: its release still ends the drag.
  ClearContainers();
  // Four rolled slots on top of the base 14 give 18, so cell 16 exists until the bag is taken off.
  Wear(Slot::Backpack, bag, [](ItemInstance& i) { i.rolledSlots = 4; });
  held = Put(*backpack, 16, helmet);
  Frames(1);
  GetScene().ApplyLayouts();
  start = Find(Cell(16))->WorldRect().Center();
  engine->PointerDown(start);
  engine->PointerMove({start.x, start.y - 40});
  ASSERT_TRUE(DragController::Instance->IsDragging());
  // Without the bag the capacity falls from 18 to 14. Slot 16 is gone, and the helmet moves to the
  // first free slot, 0.
  ASSERT_NE(equipment->TakeItem(static_cast<int>(Slot::Backpack)), nullptr);
  Frames(1);
  ASSERT_EQ(Find(Cell(16)), nullptr);
  // The release is over a position that would take a helmet, so finding it empty afterwards shows
  // that the drop was abandoned, not refused for its type.
  engine->PointerUp(helmetPosition);
  Frames(1);
  EXPECT_FALSE(DragController::Instance->IsDragging());
  EXPECT_FALSE(Find("**/DragLayer/DragIcon")->ActiveSelf());
  EXPECT_EQ(Worn(Slot::Helmet), nullptr);
  EXPECT_EQ(backpack->GetItem(0), held);  // moved up by the shrink, not by the drop
}

TEST_F(BackpackDragTest, TheDragIconFollowsTheFingerAndLetsTheDropThrough) {
  Put(*backpack, 0, helmet);
  Frames(1);
  GetScene().ApplyLayouts();
  const Vec2 start = Find(Cell(0))->WorldRect().Center();
  const Vec2 over = Find(Cell(Slot::Helmet))->WorldRect().Center();
  engine->PointerDown(start);
  engine->PointerMove({start.x, start.y - 40});
  engine->PointerMove(over);
  Frames(1);
  GameObject* icon = Find("**/DragLayer/DragIcon");
  ASSERT_TRUE(icon->IsVisible());
  EXPECT_EQ(icon->GetComponent<Image>()->sprite, "item_helmet");
  EXPECT_EQ(icon->WorldRect().Center(), over);
  // The icon is centred under the finger and would be hit first if it took raycasts, so the cell
  // below would not receive the drop. The hit test that follows confirms the helmet cell is found
  // through it.
  EXPECT_FALSE(icon->GetComponent<Image>()->raycastTarget);
  EXPECT_EQ(engine->HitTest(over), Find(Cell(Slot::Helmet)));
  engine->PointerUp(over);
  EXPECT_NE(Worn(Slot::Helmet), nullptr);
  // The icon is hidden, not destroyed, so the pointer taken before the drop can still be used.
  EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(BackpackDragTest, GearWithSlotsResizesTheGridAndTheCounterAndTheStatsFollow) {
  Put(*backpack, 0, vest, [](ItemInstance& i) {
    i.rolledSlots = 3;
    i.rolledProtectionVsBullets = 5;
  });
  Frames(1);
  // The vest's 3 slots count only while it is worn. Lying in the backpack it fills one slot and
  // the capacity stays at 14.
  EXPECT_EQ(Text("**/SlotCounter"), "1/14");
  EXPECT_EQ(GetScene().Find("**/BackpackGrid")->ChildCount(), 14);

  Drag(Cell(0), Cell(Slot::TacticalVest));
  // Base 14 plus 3 from the worn vest. The vest has left the backpack, so the filled count falls
  // to 0, and the cells now run from 0 to 16.
  EXPECT_EQ(backpack->UpdateSlotCount(), 17);
  EXPECT_EQ(Text("**/SlotCounter"), "0/17");
  EXPECT_NE(Find(Cell(16)), nullptr);
  EXPECT_EQ(Find(Cell(17)), nullptr);
  EXPECT_EQ(Text("**/StatsPanel/ProtectionVsBulletsText"), "5.0");

  // Taking the vest off removes the slots it gave. Slot 2 lies below 14, so the vest stays where
  // it is dropped, while cells 14 to 16 go away.
  Drag(Cell(Slot::TacticalVest), Cell(2));
  EXPECT_EQ(backpack->GetItem(2)->baseData, &vest);
  EXPECT_EQ(Text("**/SlotCounter"), "1/14");
  EXPECT_EQ(Find(Cell(14)), nullptr);
  EXPECT_EQ(Text("**/StatsPanel/ProtectionVsBulletsText"), "0.0");
}

TEST_F(BackpackDragTest, AnUnequippedBackpackLandsOnItsSlotOnlyIfTheSmallerBackpackStillHasIt) {
  struct Case {
    const char* what;
    int target;
    int landsAt;
  };
  // With the bag worn there are 14 + 4 = 18 slots, and 14 without it. Target 5 is below 14 and is
  // kept. Target 16 exists during the drag but not once the bag is off, and with medkits in slots
  // 0 to 2 the first free slot is 3.
  const Case cases[] = {
      {"a slot that survives the shrink", 5, 5},
      {"a slot past the new capacity: the first free slot", 16, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearContainers();
    ItemInstance* worn = Wear(Slot::Backpack, bag, [](ItemInstance& i) { i.rolledSlots = 4; });
    for (int i = 0; i < 3; ++i) Put(*backpack, i, medkit);
    Frames(1);
    ASSERT_EQ(backpack->SlotCount(), 18);
    Drag(Cell(Slot::Backpack), Cell(c.target));
    EXPECT_EQ(Worn(Slot::Backpack), nullptr);
    EXPECT_EQ(backpack->SlotCount(), 14);
    EXPECT_EQ(backpack->GetItem(c.landsAt), worn);
    // The three medkits and the bag: nothing is lost when the backpack shrinks.
    EXPECT_EQ(backpack->FilledSlotCount(), 4);
  }
}

TEST_F(BackpackDragTest, CellsShowRarityAndEntriesPastTheCapacityAreMarkedButStillDrag) {
  // Fills slots 0 to 13, the whole base capacity, so the next item finds no free slot.
  for (int i = 0; i < 14; ++i) Put(*backpack, i, medkit);
  auto epic = std::make_unique<ItemInstance>(&helmet, 5);
  epic->durability = helmet.maxDurability;
  epic->rarity = ItemRarity::Epic;
  // The raw pointer is taken before TryAddItem gets the owning one, and identifies the item at the
  // end of the test.
  ItemInstance* extra = epic.get();
  backpack->TryAddItem(epic);  // a full backpack keeps it past its end
  Frames(1);

  ASSERT_EQ(GetScene().Find("**/BackpackGrid")->ChildCount(), 15);
  auto* lastCell = Find(Cell(14))->GetComponent<ItemSlotUI>();
  // The background shows the rarity colour at 40% over the cell's face.
  const Color face = Find(Cell(14))->GetComponent<Image>()->color;
  const Color epicTint = ItemUtils::GetRarityColor(ItemRarity::Epic);
  const Color shown = lastCell->bgImage->color;
  EXPECT_NEAR(shown.r, face.r * 0.6f + epicTint.r * 0.4f, 1e-5f);
  EXPECT_NEAR(shown.g, face.g * 0.6f + epicTint.g * 0.4f, 1e-5f);
  EXPECT_NEAR(shown.b, face.b * 0.6f + epicTint.b * 0.4f, 1e-5f);
  // The mix is already worked into the colour, so the background is opaque and does not blend with
  // the face a second time.
  EXPECT_FLOAT_EQ(shown.a, 1.0f);
  // With a capacity of 14, cell 14 is the first one past the end and cell 13 the last one within
  // it.
  EXPECT_TRUE(Find(Cell(14) + "/OverflowMark")->ActiveSelf());
  EXPECT_FALSE(Find(Cell(13) + "/OverflowMark")->ActiveSelf());
  // An empty equipment cell shows what it takes, and no rarity.
  EXPECT_TRUE(Visible(Cell(Slot::Helmet) + "/SlotHint"));
  EXPECT_FLOAT_EQ(Find(Cell(Slot::Helmet))->GetComponent<ItemSlotUI>()->bgImage->color.a, 0.0f);

  // The extra cell sits below the visible rows; scroll it into view first.
  auto* scroll = Find("**/BackpackScroll")->GetComponent<ScrollView>();
  GetScene().ApplyLayouts();
  scroll->SetScrollOffset(scroll->MaxOffset());
  Drag(Cell(14), Cell(Slot::Helmet));
  EXPECT_EQ(Worn(Slot::Helmet), extra);
  EXPECT_FALSE(Visible(Cell(Slot::Helmet) + "/SlotHint"));
  EXPECT_EQ(backpack->FilledSlotCount(), 14);
}

TEST_F(BackpackDragTest, AFingerOnAnEmptyCellScrollsTheBackpackInsteadOfDragging) {
  // Thirty items go well past the 14 slots and make the list taller than the view, so there is
  // something to scroll.
  for (int i = 0; i < 30; ++i) {
    auto item = std::make_unique<ItemInstance>(&medkit, 1);
    backpack->TryAddItem(item);
  }
  (void)backpack->TakeItem(12);
  Frames(1);
  auto* scroll = Find("**/BackpackScroll")->GetComponent<ScrollView>();
  ASSERT_EQ(scroll->ScrollOffset().y, 0.0f);
  // Upwards from the empty cell of the third row.
  Drag(Cell(12), Cell(2));
  EXPECT_FALSE(DragController::Instance->IsDragging());
  EXPECT_EQ(backpack->GetItem(12), nullptr);
  // Slot 2 keeps its own medkit: the gesture ended over it but neither moved nor swapped anything.
  EXPECT_NE(backpack->GetItem(2), nullptr);
  EXPECT_GT(scroll->ScrollOffset().y, 0.0f);
}

TEST_F(BackpackDragTest, ALongBackpackHasCellsOnlyForTheRowsInViewAndScrollingRebindsThem) {
  // 403 entries: 81 rows of five, the last one short, so the end of the list is a part row.
  const int entries = 403;
  std::vector<ItemInstance*> items;
  for (int i = 0; i < entries; ++i) {
    // The two types alternate, so a cell bound to its neighbour's entry would show the wrong
    // picture.
    auto item = std::make_unique<ItemInstance>(i % 2 ? &boots : &helmet, 1 + i % 9);
    items.push_back(item.get());
    backpack->TryAddItem(item);
  }
  Frames(1);
  ASSERT_EQ(backpack->SlotCount(), entries);
  GameObject* grid = Find("**/BackpackGrid");
  auto* scroll = Find("**/BackpackScroll")->GetComponent<ScrollView>();
  // Returns the slot numbers that have cells now, checking on the way that name, picture and item
  // belong to the same entry. It uses EXPECT because ASSERT needs a function that returns void.
  // Callers read front and back as the first and last entry shown, so the cells must come in list
  // order.
  auto shownEntries = [&] {
    std::vector<int> shown;
    for (ItemSlotUI* cell : grid->GetComponentsInChildren<ItemSlotUI>()) {
      EXPECT_EQ(cell->gameObject->name, "Slot_" + std::to_string(cell->settings.slotIndex));
      // The picture is the entry's own: helmets on even entries, boots on odd ones.
      EXPECT_EQ(cell->iconImage->sprite, cell->settings.slotIndex % 2 ? "item_boots" : "item_helmet")
          << cell->settings.slotIndex;
      EXPECT_EQ(cell->Item(), items[static_cast<std::size_t>(cell->settings.slotIndex)]);
      shown.push_back(cell->settings.slotIndex);
    }
    return shown;
  };
  const auto top = shownEntries();
  ASSERT_FALSE(top.empty());
  EXPECT_LT(top.size(), 60u) << "a cell for every entry";
  EXPECT_EQ(top.front(), 0);
  // The grid is as tall as all the rows, so the view scrolls to the last one.
  EXPECT_GT(grid->rect.FixedSize().y, 80 * 166.0f);

  // The second offset is 83 beyond the first, to stop at a different point within the rows. 1e9 is
  // far past the end and must settle on the last row.
  for (float offset : {5000.0f, 5083.0f, 1e9f}) {
    SCOPED_TRACE(offset);
    scroll->SetScrollOffset({0, offset});
    Frames(1);
    const auto shown = shownEntries();
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 60u);
    // Whole rows, covering the view from its top to its bottom (or to the last entry).
    EXPECT_EQ(shown.front() % 5, 0);
    GetScene().ApplyLayouts();
    const Rect view = scroll->Viewport()->WorldRect();
    const Rect first = Find(Cell(shown.front()))->WorldRect();
    const Rect last = Find(Cell(shown.back()))->WorldRect();
    // The first row must start at or above the top edge of the view and the last must end at or
    // below its bottom, each within 1 unit. The second demand is waived at entry 402, since
    // nothing follows it.
    EXPECT_LE(first.y, view.y + 1.0f);
    EXPECT_TRUE(last.y + last.h >= view.y + view.h - 1.0f || shown.back() == entries - 1);
  }
  // At the end the last entry has its cell, and it drags onto the equipment like any other.
  const auto bottom = shownEntries();
  // The list is read before the drag, because shownEntries expects each cell to hold its original
  // item and entry 401 is about to leave.
  EXPECT_EQ(bottom.back(), entries - 1);
  // 403 - 2 = 401 is odd, so this entry is a pair of boots. The last one, 402, is a helmet and
  // would not suit the boots position.
  Drag(Cell(entries - 2), Cell(Slot::Boots));
  EXPECT_EQ(Worn(Slot::Boots), items[entries - 2]);
  scroll->SetScrollOffset({0, 0});
  Frames(1);
  EXPECT_EQ(shownEntries().front(), 0);
  EXPECT_EQ(Find(Cell(0))->GetComponent<ItemSlotUI>()->Item(), items[0]);
}

}  // namespace
}  // namespace ash::test
