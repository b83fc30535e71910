/*
 * Exercises the equipment container: which item fits which position, how items change places with
 * the backpack, what a change does to the player's totals, and how saving and loading treat
 * positions. The fixture builds a small player with both containers and one registered definition
 * per item type. Most tests then add or move items and compare raw pointers, because ownership
 * passes between the caller, the backpack and the equipment, and a refused or displaced item must
 * still be found somewhere. A change also runs a chain of recomputing, fitting the backpack and
 * notifying listeners, whose order is tested on its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

// Containers address slots by int. This cast works because each position's enum value equals its
// index, which the slot type test below checks.
constexpr int Pos(EquipmentSlotType t) { return static_cast<int>(t); }

// A player with a backpack of four base slots and the equipment, without the hub.
class EquipmentTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    BuildLayout(GetScene(), R"({"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":10,
      "baseStats":{"maxHealth":100,"maxStamina":10,"damage":2}},"children":[
      {"name":"Inventory","Inventory":{"baseSlotCount":4}},{"name":"Equipment","EquipmentContainer":{}}]})");
    player = GetScene().FindObjectOfType<PlayerCharacter>();
    ASSERT_NE(player, nullptr);
    inventory = player->inventory;
    equipment = player->equipment;
    // The first frame fits the backpack list to its four base slots; the tests rely on indices 0
    // to 3 existing.
    Frames(1);
    // Definitions are pushed in enum order so that Def can index the vector by type. Registering
    // them under ids such as "Helmet_def" lets loaded records find them again.
    for (int t = 0; t < kItemTypeCount; ++t) {
      defs.push_back(std::make_unique<ItemBase>());
      ItemBase& d = *defs.back();
      d.uniqueId = std::string(ItemTypeName(static_cast<ItemType>(t))) + "_def";
      d.itemType = static_cast<ItemType>(t);
      d.maxDurability = 100;
      ItemDatabase::Register(&d);
    }
  }
  const ItemBase& Def(ItemType type) { return *defs[static_cast<std::size_t>(type)]; }
  // The item keeps a pointer to a definition owned by the fixture, and the caller owns the item
  // until a container takes it.
  std::unique_ptr<ItemInstance> Make(ItemType type, int level = 1) {
    return std::make_unique<ItemInstance>(&Def(type), level);
  }
  // Every item either container holds, so a test can see that none went missing.
  std::multiset<const ItemInstance*> Everything() const {
    // Holds raw pointers, so the set owns nothing. Comparing it before and after a move shows a
    // lost item as well as a new one that should not be there.
    std::multiset<const ItemInstance*> all;
    for (const auto& s : equipment->slots)
      if (s) all.insert(s.get());
    for (const auto& s : inventory->items)
      if (s) all.insert(s.get());
    return all;
  }

  // Each definition has its own allocation, so its address stays the same while the vector grows;
  // items point at these addresses.
  std::vector<std::unique_ptr<ItemBase>> defs;
  PlayerCharacter* player = nullptr;
  Inventory* inventory = nullptr;
  EquipmentContainer* equipment = nullptr;
};

TEST(EquipmentSlotTypeTest, EachItemTypeFitsItsOwnPositionAndArtifactsFitThree) {
  using S = EquipmentSlotType;
  // Twelve types have one position each and artifacts have three, which makes 12 + 3 = 15
  // positions.
  const std::vector<std::pair<ItemType, std::set<S>>> fits = {
      {ItemType::Helmet, {S::Helmet}},
      {ItemType::BodyArmor, {S::BodyArmor}},
      {ItemType::Pants, {S::Pants}},
      {ItemType::Boots, {S::Boots}},
      {ItemType::Backpack, {S::Backpack}},
      {ItemType::TacticalVest, {S::TacticalVest}},
      {ItemType::Detector, {S::Detector}},
      {ItemType::Weapon, {S::WeaponMain}},
      {ItemType::SecondaryWeapon, {S::WeaponSecondary}},
      {ItemType::Grenade, {S::Grenade}},
      {ItemType::Medkit, {S::Medkit}},
      {ItemType::Amulet, {S::Amulet}},
      {ItemType::Artifact, {S::ArtifactSlot1, S::ArtifactSlot2, S::ArtifactSlot3}},
  };
  // Fails when an item type is added without a row here, so the table cannot silently fall behind
  // the enum.
  ASSERT_EQ(static_cast<int>(fits.size()), kItemTypeCount);
  ASSERT_EQ(EquipmentSlotIndexMap::SlotCount, 15);
  for (const auto& [type, positions] : fits) {
    for (int i = 0; i < EquipmentSlotIndexMap::SlotCount; ++i) {
      const S slot = EquipmentSlotIndexMap::GetSlotTypeByIndex(i);
      EXPECT_EQ(static_cast<int>(slot), i);
      // Tests each type against each position, 13 * 15 = 195 pairs, so a type accepted in a wrong
      // position fails just like one refused in its own.
      EXPECT_EQ(EquipmentSlotUtils::IsCompatible(type, slot), positions.count(slot) == 1)
          << ItemTypeName(type) << " in " << EquipmentSlotTypeName(slot);
    }
  }
  EXPECT_EQ(EquipmentSlotTypeName(S::ArtifactSlot3), "ArtifactSlot3");
}

TEST_F(EquipmentTest, IsPaddedToFifteenEmptyPositions) {
  EXPECT_EQ(equipment->SlotCount(), 15);
  EXPECT_TRUE(equipment->GetEquippedItems().empty());
  EXPECT_EQ(equipment->GetItem(15), nullptr);
  EXPECT_EQ(equipment->GetItem(-1), nullptr);
  // A container built outside any scene has its fifteen positions too, so the padding does not
  // depend on a frame or a parent.
  EquipmentContainer alone;
  EXPECT_EQ(alone.SlotCount(), 15);
}

TEST_F(EquipmentTest, TheCompatibilityTestLogsEveryDecision) {
  auto helmet = Make(ItemType::Helmet);
  ItemInstance blank(nullptr);
  // The texts are compared as a whole list below, so anything logged during setup has to go first.
  log->Clear();
  EXPECT_TRUE(equipment->CanAcceptItem(0, helmet.get()));
  EXPECT_FALSE(equipment->CanAcceptItem(1, helmet.get()));
  EXPECT_FALSE(equipment->CanAcceptItem(2, nullptr));
  EXPECT_FALSE(equipment->CanAcceptItem(3, &blank));
  EXPECT_FALSE(equipment->CanAcceptItem(15, helmet.get()));
  EXPECT_EQ(log->Texts(),
            (std::vector<std::string>{
                "[EquipmentContainer] CanAcceptItem: index=0, slotType=Helmet, itemType=Helmet, compatible=true",
                "[EquipmentContainer] CanAcceptItem: index=1, slotType=BodyArmor, itemType=Helmet, compatible=false",
                "[EquipmentContainer] CanAcceptItem: index=2 → Відмовлено (item == null)",
                "[EquipmentContainer] CanAcceptItem: index=3, item без baseData → false",
                "[EquipmentContainer] CanAcceptItem: index=15 поза межами (15 слотів) → false",
            }));
  // Four of the five calls are refused but three lines are warnings, so at least one refusal is
  // logged at another level.
  EXPECT_EQ(log->Count(LogLevel::Warning), 3);
}

TEST_F(EquipmentTest, ArtifactsFillTheThreePositionsInOrderThenTheCallerKeepsTheFourth) {
  std::vector<ItemInstance*> added;
  for (int i = 0; i < 3; ++i) {
    // TryAddItem takes the pointer by reference: on success the container owns the item and the
    // caller's pointer is null. That is why the raw pointer is noted before the call.
    auto artifact = Make(ItemType::Artifact);
    added.push_back(artifact.get());
    ASSERT_TRUE(equipment->TryAddItem(artifact));
    EXPECT_EQ(artifact, nullptr);
  }
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::ArtifactSlot1)), added[0]);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::ArtifactSlot2)), added[1]);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::ArtifactSlot3)), added[2]);

  auto fourth = Make(ItemType::Artifact);
  const ItemInstance* kept = fourth.get();
  // A refusal must leave the caller's pointer as it was; an item moved out before the check would
  // be destroyed here.
  EXPECT_FALSE(equipment->TryAddItem(fourth));
  EXPECT_EQ(fourth.get(), kept);

  // The lowest artifact position answers for the type.
  EXPECT_EQ(equipment->GetEquippedItemOfType(ItemType::Artifact), added[0]);
  // Once the first artifact is taken out, the second position is the lowest one filled, so the
  // answer for the type moves on to added[1].
  auto first = equipment->TakeItem(Pos(EquipmentSlotType::ArtifactSlot1));
  EXPECT_EQ(equipment->GetEquippedItemOfType(ItemType::Artifact), added[1]);
  EXPECT_EQ(equipment->GetEquippedItemOfType(ItemType::Helmet), nullptr);
}

TEST_F(EquipmentTest, APositionHoldingAnItemWithoutDefinitionIsNotFreeForAdding) {
  // Written straight into the slot list to get an item with no definition into a position. Being
  // free is decided by the pointer, not by whether the item has a definition.
  equipment->slots[Pos(EquipmentSlotType::Helmet)] = std::make_unique<ItemInstance>(nullptr);
  auto helmet = Make(ItemType::Helmet);
  EXPECT_FALSE(equipment->TryAddItem(helmet));
  EXPECT_NE(helmet, nullptr);
}

TEST_F(EquipmentTest, EquippingSwapsTheWornItemIntoTheSlotTheNewOneLeft) {
  auto oldHelmet = Make(ItemType::Helmet);
  ItemInstance* worn = oldHelmet.get();
  ASSERT_TRUE(equipment->TryAddItem(oldHelmet));
  // Boots in slot 0 and the new helmet in slot 1, so the swap has to return the worn helmet to
  // slot 1 in particular and not to the first slot.
  inventory->SetItem(0, Make(ItemType::Boots));
  inventory->SetItem(1, Make(ItemType::Helmet));
  ItemInstance* fresh = inventory->GetItem(1);
  const auto before = Everything();

  ASSERT_TRUE(equipment->Equip(*inventory, 1, Pos(EquipmentSlotType::Helmet)));
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Helmet)), fresh);
  EXPECT_EQ(inventory->GetItem(1), worn);
  // The swap changes who holds the items but not which items are held.
  EXPECT_EQ(Everything(), before);

  // Into a free position nothing comes back.
  ASSERT_TRUE(equipment->Equip(*inventory, 0, Pos(EquipmentSlotType::Boots)));
  EXPECT_EQ(inventory->GetItem(0), nullptr);
  EXPECT_EQ(Everything(), before);
}

TEST_F(EquipmentTest, RefusedMovesLeaveBothContainersUntouched) {
  inventory->SetItem(0, Make(ItemType::Helmet));
  inventory->SetItem(1, Make(ItemType::Boots));
  auto helmet = Make(ItemType::Helmet);
  ASSERT_TRUE(equipment->TryAddItem(helmet));
  const auto before = Everything();
  const ItemInstance* wornHelmet = equipment->GetItem(Pos(EquipmentSlotType::Helmet));

  struct Case {
    const char* name;
    bool moved;
  };
  // The moves run while this array is initialised, top to bottom, on the same two containers. The
  // backpack has slots 0 to 3 and the equipment positions 0 to 14, so 9, 4 and 15 are out of
  // range.
  const Case cases[] = {
      {"a helmet onto the body armour position", equipment->Equip(*inventory, 0, Pos(EquipmentSlotType::BodyArmor))},
      {"an empty backpack slot", equipment->Equip(*inventory, 3, Pos(EquipmentSlotType::Helmet))},
      {"a slot past the backpack", equipment->Equip(*inventory, 9, Pos(EquipmentSlotType::Helmet))},
      {"a position that does not exist", equipment->Equip(*inventory, 0, 15)},
      // Boots do not fit the helmet position, so they cannot change places with the helmet.
      {"the helmet onto a slot holding boots", equipment->Unequip(Pos(EquipmentSlotType::Helmet), *inventory, 1)},
      {"the helmet past the backpack", equipment->Unequip(Pos(EquipmentSlotType::Helmet), *inventory, 4)},
      {"an empty position", equipment->Unequip(Pos(EquipmentSlotType::Boots), *inventory, 2)},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.moved) << c.name;
  // One check after all the refusals is enough: a move that had wrongly gone through, lost an item
  // or traded two of them would show in this set or in the two positions below.
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Helmet)), wornHelmet);
  EXPECT_EQ(inventory->GetItem(1)->baseData->itemType, ItemType::Boots);
}

TEST_F(EquipmentTest, UnequippingOntoAnotherHelmetSwapsThem) {
  auto helmet = Make(ItemType::Helmet);
  ItemInstance* worn = helmet.get();
  ASSERT_TRUE(equipment->TryAddItem(helmet));
  inventory->SetItem(2, Make(ItemType::Helmet));
  ItemInstance* spare = inventory->GetItem(2);

  // The target slot is occupied, but its item fits the helmet position, so the two change places.
  // With boots there the same call is refused.
  ASSERT_TRUE(equipment->Unequip(Pos(EquipmentSlotType::Helmet), *inventory, 2));
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Helmet)), spare);
  EXPECT_EQ(inventory->GetItem(2), worn);

  // Onto an empty slot it simply lands there.
  ASSERT_TRUE(equipment->Unequip(Pos(EquipmentSlotType::Helmet), *inventory, 0));
  EXPECT_EQ(inventory->GetItem(0), spare);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Helmet)), nullptr);
}

TEST_F(EquipmentTest, EquippingFromTheBackpackPicksAFreeFittingPositionElseSwaps) {
  // Four artifacts fill the whole backpack, one more than the equipment has positions for.
  for (int i = 0; i < 4; ++i) inventory->SetItem(i, Make(ItemType::Artifact));
  const std::vector<ItemInstance*> artifacts{inventory->GetItem(0), inventory->GetItem(1), inventory->GetItem(2),
                                             inventory->GetItem(3)};
  // Equipping into a free position empties backpack slot i without shifting the others, so the
  // later indices still point at the intended artifacts.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(equipment->Equip(i));
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::ArtifactSlot3)), artifacts[2]);
  // All three taken: the fourth replaces the first, which goes to the slot it left.
  ASSERT_TRUE(equipment->Equip(3));
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::ArtifactSlot1)), artifacts[3]);
  EXPECT_EQ(inventory->GetItem(3), artifacts[0]);
  EXPECT_FALSE(equipment->Equip(0));  // an empty slot
}

TEST_F(EquipmentTest, PlacingAnItemNeverDestroysTheOneWornThere) {
  auto first = Make(ItemType::Helmet);
  ItemInstance* a = first.get();
  equipment->SetItem(Pos(EquipmentSlotType::Helmet), std::move(first));
  auto second = Make(ItemType::Helmet);
  ItemInstance* b = second.get();
  // SetItem replaces what is worn instead of refusing, so the displaced helmet needs a new home;
  // with a backpack present it goes to the first empty slot there.
  equipment->SetItem(Pos(EquipmentSlotType::Helmet), std::move(second));
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Helmet)), b);
  EXPECT_EQ(inventory->GetItem(0), a);  // moved to the backpack

  // Position 40 does not exist. The boots are not dropped but sent to the backpack, where slot 0
  // already holds the first helmet, so they land in slot 1.
  equipment->SetItem(40, Make(ItemType::Boots));
  ASSERT_NE(inventory->GetItem(1), nullptr);
  EXPECT_EQ(inventory->GetItem(1)->baseData->itemType, ItemType::Boots);
}

// Without a backpack, a displaced item moves to another free position that fits; only when there
// is none is it lost, and that is logged as an error.
TEST_F(EquipmentTest, WithoutABackpackADisplacedItemMovesToAnotherFittingPosition) {
  // This container is built outside the player, so it finds neither an owner nor a backpack.
  BuildLayout(GetScene(), R"({"name":"Loose","EquipmentContainer":{}})");
  auto* loose = Find("Loose")->GetComponent<EquipmentContainer>();
  ASSERT_EQ(loose->inventory, nullptr);
  ASSERT_EQ(loose->player, nullptr);
  auto first = Make(ItemType::Artifact);
  ItemInstance* a = first.get();
  loose->SetItem(Pos(EquipmentSlotType::ArtifactSlot1), std::move(first));
  // The position is taken, so the earlier artifact makes way and moves to ArtifactSlot2, the next
  // free position that fits it.
  loose->SetItem(Pos(EquipmentSlotType::ArtifactSlot1), Make(ItemType::Artifact));
  EXPECT_EQ(loose->GetItem(Pos(EquipmentSlotType::ArtifactSlot2)), a);
  EXPECT_EQ(loose->GetEquippedItems().size(), 2u);

  // Helmets have a single position, so the second one below displaces the first with nowhere left
  // to go.
  loose->SetItem(Pos(EquipmentSlotType::Helmet), Make(ItemType::Helmet));
  log->Clear();
  loose->SetItem(Pos(EquipmentSlotType::Helmet), Make(ItemType::Helmet));
  EXPECT_EQ(log->Count(LogLevel::Error), 1);
  // The calls without an explicit backpack use the container's own; with none they return false,
  // and the worn helmet stays on.
  EXPECT_FALSE(loose->Equip(0));
  EXPECT_FALSE(loose->Unequip(Pos(EquipmentSlotType::Helmet)));
  EXPECT_NE(loose->GetItem(Pos(EquipmentSlotType::Helmet)), nullptr);
}

// Each change recomputes the player's totals before the backpack is fitted, then tells the views,
// then the anomaly check.
TEST_F(EquipmentTest, EveryChangeRunsTheChainInOrder) {
  auto armour = Make(ItemType::BodyArmor);
  armour->rolledProtectionVsBullets = 6;
  armour->rolledLife = 40;
  auto bag = Make(ItemType::Backpack);
  bag->rolledSlots = 3;
  std::vector<std::string> seen;
  // The exploration loop listens after the views, even when it subscribed first.
  Connection anomalyCheck = EquipmentContainer::AfterEquipmentChanged.Connect([&] { seen.emplace_back("check"); });
  // Records the slot bonus and the backpack size as a view sees them. An entry of "3/7" means both
  // the totals and the fitting, 4 + 3 slots, were done before the view was told.
  equipment->OnEquipmentChanged.Subscribe([&] {
    seen.push_back(std::to_string(static_cast<int>(player->bonusFromEquipment.Slot)) + "/" +
                   std::to_string(inventory->SlotCount()));
  });

  ASSERT_TRUE(equipment->TryAddItem(armour));
  ASSERT_TRUE(equipment->TryAddItem(bag));
  // Totals are the base stats plus the equipment: life 100 + 40 = 140, while damage stays at the
  // base 2 because neither item adds any.
  EXPECT_FLOAT_EQ(player->TotalStats().ProtectionVsBullets, 6);
  EXPECT_FLOAT_EQ(player->TotalStats().maxHealth, 140);
  EXPECT_FLOAT_EQ(player->TotalStats().damage, 2);
  EXPECT_EQ(inventory->SlotCount(), 7);

  // Fills health up to the raised cap so that taking the armour off has something to cut back.
  player->currentHealth = 140;
  auto off = equipment->TakeItem(Pos(EquipmentSlotType::BodyArmor));
  EXPECT_FLOAT_EQ(player->currentHealth, 100);  // the cap came down with the armour
  auto bagOff = equipment->TakeItem(Pos(EquipmentSlotType::Backpack));
  EXPECT_EQ(inventory->SlotCount(), 4);
  EXPECT_EQ(player->bonusFromEquipment, CharacterStats{});
  // Four changes give four pairs. The armour adds no slots, "0/4"; the bag brings three, "3/7";
  // taking off the armour leaves that as it is; taking off the bag returns to "0/4".
  EXPECT_EQ(seen, (std::vector<std::string>{"0/4", "check", "3/7", "check", "3/7", "check", "0/4", "check"}));
}

TEST_F(EquipmentTest, TheStatsOfAnItemAreItsEffectiveStats) {
  auto boots = Make(ItemType::Boots);
  boots->rolledStamina = 4;
  boots->rolledProtectionVsMutants = 2;
  boots->rolledExplosionProtection = 1;
  boots->rolledRadiationProtection = 3;
  boots->rolledRarity = 5;
  boots->rolledDamage = 1.5f;
  boots->rolledLife = 10;
  // The affix adds to the rolled life, 10 + 5 = 15, before wear is applied.
  boots->AddAffix("AddLife", RolledAffix(5, "I"));
  boots->durability = 50;  // half worn: stats at 75%
  const CharacterStats s = PlayerCharacter::GetFinalStatsFromItem(boots.get());
  // Wear scales every stat checked here by the same factor: life 15 * 0.75 = 11.25, stamina 4 *
  // 0.75 = 3, damage 1.5 * 0.75 = 1.125.
  EXPECT_FLOAT_EQ(s.maxHealth, 15 * 0.75f);
  EXPECT_FLOAT_EQ(s.maxStamina, 3);
  EXPECT_FLOAT_EQ(s.damage, 1.125f);
  EXPECT_FLOAT_EQ(s.ProtectionVsMutants, 1.5f);
  EXPECT_FLOAT_EQ(s.RadiationProtection, 2.25f);
  EXPECT_FLOAT_EQ(s.ExplosionProtection, 0.75f);
  EXPECT_FLOAT_EQ(s.Rarity, 3.75f);
  EXPECT_EQ(PlayerCharacter::GetFinalStatsFromItem(nullptr), CharacterStats{});
}

TEST_F(EquipmentTest, AverageItemLevelCountsEmptyPositionsAsZero) {
  struct Case {
    std::vector<std::pair<ItemType, int>> worn;
    float average;
  };
  // The sum of levels is always divided by 15: 3 + 12 = 15 gives 1, and four items of level 15
  // give 60 / 15 = 4.
  const Case cases[] = {
      {{}, 0.0f},
      {{{ItemType::Helmet, 10}}, 10.0f / 15.0f},
      {{{ItemType::Helmet, 3}, {ItemType::Artifact, 12}}, 1.0f},
      {{{ItemType::Helmet, 15}, {ItemType::Artifact, 15}, {ItemType::Artifact, 15}, {ItemType::Artifact, 15}}, 4.0f},
  };
  for (const Case& c : cases) {
    // Drops the previous case's items; otherwise they would count in the next average and block
    // its helmet position.
    for (auto& s : equipment->slots) s.reset();
    for (auto [type, level] : c.worn) {
      auto item = Make(type, level);
      ASSERT_TRUE(equipment->TryAddItem(item));
    }
    EXPECT_FLOAT_EQ(equipment->GetAverageEquippedItemLevel(), c.average) << c.worn.size();
  }
}

TEST_F(EquipmentTest, OnlyWearingItemsAreDurable) {
  // Added in mixed order on purpose for the result below: it follows the positions, so the weapon,
  // added before the helmet, comes last.
  for (ItemType t : {ItemType::Artifact, ItemType::Weapon, ItemType::Backpack, ItemType::Helmet, ItemType::Detector,
                     ItemType::TacticalVest, ItemType::SecondaryWeapon}) {
    auto item = Make(t);
    ASSERT_TRUE(equipment->TryAddItem(item));
  }
  std::vector<ItemType> durable;
  for (const ItemInstance* item : equipment->GetDurableEquippedItems()) durable.push_back(item->baseData->itemType);
  EXPECT_EQ(durable, (std::vector<ItemType>{ItemType::Helmet, ItemType::TacticalVest, ItemType::Weapon}));
  EXPECT_TRUE(equipment->HasEquipped(equipment->GetItem(Pos(EquipmentSlotType::Detector))));
  // Shares its definition with the worn helmet but is another instance, so being equipped goes by
  // identity and not by type.
  auto loose = Make(ItemType::Helmet);
  EXPECT_FALSE(equipment->HasEquipped(loose.get()));
  EXPECT_FALSE(equipment->HasEquipped(nullptr));
}

TEST_F(EquipmentTest, SaveRecordsRoundTripByPosition) {
  auto weapon = Make(ItemType::Weapon, 9);
  weapon->durability = 37;
  weapon->AddAffix("AddDamage", RolledAffix(4, "III"));
  weapon->SetLocked(true);
  ASSERT_TRUE(equipment->TryAddItem(weapon));
  auto artifact = Make(ItemType::Artifact, 3);
  // Placed in the second artifact position with the first left empty. Loading by adding items in
  // turn would move it to the first, so this shows that positions are kept.
  equipment->SetItem(Pos(EquipmentSlotType::ArtifactSlot2), std::move(artifact));
  const EquipmentData saved = equipment->GetSaveData();
  ASSERT_EQ(saved.slots.size(), 15u);
  EXPECT_EQ(saved.slots[Pos(EquipmentSlotType::WeaponMain)].baseDataId, "Weapon_def");
  // An empty position is saved as a default record, which keeps the index of a record equal to its
  // position.
  EXPECT_EQ(saved.slots[Pos(EquipmentSlotType::ArtifactSlot1)], ItemInstanceData{});

  // Empties the slots so that what is found after loading can only come from the records.
  for (auto& s : equipment->slots) s.reset();
  equipment->ApplySaveData(saved);
  EXPECT_EQ(equipment->GetSaveData(), saved);
  const ItemInstance* loaded = equipment->GetItem(Pos(EquipmentSlotType::WeaponMain));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->itemLvl, 9);
  EXPECT_FLOAT_EQ(loaded->durability, 37);
  EXPECT_TRUE(loaded->locked);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::ArtifactSlot1)), nullptr);
  // The weapon is the one item here with a damage affix, so the player's bonus must equal its
  // effective damage, wear included.
  EXPECT_FLOAT_EQ(player->bonusFromEquipment.damage, loaded->GetEffectiveStat("Damage"));  // the chain ran
}

TEST_F(EquipmentTest, LoadingPutsRecordsBackWithoutATestAndSkipsUnknownIds) {
  auto boots = Make(ItemType::Boots);
  ASSERT_TRUE(equipment->TryAddItem(boots));
  auto amulet = Make(ItemType::Amulet);
  ASSERT_TRUE(equipment->TryAddItem(amulet));
  const ItemInstance* wornAmulet = equipment->GetItem(Pos(EquipmentSlotType::Amulet));

  EquipmentData data;
  // Five records cover a third of the fifteen positions, which separates positions a record
  // empties from those it does not reach.
  data.slots.resize(5);                    // positions 0..4 only
  data.slots[0].baseDataId = "Boots_def";  // boots in the helmet position: put back as saved
  // No definition is registered under this id, so its position is left empty with a warning and
  // the other records still load.
  data.slots[2].baseDataId = "ghost";
  equipment->ApplySaveData(data);
  ASSERT_NE(equipment->GetItem(0), nullptr);
  EXPECT_EQ(equipment->GetItem(0)->baseData->itemType, ItemType::Boots);
  EXPECT_EQ(equipment->GetItem(2), nullptr);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Boots)), nullptr);      // a default record empties it
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Amulet)), wornAmulet);  // beyond the records: kept
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "[Equipment] Base item not found for ID: ghost. Slot 2 залишено порожнім."));

  // A null record means there is nothing to apply: the worn amulet stays, unlike a default record,
  // which empties its position.
  equipment->ApplySaveData(nullptr);
  EXPECT_EQ(equipment->GetItem(Pos(EquipmentSlotType::Amulet)), wornAmulet);
}

}  // namespace
}  // namespace ash::test
