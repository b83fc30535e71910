#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/BattleSystem.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "labx/LabXManager.h"
#include "labx/LabXUIController.h"
#include "persistence/WriterGate.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"

namespace ash::test {

// The shipped game scene after a new game has chosen a class, with the Lab X manager, its
// screens and the battle found.
class LabXFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartGame(true);
  }

  void StartGame(bool chooseClass) {
    LoadScene("GameScene");
    Frames(2);
    if (chooseClass) {
      Script(R"(click **/ClassButton_Scientist
                click **/ClassSelectionPanel/**/ContinueButton
                frames 2)");
    }
    ASSERT_NE(GameManager::Instance, nullptr);
    player = GameManager::Instance->Player;
    lab = LabXManager::Instance;
    battle = GetScene().FindObjectOfType<BattleSystem>(true);
    ui = GetScene().FindObjectOfType<LabXUIController>(true);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(lab, nullptr);
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(ui, nullptr);
  }

  // The app sent to the background, the process gone, and the game started again on the same
  // data folder and preferences.
  void Restart() {
    engine->Pause(true);
    NewProcess();
    StartGame(false);
  }

  // The process killed (no pause, no quit) and the game started again from its files.
  void KillAndStart() {
    Kill();
    StartGame(false);
  }

  // Wears an item of level `levels[i]` in position i (0 leaves it empty); the rest of the
  // fifteen positions stay empty. Any definition will do: only the levels count.
  void Wear(const std::vector<int>& levels) {
    const ItemBase* definition = ItemDatabase::GetById("helmet_felt_hood");
    ASSERT_NE(definition, nullptr);
    for (int i = 0; i < player->equipment->SlotCount(); ++i) player->equipment->TakeItem(i);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i] > 0)
        player->equipment->SetItem(static_cast<int>(i), std::make_unique<ItemInstance>(definition, levels[i]));
    }
  }
  // Fifteen worn items whose levels add up to `sum`.
  void WearSum(int sum) {
    std::vector<int> levels(15, sum / 15);
    for (int i = 0; i < sum % 15; ++i) ++levels[static_cast<std::size_t>(i)];
    Wear(levels);
  }

  // Ends the running Lab X fight as the battle would.
  void Win() {
    ASSERT_TRUE(battle->isBattleActive);
    ASSERT_TRUE(battle->IsLabXMode());
    battle->EndBattle(true, false);
  }
  void Lose() {
    ASSERT_TRUE(battle->isBattleActive);
    battle->EndBattle(false, false);
  }
  // The start as a tap makes it: the fee's save handed on, the run begun at the first frame after
  // the writer's report.
  void Start() {
    lab->StartRun();
    Script("saved\nframes 1");
  }
  // A run that wins depths 1..wins and loses the next one.
  void RunTo(int wins) {
    Start();
    ASSERT_EQ(lab->State(), LabXManager::RunState::Fighting);
    for (int i = 0; i < wins; ++i) Win();
    Lose();
  }

  static std::string Text(std::string_view key) { return Localization::GetLocalisedValue(key); }
  std::string Shown(const std::string& path) {
    GameObject* object = Find(path);
    EXPECT_NE(object, nullptr) << path;
    Label* label = object ? object->GetComponent<Label>() : nullptr;
    return label ? label->text : std::string();
  }
  bool Visible(const std::string& path) {
    GameObject* object = Find(path);
    return object && object->IsVisible();
  }

  PlayerCharacter* player = nullptr;
  LabXManager* lab = nullptr;
  BattleSystem* battle = nullptr;
  LabXUIController* ui = nullptr;
};

}  // namespace ash::test
