#pragma once

#include <string>

#include "audio/AudioBackend.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ui/ItemSlotUI.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {

// The shipped data in English, on the silent audio backend, with the log kept off the console;
// no scene loaded yet.
class QuietGameTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    Log::SetStderr(false);
    Localization::SetLanguage(Localization::Language::English);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Log::SetStderr(true);
    AudioBackend::UseSilent();
  }
  // A finger on the middle of the object, through the pointer dispatch.
  void TapOn(const std::string& path) {
    GameObject* target = Find(path);
    ASSERT_NE(target, nullptr) << path;
    GetScene().ApplyLayouts();
    driver->Tap(target->WorldRect().Center());
    Frames(1);
  }
  // A finger on the shown cell (backpack or equipment) that holds the item.
  void TapItem(const ItemInstance* wanted) {
    GetScene().ApplyLayouts();
    for (ItemSlotUI* cell : GetScene().Root().GetComponentsInChildren<ItemSlotUI>()) {
      if (cell->Item() != wanted || !cell->gameObject->IsVisible()) continue;
      driver->Tap(cell->gameObject->WorldRect().Center());
      Frames(1);
      return;
    }
    ADD_FAILURE() << "no cell shows the item";
  }
};

// A new game of the real game scene, its class chosen (Scientist) as a player would.
class NewScientistGameTest : public QuietGameTest {
 protected:
  void SetUp() override {
    QuietGameTest::SetUp();
    LoadScene("GameScene");
    Frames(2);
    Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nframes 2");
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
  }
  PlayerCharacter* player = nullptr;
};

// A new game of the real game scene (Scientist) on a data folder that outlives the process: a
// restart reads every file (the save, the preferences) again from disk.
class RestartGameTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Boot();
    Script(R"(click **/ClassButton_Scientist
              click **/ClassSelectionPanel/**/ContinueButton
              frames 2)");
  }
  void Boot() {
    LoadScene("GameScene");
    Frames(2);
  }
  // The game stops (killed: nothing more is written; or closed: it saves as it quits) and starts
  // again on the same folder.
  void Restart(bool closedByWindow) {
    if (closedByWindow) engine->Quit();
    Kill();
    Boot();
  }
};

// The real game scene, in English, on the silent audio backend, on the hub. A new game starts
// on the class choice, which is put away: these tests bring their own items.
class GameSceneTest : public QuietGameTest {
 protected:
  void SetUp() override {
    QuietGameTest::SetUp();
    LoadScene("GameScene");
    BuildLayout(GetScene(), R"({"name":"Audio","AudioManager":{"soundBG":false}})");
    Frames(2);
    if (GameObject* classes = Find("**/ClassSelectionPanel")) classes->SetActive(false);
    player = GameManager::Instance->Player;
    ASSERT_NE(player, nullptr);
    backpack = player->inventory;
    equipment = player->equipment;
    ASSERT_NE(backpack, nullptr);
    ASSERT_NE(equipment, nullptr);
  }

  std::string Text(const std::string& path) {
    GameObject* o = Find(path);
    Label* label = o ? o->GetComponent<Label>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }
  bool Visible(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->IsVisible();
  }
  int Plays(const char* sound) { return AudioBackend::Silent()->CountCalls(AudioCall::Kind::Play, sound); }

  PlayerCharacter* player = nullptr;
  Inventory* backpack = nullptr;
  EquipmentContainer* equipment = nullptr;
};

}  // namespace ash::test
