/*
 * Pins the item rules that turn rarity, type and random draws into numbers and text, and the table
 * that describes each stat. Plain cases check rarity steps, colours, prices and rounding. The roll
 * tests use scripted draws from the item fixture, so they can check both the result and the ranges
 * that were asked for. The last tests treat the stat table as a contract: its row order, labels,
 * affix keys and the instance field behind each row must all match the lists written here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "items/ItemInstance.h"
#include "items/ItemTestSupport.h"
#include "items/ItemUtils.h"

namespace ash::test {
namespace {

using R = ItemRarity;

TEST(ItemUtilsRarity, AffixCountMovesAlongTheOrderAndClamps) {
  struct Case {
    R base;
    int count;
    R expected;
  };
  // Each affix moves one step up from the base, and the result is held between Common and Unique.
  // Rare sits at position 2, so one affix gives 3, Epic, while -5 gives -3 and stops at 0, Common.
  // Common with 9 stops at 6, Unique.
  for (Case c : {Case{R::Common, 0, R::Common}, Case{R::Common, 1, R::Uncommon}, Case{R::Common, 2, R::Rare},
                 Case{R::Common, 3, R::Epic}, Case{R::Common, 4, R::Legendary}, Case{R::Common, 5, R::Mystic},
                 Case{R::Common, 6, R::Unique}, Case{R::Common, 9, R::Unique}, Case{R::Rare, 1, R::Epic},
                 Case{R::Rare, -5, R::Common}, Case{R::Unique, 1, R::Unique}}) {
    EXPECT_EQ(ItemUtils::GetRarityByAffixCount(c.base, c.count), c.expected)
        << ItemRarityName(c.base) << " + " << c.count;
  }
  const std::vector<R> order{R::Common, R::Uncommon, R::Rare, R::Epic, R::Legendary, R::Mystic, R::Unique};
  EXPECT_EQ(ItemUtils::RarityOrder(), order);
}

TEST(ItemUtilsRarity, ColoursAsHexTags) {
  struct Case {
    R rarity;
    const char* hex;
  };
  // The text is six upper-case digits without a leading hash sign, and letter case matters in the
  // comparison.
  for (Case c :
       {Case{R::Common, "808080"}, Case{R::Uncommon, "00FF00"}, Case{R::Rare, "0080FF"}, Case{R::Epic, "A336ED"},
        Case{R::Legendary, "FF8000"}, Case{R::Mystic, "00FFFF"}, Case{R::Unique, "FF0000"}}) {
    EXPECT_EQ(ItemUtils::GetRarityHex(c.rarity), c.hex) << ItemRarityName(c.rarity);
    EXPECT_EQ(ItemUtils::GetRarityColor(c.rarity).a, 1.0f);
  }
  // A number read from a hand-edited save shows as Common instead of failing.
  EXPECT_EQ(ItemUtils::GetRarityHex(static_cast<R>(42)), "808080");
}

TEST(ItemUtilsPrices, RarityMultipliersAndTypeAdditions) {
  // Indexed by the numeric value of the rarity, so reordering the enum or adding to it means
  // changing this list too.
  const float multipliers[] = {1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 5.0f, 7.0f};
  for (int r = 0; r < kItemRarityCount; ++r) {
    EXPECT_EQ(ItemUtils::GetRarityPriceMultiplier(static_cast<R>(r)), multipliers[r]) << r;
  }
  // Values just outside either end give the neutral factor 1, so an unknown rarity leaves the
  // price as it is.
  EXPECT_EQ(ItemUtils::GetRarityPriceMultiplier(static_cast<R>(-1)), 1.0f);
  EXPECT_EQ(ItemUtils::GetRarityPriceMultiplier(static_cast<R>(7)), 1.0f);

  // Indexed by the numeric value of the item type. Zero is a normal entry here, so the 0 returned
  // below for the unknown type 13 cannot be told apart from a type that adds nothing.
  const int additions[] = {1, 2, 1, 1, 1, 2, 0, 1, 1, 0, 0, 3, 7};
  for (int t = 0; t < kItemTypeCount; ++t) {
    EXPECT_EQ(ItemUtils::GetTypePriceAdd(static_cast<ItemType>(t)), additions[t])
        << ItemTypeName(static_cast<ItemType>(t));
  }
  EXPECT_EQ(ItemUtils::GetTypePriceAdd(static_cast<ItemType>(13)), 0);
}

TEST(ItemUtilsFormat, CeilRoundsUp) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // The value is scaled, raised to the next whole number and scaled back: 2.01 becomes 20.1, then
  // 21, then "2.1". Up means towards positive, so -1.25 goes from -12.5 to -12 and reads "-1.2".
  // The case -0.05 ends at zero and must not keep its minus sign. With 0 decimals there is no
  // point at all.
  for (Case c : {Case{2.01f, 1, "2.1"}, Case{2.0f, 1, "2.0"}, Case{1.234f, 2, "1.24"}, Case{-0.05f, 1, "0.0"},
                 Case{-1.25f, 1, "-1.2"}, Case{57.1f, 0, "58"}}) {
    EXPECT_EQ(ItemUtils::CeilToString(c.value, c.decimals), c.text) << c.value;
  }
}

using ItemUtilsRoll = ItemTest;

// The first draw picks the band, the second is drawn inside it: the range of the second draw
// shows which band a first draw selects, edges included.
TEST_F(ItemUtilsRoll, SegmentedValueBands) {
  struct Case {
    float v;
    float lo;
    float hi;
  };
  // Upper edges belong to their band: 0.005 still gives the top band, while 0.0051 falls into the
  // next. The bands make high results rare, since a first draw of at most 0.005 is needed for 0.99
  // to 1, while everything from 0.386 up lands in 0 to 0.4.
  for (Case c :
       {Case{0.0f, 0.99f, 1.0f}, Case{0.005f, 0.99f, 1.0f}, Case{0.0051f, 0.9f, 0.99f}, Case{0.015f, 0.9f, 0.99f},
        Case{0.016f, 0.8f, 0.9f}, Case{0.035f, 0.8f, 0.9f}, Case{0.036f, 0.6f, 0.8f}, Case{0.085f, 0.6f, 0.8f},
        Case{0.086f, 0.4f, 0.6f}, Case{0.385f, 0.4f, 0.6f}, Case{0.386f, 0.0f, 0.4f}, Case{1.0f, 0.0f, 0.4f}}) {
    // The scripted source returns 0.123 whatever range it is asked for, even where that lies
    // outside the band. Getting it back unchanged shows that the second draw is the result, with
    // no further scaling.
    auto& draws = Draws().Float(c.v).Float(0.123f);
    EXPECT_EQ(ItemUtils::GetSegmentedChanceValue(), 0.123f);
    // Stops here when the number of draws is wrong, because the lines below index both entries.
    ASSERT_EQ(draws.asked.size(), 2u);
    EXPECT_TRUE(draws.asked[0].isFloat && draws.asked[0].lo == 0.0f && draws.asked[0].hi == 1.0f);
    EXPECT_TRUE(draws.asked[1].isFloat);
    EXPECT_EQ(draws.asked[1].lo, c.lo) << "v=" << c.v;
    EXPECT_EQ(draws.asked[1].hi, c.hi) << "v=" << c.v;
  }
}

TEST_F(ItemUtilsRoll, SegmentedRollScalesTheSkewedValue) {
  struct Case {
    float min;
    float max;
    float t;
    float expected;
  };
  // The result is min + (max - min) * t. For 0.8 to 1.2 and t = 0.25 that is 0.8 + 0.4 * 0.25 =
  // 0.9, and for 10 to 2 it is 10 - 8 * 0.25 = 8. The same formula serves both directions, so the
  // bounds need no swapping.
  for (Case c : {Case{0.8f, 1.2f, 0.25f, 0.9f}, Case{0.8f, 1.2f, 0.0f, 0.8f}, Case{5.0f, 5.0f, 0.9f, 5.0f},
                 Case{10.0f, 2.0f, 0.25f, 8.0f},  // min above max still lands between them, near min
                 Case{0.0f, 4.0f, 1.5f, 4.0f},    // a draw outside 0..1 is clamped
                 Case{0.0f, 4.0f, -0.5f, 0.0f}}) {
    // Queues 0.9, which selects the lowest band, and then t as the value drawn inside it.
    Draws().Segmented(c.t);
    EXPECT_FLOAT_EQ(ItemUtils::SegmentedRoll(c.min, c.max), c.expected) << c.min << ".." << c.max << " t=" << c.t;
    // Both draws must be used up, even for 5 to 5 where they cannot change the result. Skipping
    // them would shift every later draw in a scripted sequence.
    EXPECT_EQ(random->Remaining(), 0);
  }
}

TEST(ItemUtilsStats, TableRowsInDisplayOrder) {
  struct Row {
    const char* label;
    const char* suffix;
    bool integer;
  };
  // Order counts here, since rows are compared by index. Only Accuracy and CritChance carry a
  // percent sign, and only DetectorPower and Slot are marked as whole numbers.
  const Row rows[] = {{"Damage", "", false},
                      {"Accuracy", "%", false},
                      {"GrenadeDamage", "", false},
                      {"CritChance", "%", false},
                      {"CritMultiplier", "", false},
                      {"Stamina", "", false},
                      {"Life", "", false},
                      {"ProtectionBullets", "", false},
                      {"ProtectionMutants", "", false},
                      {"ProtectionRadiation", "", false},
                      {"ProtectionExplosion", "", false},
                      {"DetectorCharge", "", false},
                      {"DetectorMaxCharge", "", false},
                      {"DetectorPower", "", true},
                      {"DetectorChargePower", "", false},
                      {"MedkitHealAmount", "", false},
                      {"MedkitNeedToUse", "", false},
                      {"MedkitCharge", "", false},
                      {"MedkitMaxCharge", "", false},
                      {"GrenadeNeedToUse", "", false},
                      {"GrenadeCharge", "", false},
                      {"GrenadeMaxCharge", "", false},
                      {"Slot", "", true},
                      {"Rarity", "", false}};
  const auto& table = ItemUtils::BaseStatDefinitions();
  // The sizes must agree before the loop, which indexes the expected rows by the table's length.
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Label, rows[i].label) << i;
    EXPECT_EQ(table[i].GetLabel(), rows[i].label);
    EXPECT_EQ(table[i].Suffix, rows[i].suffix) << rows[i].label;
    EXPECT_EQ(table[i].IsInteger, rows[i].integer) << rows[i].label;
    // The lookup has to return the address of the row inside the table, not of a copy, so both
    // routes lead to the same descriptor.
    EXPECT_EQ(ItemUtils::FindStat(rows[i].label), &table[i]);
  }
  // As many lookup entries as rows, so no two stats share a label and replace one another.
  EXPECT_EQ(ItemUtils::StatLookup().size(), 24u);
  // Labels match case-sensitively, and an unknown one gives null, which callers must check before
  // using the result.
  EXPECT_EQ(ItemUtils::FindStat("damage"), nullptr);
}

TEST(ItemUtilsStats, AffixKeysPerStat) {
  using Keys = std::vector<std::string>;
  struct Case {
    const char* label;
    Keys add;
    Keys mult;
  };
  // Keys are exact strings and cannot be derived from the label: MedkitHealAmount takes
  // AddHealAmount, and Life takes IncreasedLife where Stamina takes IncreaseStamina. The order
  // within each list is compared too. The three current-charge stats, DetectorCharge, MedkitCharge
  // and GrenadeCharge, have no affixes, and several others can only be added to, not multiplied.
  const Case cases[] = {
      {"Damage",
       {"AddDamage", "AddDamage_1", "AddDamage_2", "AddDamage_3", "AddDamage_4", "AddDamage_5", "AddDamage_6"},
       {"IncreaseDamage"}},
      {"Accuracy", {"AddAccuracy"}, {}},
      {"GrenadeDamage", {"AddGrenadeDamage"}, {"IncreaseGrenadeDamage"}},
      {"CritChance", {"AddCritChance"}, {}},
      {"CritMultiplier", {"AddCritMultiplier"}, {}},
      {"Stamina", {"AddStamina"}, {"IncreaseStamina"}},
      {"Life",
       {"AddLife", "AddLifeArt_1", "AddLifeArt_2", "AddLifeArt_3", "AddLifeArt_4", "AddLifeArt_5", "AddLifeArt_6"},
       {"IncreasedLife"}},
      {"ProtectionBullets", {"AddProtectionBullets"}, {"IncreaseProtectionBullets"}},
      {"ProtectionMutants", {"AddProtectionMutants"}, {"IncreaseProtectionMutants"}},
      {"ProtectionRadiation", {"AddProtectionRadiation"}, {"IncreaseProtectionRadiation"}},
      {"ProtectionExplosion", {"AddProtectionExplosion"}, {"IncreaseProtectionExplosion"}},
      {"DetectorCharge", {}, {}},
      {"DetectorMaxCharge", {"AddDetectorMaxCharge"}, {"IncreaseDetectorMaxCharge"}},
      {"DetectorPower", {"AddDetectorPower"}, {}},
      {"DetectorChargePower", {"AddDetectorChargePower"}, {"IncreaseDetectorChargePower"}},
      {"MedkitHealAmount", {"AddHealAmount"}, {"IncreaseHealAmount"}},
      {"MedkitNeedToUse", {"AddMedkitNeedToUse"}, {"IncreaseMedkitNeedToUse"}},
      {"MedkitCharge", {}, {}},
      {"MedkitMaxCharge", {"AddMedkitMaxCharge"}, {"IncreaseMedkitMaxCharge"}},
      {"GrenadeNeedToUse", {"AddGrenadeNeedToUse"}, {"IncreaseGrenadeNeedToUse"}},
      {"GrenadeCharge", {}, {}},
      {"GrenadeMaxCharge", {"AddGrenadeMaxCharge"}, {"IncreaseGrenadeMaxCharge"}},
      {"Slot", {"AddSlot"}, {}},
      {"Rarity",
       {"AddRarity", "AddRarityArt_1", "AddRarityArt_2", "AddRarityArt_3", "AddRarityArt_4", "AddRarityArt_5",
        "AddRarityArt_6"},
       {}},
  };
  for (const Case& c : cases) {
    const StatDescriptor* stat = ItemUtils::FindStat(c.label);
    // Ends the test on a missing label, since the next lines dereference the pointer.
    ASSERT_NE(stat, nullptr) << c.label;
    EXPECT_EQ(stat->AdditiveAffixKeys, c.add) << c.label;
    EXPECT_EQ(stat->MultiplicativeAffixKeys, c.mult) << c.label;
  }
}

// Each row reads its own field: every field gets a different value, so a row wired to the wrong
// field shows up.
TEST(ItemUtilsStats, EachRowReadsItsField) {
  // No definition is attached: the values checked here come from the instance's own fields.
  ItemInstance item(nullptr);
  struct Case {
    const char* label;
    float ItemInstance::*field;
  };
  // Holds pointers to float members, so one loop can write each field and another can read it
  // through its label. Slot is left out and checked separately below.
  const Case cases[] = {{"Damage", &ItemInstance::rolledDamage},
                        {"Accuracy", &ItemInstance::rolledAccuracy},
                        {"GrenadeDamage", &ItemInstance::rolledGrenadeDamage},
                        {"CritChance", &ItemInstance::rolledCritChance},
                        {"CritMultiplier", &ItemInstance::rolledCritMultiplier},
                        {"Stamina", &ItemInstance::rolledStamina},
                        {"Life", &ItemInstance::rolledLife},
                        {"ProtectionBullets", &ItemInstance::rolledProtectionVsBullets},
                        {"ProtectionMutants", &ItemInstance::rolledProtectionVsMutants},
                        {"ProtectionRadiation", &ItemInstance::rolledRadiationProtection},
                        {"ProtectionExplosion", &ItemInstance::rolledExplosionProtection},
                        {"DetectorCharge", &ItemInstance::detectorCharge},
                        {"DetectorMaxCharge", &ItemInstance::notrolleddetectorMaxCharge},
                        {"DetectorPower", &ItemInstance::rolledPower},
                        {"DetectorChargePower", &ItemInstance::rolleddetectorChargePower},
                        {"MedkitHealAmount", &ItemInstance::rolledhealAmount},
                        {"MedkitNeedToUse", &ItemInstance::rolledmedkitNeedToUse},
                        {"MedkitCharge", &ItemInstance::medkitCharge},
                        {"MedkitMaxCharge", &ItemInstance::rolledmedkitMaxCharge},
                        {"GrenadeNeedToUse", &ItemInstance::rolledgrenadeNeedToUse},
                        {"GrenadeCharge", &ItemInstance::grenadeCharge},
                        {"GrenadeMaxCharge", &ItemInstance::rolledgrenadeMaxCharge},
                        {"Rarity", &ItemInstance::rolledRarity}};
  float value = 1.5f;
  // Fields get 2.5, 3.5 and so on up to 24.5. Floats hold these values exactly, so the comparisons
  // below can demand equality.
  for (const Case& c : cases) item.*c.field = (value += 1.0f);
  item.rolledSlots = 3;
  // Restarted so that the second pass produces the same sequence. Both loops must walk the cases
  // in the same order.
  value = 1.5f;
  for (const Case& c : cases) {
    // Advances the value once per case; the next check reuses it, so both ways of reading must
    // agree. DetectorPower comes back as 15.5 although its row is marked as an integer, so that
    // mark does not round what GetValue returns.
    EXPECT_EQ(ItemUtils::FindStat(c.label)->GetValue(item), (value += 1.0f)) << c.label;
    EXPECT_EQ(item.GetBaseStatValue(c.label), value) << c.label;
  }
  // The whole 3 differs from all the values ending in .5 above, so reading a wrong field would
  // show.
  EXPECT_EQ(ItemUtils::FindStat("Slot")->GetValue(item), 3.0f);
  // Reading through the item accepts an unknown label and gives 0, unlike FindStat, which gives
  // null.
  EXPECT_EQ(item.GetBaseStatValue("NotAStat"), 0.0f);
}

}  // namespace
}  // namespace ash::test
