/*
 * Checks the stock of upgrade kits kept per rarity: setting, adding, spending, and the way through
 * a save record and back. Stocked makes a storage with known counts and CountsOf reads the whole
 * stock out again, so a case also fails when a neighbouring rarity moves. No scene or engine is
 * needed, as each case works on a storage of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "player/UpgradeKitStorage.h"

namespace ash::test {
namespace {

using Counts = std::vector<int>;  // one per rarity, Common to Unique

// Needs one count for each rarity, since they are indexed without a check. Initialising has to
// come first, because SetKitCount ignores a rarity that has no entry.
UpgradeKitStorage Stocked(const Counts& counts) {
  UpgradeKitStorage storage;
  storage.InitializeIfNeeded();
  for (int r = 0; r < kItemRarityCount; ++r)
    storage.SetKitCount(static_cast<ItemRarity>(r), counts[static_cast<size_t>(r)]);
  return storage;
}

// Keeps the order of the entries, so comparing two results compares their order as well.
Counts CountsOf(const UpgradeKitStorage& storage) {
  Counts out;
  for (const UpgradeKitEntry& entry : storage.GetAll()) out.push_back(entry.count);
  return out;
}

TEST(UpgradeKitStorage, StartsWithOneEmptyStockPerRarityInOrderAndInitialisesOnlyOnce) {
  UpgradeKitStorage storage;
  EXPECT_EQ(storage.GetCount(ItemRarity::Rare), 0.0f);  // no entries yet: every look-up is 0
  storage.AddKit(ItemRarity::Rare, 3);                  // and nothing to add to
  EXPECT_TRUE(storage.GetAll().empty());

  storage.InitializeIfNeeded();
  ASSERT_EQ(storage.GetAll().size(), 7u);
  for (int r = 0; r < kItemRarityCount; ++r) {
    EXPECT_EQ(storage.GetAll()[static_cast<size_t>(r)].rarity, static_cast<ItemRarity>(r));
    EXPECT_EQ(storage.GetAll()[static_cast<size_t>(r)].count, 0);
  }
  storage.AddKit(ItemRarity::Epic, 2);
  // The second call must leave the two Epic kits alone instead of laying down fresh zeros.
  storage.InitializeIfNeeded();
  EXPECT_EQ(CountsOf(storage), (Counts{0, 0, 0, 2, 0, 0, 0}));
}

TEST(UpgradeKitStorage, SpendingAddingAndSettingFollowTheCounts) {
  // The add is made first, then the spend if use is set; usedExpected is not looked at otherwise.
  // Counts may be negative (1 - 3 = -2), and HasKit is true only above 0. At the ends of the range
  // the count stops instead of wrapping: INT_MAX - 1 + 5 stays at INT_MAX.
  struct Case {
    const char* what;
    int start;  // the Rare count before
    int add;
    bool use;
    bool usedExpected;
    int after;
    bool hasAfter;
  };
  const Case cases[] = {
      {"a kit is spent", 2, 0, true, true, 1, true},
      {"the last kit is spent", 1, 0, true, true, 0, false},
      {"none to spend", 0, 0, true, false, 0, false},
      {"a debt is no kit", -2, 0, true, false, -2, false},
      {"adding a negative amount may go below 0", 1, -3, false, false, -2, false},
      {"adding", 0, 5, false, false, 5, true},
      {"the count stops at the top of its range", INT_MAX - 1, 5, false, false, INT_MAX, true},
      {"and at the bottom", INT_MIN + 1, -5, false, false, INT_MIN, false},
  };
  for (const Case& c : cases) {
    UpgradeKitStorage storage = Stocked({4, 4, c.start, 4, 4, 4, 4});
    storage.AddKit(ItemRarity::Rare, c.add);
    if (c.use) {
      EXPECT_EQ(storage.TryUseKit(ItemRarity::Rare), c.usedExpected) << c.what;
    }
    EXPECT_EQ(CountsOf(storage), (Counts{4, 4, c.after, 4, 4, 4, 4})) << c.what;  // no other stock moves
    // A float cannot hold INT_MAX exactly. The expected count goes through the same conversion, so
    // both sides round alike.
    EXPECT_EQ(storage.GetCount(ItemRarity::Rare), static_cast<float>(c.after)) << c.what;
    EXPECT_EQ(storage.HasKit(ItemRarity::Rare), c.hasAfter) << c.what;
  }
}

TEST(UpgradeKitStorage, OnlyTheFirstEntryOfARarityCounts) {
  UpgradeKitStorage storage;
  storage.kits = {{ItemRarity::Epic, 1}, {ItemRarity::Epic, 9}};
  // The first entry takes both the add and the later spend, 1 + 1 - 1 = 1. The 9 of the second is
  // neither touched nor summed in.
  storage.AddKit(ItemRarity::Epic, 1);
  storage.SetKitCount(ItemRarity::Common, 5);  // no such entry: ignored
  EXPECT_TRUE(storage.TryUseKit(ItemRarity::Epic));
  EXPECT_EQ(storage.kits[0].count, 1);
  EXPECT_EQ(storage.kits[1].count, 9);
  EXPECT_EQ(storage.GetCount(ItemRarity::Epic), 1.0f);
  EXPECT_EQ(storage.kits.size(), 2u);
}

TEST(UpgradeKitStorage, TheSaveRecordCopiesEveryEntryAndLoadingSetsOnlyTheSavedRarities) {
  // The -1 is there to show that a debt survives the save as it is.
  UpgradeKitStorage saved = Stocked({0, 3, -1, 0, 7, 0, 1});
  const UpgradeKitStorageData record = saved.GetSaveData();
  ASSERT_TRUE(record.kits.has_value());
  ASSERT_EQ(record.kits->size(), 7u);
  EXPECT_EQ((*record.kits)[4], (UpgradeKitEntryData{ItemRarity::Legendary, 7}));

  UpgradeKitStorage loaded;  // not initialised yet: loading does it
  loaded.ApplySaveData(record);
  EXPECT_EQ(CountsOf(loaded), CountsOf(saved));

  struct Case {
    const char* what;
    UpgradeKitStorageData data;
    Counts after;
  };
  const Case cases[] = {
      {"kits missing: nothing changes", {}, {5, 5, 5, 5, 5, 5, 5}},
      {"an empty list changes nothing", {std::vector<UpgradeKitEntryData>{}}, {5, 5, 5, 5, 5, 5, 5}},
      {"two rarities: only those two",
       {std::vector<UpgradeKitEntryData>{{ItemRarity::Unique, 2}, {ItemRarity::Uncommon, -4}}},
       {5, -4, 5, 5, 5, 5, 2}},
      {"a rarity with no stock is ignored, a repeated one ends on its last count",
       {std::vector<UpgradeKitEntryData>{
           {static_cast<ItemRarity>(9), 8}, {ItemRarity::Rare, 1}, {ItemRarity::Rare, 6}}},
       {5, 5, 6, 5, 5, 5, 5}},
  };
  // Each stock starts at 5, so a 5 afterwards means untouched. Saved counts replace the old ones
  // and are not added: Uncommon goes from 5 to -4, not to 1.
  for (const Case& c : cases) {
    UpgradeKitStorage storage = Stocked({5, 5, 5, 5, 5, 5, 5});
    storage.ApplySaveData(c.data);
    EXPECT_EQ(CountsOf(storage), c.after) << c.what;
  }
  UpgradeKitStorage untouched = Stocked({5, 5, 5, 5, 5, 5, 5});
  // No record at all is accepted too, with the same result as a record without kits.
  untouched.ApplySaveData(nullptr);
  EXPECT_EQ(CountsOf(untouched), (Counts{5, 5, 5, 5, 5, 5, 5}));
}

}  // namespace
}  // namespace ash::test
