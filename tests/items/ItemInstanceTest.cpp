/*
 * Follows a single item through its life: the stat roll at creation, charging, gaining and losing
 * affixes, effective stats, wear and repair, locking, and saving and loading. Random numbers come
 * from a scripted source that also records each request, so the tests pin the order and number of
 * draws as well as the results. Rolled values are stored in the item, while the type and maximum
 * durability are read from the definition it points to, which is why several tests change the
 * definition after the item exists. Affixes feed both the rarity and the effective stats, whereas
 * a load takes the rarity as stored.
 */
#include <gtest/gtest.h>

#include "items/AffixDatabase.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemTestSupport.h"
#include "player/PlayerCharacter.h"

namespace ash::test {
namespace {

using ItemRoll = ItemTest;

// Every spread is two float draws; giving each spread its own draw shows which stat took which
// place in the sequence. Values of zero are drawn too.
TEST_F(ItemRoll, StatRollDrawsInAFixedOrder) {
  // Pointers to members let one loop set a definition field and compare the rolled field that
  // belongs to it. The table's row order is the expected draw order, so a new spread must be
  // entered at the place where it is drawn.
  struct Spread {
    const char* name;
    float ItemBase::*base;
    float ItemInstance::*rolled;
  };
  const Spread order[] = {
      {"rarity", &ItemBase::rarity, &ItemInstance::rolledRarity},
      {"accuracy", &ItemBase::accuracy, &ItemInstance::rolledAccuracy},
      {"baseDamage", &ItemBase::baseDamage, &ItemInstance::rolledDamage},
      {"chanceCrit", &ItemBase::chanceCrit, &ItemInstance::rolledCritChance},
      {"critMultiplier", &ItemBase::critMultiplier, &ItemInstance::rolledCritMultiplier},
      {"protectionVsBullets", &ItemBase::protectionVsBullets, &ItemInstance::rolledProtectionVsBullets},
      {"protectionVsMutants", &ItemBase::protectionVsMutants, &ItemInstance::rolledProtectionVsMutants},
      {"radiationProtection", &ItemBase::radiationProtection, &ItemInstance::rolledRadiationProtection},
      {"explosionProtection", &ItemBase::explosionProtection, &ItemInstance::rolledExplosionProtection},
      {"bootsStamina", &ItemBase::bootsStamina, &ItemInstance::rolledStamina},
      {"explosionDamage", &ItemBase::explosionDamage, &ItemInstance::rolledGrenadeDamage},
      {"detectorChargePower", &ItemBase::detectorChargePower, &ItemInstance::rolleddetectorChargePower},
      {"healAmount", &ItemBase::healAmount, &ItemInstance::rolledhealAmount},
      {"medkitMaxCharge", &ItemBase::medkitMaxCharge, &ItemInstance::rolledmedkitMaxCharge},
      {"grenadeMaxCharge", &ItemBase::grenadeMaxCharge, &ItemInstance::rolledgrenadeMaxCharge},
      {"life", &ItemBase::life, &ItemInstance::rolledLife},
  };
  ItemBase d = Def("probe", ItemType::Medkit);
  d.defPrice = 40;
  d.maxDurability = 55;
  d.detectorMaxCharge = 30;
  d.detectPower = 4;
  d.medkitNeedToUse = 1.5f;
  d.grenadeNeedToUse = 2.5f;
  d.inventorySlotBonus = 3;
  // The bases run 10, 20, up to 160, so two stats that swapped places would give different
  // results.
  for (std::size_t i = 0; i < std::size(order); ++i) d.*order[i].base = 10.0f * static_cast<float>(i + 1);

  auto& draws = Draws();
  // Each Segmented call supplies the two float draws of one spread, so 16 spreads make the 32
  // requests expected below. The values run from 0 to 0.75.
  for (std::size_t i = 0; i < std::size(order); ++i) draws.Segmented(0.05f * static_cast<float>(i));
  const ItemInstance item(&d, 7);

  EXPECT_EQ(draws.asked.size(), 32u);
  EXPECT_EQ(draws.IntDraws(), 0);
  EXPECT_EQ(draws.Remaining(), 0);
  for (std::size_t i = 0; i < std::size(order); ++i) {
    // A spread of 0.2 maps a roll of 0 to 0.8 and a roll of 1 to 1.2. Spread 5 has base 60 and
    // roll 0.25, so its factor is 0.9 and the result 54.
    const float factor = 0.8f + 0.4f * (0.05f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(item.*order[i].rolled, d.*order[i].base * factor) << order[i].name << " is spread #" << i;
  }
  EXPECT_EQ(item.itemLvl, 7);
  EXPECT_EQ(item.spread, 0.2f);
  EXPECT_EQ(item.defPrice, 47.0f);  // definition price plus the level
  // Durability, detector maximum, power, needs per use and slots are taken over unchanged, without
  // a draw.
  EXPECT_EQ(item.durability, 55.0f);
  EXPECT_EQ(item.notrolleddetectorMaxCharge, 30.0f);
  EXPECT_EQ(item.rolledPower, 4.0f);
  EXPECT_EQ(item.rolledmedkitNeedToUse, 1.5f);
  EXPECT_EQ(item.rolledgrenadeNeedToUse, 2.5f);
  EXPECT_EQ(item.rolledSlots, 3);
  EXPECT_EQ(item.medkitCharge, item.rolledmedkitMaxCharge);  // new consumables are full
  EXPECT_EQ(item.grenadeCharge, item.rolledgrenadeMaxCharge);
  EXPECT_EQ(item.detectorCharge, 0.0f);  // only detectors start with a unit of charge
  EXPECT_EQ(item.rarity, ItemRarity::Common);
  EXPECT_TRUE(item.affixes.Empty());

  // Even with stats of zero all 32 draws are made, so the number of draws does not depend on the
  // definition. The level defaults to 1, which gives the price 10 + 1.
  Draws();
  const ItemBase zero = Def("zero", ItemType::Amulet);
  const ItemInstance blank(&zero);
  EXPECT_EQ(random->asked.size(), 32u);
  EXPECT_EQ(blank.itemLvl, 1);
  EXPECT_EQ(blank.defPrice, 11.0f);
}

// A detector starts with one unit, not full, and each Charging call adds the rolled charge power.
// Here that is 1.5 * 0.8 = 1.2, so the charge goes from 1 to 2.2, and the next step to 3.4 is cut
// to 3.
TEST_F(ItemRoll, NewDetectorHoldsOneUnitAndChargesUpToItsMaximum) {
  ItemBase d = Def("det", ItemType::Detector);
  d.detectorMaxCharge = 3;
  d.detectorChargePower = 1.5f;
  auto& draws = Draws();
  for (int i = 0; i < kStatRollSpreads; ++i) draws.Segmented(0.0f);  // every factor 0.8
  ItemInstance det(&d);
  EXPECT_EQ(det.detectorCharge, 1.0f);
  EXPECT_FLOAT_EQ(det.rolleddetectorChargePower, 1.2f);
  EXPECT_FALSE(det.IsDetectorCharged());
  det.Charging();
  EXPECT_FLOAT_EQ(det.detectorCharge, 2.2f);
  det.Charging();
  EXPECT_EQ(det.detectorCharge, 3.0f);  // capped at the maximum
  EXPECT_TRUE(det.IsDetectorCharged());

  // Affixes count in both the step and the cap.
  det.detectorCharge = 1;
  // The step becomes 1.2 + 0.8 = 2 and the cap 3 - 1.5 = 1.5, so a charge of 1 would reach 3 but
  // stops at 1.5.
  det.AddAffix("AddDetectorChargePower", RolledAffix(0.8f, "I"));
  det.AddAffix("AddDetectorMaxCharge", RolledAffix(-1.5f, "I"));
  EXPECT_FLOAT_EQ(det.EffectiveMaxDetectorCharge(), 1.5f);
  det.Charging();
  EXPECT_EQ(det.detectorCharge, 1.5f);

  // With a maximum of 1 the starting unit already fills the detector.
  d.detectorMaxCharge = 1;
  const ItemInstance small(&d);
  EXPECT_TRUE(small.IsDetectorCharged());
}

using ItemAffixes = ItemTest;

// Rarity is worked out again on each change: one affix gives Uncommon, six give Unique, and a
// seventh changes nothing more. AddAffix itself does not stop at six; that limit belongs to
// AddRandomAffix.
TEST_F(ItemAffixes, RarityFollowsTheAffixCount) {
  const ItemBase d = Def("ring", ItemType::Amulet);
  ItemInstance item(&d);
  const char* keys[] = {"A", "B", "C", "D", "E", "F", "G"};
  const ItemRarity expected[] = {ItemRarity::Uncommon, ItemRarity::Rare,   ItemRarity::Epic,  ItemRarity::Legendary,
                                 ItemRarity::Mystic,   ItemRarity::Unique, ItemRarity::Unique};
  for (int i = 0; i < 7; ++i) {
    item.AddAffix(keys[i], RolledAffix(1, "I"));
    EXPECT_EQ(item.rarity, expected[i]) << i + 1 << " affixes";
  }
  item.AddAffix("A", RolledAffix(9, "II"));  // replaces: still seven
  EXPECT_EQ(item.affixes.Count(), 7);
  EXPECT_EQ(item.affixes.Find("A")->value, 9.0f);
  EXPECT_EQ(item.affixes.begin()->first, "A");  // in its old place
  item.AddAffix("", RolledAffix(1, "I"));
  EXPECT_EQ(item.affixes.Count(), 7);

  // Removing a key the item does not hold returns false.
  EXPECT_FALSE(item.RemoveAffix("Z"));
  // Six of the seven go, and the one left makes the item Uncommon; without any it is Common again.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(item.RemoveAffix(keys[i]));
  EXPECT_EQ(item.rarity, ItemRarity::Uncommon);
  EXPECT_TRUE(item.RemoveAffix("G"));
  EXPECT_EQ(item.rarity, ItemRarity::Common);
}

// The roll: an eligibility tier roll per fitting affix (drawing only where several tiers fit),
// one index over the candidates, the tier roll again for the chosen one, then its value.
TEST_F(ItemAffixes, RandomAffixDrawOrder) {
  // At level 5 two of the four definitions can roll, AddDamage and AddAccuracy; the other two each
  // fail for a single reason. Candidates keep the order of this list, so index 0 means AddDamage
  // and index 1 AddAccuracy.
  AffixDatabase::All = {
      Affix("AddDamage", {ItemType::Weapon}, {{1, 0, 2, 4, "I"}, {1, 0, 6, 10, "II"}}),
      Affix("AddLife", {ItemType::Helmet}, {{1, 0, 1, 2, "I"}}),        // wrong type
      Affix("AddAccuracy", {ItemType::Weapon}, {{1, 0, 3, 5, "I"}}),    // one tier: no draw
      Affix("AddCritChance", {ItemType::Weapon}, {{9, 0, 1, 2, "I"}}),  // level too low
  };
  const ItemBase d = Def("gun", ItemType::Weapon);

  {
    ItemInstance item(&d, 5);
    // 0.1 serves the eligibility roll of AddDamage, index 1 picks AddAccuracy, and 0.25 sets its
    // value: 3 + 0.25 * 2 = 3.5. That makes 2 + 1 + 2 = 5 requests, with the index as the third.
    auto& draws = Draws().Segmented(0.1f).Int(1).Segmented(0.25f);
    item.AddRandomAffix();
    EXPECT_EQ(draws.Remaining(), 0);
    ASSERT_EQ(draws.asked.size(), 5u);
    EXPECT_FALSE(draws.asked[2].isFloat);
    EXPECT_EQ(draws.asked[2].lo, 0.0f);
    EXPECT_EQ(draws.asked[2].hi, 2.0f);  // two candidates
    ASSERT_TRUE(item.affixes.Contains("AddAccuracy"));
    EXPECT_FLOAT_EQ(item.affixes.Find("AddAccuracy")->value, 3.5f);
    EXPECT_EQ(item.affixes.Find("AddAccuracy")->tierName, "I");
    EXPECT_EQ(item.rarity, ItemRarity::Uncommon);
  }
  {
    ItemInstance item(&d, 5);
    // The eligibility roll says tier I, the real roll says tier II: the real one counts.
    auto& draws = Draws().Segmented(0.1f).Int(0).Segmented(0.9f).Segmented(0.5f);
    item.AddRandomAffix();
    EXPECT_EQ(draws.Remaining(), 0);
    EXPECT_EQ(draws.asked.size(), 7u);
    ASSERT_TRUE(item.affixes.Contains("AddDamage"));
    EXPECT_FLOAT_EQ(item.affixes.Find("AddDamage")->value, 8.0f);
    EXPECT_EQ(item.affixes.Find("AddDamage")->tierName, "II");
  }
  {
    // Keys the item holds are no candidates; with AddDamage held only AddAccuracy is left.
    ItemInstance item(&d, 5);
    item.AddAffix("AddDamage", RolledAffix(1, "I"));
    // A held key is skipped before its tier roll, so the very first request is the index, with an
    // upper bound of 1.
    auto& draws = Draws().Int(0).Segmented(0.0f);
    item.AddRandomAffix();
    EXPECT_EQ(draws.Remaining(), 0);
    EXPECT_EQ(draws.asked[0].hi, 1.0f);
    EXPECT_TRUE(item.affixes.Contains("AddAccuracy"));
  }
}

TEST_F(ItemAffixes, RandomAffixStopsAtSixAndWhenNothingCanRoll) {
  std::vector<AffixDefinition> many;
  // Eight definitions fit the type, so it is the limit of six that stops the roll and not a lack
  // of candidates.
  for (int i = 0; i < 8; ++i) many.push_back(Affix("K" + std::to_string(i), {ItemType::Artifact}, {{1, 0, 1, 2, "I"}}));
  AffixDatabase::All = many;
  const ItemBase art = Def("art", ItemType::Artifact);

  ItemInstance item(&art);
  // Five affixes are placed by hand, which leaves room for exactly one random affix.
  for (int i = 0; i < 5; ++i) item.AddAffix("K" + std::to_string(i), RolledAffix(1, "I"));
  Draws();
  item.AddRandomAffix();
  EXPECT_EQ(item.affixes.Count(), 6);
  EXPECT_EQ(item.rarity, ItemRarity::Unique);
  auto& none = Draws();
  item.AddRandomAffix();
  EXPECT_EQ(item.affixes.Count(), 6);
  EXPECT_TRUE(none.asked.empty());

  // No tier covers the level, or no definition at all: nothing is drawn or added.
  const ItemBase boots = Def("boots", ItemType::Boots);
  AffixDatabase::All.push_back(Affix("Late", {ItemType::Boots}, {{10, 0, 1, 2, "I"}, {12, 0, 1, 2, "II"}}));
  // Level 9 is one short of the first tier of Late. The cast gives both list entries the same
  // pointer type, without which the loop's list could not be deduced.
  for (const ItemBase* definition : {&boots, static_cast<const ItemBase*>(nullptr)}) {
    ItemInstance probe(definition, 9);
    auto& draws = Draws();
    probe.AddRandomAffix();
    EXPECT_TRUE(probe.affixes.Empty());
    EXPECT_TRUE(draws.asked.empty());
  }
  // No affix fits the type.
  const ItemBase medkit = Def("med", ItemType::Medkit);
  ItemInstance med(&medkit);
  auto& draws = Draws();
  med.AddRandomAffix();
  EXPECT_TRUE(med.affixes.Empty());
  EXPECT_TRUE(draws.asked.empty());
}

using ItemStats = ItemTest;

// The order of calculation is fixed, whatever order the affixes were added in: sum the additions,
// apply the percentage, then the wear penalty. With damage 10, +5 and 20% this is (10 + 5) * 1.2 =
// 18.
TEST_F(ItemStats, AdditionsThenMultiplicationsThenWear) {
  ItemBase d = Def("gun", ItemType::Weapon);
  d.maxDurability = 100;
  ItemInstance gun(&d);
  gun.rolledDamage = 10;
  EXPECT_EQ(gun.GetEffectiveStat("Damage"), 10.0f);
  gun.AddAffix("IncreaseDamage", RolledAffix(20, "I"));
  gun.AddAffix("AddDamage", RolledAffix(5, "I"));  // added later, still counted before the multiplier
  EXPECT_FLOAT_EQ(gun.GetEffectiveStat("Damage"), 18.0f);
  // A key with a numbered suffix counts toward the same stat as the plain key: (10 + 5 + 1) * 1.2
  // = 19.2.
  gun.AddAffix("AddDamage_3", RolledAffix(1, "I"));
  EXPECT_FLOAT_EQ(gun.GetEffectiveStat("Damage"), 19.2f);
  gun.RemoveAffix("AddDamage_3");
  // Half durability lies between the 30% and 60% marks, so the factor is 0.75 and 18 becomes 13.5.
  gun.durability = 50;
  EXPECT_FLOAT_EQ(gun.GetEffectiveStat("Damage"), 13.5f);
  EXPECT_FLOAT_EQ(gun.CalculateBoostedValue("Damage", 10), 18.0f);  // the wear is not part of it
  EXPECT_EQ(gun.GetEffectiveStat("Accuracy"), 0.0f);
  // An unknown stat name reads as zero, while boosting a value under an unknown name returns that
  // value unchanged.
  EXPECT_EQ(gun.GetEffectiveStat("Sharpness"), 0.0f);
  EXPECT_EQ(gun.CalculateBoostedValue("Sharpness", 4), 4.0f);

  // The same key replaces the 20%, and -100% brings the multiplier to zero.
  gun.AddAffix("IncreaseDamage", RolledAffix(-100, "I"));
  EXPECT_EQ(gun.GetEffectiveStat("Damage"), 0.0f);

  // Backpacks do not wear: no penalty even at zero durability. "Slot" reads the whole number.
  ItemBase bag = Def("bag", ItemType::Backpack);
  bag.inventorySlotBonus = 3;
  ItemInstance pack(&bag);
  // The bonus is not rounded: 3 + 1.6 stays 4.6.
  pack.AddAffix("AddSlot", RolledAffix(1.6f, "I"));
  EXPECT_FLOAT_EQ(pack.GetEffectiveStat("Slot"), 4.6f);
}

// From 60% upwards there is no penalty, from 30% up to 60% the factor is 0.75, and below 30% it is
// 0.5. A value exactly on a mark belongs to the better band.
TEST_F(ItemStats, WearPenaltyMarks) {
  ItemBase d = Def("helmet", ItemType::Helmet);
  d.maxDurability = 100;
  struct Case {
    float durability;
    float multiplier;
  };
  ItemInstance helmet(&d);
  for (Case c : {Case{100, 1}, Case{60, 1}, Case{59.9f, 0.75f}, Case{30, 0.75f}, Case{29.9f, 0.5f}, Case{0, 0.5f}}) {
    helmet.durability = c.durability;
    EXPECT_EQ(helmet.GetDurabilityPenaltyMultiplier(), c.multiplier) << c.durability;
  }
  // The item reads the maximum from its definition at each call, so changing d here takes effect
  // on the existing helmet.
  d.maxDurability = 60;  // 18 of 60 is exactly the 30% mark
  helmet.durability = 18;
  EXPECT_EQ(helmet.GetDurabilityPenaltyMultiplier(), 0.75f);
  EXPECT_FLOAT_EQ(helmet.DurabilityPercent(), 0.3f);

  // A wearing item whose definition has no maximum counts as worn out.
  d.maxDurability = 0;
  helmet.durability = 50;
  EXPECT_EQ(helmet.DurabilityPercent(), 0.0f);
  EXPECT_EQ(helmet.GetDurabilityPenaltyMultiplier(), 0.5f);

  // These definitions have no maximum durability, so wearing types get the factor 0.5 and the
  // others stay at 1. SecondaryWeapon is not among the wearing types, though Weapon is.
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    const bool wears = type == ItemType::Helmet || type == ItemType::BodyArmor || type == ItemType::Pants ||
                       type == ItemType::Boots || type == ItemType::TacticalVest || type == ItemType::Weapon;
    const ItemBase kind = Def("kind", type);
    const ItemInstance item(&kind);
    EXPECT_EQ(item.HasDurability(), wears) << ItemTypeName(type);
    EXPECT_EQ(item.GetDurabilityPenaltyMultiplier(), wears ? 0.5f : 1.0f) << ItemTypeName(type);
  }
  // An item without a definition does not wear and reports zero percent.
  const ItemInstance orphan(nullptr);
  EXPECT_FALSE(orphan.HasDurability());
  EXPECT_EQ(orphan.DurabilityPercent(), 0.0f);
}

// The owner recalculates its totals only when a wear or repair crosses the 30% or 60% mark.
TEST_F(ItemStats, WearAndRepairTellTheOwnerAtTheMarks) {
  ItemBase d = Def("vest", ItemType::TacticalVest);
  d.maxDurability = 100;
  ItemInstance vest(&d);
  PlayerCharacter owner;
  struct Step {
    bool repair;
    float amount;
    float durability;
    bool recalculated;
  };
  // Landing exactly on 60 does not count as crossing, the step to 59.5 does. Amounts of zero or
  // less change nothing, wear stops at 0 and repair at the maximum. The repair from 10 to 35
  // crosses the 30% mark, the one from 35 to 100 the 60% mark.
  const Step steps[] = {{false, 30, 70, false},    {false, 10, 60, false},   {false, 0.5f, 59.5f, true},
                        {false, 29, 30.5f, false}, {false, 0, 30.5f, false}, {false, -5, 30.5f, false},
                        {false, 500, 0, true},     {true, 10, 10, false},    {true, 25, 35, true},
                        {true, 1000, 100, true},   {true, 5, 100, false}};
  for (const Step& s : steps) {
    // The vest is not equipped, so a recalculation wipes the 99; finding it still there means the
    // owner was not told.
    owner.bonusFromEquipment.damage = 99;  // a recalculation starts the bonus afresh
    if (s.repair) {
      vest.RestoreDurability(s.amount, &owner);
    } else {
      vest.ReduceDurability(s.amount, &owner);
    }
    EXPECT_FLOAT_EQ(vest.durability, s.durability) << (s.repair ? "repair " : "wear ") << s.amount;
    EXPECT_EQ(owner.bonusFromEquipment.damage != 99, s.recalculated) << (s.repair ? "repair " : "wear ") << s.amount;
  }
  // From 100 to 20 both marks are crossed, which must also work with a null owner.
  vest.ReduceDurability(80, nullptr);  // no owner: just the wear
  EXPECT_EQ(vest.durability, 20.0f);

  const ItemBase bagKind = Def("bag", ItemType::Backpack);
  ItemInstance bag(&bagKind);
  bag.durability = 5;
  bag.ReduceDurability(3, &owner);
  bag.RestoreDurability(3, &owner);
  EXPECT_EQ(bag.durability, 5.0f);  // items that do not wear are left alone
}

// SetLocked stores the given state, so setting true twice keeps the lock; ToggleLocked flips it.
TEST_F(ItemStats, Lock) {
  const ItemBase d = Def("ring", ItemType::Amulet);
  ItemInstance item(&d);
  EXPECT_FALSE(item.locked);
  item.ToggleLocked();
  EXPECT_TRUE(item.locked);
  item.SetLocked(true);
  EXPECT_TRUE(item.locked);
  item.ToggleLocked();
  EXPECT_FALSE(item.locked);
}

// clang-format off
#define ASH_ITEM_FLOAT_FIELDS(X) \
  X(spread) \
  X(durability) \
  X(defPrice) \
  X(rolledRarity) \
  X(rolledLife) \
  X(rolledAccuracy) \
  X(rolledDamage) \
  X(rolledCritChance) \
  X(rolledCritMultiplier) \
  X(rolledProtectionVsBullets) \
  X(rolledProtectionVsMutants) \
  X(rolledRadiationProtection) \
  X(rolledExplosionProtection) \
  X(rolledStamina) \
  X(rolledGrenadeDamage) \
  X(grenadeCharge) \
  X(rolledgrenadeNeedToUse) \
  X(rolledgrenadeMaxCharge) \
  X(rolledPower) \
  X(detectorCharge) \
  X(rolleddetectorChargePower) \
  X(notrolleddetectorMaxCharge) \
  X(rolledhealAmount) \
  X(medkitCharge) \
  X(rolledmedkitNeedToUse) \
  X(rolledmedkitMaxCharge)
// clang-format on

using ItemSave = ItemTest;

// Every field gets its own value, so a field written to or read from the wrong place shows.
TEST_F(ItemSave, RoundTripKeepsEveryFieldAndTheAffixOrder) {
  const ItemBase gun = Def("gun", ItemType::Weapon);
  const ItemBase cap = Def("cap", ItemType::Helmet);
  // The cap is registered first, so a load that simply took the first entry instead of looking up
  // the id would end with the wrong definition.
  ItemDatabase::Register(&cap);
  ItemDatabase::Register(&gun);

  ItemInstance item(&gun, 12);
  float next = 0.5f;
// The list macro applies this to each float field in turn, giving 1.5, 2.5 and so on. Halves are
// exact in a float, so the comparisons can use EXPECT_EQ. A new float field is covered once it is
// added to the list.
#define ASH_SET(f) item.f = (next += 1.0f);
  ASH_ITEM_FLOAT_FIELDS(ASH_SET)
#undef ASH_SET
  item.rolledSlots = 4;
  item.locked = true;
  // Zeta comes first on purpose of order: sorting by key anywhere on the way would move it and
  // fail the comparison.
  item.AddAffix("Zeta", RolledAffix(3.5f, "II"));
  item.AddAffix("AddDamage", RolledAffix(-1.25f, "I"));
  item.AddAffix("IncreaseDamage", RolledAffix(12, "IV"));
  item.rarity = ItemRarity::Legendary;  // not what three affixes give: must survive as stored

  const ItemInstanceData data = item.ToSaveData();
  EXPECT_EQ(data.baseDataId, "gun");
  EXPECT_EQ(data.rarity, ItemRarity::Legendary);
  EXPECT_EQ(data.itemLvl, 12);
  EXPECT_EQ(data.rolledSlots, 4);
  EXPECT_TRUE(data.locked);
// #f turns the field name into text, so a failure says which field differs.
#define ASH_CHECK(f) EXPECT_EQ(data.f, item.f) << #f;
  ASH_ITEM_FLOAT_FIELDS(ASH_CHECK)
#undef ASH_CHECK
  const std::vector<RolledAffixData> affixes{
      {"Zeta", 3.5f, "II"}, {"AddDamage", -1.25f, "I"}, {"IncreaseDamage", 12, "IV"}};
  EXPECT_EQ(data.affixes, affixes);

  // The target starts with another definition and an affix of its own. Both must be gone after
  // loading, which the final comparison of the save data confirms.
  ItemInstance loaded(&cap);  // loading always starts from a fresh item of the definition
  loaded.AddAffix("Leftover", RolledAffix(1, "I"));
  loaded.ApplySaveData(data);
  EXPECT_EQ(loaded.baseData, &gun);
  EXPECT_EQ(loaded.rarity, ItemRarity::Legendary);
  EXPECT_EQ(loaded.itemLvl, 12);
  EXPECT_EQ(loaded.rolledSlots, 4);
  EXPECT_TRUE(loaded.locked);
#define ASH_CHECK(f) EXPECT_EQ(loaded.f, item.f) << #f;
  ASH_ITEM_FLOAT_FIELDS(ASH_CHECK)
#undef ASH_CHECK
  EXPECT_EQ(loaded.ToSaveData(), data);
}

TEST_F(ItemSave, LoadingKeepsTheStoredRarityAndTheLastOfARepeatedKey) {
  const ItemBase ring = Def("ring", ItemType::Amulet);
  ItemDatabase::Register(&ring);
  ItemInstanceData data;
  data.baseDataId = "ring";
  data.rarity = ItemRarity::Common;
  // The repeated AddLife keeps the place of its first entry but takes value and tier from the
  // last, leaving two affixes.
  data.affixes = {{"AddLife", 2, "I"}, {"AddRarity", 1, "I"}, {"AddLife", 5, "III"}};
  ItemInstance item(&ring);
  item.ApplySaveData(data);
  EXPECT_EQ(item.rarity, ItemRarity::Common);  // two affixes, yet Common as saved
  ASSERT_EQ(item.affixes.Count(), 2);
  EXPECT_EQ(item.affixes.Find("AddLife")->value, 5.0f);
  EXPECT_EQ(item.affixes.Find("AddLife")->tierName, "III");
  EXPECT_EQ(item.affixes.begin()->first, "AddLife");

  // An id that is not registered leaves the item without a definition and logs a warning that
  // names the id.
  data.baseDataId = "gone";
  item.ApplySaveData(data);
  EXPECT_EQ(item.baseData, nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ItemInstance] Base item not found for ID: gone"));
}

}  // namespace
}  // namespace ash::test
