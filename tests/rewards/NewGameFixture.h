#pragma once

#include <string>

#include "game/GameManager.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"

namespace ash::test {

// The shipped game scene after a new game's class choice, on the hub; then `open` runs.
class NewGameFixture : public EngineFixture {
 protected:
  void StartNewGame(const std::string& open) {
    LoadScene("GameScene");
    Frames(2);
    Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2\n" + open);
    player = GameManager::Instance ? GameManager::Instance->Player : nullptr;
    ASSERT_NE(player, nullptr);
  }
  std::string Banner() { return Find("**/Banner/MessageText")->GetComponent<Label>()->text; }
  int Kits(ItemRarity rarity) { return static_cast<int>(player->upgradeKits.GetCount(rarity)); }

  PlayerCharacter* player = nullptr;
};

}  // namespace ash::test
