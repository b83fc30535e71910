#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"
#include "combat/BattleSystem.h"
#include "combat/DamagePopup.h"
#include "combat/MutantDefinition.h"
#include "core/ExplorationNotifier.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemInstance.h"
#include "items/ItemTestSupport.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash::test {

// The three ways a fight ends.
enum class Outcome { Victory, Escape, Defeat };

// A small world around the real battle panel: the hub (for the hot-key lock), both notices, the
// player (health 100, stamina 10, damage 4) with a two-slot backpack and the equipment, a route
// of four places with the player in the fourth, the exploration manager, the battle system, on
// the silent audio backend. `hound` is a plain mutant (health 50, damage 10, no armour, no loot).
class BattleTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    Localization::SetLanguage(Localization::Language::English);
    BuildLayout(GetScene(), R"({"name":"World","children":[
      {"name":"Audio","AudioManager":{"soundBG":false}},
      {"name":"Hub","GameManager":{"hotKeyButtons":["MapButton"]}},
      {"name":"MapButton","Button":{},"HotKeyButtonLocker":{}},
      {"name":"Notice","Label":{},"ExplorationNotifier":{}},
      {"name":"Banner","GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"currentStamina":10,
        "baseStats":{"maxHealth":100,"maxStamina":10,"damage":4}},"children":[
        {"name":"Inventory","Inventory":{"baseSlotCount":2}},{"name":"Equipment","EquipmentContainer":{}}]},
      {"name":"Map","MapManager":{"locations":[
        {"id":1,"subLocationName":"_ui_hub_map"},{"id":2,"subLocationName":"_ui_hub_labx"},
        {"id":3,"subLocationName":"_ui_hub_traders"},{"id":4,"subLocationName":"_ui_hub_backpack"}]}},
      {"name":"Systems","ExplorationManager":{}},
      {"name":"Battle","BattleSystem":{}},
      {"name":"BattlePanel","include":"panels/BattlePanel"}]})");
    Scene& scene = GetScene();
    battle = scene.FindObjectOfType<BattleSystem>();
    player = scene.FindObjectOfType<PlayerCharacter>();
    manager = scene.FindObjectOfType<ExplorationManager>();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(player, nullptr);
    Frames(2);  // starts run, the audio manager makes its clips after the first frame
    here = PlaceById(4);
    ASSERT_NE(here, nullptr);
    player->currentLocation = here;
    manager->SetLocation(here);
    here->safetyRating = 0;
    here->UpdateSafetyLevelFromRating();

    hound.id = "test_hound";
    hound.displayName = "_mutant_test_hound";
    hound.mutantSprite = "mutant_hound";
    hound.attackSound = "MutantBite";
    hound.stats = {50.0f, 10.0f, 0.0f};

    rifleDef = Def("test_rifle", ItemType::Weapon, 100.0f);
    rifleDef.fireSound = "WeaponFire";
    coatDef = Def("test_coat", ItemType::BodyArmor, 50.0f);
    grenadeDef = Def("test_grenade", ItemType::Grenade, 0.0f);
    medkitDef = Def("test_medkit", ItemType::Medkit, 0.0f);
    log->Clear();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }

  static ItemBase Def(const std::string& id, ItemType type, float maxDurability) {
    ItemBase d;
    d.uniqueId = id;
    d.itemName = "_item_" + id;
    d.TierNumeral = "II";
    d.itemType = type;
    d.minLvl = 1;
    d.maxDurability = maxDurability;
    return d;
  }

  // A fresh item of the definition with its stats set by `set`, worn in the first position that
  // fits. Made before a test scripts its draws (the stat roll draws).
  ItemInstance* Wear(const ItemBase& def, const std::function<void(ItemInstance&)>& set = {}) {
    auto item = std::make_unique<ItemInstance>(&def, 1);
    item->rolledDamage = 0.0f;
    item->rolledLife = 0.0f;
    item->rolledProtectionVsMutants = 0.0f;
    item->durability = def.maxDurability;
    if (set) set(*item);
    ItemInstance* raw = item.get();
    EXPECT_TRUE(player->equipment->TryAddItem(item));
    return raw;
  }
  ItemInstance* WearRifle(float accuracy, float critChance, float critMultiplier, float damage = 0.0f) {
    return Wear(rifleDef, [=](ItemInstance& i) {
      i.rolledAccuracy = accuracy;
      i.rolledCritChance = critChance;
      i.rolledCritMultiplier = critMultiplier;
      i.rolledDamage = damage;
    });
  }

  ItemInstance* WearMedkit(float charge, float need, float max, float heal) {
    return Wear(medkitDef, [=](ItemInstance& m) {
      m.medkitCharge = charge;
      m.rolledmedkitNeedToUse = need;
      m.rolledmedkitMaxCharge = max;
      m.rolledhealAmount = heal;
    });
  }
  ItemInstance* WearGrenade(float charge, float need, float max, float damage) {
    return Wear(grenadeDef, [=](ItemInstance& g) {
      g.grenadeCharge = charge;
      g.rolledgrenadeNeedToUse = need;
      g.rolledgrenadeMaxCharge = max;
      g.rolledGrenadeDamage = damage;
    });
  }

  // Ends the running fight in the given way through the game's own moves: a bare-handed strike
  // on a mutant with 1 health (the hit and critical rolls are the caller's), an escape, or a
  // strike answered by a blow no one survives.
  void Finish(Outcome outcome) {
    switch (outcome) {
      case Outcome::Victory:
        SetMutant(1.0f, 10.0f, 0.0f);
        battle->PlayerAttack();
        break;
      case Outcome::Escape:
        battle->AttemptEscape();
        break;
      case Outcome::Defeat:
        SetMutant(1000.0f, 500.0f, 0.0f);
        battle->PlayerAttack();
        LetAnswersLand();
        break;
    }
  }

  Location* PlaceById(int id) {
    GameObject* o = Find("World/Map/Location_" + std::to_string(id));
    return o ? o->GetComponent<Location>() : nullptr;
  }

  // An ordinary fight with `def`; the finish callback counts its calls.
  bool Start(const MutantDefinition& def, int overlvl = 0) {
    return battle->StartBattle(
        &def, [this] { ++finishedCalls; }, overlvl);
  }
  // Sets the running fight's mutant values.
  void SetMutant(float hp, float damage, float armor) {
    ASSERT_TRUE(battle->currentMutant.has_value());
    battle->currentMutant->currentHp = hp;
    battle->currentMutant->scaledMaxHealth = hp;
    battle->currentMutant->scaledDamage = damage;
    battle->currentMutant->scaledArmor = armor;
  }
  float MutantHp() const { return battle->currentMutant->currentHp; }

  std::vector<DamagePopup*> Popups(const std::string& point) {
    std::vector<DamagePopup*> out;
    GameObject* anchor = Find("**/BattlePanel/**/" + point);
    if (!anchor) return out;
    for (const auto& child : anchor->Children()) {
      if (child->IsDestroyed()) continue;
      if (auto* p = child->GetComponent<DamagePopup>()) out.push_back(p);
    }
    return out;
  }
  std::vector<DamagePopup*> EnemyPopups() { return Popups("EnemyPopupPoint"); }
  std::vector<DamagePopup*> PlayerPopups() { return Popups("PlayerPopupPoint"); }

  template <typename T>
  T* Widget(const std::string& name) {
    GameObject* o = Find("World/BattlePanel/**/" + name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::string Text(const std::string& name) {
    auto* label = Widget<Label>(name);
    return label ? label->text : "<missing " + name + ">";
  }
  bool Clickable(const std::string& name) {
    auto* button = Widget<Button>(name);
    return button && button->IsClickable();
  }
  bool PanelShown() { return Find("World/BattlePanel")->ActiveSelf(); }
  std::string Banner() { return Find("World/Banner/MessageText")->GetComponent<Label>()->text; }
  static std::string Notice() { return ExplorationNotifier::mainMessage.Render(); }
  int LockCount() const { return GameManager::Instance->hotKeyLockCount; }
  static int Plays(const char* clip) { return AudioBackend::Silent()->CountCalls(AudioCall::Kind::Play, clip); }
  static std::string L(const char* key) { return Localization::GetLocalisedValue(key); }

  // Draws that also record the ranges asked for; out of script a draw gives its lower bound.
  RecordingRandom& Recorded() {
    recorded = std::make_shared<RecordingRandom>();
    Random::SetSource(recorded);
    return *recorded;
  }
  // The draws of one item made at a level: its stat roll.
  static void StatRoll(ScriptedRandom& draws) {
    for (int i = 0; i < 2 * kStatRollSpreads; ++i) draws.Float(0.5f);
  }

  // Long enough for every answer already scheduled to land.
  void LetAnswersLand() { Wait(BattleSystem::kEnemyAnswerDelay + 0.05f); }

  BattleSystem* battle = nullptr;
  PlayerCharacter* player = nullptr;
  ExplorationManager* manager = nullptr;
  Location* here = nullptr;
  MutantDefinition hound;
  ItemBase rifleDef;
  ItemBase coatDef;
  ItemBase grenadeDef;
  ItemBase medkitDef;
  int finishedCalls = 0;
  std::shared_ptr<RecordingRandom> recorded;
};

}  // namespace ash::test
