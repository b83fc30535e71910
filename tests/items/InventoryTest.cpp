#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

// A player carrying a backpack of four base slots and the equipment, without the hub. Backpack
// contents are written as patterns: a letter is an item, '_' an empty slot.
class InventoryTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    BuildLayout(GetScene(), R"({"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":10,
      "baseStats":{"maxHealth":100,"maxStamina":10}},"children":[
      {"name":"Inventory","Inventory":{"baseSlotCount":4}},{"name":"Equipment","EquipmentContainer":{}}]})");
    player = GetScene().FindObjectOfType<PlayerCharacter>();
    ASSERT_NE(player, nullptr);
    inventory = player->inventory;
    equipment = player->equipment;
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(equipment, nullptr);
    Frames(1);
    changes = 0;
    inventory->OnInventoryChanged.Subscribe([this] { ++changes; });
  }

  static ItemBase Def(std::string id, ItemType type, int slotBonus = 0) {
    ItemBase d;
    d.uniqueId = std::move(id);
    d.itemName = "_item_" + d.uniqueId;
    d.itemType = type;
    d.inventorySlotBonus = slotBonus;
    return d;
  }

  std::unique_ptr<ItemInstance> Make(char name, const ItemBase* def = nullptr) {
    auto item = std::make_unique<ItemInstance>(def ? def : &stone);
    names[item.get()] = name;
    return item;
  }
  void Lay(std::string_view pattern) {
    inventory->items.clear();
    for (char c : pattern) {
      if (c == '_') {
        inventory->items.emplace_back();
      } else {
        inventory->items.push_back(Make(c));
      }
    }
  }
  std::string Pattern() const {
    std::string out;
    for (const auto& slot : inventory->items) {
      if (!slot) {
        out += '_';
      } else {
        auto it = names.find(slot.get());
        out += it == names.end() ? '?' : it->second;
      }
    }
    return out;
  }
  // Wears an item of `def`, straight into its position.
  void WearSlotBonus(EquipmentSlotType position, const ItemBase& def) {
    auto item = Make('*', &def);
    equipment->SetItem(static_cast<int>(position), std::move(item));
  }

  ItemBase stone = Def("stone", ItemType::Artifact);
  ItemBase pack4 = Def("pack4", ItemType::Backpack, 4);
  ItemBase pack2 = Def("pack2", ItemType::Backpack, 2);
  ItemBase vest = [] {
    ItemBase d = Def("vest", ItemType::TacticalVest);
    d.maxDurability = 100;  // a vest wears: at no durability its stats would be halved
    return d;
  }();
  PlayerCharacter* player = nullptr;
  Inventory* inventory = nullptr;
  EquipmentContainer* equipment = nullptr;
  std::map<const ItemInstance*, char> names;
  int changes = 0;
};

TEST_F(InventoryTest, TheFirstFrameFitsTheBackpackToItsBaseSize) {
  EXPECT_EQ(inventory->ownerCharacter, player);
  EXPECT_EQ(equipment->player, player);
  EXPECT_EQ(equipment->inventory, inventory);
  EXPECT_EQ(inventory->SlotCount(), 4);
  EXPECT_EQ(Pattern(), "____");
  EXPECT_TRUE(inventory->HasFreeSlot());
}

TEST_F(InventoryTest, CapacityIsTheBasePlusTheWholePartOfTheSlotTotal) {
  inventory->settings.baseSlotCount = 14;
  // Two slots from the backpack and 0.7 from an affix on the vest: 2.7 adds two.
  auto bag = std::make_unique<ItemInstance>(&pack2);
  auto worn = std::make_unique<ItemInstance>(&vest);
  worn->AddAffix("AddSlot", RolledAffix(0.7f, "I"));
  ASSERT_TRUE(equipment->TryAddItem(bag));
  ASSERT_TRUE(equipment->TryAddItem(worn));
  EXPECT_FLOAT_EQ(player->TotalStats().Slot, 2.7f);
  EXPECT_EQ(inventory->UpdateSlotCount(), 16);
  EXPECT_EQ(inventory->SlotCount(), 16);  // the equipment change fitted the list

  // A negative total can take slots away, but never more than there are.
  equipment->GetItem(static_cast<int>(EquipmentSlotType::TacticalVest))->AddAffix("AddSlot", RolledAffix(-40, "I"));
  player->RecalculateBonusesFromEquipment();
  EXPECT_EQ(inventory->UpdateSlotCount(), 0);

  inventory->ownerCharacter = nullptr;
  EXPECT_EQ(inventory->UpdateSlotCount(), 14);
}

// Fitting the list to a capacity keeps every item: surplus moves into earlier empty slots, and
// what finds none stays at the end.
TEST_F(InventoryTest, FittingTheListNeverLosesAnItem) {
  struct Case {
    const char* before;
    int capacity;
    const char* after;
    bool free;
  };
  const Case cases[] = {
      {"AB__CD", 4, "ABCD", false},        // the last two move into the gaps
      {"A_BCDE", 4, "ADBCE", false},       // one gap for two: the other waits past the end
      {"ABCDEF", 4, "ABCDEF", false},      // no gap: all stay where they are
      {"A_B_CDEFG", 4, "ACBDEFG", false},  // gaps filled in order, the rest after the capacity in order
      {"A__B__", 4, "A__B", true},         // empty entries past the capacity simply go
      {"AB", 4, "AB__", true},             // growing appends empty slots
      {"_A", 0, "A", false},               // a backpack of no slots still holds its items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Lay(c.before);
    changes = 0;
    inventory->EnsureSlotCount(c.capacity);
    EXPECT_EQ(Pattern(), c.after);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(inventory->FilledSlotCount() < c.capacity, c.free);
  }
}

TEST_F(InventoryTest, AddingFillsTheFirstEmptySlotAndAFullBackpackAppends) {
  Lay("A_BC");
  auto x = Make('X');
  EXPECT_TRUE(inventory->TryAddItem(x));
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(Pattern(), "AXBC");
  EXPECT_FALSE(inventory->HasFreeSlot());

  auto y = Make('Y');
  EXPECT_TRUE(inventory->TryAddItem(y));  // below its bound a full backpack still takes it
  EXPECT_EQ(y, nullptr);
  EXPECT_EQ(Pattern(), "AXBCY");
  EXPECT_EQ(changes, 2);

  std::unique_ptr<ItemInstance> nothing;
  EXPECT_FALSE(inventory->TryAddItem(nothing));
  EXPECT_EQ(Pattern(), "AXBCY");
}

// The list never grows past the longest backpack a save holds: one short of it an item is
// appended, at it only a slot holding nothing takes one, else the item stays with the caller.
TEST_F(InventoryTest, TheListStopsAtTheBoundASaveHolds) {
  const int bound = Inventory::kMaxSlots;
  ASSERT_EQ(static_cast<std::size_t>(bound), InventoryData::kMaxSlots);
  const std::string rest(static_cast<std::size_t>(bound) - 4, 'a');
  struct Case {
    std::string before;
    bool added;
    std::string after;
    int roomBefore;
  };
  const Case cases[] = {
      {"ABC" + rest, true, "ABC" + rest + "X", 1},        // one short: appended
      {"ABCD" + rest, false, "ABCD" + rest, 0},           // at the bound: refused
      {"AB_D" + rest, true, "ABXD" + rest, 1},            // at the bound with a gap: into the gap
      {"AB0D" + rest, false, "AB0D" + rest, 0},           // an item without definition is not a gap
      {"A_" + rest + "__", true, "AX" + rest + "__", 3},  // gaps at the end count as room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.substr(0, 4) + " and " + std::to_string(c.before.size() - 4) + " more");
    Lay(c.before);
    if (const auto blank = c.before.find('0'); blank != std::string::npos) {
      inventory->items[blank] = std::make_unique<ItemInstance>(nullptr);
      names[inventory->items[blank].get()] = '0';
    }
    EXPECT_EQ(inventory->RoomLeft(), c.roomBefore);
    changes = 0;
    auto x = Make('X');
    const ItemInstance* raw = x.get();
    EXPECT_EQ(inventory->TryAddItem(x), c.added);
    EXPECT_EQ(x.get(), c.added ? nullptr : raw) << "a refused item stays with the caller";
    EXPECT_EQ(changes, c.added ? 1 : 0);
    EXPECT_TRUE(Pattern() == c.after);
    EXPECT_LE(inventory->SlotCount(), bound);
  }
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning,
                    "[Inventory] TryAddItem: рюкзак має 20000 слотів, більше не вміщує; предмет stone не додано."));
}

// However many slots the gear gives, the capacity stops at the bound, so fitting the list never
// pads it past what a save holds.
TEST_F(InventoryTest, TheCapacityStopsAtTheBound) {
  for (const float slots : {19993.0f, 19994.0f, 19995.0f, 3.0e9f, 1.0e30f}) {
    SCOPED_TRACE(slots);
    auto bag = std::make_unique<ItemInstance>(&pack2);
    bag->AddAffix("AddSlot", RolledAffix(slots, "I"));
    for (int i = 0; i < equipment->SlotCount(); ++i) (void)equipment->TakeItem(i);
    ASSERT_TRUE(equipment->TryAddItem(bag));
    // 4 base slots, 2 from the bag and the affix's.
    const int expected = static_cast<int>(std::min<double>(6.0 + slots, Inventory::kMaxSlots));
    EXPECT_EQ(inventory->UpdateSlotCount(), expected);
    EXPECT_EQ(inventory->SlotCount(), expected);
  }
  inventory->EnsureSlotCount(Inventory::kMaxSlots + 5);
  EXPECT_EQ(inventory->SlotCount(), Inventory::kMaxSlots);
}

// An item without a definition counts as an empty slot for the capacity, but is not overwritten
// by the next item added.
TEST_F(InventoryTest, AnItemWithoutDefinitionIsNeitherCountedNorOverwritten) {
  Lay("AB__");
  auto blank = std::make_unique<ItemInstance>(nullptr);
  names[blank.get()] = '0';
  inventory->items[2] = std::move(blank);
  EXPECT_EQ(inventory->FilledSlotCount(), 2);
  EXPECT_TRUE(inventory->HasFreeSlot());
  auto x = Make('X');
  inventory->TryAddItem(x);
  EXPECT_EQ(Pattern(), "AB0X");
  EXPECT_TRUE(inventory->HasFreeSlot());
  EXPECT_EQ(inventory->GetSaveData().items[2].baseDataId, "");  // saved as an empty slot
}

TEST_F(InventoryTest, PlacingAnItemNeverDestroysTheOneThere) {
  struct Case {
    const char* name;
    int index;
    bool withItem;
    const char* after;
  };
  const Case cases[] = {
      {"onto an occupied slot", 0, true, "XBA_"},  // A moves to the first empty slot
      {"clearing an occupied slot", 1, false, "AB__"}, {"past the end", 7, true, "ABX_"},
      {"before the start", -1, true, "ABX_"},          {"onto an empty slot", 3, true, "AB_X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lay("AB__");
    inventory->SetItem(c.index, c.withItem ? Make('X') : nullptr);
    EXPECT_EQ(Pattern(), c.after);
  }
}

TEST_F(InventoryTest, TakingAndRemovingHandOwnershipBack) {
  Lay("AB_C");
  ItemInstance* b = inventory->GetItem(1);
  auto taken = inventory->TakeItem(1);
  EXPECT_EQ(taken.get(), b);
  EXPECT_EQ(Pattern(), "A__C");
  EXPECT_EQ(inventory->TakeItem(1), nullptr);
  EXPECT_EQ(inventory->TakeItem(9), nullptr);
  EXPECT_EQ(inventory->GetItem(-1), nullptr);
  EXPECT_EQ(inventory->GetItem(4), nullptr);

  ItemInstance* c = inventory->GetItem(3);
  auto removed = inventory->RemoveItem(c);
  EXPECT_EQ(removed.get(), c);
  EXPECT_EQ(Pattern(), "A___");
  EXPECT_EQ(inventory->RemoveItem(b), nullptr);  // held by the test now, not the backpack
  EXPECT_EQ(inventory->RemoveItem(nullptr), nullptr);
  EXPECT_EQ(Pattern(), "A___");
}

TEST_F(InventoryTest, CanAcceptAnyItemWithinTheList) {
  Lay("A___");
  const ItemInstance* a = inventory->GetItem(0);
  EXPECT_TRUE(inventory->CanAcceptItem(0, a));  // occupied slots are not part of the test
  EXPECT_TRUE(inventory->CanAcceptItem(3, a));
  EXPECT_FALSE(inventory->CanAcceptItem(4, a));
  EXPECT_FALSE(inventory->CanAcceptItem(-1, a));
  EXPECT_FALSE(inventory->CanAcceptItem(1, nullptr));
}

// Taking off a backpack or a vest shrinks the backpack; no item is lost, the one taken off
// included.
TEST_F(InventoryTest, TakingOffABackpackMovesItsSlotsItemsForwardOrKeepsThemAtTheEnd) {
  struct Case {
    const char* before;  // capacity 8 while the backpack is worn
    const char* after;   // capacity 4; '*' is the backpack taken off
    bool free;
  };
  const Case cases[] = {
      {"A_______", "A*__", true},
      {"A_B_CDEF", "ACBDEF*", false},
      {"ABCDEFGH", "ABCDEFGH*", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    WearSlotBonus(EquipmentSlotType::Backpack, pack4);
    Lay(c.before);
    ASSERT_EQ(inventory->UpdateSlotCount(), 8);
    ASSERT_TRUE(equipment->Unequip(static_cast<int>(EquipmentSlotType::Backpack)));
    EXPECT_EQ(equipment->GetItem(static_cast<int>(EquipmentSlotType::Backpack)), nullptr);
    EXPECT_EQ(inventory->UpdateSlotCount(), 4);
    EXPECT_EQ(Pattern(), c.after);
    EXPECT_EQ(inventory->HasFreeSlot(), c.free);
  }
}

// Dragging the worn backpack onto a backpack slot: the capacity shrinks first, then the item
// goes to that slot if it still exists and is free, else to the first free slot or the end.
TEST_F(InventoryTest, UnequippingOntoASlotLandsThereOnlyIfItSurvivesTheShrink) {
  struct Case {
    const char* before;
    int target;
    const char* after;
  };
  const Case cases[] = {
      {"A_______", 2, "A_*_"},   // still there and free
      {"A_______", 6, "A*__"},   // cut away: first free slot
      {"ABCD____", 6, "ABCD*"},  // cut away and no free slot: the end
      {"A_B_C___", 1, "ACB*"},   // the shrink moved C into it first: the next free slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + std::to_string(c.target));
    WearSlotBonus(EquipmentSlotType::Backpack, pack4);
    Lay(c.before);
    ASSERT_TRUE(equipment->Unequip(static_cast<int>(EquipmentSlotType::Backpack), *inventory, c.target));
    EXPECT_EQ(Pattern(), c.after);
  }
}

TEST_F(InventoryTest, SwappingABigBackpackForASmallOneKeepsEverything) {
  WearSlotBonus(EquipmentSlotType::Backpack, pack4);
  Lay("AB_DEFGH");
  inventory->items[2] = Make('s', &pack2);
  ASSERT_TRUE(equipment->Equip(*inventory, 2, static_cast<int>(EquipmentSlotType::Backpack)));
  EXPECT_EQ(names[equipment->GetItem(static_cast<int>(EquipmentSlotType::Backpack))], 's');
  // Capacity 6: G and H had nowhere earlier to go, and the big backpack went to the end.
  EXPECT_EQ(Pattern(), "ABGDEFH*");
  EXPECT_FALSE(inventory->HasFreeSlot());
}

// Positions survive a save: empty slots are default records and load back as gaps.
TEST_F(InventoryTest, SaveRecordsKeepPositionsAndLoadBack) {
  ItemDatabase::Register(&stone);
  Lay("A_B_");
  inventory->GetItem(2)->itemLvl = 7;
  inventory->GetItem(2)->AddAffix("AddLife", RolledAffix(3, "II"));
  const InventoryData saved = inventory->GetSaveData();
  ASSERT_EQ(saved.items.size(), 4u);
  EXPECT_EQ(saved.items[0].baseDataId, "stone");
  EXPECT_EQ(saved.items[1], ItemInstanceData{});
  EXPECT_EQ(saved.items[3], ItemInstanceData{});

  Lay("XYZW");
  changes = 0;
  inventory->ApplySaveData(saved);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(inventory->GetSaveData(), saved);
  EXPECT_EQ(inventory->GetItem(1), nullptr);
  EXPECT_EQ(inventory->GetItem(3), nullptr);
  ASSERT_NE(inventory->GetItem(2), nullptr);
  EXPECT_EQ(inventory->GetItem(2)->itemLvl, 7);
  EXPECT_EQ(inventory->GetItem(2)->rarity, ItemRarity::Uncommon);
}

TEST_F(InventoryTest, LoadingGrowsForMoreRecordsAndSkipsUnknownDefinitions) {
  ItemDatabase::Register(&stone);
  InventoryData data;
  data.items.resize(6);
  data.items[0].baseDataId = "stone";
  data.items[3].baseDataId = "ghost";
  data.items[5].baseDataId = "stone";
  Lay("AB");
  inventory->ApplySaveData(data);
  EXPECT_EQ(inventory->SlotCount(), 6);  // more records than the capacity of 4
  EXPECT_NE(inventory->GetItem(0), nullptr);
  EXPECT_EQ(inventory->GetItem(3), nullptr);
  EXPECT_NE(inventory->GetItem(5), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Base item not found for ID: ghost"));

  // Fewer records than slots: the list keeps its length and every slot is emptied first.
  inventory->ApplySaveData(InventoryData{});
  EXPECT_EQ(inventory->SlotCount(), 6);
  EXPECT_EQ(inventory->FilledSlotCount(), 0);

  // An absent record changes nothing.
  Lay("AB");
  changes = 0;
  inventory->ApplySaveData(nullptr);
  EXPECT_EQ(Pattern(), "AB");
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace ash::test
