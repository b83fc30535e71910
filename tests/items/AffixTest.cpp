/*
 * Checks affixes from their files to their effect: loading the records, picking a tier for an item
 * level, limiting affixes per item type, and finding which stats an item's affixes boost. Most
 * tests fill AffixDatabase::All by hand or build single definitions, while the loading tests write
 * JSON files to a temporary folder and call Load. The limit tables are derived from All by a
 * separate Initialize call, so they have to be built after the definitions are in place. Scripted
 * random draws make the tier picks exact.
 */
#include <gtest/gtest.h>

#include "core/Localization.h"
#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemTestSupport.h"
#include "support/TempDir.h"

namespace ash::test {
namespace {

// Fills AffixTier by position, so it depends on the order of that struct's fields, where the name
// comes last. The default values 1 to 2 serve tests that look only at levels and names.
AffixTier Tier(int minLvl, int maxLvl, std::string name, float lo = 1.0f, float hi = 2.0f) {
  return AffixTier{minLvl, maxLvl, lo, hi, std::move(name)};
}

using AffixTierRoll = ItemTest;

// A lone tier is taken without drawing; its level bounds are inclusive and 0 means open.
TEST_F(AffixTierRoll, LevelBoundsOfASingleTier) {
  struct Case {
    int minLvl;
    int maxLvl;
    int level;
    bool eligible;
  };
  // With bounds 5 and 0, level 4 is too low while 5 and 500 both fit, as there is no upper limit.
  // Bounds 3 and 3 admit level 3 alone, and 1 to 10 admits 10 but not 11.
  for (Case c : {Case{5, 0, 4, false}, Case{5, 0, 5, true}, Case{5, 0, 500, true}, Case{3, 3, 2, false},
                 Case{3, 3, 3, true}, Case{3, 3, 4, false}, Case{1, 10, 10, true}, Case{1, 10, 11, false}}) {
    AffixDefinition affix = Affix("AddDamage", {ItemType::Weapon}, {Tier(c.minLvl, c.maxLvl, "I")});
    auto& draws = Draws();
    EXPECT_EQ(affix.GetRandomTier(c.level) != nullptr, c.eligible) << c.minLvl << ".." << c.maxLvl << " at " << c.level;
    // Holds for both outcomes: neither a single eligible tier nor the lack of one uses up a random
    // draw.
    EXPECT_TRUE(draws.asked.empty());
  }
}

// The skewed value times (count - 1), rounded half to even, picks among the eligible tiers in
// authored order; tiers that do not cover the level are skipped, not counted.
TEST_F(AffixTierRoll, SkewedValuePicksAmongEligibleTiers) {
  const AffixDefinition two = Affix("A", {ItemType::Weapon}, {Tier(1, 0, "I"), Tier(1, 0, "II")});
  const AffixDefinition three = Affix("B", {ItemType::Weapon}, {Tier(1, 0, "I"), Tier(1, 0, "II"), Tier(1, 0, "III")});
  // At level 3 the eligible tiers are "low" and "any", since "late" begins at 10. At level 12 they
  // are "late" and "any", since "low" ends at 5.
  const AffixDefinition gapped =
      Affix("C", {ItemType::Weapon}, {Tier(1, 5, "low"), Tier(10, 0, "late"), Tier(1, 0, "any")});
  struct Case {
    const AffixDefinition* affix;
    int level;
    float t;
    const char* expected;
  };
  // With two tiers, 0.5 x 1 rounds to the even 0 and gives "I", while 0.51 gives "II". With three,
  // 0.25 x 2 = 0.5 goes to 0, 0.74 x 2 = 1.48 to 1, and 0.75 x 2 = 1.5 to the even 2. A value of
  // 3.0 would give index 6 and is held to the last tier. For the gapped affix at level 12, 0.4 x 1
  // rounds to 0, which is "late", the first eligible tier and not the first authored one.
  for (Case c : {Case{&two, 1, 0.5f, "I"}, Case{&two, 1, 0.51f, "II"}, Case{&two, 1, 1.0f, "II"},
                 Case{&three, 1, 0.25f, "I"}, Case{&three, 1, 0.26f, "II"}, Case{&three, 1, 0.74f, "II"},
                 Case{&three, 1, 0.75f, "III"}, Case{&three, 1, 3.0f, "III"}, Case{&gapped, 3, 0.9f, "any"},
                 Case{&gapped, 3, 0.1f, "low"}, Case{&gapped, 12, 0.9f, "any"}, Case{&gapped, 12, 0.4f, "late"}}) {
    Draws().Segmented(c.t);
    const AffixTier* tier = c.affix->GetRandomTier(c.level);
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->tierName, c.expected) << c.affix->affixKey << " level " << c.level << " t=" << c.t;
    // The scripted value must be used up, which shows that the pick really drew it.
    EXPECT_EQ(random->Remaining(), 0);
  }
  // The search goes by exact name, case included, and takes no level. The result points into the
  // definition's own tiers, so it must not be kept once they change.
  EXPECT_EQ(gapped.FindTier("late"), &gapped.tiers[1]);
  EXPECT_EQ(gapped.FindTier("LATE"), nullptr);
}

TEST_F(AffixTierRoll, ApplicableTypes) {
  const AffixDefinition none = Affix("A", {}, {Tier(1, 0, "I")});
  const AffixDefinition some = Affix("B", {ItemType::Helmet, ItemType::Artifact}, {Tier(1, 0, "I")});
  // Walks the item types by number, which relies on the enum running from 0 to kItemTypeCount - 1
  // without gaps. An empty type list means the affix fits nothing, not everything.
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    EXPECT_FALSE(none.IsApplicableTo(type));
    EXPECT_EQ(some.IsApplicableTo(type), type == ItemType::Helmet || type == ItemType::Artifact) << t;
  }
}

using AffixLimits = ItemTest;

TEST_F(AffixLimits, DistinctKeysPerTypeInDefinitionOrder) {
  AffixDatabase::All = {Affix("AddAccuracy", {ItemType::Weapon}, {}),
                        Affix("AddDamage", {ItemType::Weapon, ItemType::SecondaryWeapon}, {}),
                        Affix("AddDamage", {ItemType::Weapon}, {}),      // same key again: counts once
                        Affix("AddLife", {}, {})};                       // fits nothing
  // The tables are static, so this answer also needs them to be empty when the test begins. Asking
  // too early gives 0 and an empty list, not a failure.
  EXPECT_EQ(AffixLimitDatabase::GetMaxAffixCount(ItemType::Weapon), 0);  // not built yet
  EXPECT_TRUE(AffixLimitDatabase::GetAllowedAffixKeys(ItemType::Weapon).empty());

  AffixLimitDatabase::Initialize();
  using Keys = std::vector<std::string>;
  EXPECT_EQ(AffixLimitDatabase::GetAllowedAffixKeys(ItemType::Weapon), (Keys{"AddAccuracy", "AddDamage"}));
  EXPECT_EQ(AffixLimitDatabase::GetMaxAffixCount(ItemType::Weapon), 2);
  EXPECT_EQ(AffixLimitDatabase::GetAllowedAffixKeys(ItemType::SecondaryWeapon), (Keys{"AddDamage"}));
  EXPECT_EQ(AffixLimitDatabase::GetMaxAffixCount(ItemType::SecondaryWeapon), 1);
  // Every item type gets an entry, even one that no affix fits, such as Helmet with its 0.
  EXPECT_EQ(AffixLimitDatabase::maxAffixesPerType.size(), static_cast<std::size_t>(kItemTypeCount));
  for (int t = 0; t < kItemTypeCount; ++t) {
    EXPECT_FALSE(AffixLimitDatabase::IsAffixAllowedForType(static_cast<ItemType>(t), "AddLife"));
  }
  EXPECT_TRUE(AffixLimitDatabase::IsAffixAllowedForType(ItemType::Weapon, "AddDamage"));
  EXPECT_FALSE(AffixLimitDatabase::IsAffixAllowedForType(ItemType::Helmet, "AddDamage"));
  EXPECT_EQ(AffixLimitDatabase::GetMaxAffixCount(ItemType::Helmet), 0);

  // Rebuilding starts from scratch: keys that are gone from the definitions go from the tables.
  AffixDatabase::All.erase(AffixDatabase::All.begin());
  AffixLimitDatabase::Initialize();
  EXPECT_EQ(AffixLimitDatabase::GetAllowedAffixKeys(ItemType::Weapon), (Keys{"AddDamage"}));
  EXPECT_FALSE(AffixLimitDatabase::IsAffixAllowedForType(ItemType::Weapon, "AddAccuracy"));
}

using AffixLookUp = ItemTest;

TEST_F(AffixLookUp, FirstMatchByKeyAndByStat) {
  // The first two records share a key, and the first and third are given the same stat below, so
  // each look-up has a later candidate that it must pass over.
  AffixDatabase::All = {Affix("AddDamage", {ItemType::Weapon}, {}), Affix("AddDamage", {ItemType::Helmet}, {}),
                        Affix("IncreaseDamage", {ItemType::Weapon}, {})};
  AffixDatabase::All[0].statAffected = "Damage";
  AffixDatabase::All[2].statAffected = "Damage";
  // The result is the element inside All, not a copy, so a pointer from Get should not be held
  // across a reload or an erase.
  EXPECT_EQ(AffixDatabase::Get("AddDamage"), &AffixDatabase::All[0]);
  EXPECT_EQ(AffixDatabase::Get("IncreaseDamage"), &AffixDatabase::All[2]);
  EXPECT_EQ(AffixDatabase::Get("adddamage"), nullptr);
  EXPECT_EQ(AffixDatabase::GetByStatAffected("Damage"), &AffixDatabase::All[0]);
  EXPECT_EQ(AffixDatabase::GetByStatAffected("Life"), nullptr);
}

TEST_F(AffixLookUp, StatBoostedByAdditiveOrMultiplicativeKeys) {
  // An item without a base is enough here, because the answer comes from the affixes it carries.
  ItemInstance item(nullptr);
  EXPECT_FALSE(AffixDatabase::IsStatBoosted(item, "Damage"));
  item.AddAffix("IncreaseDamage", RolledAffix(10, "I"));
  EXPECT_TRUE(AffixDatabase::IsStatBoosted(item, "Damage"));
  // The key need not be just a prefix and the stat's name: AddLifeArt_4 counts towards Life as
  // well.
  item.AddAffix("AddLifeArt_4", RolledAffix(3, "I"));
  EXPECT_TRUE(AffixDatabase::IsStatBoosted(item, "Life"));
  EXPECT_FALSE(AffixDatabase::IsStatBoosted(item, "Accuracy"));
  // A key that no stat lists, and a label the table does not have, boost nothing.
  item.AddAffix("Nonsense", RolledAffix(3, "I"));
  EXPECT_FALSE(AffixDatabase::IsStatBoosted(item, "Nonsense"));
  // The second argument is a stat label, so passing an affix key finds nothing even though the
  // item carries that very affix.
  EXPECT_FALSE(AffixDatabase::IsStatBoosted(item, "IncreaseDamage"));
}

using AffixLoading = ItemTest;

// The loader reads one definition per file in file-name order; bad files are logged and left
// out, and loading again reads the folder afresh.
TEST_F(AffixLoading, BadRecordsAreLoggedAndSkipped) {
  // The letter prefixes fix the reading order, which decides that a_good owns the key AddDamage
  // and e_again is the repeat.
  TempDir root;
  root.Write("Affixes/a_good.json",
             R"({"affixKey":"AddDamage","displayName":"AddDamage","statAffected":"Damage","suffix":"%",
                 "icon":"bolt","applicableItemTypes":["Weapon","Amulet"],
                 "tiers":[{"tierName":"I","minItemLevel":1,"maxItemLevel":9,"minValue":1,"maxValue":2},
                          {"tierName":"II","minItemLevel":6,"maxItemLevel":0,"minValue":2.5,"maxValue":4}]})");
  root.Write("Affixes/b_type.json", R"({"affixKey":"AddLife","statAffected":"Life","applicableItemTypes":["Hat"]})");
  root.Write("Affixes/c_tier.json",
             R"({"affixKey":"AddStamina","statAffected":"Stamina","tiers":[{"tierName":"I","minItemLevel":"one"}]})");
  root.Write("Affixes/d_nokey.json", R"({"statAffected":"Life","applicableItemTypes":["Helmet"]})");
  root.Write("Affixes/e_again.json",
             R"({"affixKey":"AddDamage","statAffected":"Damage","applicableItemTypes":["Helmet"]})");
  root.Write("Affixes/f_list.json", R"([1, 2])");
  // Misspelt fields do not refuse a record. The type list is simply left empty, so this affix
  // loads but fits no item.
  root.Write("Affixes/g_typo.json",
             R"({"affixKey":"AddAccuracy","statAffected":"Accuracy","aplicableItemTypes":["Weapon"],
                 "tiers":[{"tierName":"I","minItemLevel":1,"maxValue":2,"maxItemLvl":3}]})");
  root.Write("Affixes/h_stat.json",
             R"({"affixKey":"AddCharm","statAffected":"Charm","applicableItemTypes":["Amulet"]})");
  root.Write("Affixes/i_broken.json", R"({"affixKey": )");
  Assets::SetRoot(root.Path());

  AffixDatabase::Load();
  // Of the nine files a_good, g_typo and h_stat remain, at indexes 0, 1 and 2 in file-name order.
  ASSERT_EQ(AffixDatabase::All.size(), 3u);
  const AffixDefinition& good = AffixDatabase::All[0];
  EXPECT_EQ(good.affixKey, "AddDamage");
  EXPECT_EQ(good.displayName, "AddDamage");
  EXPECT_EQ(good.statAffected, "Damage");
  EXPECT_EQ(good.suffix, "%");
  // The file gives no suffixKey, and a field left out reads as empty without refusing the record.
  EXPECT_EQ(good.suffixKey, "");
  EXPECT_EQ(good.icon, "bolt");
  EXPECT_EQ(good.applicableItemTypes, (std::vector<ItemType>{ItemType::Weapon, ItemType::Amulet}));
  ASSERT_EQ(good.tiers.size(), 2u);
  EXPECT_EQ(good.tiers[1].tierName, "II");
  EXPECT_EQ(good.tiers[1].minItemLevel, 6);
  EXPECT_EQ(good.tiers[1].maxItemLevel, 0);
  EXPECT_EQ(good.tiers[1].minValue, 2.5f);
  EXPECT_EQ(good.tiers[1].maxValue, 4.0f);
  EXPECT_EQ(AffixDatabase::All[1].affixKey, "AddAccuracy");  // kept, with a warning for the typos
  EXPECT_TRUE(AffixDatabase::All[1].applicableItemTypes.empty());
  EXPECT_EQ(AffixDatabase::All[2].affixKey, "AddCharm");  // rolls, but changes no stat

  // Messages name the file without its ending and count tiers from 0. One bad type or tier refuses
  // the whole affix, not just that entry.
  for (const char* line :
       {"[AffixDatabase] Affixes/b_type: applicableItemTypes holds \"Hat\", which is no item type; affix skipped.",
        "[AffixDatabase] Affixes/c_tier: tier #0: field 'minItemLevel' must be a whole number; affix skipped.",
        "[AffixDatabase] Affixes/d_nokey: no affixKey; affix skipped.",
        "[AffixDatabase] Affixes/e_again: affixKey 'AddDamage' is already used; affix skipped.",
        "[AffixDatabase] Affixes/f_list: the record is not an object; affix skipped."}) {
    EXPECT_TRUE(log->Contains(LogLevel::Error, line)) << line;
  }
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            "[AffixDatabase] Affixes/g_typo (AddAccuracy): unknown fields aplicableItemTypes, "
                            "tiers[0].maxItemLvl."));
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "[AffixDatabase] Affixes/h_stat (AddCharm): statAffected 'Charm' is no stat."));
  // The exact count also shows that each refused file logs one error and that the three kept ones
  // log none.
  EXPECT_EQ(log->Count(LogLevel::Error), 6);  // the five above and the unreadable file

  // With the first AddDamage gone, the later file's AddDamage is no repeat any more.
  root.Write("Affixes/a_good.json", R"({"affixKey":"AddRarity","statAffected":"Rarity"})");
  AffixDatabase::Load();
  // Now a_good, e_again, g_typo and h_stat load. Had the second load added to the old list, there
  // would be more than four.
  ASSERT_EQ(AffixDatabase::All.size(), 4u);
  EXPECT_EQ(AffixDatabase::All[0].affixKey, "AddRarity");
  ASSERT_NE(AffixDatabase::Get("AddDamage"), nullptr);
  // Helmet identifies the record as the one from e_again, since the earlier AddDamage listed
  // Weapon and Amulet.
  EXPECT_EQ(AffixDatabase::Get("AddDamage")->applicableItemTypes, std::vector<ItemType>{ItemType::Helmet});
}

// The suffix is a text as written; a key, when an affix has one, is looked up and wins.
TEST_F(AffixLoading, SuffixIsALiteralTextOrAKey) {
  // Language and texts are shared static state, so they are reset before the test and again at its
  // end to keep other tests unaffected.
  Localization::Reset();
  Localization::SetLanguage(Localization::Language::English);
  AffixDefinition affix;
  EXPECT_EQ(affix.SuffixText(), "");
  affix.suffix = "%";
  EXPECT_EQ(affix.SuffixText(), "%");
  // The leading space must survive, as the text is used without trimming.
  affix.suffix = " pts";
  EXPECT_EQ(affix.SuffixText(), " pts");
  // The suffix still holds " pts" here, so the "%" below can only come from looking up the key.
  affix.suffixKey = "_affix_suffix_percent";
  EXPECT_EQ(affix.SuffixText(), "%");
  Localization::Reset();
}

}  // namespace
}  // namespace ash::test
