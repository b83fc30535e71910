/*
 * Checks the name parsers of the item enums and the static registry that finds item definitions by
 * id, name, level and type. The registry stores pointers to definitions the tests keep on their
 * stack, and registration order shows in its results: it decides the order of filtered lists and
 * which of two equal ids is found. The random picks build on the same level and type filters, so
 * scripted draws can be traced to one exact item.
 */
#include <gtest/gtest.h>

#include "items/ItemDatabase.h"
#include "items/ItemTestSupport.h"
#include "items/ItemTypes.h"

namespace ash::test {
namespace {

// Each type must survive the way to its name and back. A value past the last type has an empty
// name, and parsing is case-sensitive: "helmet" gives nullopt.
TEST(ItemTypesNames, NamesAndParsersAgree) {
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    EXPECT_EQ(ParseItemType(ItemTypeName(type)), type);
  }
  EXPECT_EQ(ItemTypeName(ItemType::Artifact), "Artifact");
  // Pins the number behind the enumerator, so inserting a type before Artifact shows up here.
  EXPECT_EQ(static_cast<int>(ItemType::Artifact), 12);
  EXPECT_EQ(ParseItemType("helmet"), std::nullopt);
  EXPECT_EQ(ParseItemType(""), std::nullopt);
  EXPECT_EQ(ItemTypeName(static_cast<ItemType>(13)), "");
  EXPECT_EQ(ParseItemRarity("Mystic"), ItemRarity::Mystic);
  EXPECT_EQ(ParseItemDropCategory("Special"), ItemDropCategory::Special);
  EXPECT_EQ(ParseWeaponSlot("Secondary"), WeaponSlot::Secondary);
}

using ItemDatabaseTest = ItemTest;

// Duplicates are judged by address, not by id: the same object counts once, two objects sharing an
// id both stay, and null is ignored.
TEST_F(ItemDatabaseTest, RegisterKeepsOneEntryPerObjectButEveryObject) {
  const ItemBase first = Def("twin", ItemType::Helmet);
  const ItemBase second = Def("twin", ItemType::Boots);
  ItemDatabase::Register(&first);
  ItemDatabase::Register(&first);
  ItemDatabase::Register(nullptr);
  ItemDatabase::Register(&second);
  EXPECT_EQ(ItemDatabase::GetAll(), (std::vector<const ItemBase*>{&first, &second}));
  // Saves map every item with that id to the definition registered first.
  EXPECT_EQ(ItemDatabase::GetById("twin"), &first);
  EXPECT_EQ(ItemDatabase::GetById("Twin"), nullptr);
  EXPECT_EQ(ItemDatabase::GetById(""), nullptr);
  EXPECT_EQ(ItemDatabase::GetByName("_item_twin"), &first);
  EXPECT_EQ(ItemDatabase::GetByName("_item_twin "), nullptr);

  // With the first holder of the id gone, the lookup falls through to the next one registered.
  ItemDatabase::Unregister(&first);
  EXPECT_EQ(ItemDatabase::GetById("twin"), &second);
  ItemDatabase::Unregister(&first);  // no longer there: nothing happens
  EXPECT_EQ(ItemDatabase::GetAll().size(), 1u);
}

TEST_F(ItemDatabaseTest, LevelAndTypeFiltersKeepRegistrationOrder) {
  const ItemBase a = Def("a", ItemType::Weapon, 5);
  const ItemBase b = Def("b", ItemType::Helmet, 1);
  const ItemBase c = Def("c", ItemType::Weapon, 6);
  const ItemBase d = Def("d", ItemType::Weapon, 0);
  const ItemBase e = Def("e", ItemType::Weapon, 4);
  for (const ItemBase* item : {&a, &b, &c, &d, &e}) ItemDatabase::Register(item);
  using List = std::vector<const ItemBase*>;
  // The bound is inclusive: level 5 takes the item with minLvl 5 and leaves out the one with 6.
  EXPECT_EQ(ItemDatabase::GetItemsByMinLevel(5), (List{&a, &b, &d, &e}));
  EXPECT_EQ(ItemDatabase::GetItemsByMinLevel(0), (List{&d}));
  EXPECT_EQ(ItemDatabase::GetItemsByMinLevelAndType(5, ItemType::Weapon), (List{&a, &d, &e}));
  EXPECT_EQ(ItemDatabase::GetItemsByMinLevelAndType(6, ItemType::Weapon), (List{&a, &c, &d, &e}));
  EXPECT_TRUE(ItemDatabase::GetItemsByMinLevelAndType(50, ItemType::Artifact).empty());
}

TEST_F(ItemDatabaseTest, RandomPicksAreUniformIndexDraws) {
  const ItemBase a = Def("a", ItemType::Weapon, 1);
  const ItemBase b = Def("b", ItemType::Helmet, 1);
  const ItemBase c = Def("c", ItemType::Weapon, 3);
  for (const ItemBase* item : {&a, &b, &c}) ItemDatabase::Register(item);

  // The scripted indices pick 1 from {a, c}, 2 from {a, b, c} and 0 from {a, b}.
  auto& draws = Draws().Int(1).Int(2).Int(0);
  EXPECT_EQ(ItemDatabase::GetRandomItemByLevelAndType(3, ItemType::Weapon), &c);
  EXPECT_EQ(ItemDatabase::GetRandomItemByLevel(3), &c);
  EXPECT_EQ(ItemDatabase::GetRandomItemByLevel(1), &a);
  ASSERT_EQ(draws.asked.size(), 3u);
  struct Range {
    float lo, hi;
  };
  // The upper bound asked for equals the number of candidates and is exclusive: three candidates
  // ask for 0 to 3 and use indices 0 to 2.
  const Range expected[] = {{0, 2}, {0, 3}, {0, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(draws.asked[i].isFloat);
    EXPECT_EQ(draws.asked[i].lo, expected[i].lo);
    EXPECT_EQ(draws.asked[i].hi, expected[i].hi);
  }

  // Nothing qualifies: none, and no number is drawn.
  auto& none = Draws();
  EXPECT_EQ(ItemDatabase::GetRandomItemByLevel(0), nullptr);
  EXPECT_EQ(ItemDatabase::GetRandomItemByLevelAndType(2, ItemType::Boots), nullptr);
  EXPECT_TRUE(none.asked.empty());
}

}  // namespace
}  // namespace ash::test
