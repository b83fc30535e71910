/*
 * Checks the authored item and affix data against the rules the rest of the game relies on. The
 * fixture loads items, affixes and texts before each test and flattens the item lists into one
 * vector of pointers, which the item loops walk. The tests then look at clean loading, loot for
 * each type and level, growth of stats and price, pictures, sounds and texts, and the match
 * between affixes and the stat table. Most checks use EXPECT with the item id or affix key as
 * message, so one run can report many bad entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "audio/SoundSynth.h"
#include "core/Localization.h"
#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemRegistry.h"
#include "items/ItemTestSupport.h"
#include "items/ItemUtils.h"

namespace ash::test {
namespace {

// Checks of the shipped item and affix data.
class ItemContent : public ItemTest {
 protected:
  // The base fixture is set up first, then the item and affix data. Localization is static state,
  // so it is reset before Init here and once more in TearDown.
  void SetUp() override {
    ItemTest::SetUp();
    const auto& lists = ItemRegistry::LoadAuthored("Items");
    for (const auto& list : lists) items.insert(items.end(), list.begin(), list.end());
    AffixDatabase::Load();
    Localization::Reset();
    Localization::Init();
  }
  // Undoes the steps of SetUp in reverse order: the texts go before the base fixture is torn down.
  void TearDown() override {
    Localization::Reset();
    ItemTest::TearDown();
  }

  // A missing key and an empty text both fail, separately for each of the three dictionaries, so
  // one call can report up to three gaps. The where argument serves the failure message alone.
  static void ExpectTextInEveryLanguage(const std::string& key, const std::string& where) {
    for (const LocalisedDictionary* texts :
         {&Localization::LocalisedUA, &Localization::LocalisedRu, &Localization::LocalisedENG}) {
      auto it = texts->find(key);
      EXPECT_TRUE(it != texts->end() && !it->second.empty()) << where << ": key '" << key << "' lacks a text";
    }
  }

  // Raw pointers to the loaded definitions; the fixture does not own or delete them.
  std::vector<const ItemBase*> items;
};

// The data loads without a single complaint (which also means no id is used twice).
TEST_F(ItemContent, LoadsCleanly) {
  // The lower bounds matter because the other tests loop over these containers: with nothing
  // loaded, those loops would pass without checking anything.
  EXPECT_GE(items.size(), 80u);
  EXPECT_GE(AffixDatabase::All.size(), 40u);
  // Any line in the log fails the test, whatever its level, and its text becomes the failure
  // message.
  for (const auto& line : log->Lines()) ADD_FAILURE() << line.text;
  std::set<std::string> ids;
  // insert() returns false in second when the id is already in the set, so the second holder of an
  // id is the one named.
  for (const ItemBase* d : items) EXPECT_TRUE(ids.insert(d->uniqueId).second) << d->uniqueId;
}

// Every level window loot uses (minLvl from max(1, L - 7) to L) offers something of every type,
// along the whole route and through every Lab X depth the shop serves (to 100). Artifacts may be
// of any drop category; micro loot only takes Default definitions.
TEST_F(ItemContent, EveryTypeHasLootInEveryLevelWindow) {
  for (int level = 1; level <= 100; ++level) {
    // At level 20 the window is minLvl 13 to 20. Up to level 8 the lower end stays at 1, since 8 -
    // 7 = 1.
    const int lowest = std::max(1, level - 7);
    for (int t = 0; t < kItemTypeCount; ++t) {
      const auto type = static_cast<ItemType>(t);
      const bool found = std::any_of(items.begin(), items.end(), [&](const ItemBase* d) {
        return d->itemType == type && d->minLvl >= lowest && d->minLvl <= level &&
               (type == ItemType::Artifact || d->dropCategory == ItemDropCategory::Default);
      });
      EXPECT_TRUE(found) << ItemTypeName(type) << " at level " << level;
    }
  }
  // Narrower than the window above, which at level 20 would also accept minLvl 13. The drop
  // category is not looked at here, so a definition outside Default is enough.
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    EXPECT_TRUE(
        std::any_of(items.begin(), items.end(),
                    [&](const ItemBase* d) { return d->itemType == type && d->minLvl >= 14 && d->minLvl <= 20; }))
        << ItemTypeName(type) << " has nothing for the last third of the route";
  }
}

// Numbers a player would believe: what a type is for is there, and grows with the level gate
// together with the price.
TEST_F(ItemContent, StatsFitTheTypeAndGrowWithLevel) {
  // Reduces a definition to one number that can be compared within its type. The return type is
  // spelled out because the branches return float while the fallback returns an int, which
  // deduction would reject.
  auto mainStat = [](const ItemBase& d) -> float {
    switch (d.itemType) {
      case ItemType::Helmet:
      case ItemType::BodyArmor:
      case ItemType::Pants:
      case ItemType::TacticalVest:
        return d.protectionVsBullets + d.protectionVsMutants + d.radiationProtection + d.explosionProtection;
      case ItemType::Boots:
        return d.bootsStamina;
      case ItemType::Backpack:
        return static_cast<float>(d.inventorySlotBonus);
      case ItemType::Detector:
        // The factor 100 lets detectPower decide first: power 4 with charge power 1.5 gives 401.5,
        // power 5 with 1 gives 501. Charge power settles the order between equal powers.
        return d.detectPower * 100.0f + d.detectorChargePower;
      case ItemType::Weapon:
      case ItemType::SecondaryWeapon:
        return d.baseDamage;
      case ItemType::Grenade:
        return d.explosionDamage;
      case ItemType::Medkit:
        return d.healAmount;
      case ItemType::Amulet:
        return d.life + d.rarity;
      case ItemType::Artifact:
        return d.life + d.rarity;
    }
    return 0;
  };
  std::map<ItemType, std::vector<const ItemBase*>> byType;
  // First each definition is checked on its own; those of the Default category are also collected
  // by type for the comparison further down.
  for (const ItemBase* d : items) {
    const std::string id = d->uniqueId;
    EXPECT_GE(d->minLvl, 1) << id;
    EXPECT_GT(d->defPrice, 0.0f) << id;
    EXPECT_GT(mainStat(*d), 0.0f) << id;
    const ItemInstance probe(d);
    // Works in both directions: a wearing type needs a maximum above zero, and a type that does
    // not wear must not have one.
    EXPECT_EQ(probe.HasDurability(), d->maxDurability > 0.0f) << id << ": durability only on wearing types";
    switch (d->itemType) {
      case ItemType::Detector:
        // The cast cuts off the fraction, so 4.5 would be compared with 4 and fail: the power has
        // to be a whole number from 3 to 7.
        EXPECT_TRUE(d->detectPower >= 3 && d->detectPower <= 7 && d->detectPower == static_cast<int>(d->detectPower))
            << id;
        EXPECT_GT(d->detectorMaxCharge, 1.0f) << id;  // a new detector is not charged at once
        break;
      case ItemType::Medkit:
        EXPECT_GT(d->medkitNeedToUse, 0.0f) << id;
        // A full charge must pay for at least two uses: a need of 1.5 calls for a maximum of 3 or
        // more.
        EXPECT_GE(d->medkitMaxCharge, 2 * d->medkitNeedToUse) << id;
        break;
      case ItemType::Grenade:
        EXPECT_GT(d->grenadeNeedToUse, 0.0f) << id;
        EXPECT_GE(d->grenadeMaxCharge, 2 * d->grenadeNeedToUse) << id;
        break;
      case ItemType::Weapon:
        EXPECT_TRUE(d->accuracy > 0 && d->accuracy <= 100) << id;
        EXPECT_GT(d->critMultiplier, 0.0f) << id;
        break;
      case ItemType::Backpack:
      case ItemType::TacticalVest:
        EXPECT_GT(d->inventorySlotBonus, 0) << id;
        break;
      default:
        break;
    }
    // Definitions of other drop categories are left out, so they may break the price and stat
    // curve.
    if (d->dropCategory == ItemDropCategory::Default) byType[d->itemType].push_back(d);
  }
  for (auto& [type, list] : byType) {
    // Items with equal minLvl keep their load order, so even among those the later one must not be
    // cheaper or weaker than the one before it.
    std::stable_sort(list.begin(), list.end(),
                     [](const ItemBase* a, const ItemBase* b) { return a->minLvl < b->minLvl; });
    // Neighbours are compared, starting at the second entry; equal values pass. Artifacts have to
    // grow in price but not in their main stat.
    for (std::size_t i = 1; i < list.size(); ++i) {
      EXPECT_GE(list[i]->defPrice, list[i - 1]->defPrice) << list[i]->uniqueId;
      if (type != ItemType::Artifact) {
        EXPECT_GE(mainStat(*list[i]), mainStat(*list[i - 1])) << list[i]->uniqueId;
      }
    }
  }
}

// A definition refers to pictures, sounds and texts by name, so a typing error there would not
// stop the build. The picture names are listed by hand: a definition with a new icon fails here
// until the name is added to the set.
TEST_F(ItemContent, PicturesSoundsAndTexts) {
  const std::set<std::string> sprites{"circle",       "ring",          "diamond",     "triangle",     "star",
                                      "cross",        "shield",        "bolt",        "skull",        "radiation",
                                      "item_helmet",  "item_armor",    "item_pants",  "item_boots",   "item_backpack",
                                      "item_vest",    "item_detector", "item_rifle",  "item_pistol",  "item_knife",
                                      "item_grenade", "item_medkit",   "item_amulet", "item_artifact"};
  const auto sounds = SoundSynth::AllNames();
  for (const ItemBase* d : items) {
    EXPECT_TRUE(sprites.contains(d->icon)) << d->uniqueId << " names the picture '" << d->icon << "'";
    // The sound is optional: an empty name is skipped, any other must be among those the synth
    // knows.
    if (!d->fireSound.empty()) {
      EXPECT_NE(std::find(sounds.begin(), sounds.end(), d->fireSound), sounds.end()) << d->uniqueId;
    }
    ExpectTextInEveryLanguage(d->itemName, d->uniqueId);
  }
  for (const auto& a : AffixDatabase::All) {
    EXPECT_TRUE(sprites.contains(a.icon)) << a.affixKey << " names the picture '" << a.icon << "'";
    ExpectTextInEveryLanguage(a.displayName, a.affixKey);
    if (!a.suffixKey.empty()) ExpectTextInEveryLanguage(a.suffixKey, a.affixKey);
  }
  for (const auto& stat : ItemUtils::BaseStatDefinitions()) ExpectTextInEveryLanguage(stat.Label, "stat table");
}

// One definition for every key of the stat table and none besides, each naming the stat it
// feeds, fitting some type, with 3 to 5 tiers from level 1 upwards that leave no level uncovered.
TEST_F(ItemContent, AffixesCoverTheStatTable) {
  // Maps each affix key to the label of the stat that lists it, whether the key adds or
  // multiplies. The map is used twice: for the stat an affix names, and at the end to find keys
  // without a definition.
  std::map<std::string, std::string> statOfKey;
  for (const auto& stat : ItemUtils::BaseStatDefinitions()) {
    for (const auto& key : stat.AdditiveAffixKeys) statOfKey[key] = stat.Label;
    for (const auto& key : stat.MultiplicativeAffixKeys) statOfKey[key] = stat.Label;
  }
  std::set<std::string> defined;
  for (const auto& a : AffixDatabase::All) {
    defined.insert(a.affixKey);
    // ASSERT rather than EXPECT: with an unknown key, the operator[] on the next line would insert
    // an empty entry into the map.
    ASSERT_TRUE(statOfKey.contains(a.affixKey)) << a.affixKey << " is in no stat's key list";
    EXPECT_EQ(a.statAffected, statOfKey[a.affixKey]) << a.affixKey;
    EXPECT_FALSE(a.applicableItemTypes.empty()) << a.affixKey;
    EXPECT_GE(a.tiers.size(), 3u) << a.affixKey;
    EXPECT_LE(a.tiers.size(), 5u) << a.affixKey;
    std::set<std::string> names;
    for (std::size_t i = 0; i < a.tiers.size(); ++i) {
      const AffixTier& tier = a.tiers[i];
      EXPECT_TRUE(names.insert(tier.tierName).second && !tier.tierName.empty()) << a.affixKey;
      // The roll favours the first value: it is the weaker end, whether the stat is better high or low.
      EXPECT_LE(std::abs(tier.minValue), std::abs(tier.maxValue)) << a.affixKey << " " << tier.tierName;
      // The product is negative when the ends differ in sign, so a tier from -1 to -3 passes while
      // one from -2 to 3 fails.
      EXPECT_GE(tier.minValue * tier.maxValue, 0.0f) << a.affixKey << " " << tier.tierName;
      if (i > 0) {
        // Start levels must rise strictly, while the far end of the range may stay equal from one
        // tier to the next.
        EXPECT_GT(tier.minItemLevel, a.tiers[i - 1].minItemLevel) << a.affixKey << ": tiers weakest first";
        EXPECT_GE(std::abs(tier.maxValue), std::abs(a.tiers[i - 1].maxValue)) << a.affixKey << " " << tier.tierName;
      }
    }
    EXPECT_EQ(a.tiers.front().minItemLevel, 1) << a.affixKey;
    for (int level = 1; level <= 60; ++level) {
      EXPECT_TRUE(std::any_of(a.tiers.begin(), a.tiers.end(), [&](const AffixTier& t) { return t.Covers(level); }))
          << a.affixKey << " has no tier for level " << level;
    }
  }
  // The opposite direction of the ASSERT above: a key listed in the stat table but never defined
  // is reported here.
  for (const auto& [key, stat] : statOfKey) EXPECT_TRUE(defined.contains(key)) << "no affix definition for " << key;

  // Every type can carry six affixes, so every rarity up to Unique can come out of loot.
  AffixLimitDatabase::Initialize();
  for (int t = 0; t < kItemTypeCount; ++t) {
    EXPECT_GE(AffixLimitDatabase::GetMaxAffixCount(static_cast<ItemType>(t)), 6)
        << ItemTypeName(static_cast<ItemType>(t));
  }
}

}  // namespace
}  // namespace ash::test
