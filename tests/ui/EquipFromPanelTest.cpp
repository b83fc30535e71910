/*
 * Puts a helmet on and takes it off again through the one button of the item panel, and checks
 * that the same item object goes from player->inventory to player->equipment and back. On the way
 * the caption is compared in three languages. English comes last, which is why the later check can
 * expect the plain words "Take off".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ui/ItemSlotUI.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/GameSceneTest.h"

namespace ash::test {
namespace {

// Dragging is not the only way to dress: the backpack's item panel wears and takes off.
class EquipFromPanelTest : public NewScientistGameTest {
 protected:
  std::string Caption() { return Find("**/ItemInfoPanel/**/EquipButton/Caption")->GetComponent<Label>()->text; }
};

TEST_F(EquipFromPanelTest, TheItemPanelWearsACarriedItemAndTakesAWornOneOff) {
  const int helmetSlot = static_cast<int>(EquipmentSlotType::Helmet);
  // Empties the slot, so that a helmet found there later can only have come from the button.
  player->equipment->SetItem(helmetSlot, nullptr);
  auto item = std::make_unique<ItemInstance>(ItemDatabase::GetById("helmet_felt_hood"), 3);
  // Taken before the inventory becomes the owner. The address stays the same through each move and
  // identifies the item from here on.
  ItemInstance* helmet = item.get();
  ASSERT_TRUE(player->inventory->TryAddItem(item));
  Script("click **/HubButtons/BackpackButton\nframes 2");
  TapItem(helmet);
  ASSERT_TRUE(Find("**/ItemInfoPanel/**/EquipButton")->IsVisible());
  for (auto language :
       {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
    Localization::SetLanguage(language);
    EXPECT_EQ(Caption(), Localization::GetLocalisedValue("_ui_equip_action"));
  }
  Script("click **/ItemInfoPanel/**/EquipButton\nframes 1");
  EXPECT_EQ(player->equipment->GetItem(helmetSlot), helmet);
  EXPECT_FALSE(Find("**/ItemInfoPanel")->ActiveSelf());

  TapItem(helmet);
  EXPECT_EQ(Caption(), "Take off");
  Script("click **/ItemInfoPanel/**/EquipButton\nframes 1");
  EXPECT_EQ(player->equipment->GetItem(helmetSlot), nullptr);
  const auto& carried = player->inventory->Items();
  // The search goes by address, so an equal copy of the helmet would not pass.
  EXPECT_TRUE(std::any_of(carried.begin(), carried.end(), [helmet](const auto& held) { return held.get() == helmet; }));
}

}  // namespace
}  // namespace ash::test
