/*
 * Gives the exploration tests a ready scene and short helpers to read it. SetUp builds a world
 * from one JSON layout, looks up the manager, the player and the three locations in it, and runs
 * one frame so that the manager takes over the player's position. Tests then act through the
 * manager or scripted clicks, let time pass with Wait or Frames, and read results back from the
 * widgets, the lock counter and the sounds the silent backend recorded. The stored pointers refer
 * to objects of the scene, so they hold only between SetUp and TearDown.
 */
#pragma once

#include <string>

#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "core/ExplorationNotifier.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/LocationStatusHUD.h"
#include "world/MapManager.h"
#include "world/TravelHUD.h"
#include "world/WorldComponents.h"

namespace ash::test {

// A small world for the exploration manager: the hub (for the hot-key lock), both notices, the
// player with a backpack of two slots and the equipment, a map of three locations (ids 1, 3, 5),
// the manager and its screen, on the silent audio backend. The player stands in location 1 when
// the game-loaded signal reaches the manager on the first frame.
class ExplorationTest : public EngineFixture {
 protected:
  // Order matters here: the silent backend is chosen before the engine starts, and the component
  // types are registered before BuildLayout meets their names in the layout. English is set
  // because several tests compare with literal English text such as "Auto" and "From: ".
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    RegisterAudioComponents();
    RegisterWorldComponents();
    Localization::SetLanguage(Localization::Language::English);
    // The layout holds two buttons named ExploreButton, one directly under World and one under
    // Screen, so that a test can tell whether the manager looks only below its own screen.
    // Location 1 gives 4 radiation a step, which tests must switch off or shield when they need
    // safe steps.
    BuildLayout(GetScene(), R"({"name":"World","children":[
      {"name":"Audio","AudioManager":{"soundBG":false}},
      {"name":"Hub","GameManager":{"hotKeyButtons":["MapButton"]}},
      {"name":"MapButton","Button":{},"HotKeyButtonLocker":{}},
      {"name":"Notice","Label":{},"ExplorationNotifier":{}},
      {"name":"Banner","GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":10,
        "baseStats":{"maxHealth":100,"maxStamina":10}},"children":[
        {"name":"Inventory","Inventory":{"baseSlotCount":2}},{"name":"Equipment","EquipmentContainer":{}}]},
      {"name":"Map","MapManager":{"locations":[
        {"id":1,"subLocationName":"_ui_hub_map","hasRadiation":true,"radiationPerStep":4},
        {"id":3,"subLocationName":"_ui_hub_labx"},
        {"id":5,"subLocationName":"_ui_hub_traders"}]}},
      {"name":"Systems","ExplorationManager":{"widgets":"Screen"}},
      {"name":"ExploreButton","Button":{}},
      {"name":"Screen","active":false,"children":[
        {"name":"ExploreButton","Button":{},"children":[{"name":"ExplorationFill","Image":{"fill":0}}]},
        {"name":"AutoExploreButton","Button":{},"children":[{"name":"Caption","Label":{"text":"Авто"}}]},
        {"name":"StaminaText","Label":{}},
        {"name":"AnomalyStartButton","active":false,"Button":{}},
        {"name":"Status","LocationStatusHUD":{"safeC":"#00FF00","neutralC":"#FFFF00","dangerC":"#FF8000","aggrC":"#FF0000"},
         "children":[{"name":"NameText","Label":{}},{"name":"IdText","Label":{}},{"name":"SafetyText","Label":{}},
                     {"name":"SafetyRating","Label":{}},{"name":"LevelText","Label":{}},{"name":"SteplText","Label":{}}]},
        {"name":"Travel","TravelHUD":{},"children":[{"name":"Root","children":[
          {"name":"FromText","Label":{}},{"name":"ToText","Label":{}},{"name":"StepsText","Label":{}},
          {"name":"StatusText","Label":{}},{"name":"Progress","Image":{"fill":0}},
          {"name":"CancelTravelButton","Button":{}}]}]}]}]})");
    Scene& scene = GetScene();
    manager = scene.FindObjectOfType<ExplorationManager>();
    player = scene.FindObjectOfType<PlayerCharacter>();
    here = Find("World/Map/Location_1")->GetComponent<Location>();
    there = Find("World/Map/Location_3")->GetComponent<Location>();
    far = Find("World/Map/Location_5")->GetComponent<Location>();
    // Must come before the frame below, in which the manager takes its location from the player.
    player->currentLocation = here;
    // The screen is shown, as the panel would be while the player explores.
    Find("World/Screen")->SetActive(true);
    Frames(1);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }

  // Looks a component up by its path below World/Screen and gives null when the object is missing.
  // The text and fill readers below use the result directly, so they need a path that exists in
  // the layout.
  template <typename T>
  T* Widget(const std::string& path) {
    GameObject* o = Find("World/Screen/" + path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  Button* ExploreButton() { return Widget<Button>("ExploreButton"); }
  Button* AutoButton() { return Widget<Button>("AutoExploreButton"); }
  std::string AutoCaption() { return Widget<Label>("AutoExploreButton/Caption")->text; }
  std::string Text(const std::string& path) { return Widget<Label>(path)->text; }
  float Fill() { return Widget<Image>("ExploreButton/ExplorationFill")->fillAmount; }
  // Reads the Root's own active flag, so the answer does not depend on whether its parents are
  // shown.
  bool TravelShown() { return Find("World/Screen/Travel/Root")->ActiveSelf(); }
  int LockCount() { return GameManager::Instance->hotKeyLockCount; }
  int SearchSounds() { return AudioBackend::Silent()->CountCalls(AudioCall::Kind::Play, "Search"); }

  // One manual step, pressed and waited out on the virtual clock.
  void Step() {
    // Calls the manager directly, so the button's state plays no part. With a step already running
    // or no current location nothing starts, yet the time still passes.
    manager->StartExploration();
    Wait(ExplorationManager::kStepDuration);
  }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }
  static std::string Place(const Location* loc) { return loc->LocalisedPlaceName(); }

  ExplorationManager* manager = nullptr;
  PlayerCharacter* player = nullptr;
  Location* here = nullptr;
  Location* there = nullptr;
  Location* far = nullptr;
};

}  // namespace ash::test
