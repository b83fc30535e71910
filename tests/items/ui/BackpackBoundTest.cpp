#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ItemScreenFixture.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemUtils.h"
#include "items/ui/ItemSlotUI.h"

namespace ash::test {

namespace {

using Slot = EquipmentSlotType;
constexpr int kBound = Inventory::kMaxSlots;

// The backpack screen with the backpack's list filled to the save's bound, or one short of it:
// every entry a different level and the types taking turns, so an item that moved, vanished or
// came twice shows in the list. A bag of more slots than a save holds is worn, so the capacity is
// the bound and no equipment change refits the list under a move.
class BackpackBoundTest : public ItemScreenTest {
 protected:
  // Fills the list straight, without a change notice per item (20,000 screen refreshes).
  void Fill(int count) {
    for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
    Wear(Slot::Backpack, hugeBag);
    EXPECT_EQ(backpack->UpdateSlotCount(), kBound);
    backpack->items.clear();
    for (int i = 0; i < count; ++i) {
      const ItemBase& def = i % 3 == 0 ? helmet : i % 3 == 1 ? boots : medkit;
      backpack->items.push_back(std::make_unique<ItemInstance>(&def, 1 + i % 97));
    }
    backpack->EnsureSlotCount();  // one short of the bound: an empty slot at the end
    Frames(1);
    before = Snapshot();
  }
  std::vector<const ItemInstance*> Snapshot() const {
    std::vector<const ItemInstance*> out;
    for (const auto& item : backpack->Items()) out.push_back(item.get());
    return out;
  }
  // The list as filled, but for `changes` (index -> the item now there).
  void ExpectListAsFilledBut(const std::vector<std::pair<int, const ItemInstance*>>& changes) {
    std::vector<const ItemInstance*> expected = before;
    for (const auto& [index, item] : changes) {
      if (index == static_cast<int>(expected.size())) expected.push_back(item);
      if (index < static_cast<int>(expected.size())) expected[static_cast<std::size_t>(index)] = item;
    }
    const std::vector<const ItemInstance*> now = Snapshot();
    ASSERT_EQ(now.size(), expected.size());
    int wrong = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] != expected[i] && ++wrong <= 3) ADD_FAILURE() << "entry " << i << " is not the one expected";
    }
    EXPECT_EQ(wrong, 0);
  }
  std::string Banner() { return Text("**/Banner/MessageText"); }

  ItemBase helmet = Def("test_helmet", ItemType::Helmet, "item_helmet", 80);
  ItemBase wornHelmet = Def("test_helmet_worn", ItemType::Helmet, "item_helmet", 80);
  ItemBase boots = Def("test_boots", ItemType::Boots, "item_boots", 60);
  ItemBase medkit = Def("test_medkit", ItemType::Medkit, "item_medkit");
  ItemBase hugeBag = [] {
    ItemBase d = Def("test_huge_bag", ItemType::Backpack, "item_backpack");
    d.inventorySlotBonus = 3 * kBound;
    return d;
  }();
  std::vector<const ItemInstance*> before;
};

// Counts in the refusals are grouped by thousands as each language writes them, the groups kept
// on one line (a narrow no-break space).
TEST_F(BackpackBoundTest, CountsAreGroupedByThousandsInEachLanguage) {
  const std::string nb = "\u202f";
  struct Case {
    long long count;
    std::string ua, en;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1" + nb + "000", "1,000"},
      {20000, "20" + nb + "000", "20,000"},
      {1000001, "1" + nb + "000" + nb + "001", "1,000,001"},
      {1234567, "1" + nb + "234" + nb + "567", "1,234,567"},
      {-5, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const LocalText text = ItemUtils::CountText(c.count);
    Localization::SetLanguage(Localization::Language::Ukraine);
    EXPECT_EQ(text.Render(), c.ua);
    Localization::SetLanguage(Localization::Language::Russ);
    EXPECT_EQ(text.Render(), c.ua);
    Localization::SetLanguage(Localization::Language::English);
    EXPECT_EQ(text.Render(), c.en);
  }
}

// Each way an item comes into the backpack, one short of the bound (it comes in, at the end) and
// at the bound (it is refused, says why, and stays where it was: nothing lost, nothing twice).
TEST_F(BackpackBoundTest, EachWayInTakesTheLastPlaceAndIsRefusedPastIt) {
  struct WayIn {
    const char* name;
    // Brings one item; returns the item that should have come in (nullptr: none was made).
    std::function<const ItemInstance*()> bring;
    // Where the item is after a refusal.
    std::function<void(const ItemInstance*)> stillThere;
    const char* refusal;  // the notice at the bound, in English
  };
  std::unique_ptr<ItemInstance> held;
  const std::vector<WayIn> ways = {
      {"TryAddItem",
       [&, this] {
         held = std::make_unique<ItemInstance>(&boots, 41);
         const ItemInstance* raw = held.get();
         const bool added = backpack->TryAddItem(held);
         EXPECT_EQ(added, held == nullptr);
         return raw;
       },
       [&](const ItemInstance* item) { EXPECT_EQ(held.get(), item) << "the caller keeps it"; }, ""},
      {"the spawn command",
       [this]() -> const ItemInstance* {
         const bool room = backpack->RoomLeft() > 0;
         const auto result = driver->Run("spawn helmet_lantern");
         Frames(1);
         EXPECT_EQ(result.ok, room) << result.error;
         if (!room) {
           EXPECT_EQ(result.error, "spawn helmet_lantern: the backpack took 0 of 1: it holds at most 20000 items");
         }
         const ItemInstance* last = backpack->GetItem(backpack->SlotCount() - 1);
         if (room && last) {
           EXPECT_EQ(last->baseData->uniqueId, "helmet_lantern");
           EXPECT_EQ(last->itemLvl, last->baseData->minLvl);
         }
         return room ? last : nullptr;
       },
       [](const ItemInstance*) {}, "Added 0 of 1: a backpack holds at most 20,000 items."},
      {"taking off by the item panel",
       [this] {
         const ItemInstance* worn = Wear(Slot::Helmet, wornHelmet);
         TapItem(worn);
         Script("click **/ItemInfoPanel/**/EquipButton\nframes 1");
         return worn;
       },
       [this](const ItemInstance* item) { EXPECT_EQ(Worn(Slot::Helmet), item); },
       "Not taken off: a backpack holds at most 20,000 items. Sell something first."},
  };
  for (const WayIn& way : ways) {
    for (const int count : {kBound - 1, kBound}) {
      SCOPED_TRACE(std::string(way.name) + " with " + std::to_string(count) + " entries");
      Fill(count);
      GameNotifier::ShowMessage(LocalText::Plain(""));
      const ItemInstance* item = way.bring();
      if (count < kBound) {
        ASSERT_NE(item, nullptr);
        ExpectListAsFilledBut({{count, item}});
        EXPECT_EQ(backpack->RoomLeft(), 0);
      } else {
        ExpectListAsFilledBut({});
        way.stillThere(item);
        if (*way.refusal) {
          EXPECT_EQ(Banner(), way.refusal);
        }
      }
      if (HasFatalFailure()) return;
    }
  }
}

// Moves that trade places never need a place more: at the bound they go through as below it, with
// each item exactly where the move puts it.
TEST_F(BackpackBoundTest, SwapsWithTheEquipmentGoThroughAtTheBound) {
  struct Swap {
    const char* name;
    std::function<void()> move;
  };
  const std::vector<Swap> swaps = {
      {"dragging the backpack's helmet onto the worn one", [this] { Drag(Cell(0), Cell(Slot::Helmet)); }},
      {"dragging the worn helmet onto the backpack's", [this] { Drag(Cell(Slot::Helmet), Cell(0)); }},
      {"wearing the backpack's helmet by the item panel",
       [this] {
         TapItem(backpack->GetItem(0));
         Script("click **/ItemInfoPanel/**/EquipButton\nframes 1");
       }},
  };
  for (const Swap& swap : swaps) {
    for (const int count : {kBound - 1, kBound}) {
      SCOPED_TRACE(std::string(swap.name) + " with " + std::to_string(count) + " entries");
      Fill(count);
      const ItemInstance* worn = Wear(Slot::Helmet, wornHelmet);
      const ItemInstance* carried = backpack->GetItem(0);
      ASSERT_EQ(carried->baseData, &helmet);
      swap.move();
      EXPECT_EQ(Worn(Slot::Helmet), carried);
      ExpectListAsFilledBut({{0, worn}});
      if (HasFatalFailure()) return;
    }
  }
}

// A backpack at the bound with one slot holding nothing: a worn item dragged there is placed
// after the equipment change has refitted the list (the first item past the capacity fills the
// slot), so it goes to the end, and the list stays at the bound with every item once.
TEST_F(BackpackBoundTest, TheOneEmptySlotOfAFullListMakesRoomForAnItemTakenOff) {
  Fill(kBound);
  (void)equipment->TakeItem(static_cast<int>(Slot::Backpack));  // the capacity back to its own
  before = Snapshot();
  const ItemInstance* worn = Wear(Slot::Boots, boots);
  (void)backpack->TakeItem(7);
  Frames(1);
  const int capacity = backpack->UpdateSlotCount();
  ASSERT_GT(capacity, 7);
  Drag(Cell(Slot::Boots), Cell(7));
  EXPECT_EQ(Worn(Slot::Boots), nullptr);
  std::vector<const ItemInstance*> expected = before;
  expected[7] = before[static_cast<std::size_t>(capacity)];
  expected.erase(expected.begin() + capacity);
  expected.push_back(worn);
  EXPECT_TRUE(Snapshot() == expected);
  // Full now: the next take-off is refused and the boots stay worn.
  const ItemInstance* again = Wear(Slot::Boots, boots);
  EXPECT_FALSE(equipment->Unequip(static_cast<int>(Slot::Boots)));
  EXPECT_EQ(Worn(Slot::Boots), again);
  EXPECT_EQ(backpack->SlotCount(), kBound);
}

// A backpack filled to the bound, the next item refused, and the game closed: every file is read
// again from disk, the save loads (it is not refused and kept aside), and every entry is back at its
// place with its own level, the refused item nowhere.
using BackpackBoundRestartTest = RestartGameTest;
TEST_F(BackpackBoundRestartTest, ABackpackAtTheBoundSavesAndLoadsAfterARestart) {
  Inventory* backpack = GameManager::Instance->Player->inventory;
  const auto& all = ItemDatabase::GetAll();
  ASSERT_GT(all.size(), 2u);
  std::vector<std::pair<std::string, int>> expected;
  backpack->items.clear();
  for (int i = 0; i < kBound; ++i) {
    const ItemBase* def = all[static_cast<std::size_t>(i) % (all.size() - 1)];
    expected.emplace_back(def->uniqueId, 1 + i % 97);
    auto item = std::make_unique<ItemInstance>(def, expected.back().second);
    if (i < kBound - 1) {
      backpack->items.push_back(std::move(item));  // straight: a search for a gap per item is slow
    } else {
      ASSERT_TRUE(backpack->TryAddItem(item));
    }
  }
  auto extra = std::make_unique<ItemInstance>(all.back(), 98);
  ASSERT_FALSE(backpack->TryAddItem(extra));

  Restart(/*closedByWindow=*/true);
  for (int i = 0; i < 100 && !GameManager::Instance->IsGameLoaded(); ++i) Frames(1);  // a part a frame
  ASSERT_TRUE(GameManager::Instance->IsGameLoaded());
  for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
    EXPECT_EQ(entry.path().filename().string().rfind("save.corrupt-", 0), std::string::npos) << entry.path();
  backpack = GameManager::Instance->Player->inventory;
  ASSERT_EQ(backpack->SlotCount(), kBound);
  int wrong = 0;
  for (int i = 0; i < kBound; ++i) {
    const ItemInstance* item = backpack->GetItem(i);
    const bool same = item && item->baseData &&
                      item->baseData->uniqueId == expected[static_cast<std::size_t>(i)].first &&
                      item->itemLvl == expected[static_cast<std::size_t>(i)].second;
    if (!same && ++wrong <= 3) ADD_FAILURE() << "entry " << i << " is not the one saved";
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(backpack->RoomLeft(), 0);
}

}  // namespace
}  // namespace ash::test
