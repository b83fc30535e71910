// The turn-based fight: its start, the player's actions, the mutant's answer, the end and its screen.
// Sections: life cycle, start, the player's actions, the mutant's answer, the end, the screen,
//   popups and shakes, the script command.
#include "combat/BattleSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "audio/AudioManager.h"
#include "audio/SoundSynth.h"
#include "combat/DamagePopup.h"
#include "combat/MutantDatabase.h"
#include "combat/MutantDefinition.h"
#include "core/ExplorationFinds.h"
#include "core/ExplorationNotifier.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "items/LootGenerator.h"
#include "platform/Engine.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapManager.h"

namespace ash {

namespace {

constexpr Color kMissColour{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Battle clips a definition names but the synthesiser does not make fall back to the general one.
constexpr std::string_view kFallbackWeaponSound = "WeaponFire";
constexpr std::string_view kFallbackMutantSound = "MutantAttack";

void SetText(Label* label, std::string text) {
  if (label) label->text = std::move(text);
}

std::string Floor(float value, int decimals) { return ItemUtils::FloorToString(value, decimals); }

// Get returns null for a name the synthesiser does not know, and the fallback is then asked for
// instead. Without an audio manager it returns first, so no clip is computed for nothing.
void PlayClip(std::string_view name, std::string_view fallback) {
  if (!AudioManager::Instance) return;
  AudioClip clip = SoundSynth::Get(name);
  if (!clip) clip = SoundSynth::Get(fallback);
  AudioManager::Instance->PlayOneShot(clip, 1.0f);
}

void PlaySound(const char* name) {
  if (AudioManager::Instance) AudioManager::Instance->Play(name);
}

// Moves both corners by the same amount, which keeps the icon's size. An icon from (10, 20) to
// (74, 84) placed at (13, 18) ends at (77, 82), still 64 by 64.
void PlaceIcon(Image* icon, Vec2 position) {
  RectTransform& rect = icon->gameObject->rect;
  const Vec2 size = rect.offsetMax - rect.offsetMin;
  rect.offsetMin = position;
  rect.offsetMax = position + size;
}

// Prints the durability as it stands at the call, so callers reduce it first and log afterwards.
// An item without base data gives an empty name and a maximum of 0.
std::string DurabilityLine(std::string_view tag, const ItemInstance& item) {
  const ItemBase* def = item.baseData;
  return FormatIndexed(std::string(tag) + " {0} зносилась: {1:F0}/{2}",
                       {def ? def->itemName : std::string(), item.durability, def ? def->maxDurability : 0.0f});
}

}  // namespace

void BattleSystem::Configure(const LayoutNode& node) {
  settings.panelName = layout::String(node, "panel", settings.panelName);
  settings.weaponDurabilityLossChance =
      layout::Float(node, "weaponDurabilityLossChance", settings.weaponDurabilityLossChance);
  settings.armorDurabilityLossChance =
      layout::Float(node, "armorDurabilityLossChance", settings.armorDurabilityLossChance);
  // Icon names are matched by position, the same position PopupSprite reads by casting a
  // PopupPicture. A shorter list leaves the remaining pictures as they were, and surplus names are
  // ignored.
  const auto icons = layout::Strings(node, "popupIcons");
  for (std::size_t i = 0; i < settings.imagePopupPoint.size() && i < icons.size(); ++i)
    settings.imagePopupPoint[i] = icons[i];
}

// --- life cycle ---------------------------------------------------------------------------------

void BattleSystem::Awake() {
  // Must run before BindButtons: that step skips null buttons, so in the other order the presses
  // would reach no handler.
  FindWidgets();
  BindButtons();
  // The record of a fight left midway is settled on this signal and not here, because it has to be
  // compared with the loaded character.
  gameLoaded = GameContext::OnGameLoaded.Connect([this] { SettleLeftFight(); });
}

void BattleSystem::OnDestroy() {
  gameLoaded.Disconnect();  // the signal is static and outlives the scene
  buttonClicks.clear();
  // A scene torn down mid-fight must not leave the hub's lock count raised.
  LockHotKeys(false);
}

// A player already found is kept; the context is asked again only while there is none.
void BattleSystem::FindPlayer() {
  // Taken when a fight starts, not on waking: the hub hands its pieces out after every wake.
  if (!player) player = GameContext::Take(&GameContext::Player, KindName());
}

// Without the panel it returns before binding a widget. The rest of the class tests its widgets
// for null before using them, so a fight can still run its rules with no screen, and a layout may
// lack single pieces.
void BattleSystem::FindWidgets() {
  Scene& scene = *GetScene();
  GameObject* panel = settings.panelName.empty() ? nullptr : scene.Root().FindDescendant(settings.panelName);
  if (!panel) {
    Log::Warning("[BattleSystem] Не знайдено панель бою: " + settings.panelName);
    return;
  }
  battlePanel = panel;
  const GameObject& under = *panel;
  Bind(playerIcon, &under, "PlayerIcon");
  Bind(playerHealthText, &under, "PlayerHealthText");
  Bind(playerHealthFill, &under, "PlayerHealthFill");
  Bind(playerDamageText, &under, "PlayerDamageText");
  Bind(playerArmorText, &under, "PlayerArmorText");
  Bind(playerStaminaText, &under, "PlayerStaminaText");
  Bind(enemyIcon, &under, "EnemyIcon");
  Bind(enemyHealthText, &under, "EnemyHealthText");
  Bind(enemyHealthFill, &under, "EnemyHealthFill");
  Bind(enemyDamageText, &under, "EnemyDamageText");
  Bind(enemyArmorText, &under, "EnemyArmorText");
  Bind(titleText, &under, "Title", Need::Optional);
  Bind(playerAttackText, &under, "PlayerAttackText");
  Bind(playerAttackGrenadeText, &under, "PlayerAttackGrenadeText");
  Bind(playerChargeGrenadeText, &under, "PlayerChargeGrenadeText");
  Bind(playerHealMedkitText, &under, "PlayerHealMedkitText");
  Bind(playerChargeMedkitText, &under, "PlayerChargeMedkitText");
  Bind(playerLeaveFightText, &under, "PlayerLeaveFightText");
  Bind(attackButton, &under, "AttackButton");
  Bind(grenadeButton, &under, "GrenadeButton");
  Bind(medkitButton, &under, "MedkitButton");
  Bind(escapeButton, &under, "EscapeButton");
  Bind(popupTemplate, &under, "PopupTemplate");
  // Looked up directly instead of through Bind. ShowAttackEffect skips its popup when the point it
  // needs is null, and ClearPopups passes over a missing point.
  enemyPopupPoint = under.FindDescendant("EnemyPopupPoint");
  playerPopupPoint = under.FindDescendant("PlayerPopupPoint");
}

void BattleSystem::BindButtons() {
  // Bound once, in the creation step: binding again per fight would make one press act twice.
  buttonClicks.clear();
  // Takes a member function pointer so that one helper serves the four actions. The stored
  // connections capture this object, which is why OnDestroy drops them.
  auto bind = [this](Button* button, void (BattleSystem::*handler)()) {
    if (!button) return;
    buttonClicks.push_back(button->onClick.Connect([this, handler] { (this->*handler)(); }));
  };
  bind(attackButton, &BattleSystem::PlayerAttack);
  bind(grenadeButton, &BattleSystem::ThrowGrenade);
  bind(medkitButton, &BattleSystem::UseMedkit);
  bind(escapeButton, &BattleSystem::AttemptEscape);
  // Covers the three buttons whose interactable flag this class switches off, and answers a
  // refused press with the reason. The attack button is not disabled here, so it has no such
  // handler.
  auto refuse = [this](Button* button, void (BattleSystem::*why)() const) {
    if (!button) return;
    buttonClicks.push_back(button->onRefused.Connect([this, why] { (this->*why)(); }));
  };
  refuse(grenadeButton, &BattleSystem::SayWhyNoGrenade);
  refuse(medkitButton, &BattleSystem::SayWhyNoMedkit);
  refuse(escapeButton, &BattleSystem::SayWhyNoEscape);
}

// Tells apart an equipped grenade that lacks the charge for a throw and an empty grenade slot. The
// medkit version below makes the same distinction.
void BattleSystem::SayWhyNoGrenade() const {
  GameNotifier::ShowMessage(
      LocalText::Of(Equipped(ItemType::Grenade) ? "_combat_grenade_empty" : "_combat_grenade_none"));
}

void BattleSystem::SayWhyNoMedkit() const {
  GameNotifier::ShowMessage(LocalText::Of(Equipped(ItemType::Medkit) ? "_combat_medkit_empty" : "_combat_medkit_none"));
}

void BattleSystem::SayWhyNoEscape() const {
  // A missing player reads as 0 stamina here. The need shown beside it is the value
  // UpdateEscapeButtonState last stored, the one the button was judged by.
  const float stamina = player ? player->currentStamina : 0.0f;
  GameNotifier::ShowMessage(LocalText::Of("_combat_escape_refused", {escapeNeed, ItemUtils::StaminaText(stamina)}));
}

void BattleSystem::Update() {
  // EndBattle clears this flag before it hides the panel, so the reopening below does not fight
  // against a finished battle's closing.
  if (!isBattleActive) return;
  // The panel sits among the level-3 panels, which the back key closes; a running fight cannot
  // be closed away, or it would go on unseen with exploration held.
  if (battlePanel && !battlePanel->ActiveSelf()) battlePanel->SetActive(true);
  UpdateBattleUI();
  // Stamina changes outside the fight's own steps too: the flee button follows every frame.
  UpdateEscapeButtonState();
}

// --- start --------------------------------------------------------------------------------------

bool BattleSystem::CanStart(const MutantDefinition* definition) {
  // Refuses before anything is changed, so a request that comes during a fight leaves that fight's
  // mutant, callbacks and record untouched.
  if (isBattleActive) {
    Log::Warning("[BattleSystem] Бій уже триває: новий не розпочато.");
    return false;
  }
  if (!definition) {
    Log::Warning("[BattleSystem] Немає мутанта для бою.");
    return false;
  }
  // Looks the player up as part of the check: once this method returns true, StartBattle may use
  // the player without testing it again.
  FindPlayer();
  if (!player) {
    Log::Warning("[BattleSystem] Немає гравця для бою.");
    return false;
  }
  return true;
}

bool BattleSystem::StartLabXBattle(const MutantDefinition* definition, std::function<void(bool)> onResult,
                                   int overlvl) {
  // Checked before the Lab X fields are set. If a refused start had already switched the mode on,
  // the end of the ordinary fight still running would take the Lab X branch and skip its loot and
  // safety changes. StartBattle repeats the same checks, with nothing changed in between.
  if (!CanStart(definition)) return false;
  _labXMode = true;
  _labXResultCallback = std::move(onResult);
  return StartBattle(definition, nullptr, overlvl);
}

bool BattleSystem::StartBattle(const MutantDefinition* definition, std::function<void()> onFinished, int overlvl) {
  if (!CanStart(definition)) return false;

  ClearPopups();
  // Rest positions for the shakes. They are read while the icons stand still, which holds because
  // StopShakes put them back when the previous fight ended.
  if (playerIcon) playerBasePos = playerIcon->gameObject->rect.offsetMin;
  if (enemyIcon) enemyBasePos = enemyIcon->gameObject->rect.offsetMin;
  // The place's level, whatever `overlvl` says. With an override of 12 at location 3 the mutant is
  // scaled to 12, while the escape asks for 3 stamina and the loot is generated for level 3.
  LocationLevel = ActiveMutant::CurrentLocationLevel();

  const float averageItemLevel = player->equipment ? player->equipment->GetAverageEquippedItemLevel() : 0.0f;
  // Scaled once, with the gear worn at this moment: changing equipment during the fight does not
  // rescale the mutant.
  currentMutant.emplace(definition, overlvl, averageItemLevel);
  mutant = definition;
  isBattleActive = true;
  _onFinished = std::move(onFinished);

  ShowPanel();
  if (enemyIcon) enemyIcon->sprite = definition->mutantSprite;

  const ClassManager* classes = ClassManager::Instance;
  // A class without an icon is no reason to refuse the fight: the picture already on the screen
  // stays and a warning is logged.
  const PlayerClassInfo* info = classes ? classes->GetClassInfo(player->playerClass) : nullptr;
  if (info && !info->sprite.empty()) {
    if (playerIcon) playerIcon->sprite = info->sprite;
  } else {
    Log::Warning(
        FormatIndexed("[BattleSystem] Не знайдено іконку для класу {0}", {PlayerClassName(player->playerClass)}));
  }

  // Update does not refresh the grenade and medkit read-outs. They are set here and again after a
  // successful use, so other code that changes the charges during a fight has to call this too.
  UpdateConsumableUI();
  // Copies LocationLevel into escapeNeed, so it has to come after the level is set above.
  UpdateEscapeButtonState();
  LockHotKeys(true);
  // Lab X keeps its own run record and settles an unfinished fight itself.
  if (!_labXMode) RememberOpenFight();
  // The screen reads right from its first frame, before the per-frame refresh.
  UpdateBattleUI();
  // The mutant's picture and the screen's texts are made in this frame and drawn in the next:
  // both at once made the one long frame of exploration. The window must run that next frame.
  if (battlePanel) Renderer::PaintAhead(*battlePanel);
  if (Engine* engine = Engine::Current()) engine->needsRedraw = true;
  return true;
}

// --- the player's actions -----------------------------------------------------------------------

bool BattleSystem::IsHit(const ItemInstance* weapon) {
  // Accuracy is a percentage compared with a roll from 0 to 100: at 85, a roll of 40 hits and one
  // of 90 misses. Bare hands count as 100 and so do not miss.
  const float accuracy = weapon ? weapon->GetEffectiveStat("Accuracy") : 100.0f;
  const float roll = Random::Range(0.0f, 100.0f);
  return roll <= accuracy;
}

float BattleSystem::CalculateCriticalDamage(const ItemInstance* weapon, float baseDamage) {
  const float chance = weapon ? weapon->GetEffectiveStat("CritChance") : 0.0f;
  const float multiplier = weapon ? weapon->GetEffectiveStat("CritMultiplier") : 2.0f;
  const float roll = Random::Range(0.0f, 100.0f);
  // The multiplier is a bonus on top of the blow, hence the + 1: a base of 10 with a multiplier of
  // 1.5 gives 10 * 2.5 = 25.
  return roll <= chance ? baseDamage * (multiplier + 1.0f) : baseDamage;
}

void BattleSystem::PlayerAttack() {
  if (!isBattleActive || !currentMutant || !player) return;
  ItemInstance* weapon = Equipped(ItemType::Weapon);
  if (weapon && weapon->baseData && !weapon->baseData->fireSound.empty())
    PlayClip(weapon->baseData->fireSound, kFallbackWeaponSound);

  // Read without a null test because CanStart refuses a fight that has no definition.
  const std::string& name = currentMutant->definition->displayName;
  // A miss costs the weapon no durability, yet still gives the mutant its answer.
  if (!IsHit(weapon)) {
    ShowAttackEffect(true, Miss, LocalText::Of("_combat_miss"), kMissColour);
    Log::Info("[PlayerAttack] " + name + " ухилився або промах!");
    ScheduleEnemyAttack();
    return;
  }

  const float damage = player->TotalStats().damage;
  const float raw = CalculateCriticalDamage(weapon, std::max(damage, 1.0f));
  const bool critical = raw > damage;
  // Armour comes off after the critical bonus, not before it: a raw 25 against 8 armour deals 17.
  // When armour would push the result below kLeastStrike, that minimum is dealt instead.
  const float dealt = std::max(raw - currentMutant->scaledArmor, kLeastStrike);

  const float before = currentMutant->currentHp;
  currentMutant->currentHp -= dealt;
  // The popup says what the health read-out lost, in its whole points.
  ShowAttackEffect(
      true, critical ? CriticalHit : NormalHit,
      LocalText::Plain(ItemUtils::HealthLostText(before, currentMutant->currentHp, currentMutant->scaledMaxHealth)),
      critical ? kRed : kGreen);
  ShakeEnemyIcon();
  Log::Info(FormatIndexed("[PlayerAttack] Гравець атакував {0} і завдав шкоди: {1}", {name, dealt}));

  // Rolled before the health test, so the blow that ends the fight can wear the weapon as well.
  if (weapon && weapon->HasDurability() && Random::Value() < settings.weaponDurabilityLossChance) {
    weapon->ReduceDurability(1.0f, player);
    Log::Info(DurabilityLine("[WeaponDurability]", *weapon));
  }

  if (currentMutant->currentHp <= 0.0f) {
    // Kept as the last step. EndBattle runs a callback that may start another fight and replace
    // currentMutant, so code placed after it could be working on a different mutant.
    EndBattle(true, false);
  } else {
    ScheduleEnemyAttack();
  }
}

// A throw needs no hit roll and schedules no answer from the mutant, unlike an attack. Answers
// already pending from earlier attacks still arrive.
void BattleSystem::ThrowGrenade() {
  if (!isBattleActive || !currentMutant) return;
  ItemInstance* grenade = Equipped(ItemType::Grenade);
  if (!grenade) return;
  const float need = grenade->GetEffectiveStat("GrenadeNeedToUse");
  // A need of 0 or less would mean endless free throws.
  if (!(need > 0.0f) || grenade->grenadeCharge < need) return;

  grenade->grenadeCharge -= need;
  const float damage = grenade->GetEffectiveStat("GrenadeDamage");
  const float before = currentMutant->currentHp;
  currentMutant->currentHp -= damage;  // no armour, no minimum

  const std::string shown = ItemUtils::HealthLostText(before, currentMutant->currentHp, currentMutant->scaledMaxHealth);
  ShowAttackEffect(true, GrenadeHit, LocalText::Plain(shown), kGreen);
  Log::Info(FormatIndexed("Нанесено {0:F0} шкоди (з афіксами)!", {damage}));
  GameNotifier::ShowMessage(LocalText::Of("_action_grenade_damage", {shown}));
  // Called after the charge is taken, so the count drops at once and the button goes dead when no
  // full use is left.
  UpdateConsumableUI();
  PlaySound("GrenadeBoom");

  // Comes after the popup, message and sound, since ending the fight may already bring up the next
  // one.
  if (currentMutant->currentHp <= 0.0f) EndBattle(true, false);
}

// Follows the same pattern as the grenade: a positive need, enough charge, then the charge is
// spent. Healing does not schedule an answer either.
void BattleSystem::UseMedkit() {
  if (!isBattleActive || !player) return;
  ItemInstance* medkit = Equipped(ItemType::Medkit);
  if (!medkit) return;
  const float need = medkit->GetEffectiveStat("MedkitNeedToUse");
  if (!(need > 0.0f) || medkit->medkitCharge < need) return;

  medkit->medkitCharge -= need;
  const float amount = medkit->GetEffectiveStat("MedkitHealAmount");
  const float before = player->currentHealth;
  player->Heal(amount);

  // What the health bar gained, not the kit's strength: at 95/100 a 22-point kit restores 5.
  const std::string shown = Floor(std::max(0.0f, player->currentHealth - before), 1);
  Log::Info("Відновлено " + shown + " HP (з афіксами)!");
  GameNotifier::ShowMessage(LocalText::Of("_action_heal_amount", {shown}));
  UpdateConsumableUI();
  PlaySound("Heal");
}

void BattleSystem::AttemptEscape() {
  if (!isBattleActive) return;
  // The button is enabled only when the stamina covers the cost; the handler trusts it.
  if (player) player->ChangeStamina(static_cast<float>(escapeNeed));
  Log::Info("Втеча вдалася!");
  ExplorationNotifier::Show(LocalText::Of("_action_escape_success"));
  // In Lab X this reports false to the callback. Elsewhere it leads to LoseEscapeSafety, which
  // lowers the safety rating of the player's location.
  EndBattle(false, true);
  PlaySound("Heartbeat");
}

// --- the mutant's answer ------------------------------------------------------------------------

void BattleSystem::ScheduleEnemyAttack() {
  // Drops the answers that have already been given, so the list does not grow over a long fight.
  // Those still waiting stay: two attacks within the delay bring two separate answers.
  std::erase_if(pendingAnswers, [this](RoutineId id) { return !IsRoutineRunning(id); });
  const RoutineId id = StartRoutine(EnemyAnswer());
  if (id.Valid()) pendingAnswers.push_back(id);
}

// The pause between the player's blow and the reply. The fight can end while this waits, which is
// why EnemyAttack checks its state again instead of relying on the checks made when it was
// scheduled.
Routine BattleSystem::EnemyAnswer() {
  co_await WaitSeconds(kEnemyAnswerDelay);
  EnemyAttack();
}

// When the mutant's own blow ends the fight, the list still holds the answer that is running, so
// StopRoutine is then called from inside that very routine.
void BattleSystem::StopEnemyAttacks() {
  for (RoutineId id : pendingAnswers) StopRoutine(id);
  pendingAnswers.clear();
}

int BattleSystem::PendingEnemyAttacks() const {
  // Counts running routines instead of taking the list's size, because finished ones stay listed
  // until the next answer is scheduled.
  return static_cast<int>(std::count_if(pendingAnswers.begin(), pendingAnswers.end(),
                                        [this](RoutineId id) { return IsRoutineRunning(id); }));
}

void BattleSystem::EnemyAttack() {
  // A fight that has ended takes no more damage: an answer left over from it is dropped.
  if (!isBattleActive || !currentMutant || !player) return;
  const MutantDefinition* def = currentMutant->definition;
  if (def && !def->attackSound.empty()) PlayClip(def->attackSound, kFallbackMutantSound);

  // The mutant has no hit roll: its blow lands, less the player's protection, and deals at least
  // kLeastStrike. Damage of 20 against 6 protection gives 14.
  const float dealt = std::max(currentMutant->scaledDamage - player->TotalStats().ProtectionVsMutants, kLeastStrike);
  const float before = player->currentHealth;
  player->TakeDamage(dealt);
  ShowAttackEffect(
      false, PlayerHit,
      LocalText::Plain(ItemUtils::HealthLostText(before, player->currentHealth, player->TotalStats().maxHealth)), kRed);
  ShakePlayerIcon();
  Log::Info(FormatIndexed("[EnemyAttack] {0} атакував нас і завдав шкоди: {1}",
                          {def ? def->displayName : std::string(), dealt}));

  if (player->equipment) {
    // Each durable item rolls for itself, so one blow may wear several pieces or none.
    for (ItemInstance* item : player->equipment->GetDurableEquippedItems()) {
      if (Random::Value() < settings.armorDurabilityLossChance) {
        item->ReduceDurability(1.0f, player);
        Log::Info(DurabilityLine("[ArmorDurability]", *item));
      }
    }
  }

  // Last for the same reason as in PlayerAttack: the callbacks behind it may begin a new fight.
  if (player->currentHealth <= 0.0f) EndBattle(false, false);
}

// --- the end ------------------------------------------------------------------------------------

void BattleSystem::EndBattle(bool playerWon, bool isEscape) {
  // Makes a second call harmless, so one fight cannot pay out or punish twice.
  if (!isBattleActive) return;
  // Cleared ahead of the callbacks, or CanStart would refuse a fight begun from one of them. This
  // flag alone tells whether a fight runs: currentMutant keeps its value after the end, and the
  // loot step below relies on that.
  isBattleActive = false;
  // Before any callback, which may already start the next fight with answers of its own.
  StopEnemyAttacks();
  StopShakes();
  LockHotKeys(false);

  if (_labXMode) {
    // The panel is hidden, the callback moved to a local and the mode reset before the call. A
    // callback that starts the next fight sets these same fields anew, and clean-up done
    // afterwards would wipe them. This branch returns without loot, safety changes or death
    // consequences; an escape counts as not won.
    HidePanel();
    auto callback = std::move(_labXResultCallback);
    _labXResultCallback = nullptr;
    _labXMode = false;
    if (callback) callback(playerWon && !isEscape);
    return;
  }

  // Erased before the callback, because a fight started from there writes its own record, which a
  // later erase would remove.
  ForgetOpenFight();
  if (_onFinished) {
    // Moved out and cleared first, so the callback runs once and does not remain stored for a
    // later fight.
    auto finished = std::move(_onFinished);
    _onFinished = nullptr;
    finished();
  }

  if (playerWon) {
    HandleLootDrop();
    const int delta = Random::Range(3, 8);
    ChangeSafety(delta);
    GameNotifier::ShowMessage(LocalText::Of("_action_victory_safety", {delta}));
    Log::Info("Перемога! Можна дати лут.");
  } else if (isEscape) {
    LoseEscapeSafety(player ? player->currentLocation : nullptr);
    ExplorationNotifier::Show(LocalText::Of("_action_escape_battle"));
    Log::Info("Втеча..!");
  } else {
    const int delta = -Random::Range(5, 15);
    ChangeSafety(delta);
    GameNotifier::ShowMessage(LocalText::Of("_action_defeat_safety", {delta}));
    Log::Info("Гравець програв! Обробити наслідки.");
    // The death's remarks start a line of their own, not the tail of whatever the line said.
    ExplorationNotifier::Show(LocalText::Of("_action_defeat_notice"));
    if (player) {
      player->HandleDeathConsequences();
      player->RestoreHealthToMax();
    }
    if (auto* exploration = GameContext::Take(&GameContext::Exploration, KindName()))
      exploration->ClearTargetPathOnDeath();
  }

  HidePanel();
}

void BattleSystem::ChangeSafety(int delta) {
  if (player && player->currentLocation) player->currentLocation->ChangeSafetyRating(delta);
}

// The place is a parameter because a fight left midway is charged to the location where it was
// fought, not to where the loaded player stands. A null place changes no rating.
void BattleSystem::LoseEscapeSafety(Location* where) {
  const int delta = -Random::Range(2, 7);
  if (where) where->ChangeSafetyRating(delta);
  GameNotifier::ShowMessage(LocalText::Of("_action_loss_safety", {delta}));
}

// Written at the start and saved at once, so the record survives if the program stops during the
// fight. Its need key marks an open fight; place 0 means there was no location.
void BattleSystem::RememberOpenFight() const {
  Preferences& prefs = Preferences::Instance();
  prefs.SetInt(kLeftFightNeedKey, LocationLevel);
  prefs.SetInt(kLeftFightPlaceKey, player && player->currentLocation ? player->currentLocation->id : 0);
  prefs.SetString(kLeftFightNameKey, player ? player->characterName : std::string());
  prefs.Save();
}

void BattleSystem::ForgetOpenFight() {
  Preferences& prefs = Preferences::Instance();
  // Also spares a save when there is no record.
  if (!prefs.HasKey(kLeftFightNeedKey)) return;
  for (std::string_view key : {kLeftFightNeedKey, kLeftFightPlaceKey, kLeftFightNameKey}) prefs.DeleteKey(key);
  prefs.Save();
}

void BattleSystem::SettleLeftFight() {
  Preferences& prefs = Preferences::Instance();
  if (!prefs.HasKey(kLeftFightNeedKey)) return;
  // The cost is struck off the preferences before it is taken: a stop before the next save can
  // let it go unpaid, never take it twice.
  constexpr int kDeepestPlace = 1000;  // a damaged value cannot cost more than any place's escape
  // A stored 5000 becomes 1000 and a stored -3 becomes 0.
  const int need = std::clamp(prefs.GetInt(kLeftFightNeedKey), 0, kDeepestPlace);
  const int place = prefs.GetInt(kLeftFightPlaceKey);
  const std::string name = prefs.GetString(kLeftFightNameKey);
  // The three values are read above because this call deletes their keys.
  ForgetOpenFight();
  FindPlayer();
  const ClassManager* classes = ClassManager::Instance;
  // The record counts only for the character who left the fight. It is already erased at this
  // point, so a mismatch discards it for good instead of leaving it for a later load.
  if (!player || (classes && classes->IsNewGame()) || name != player->characterName) {
    Log::Info("[BattleSystem] Незавершений бій належав іншій грі: не зараховано.");
    return;
  }
  MapManager* map = GameContext::Take(&GameContext::Map, KindName());
  // Place 0, a missing map or an unknown id may leave this null, and LoseEscapeSafety accepts
  // that.
  Location* where = map && place > 0 ? map->GetLocationById(place) : nullptr;
  player->ChangeStamina(static_cast<float>(need));
  LoseEscapeSafety(where);
  ExplorationNotifier::Show(LocalText::Of("_action_left_fight"));
  Log::Info(FormatIndexed("[BattleSystem] Бій покинуто посеред: зараховано як втечу (витривалість -{0}).", {need}));
}

void BattleSystem::HandleLootDrop() {
  const float rarity = player ? player->TotalStats().Rarity : 0.0f;
  if (!currentMutant || !currentMutant->definition) return;
  // Uses the place's level, not the mutant's, so an override that makes the mutant stronger does
  // not raise the level of its loot.
  auto items = LootGenerator::GenerateLootForMutant(*currentMutant->definition, LocationLevel, rarity);

  Inventory* backpack = player ? player->inventory : nullptr;
  const LocalText here =
      player && player->currentLocation ? player->currentLocation->PlaceName() : LocalText::Plain("?");
  std::string pattern;  // "{0}, {1}, ...": the names are looked up again on a language switch
  std::vector<LocalText::Arg> labels;
  for (auto& item : items) {
    if (!item) continue;
    if (!pattern.empty()) pattern += ", ";
    // The index is the label count before the new label is added, which keeps slots and labels in
    // step: two items give "{0}, {1}". Skipped null items use up no number.
    pattern += "{" + std::to_string(labels.size()) + "}";
    labels.emplace_back(ItemUtils::ColouredNameText(*item));
    ExplorationFinds::Record(ItemUtils::NameText(*item), 1, here);
    // The item has to remain in this variable after a refusal, since it is then moved into
    // undeliveredLoot. Its name is recorded and announced in both cases.
    if (!backpack || !backpack->TryAddItem(item)) {
      Log::Warning("[Loot] Рюкзак не прийняв предмет: його збережено до наступної нагоди.");
      undeliveredLoot.push_back(std::move(item));
    }
  }

  if (labels.empty()) {
    ExplorationNotifier::Show(LocalText::Of("_action_loot_empty"));
    Log::Info("[Loot] No items dropped.");
  } else {
    ExplorationNotifier::Show(LocalText::Of("_action_loot_received", {LocalText::Pattern(pattern, std::move(labels))}));
  }
}

// --- the screen ---------------------------------------------------------------------------------

void BattleSystem::ShowPanel() {
  if (battlePanel) battlePanel->SetActive(true);
}

void BattleSystem::HidePanel() {
  if (battlePanel) battlePanel->SetActive(false);
}

void BattleSystem::LockHotKeys(bool locked) {
  // Exactly one lock per fight: the count is shared with exploration steps and Lab X.
  if (locked == holdsHotKeyLock) return;
  holdsHotKeyLock = locked;
  if (GameContext::Current) GameContext::Current->SetHotKeyLockState(locked);
}

// Looked up afresh at each call, so a swapped item is seen at once. Null covers a missing player,
// missing equipment and an empty slot alike.
ItemInstance* BattleSystem::Equipped(ItemType type) const {
  return player && player->equipment ? player->equipment->GetEquippedItemOfType(type) : nullptr;
}

int BattleSystem::UsesOf(float charge, float need) {
  // A need of 0 or less would mean endless free uses (and a division by zero).
  if (!(need > 0.0f)) return 0;
  // Whole uses only: a charge of 5 with a need of 2 is 2.5, so 2.
  const float uses = std::floor(charge / need);
  if (!(uses > 0.0f)) return 0;
  // Converting a float beyond the range of int is undefined behaviour, so a huge quotient is
  // capped first.
  return uses >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : static_cast<int>(uses);
}

void BattleSystem::UpdateConsumableUI() {
  if (const ItemInstance* grenade = Equipped(ItemType::Grenade)) {
    const float need = grenade->GetEffectiveStat("GrenadeNeedToUse");
    const float max = grenade->GetEffectiveStat("GrenadeMaxCharge");
    const int uses = UsesOf(grenade->grenadeCharge, need);
    SetText(playerAttackGrenadeText, FormatIndexed(Localization::GetLocalisedValue("_combat_grenade_fmt"),
                                                   {Floor(grenade->GetEffectiveStat("GrenadeDamage"), 1)}));
    // Both numbers are uses, not charge: charge 5 of 10 with a need of 2 reads "2/5".
    SetText(playerChargeGrenadeText, FormatIndexed("{0}/{1}", {uses, UsesOf(max, need)}));
    // Follows the same rule as ThrowGrenade, a positive need covered by the charge, so an enabled
    // button should not lead to a press that does nothing.
    if (grenadeButton) grenadeButton->interactable = uses > 0;
  } else {
    SetText(playerAttackGrenadeText, Localization::GetLocalisedValue("_status_no_grenade"));
    SetText(playerChargeGrenadeText, "");
    if (grenadeButton) grenadeButton->interactable = false;
  }

  // Mirrors the grenade half with the medkit's own stats. A change to the rule for uses belongs in
  // UsesOf, which both halves share.
  if (const ItemInstance* medkit = Equipped(ItemType::Medkit)) {
    const float need = medkit->GetEffectiveStat("MedkitNeedToUse");
    const float max = medkit->GetEffectiveStat("MedkitMaxCharge");
    const int uses = UsesOf(medkit->medkitCharge, need);
    SetText(playerHealMedkitText, FormatIndexed(Localization::GetLocalisedValue("_combat_heal_fmt"),
                                                {Floor(medkit->GetEffectiveStat("MedkitHealAmount"), 1)}));
    SetText(playerChargeMedkitText, FormatIndexed("{0}/{1}", {uses, UsesOf(max, need)}));
    if (medkitButton) medkitButton->interactable = uses > 0;
  } else {
    SetText(playerHealMedkitText, Localization::GetLocalisedValue("_status_no_medkit"));
    SetText(playerChargeMedkitText, "");
    if (medkitButton) medkitButton->interactable = false;
  }
}

void BattleSystem::UpdateEscapeButtonState() {
  // Stored, not just displayed: AttemptEscape and SayWhyNoEscape read this field, so price, label
  // and refusal message agree.
  escapeNeed = LocationLevel;
  if (escapeButton) escapeButton->interactable = player && player->currentStamina >= static_cast<float>(escapeNeed);
  SetText(playerLeaveFightText, FormatIndexed(Localization::GetLocalisedValue("_combat_escape_fmt"), {escapeNeed}));
}

void BattleSystem::UpdateBattleUI() {
  if (!player || !currentMutant) return;
  // Taken once per refresh, so the texts and the health bar are drawn from the same totals.
  const CharacterStats stats = player->TotalStats();
  SetText(playerHealthText, ItemUtils::HealthText(player->currentHealth, stats.maxHealth));
  SetText(playerDamageText, Floor(stats.damage, 1));
  SetText(playerArmorText, Floor(stats.ProtectionVsMutants, 1));
  SetText(playerStaminaText, ItemUtils::StaminaText(player->currentStamina, stats.maxStamina));
  const ActiveMutant& m = *currentMutant;
  SetText(enemyHealthText, ItemUtils::HealthText(m.currentHp, m.scaledMaxHealth));
  SetText(enemyDamageText, Floor(m.scaledDamage, 1));
  SetText(enemyArmorText, Floor(m.scaledArmor, 1));
  if (m.definition)
    SetText(titleText, FormatIndexed(Localization::GetLocalisedValue("_combat_title_fmt"),
                                     {Localization::GetLocalisedValue(m.definition->displayName), m.level}));
  SetText(playerAttackText,
          Localization::GetLocalisedValue("_action_attack") + " <color=red>(" + Floor(stats.damage, 1) + ")</color>");
  auto fill = [](Image* bar, float value, float max) {
    // A maximum of 0 gives an empty bar instead of a division by zero. The clamp covers overkill:
    // -5 of 40 health would be a negative fill and becomes 0.
    if (bar) bar->fillAmount = max > 0.0f ? std::clamp(value / max, 0.0f, 1.0f) : 0.0f;
  };
  fill(playerHealthFill, player->currentHealth, stats.maxHealth);
  fill(enemyHealthFill, m.currentHp, m.scaledMaxHealth);
}

// --- popups and shakes --------------------------------------------------------------------------

const std::string& BattleSystem::PopupSprite(PopupPicture picture) const {
  // The enum value is the array index, so PopupPicture and the order of the configured icons have
  // to stay in step.
  return settings.imagePopupPoint[static_cast<std::size_t>(picture)];
}

void BattleSystem::ShowAttackEffect(bool isPlayer, PopupPicture picture, const LocalText& text, const Color& colour) {
  // `isPlayer` names who struck, and the popup appears over the one struck: the player's blows
  // show at the enemy's point.
  GameObject* parent = isPlayer ? enemyPopupPoint : playerPopupPoint;
  if (!popupTemplate || !parent) return;
  GameObject* copy = Layout::Instantiate(*popupTemplate->gameObject, *parent);
  if (!ASH_INVARIANT(copy, "a copy of a template is always made")) return;
  copy->name = "DamagePopup";
  // Activated on the copy, so the template itself can stay hidden in the panel.
  copy->SetActive(true);
  if (auto* popup = copy->GetComponent<DamagePopup>()) popup->Show(PopupSprite(picture), text, colour);
}

void BattleSystem::ClearPopups() {
  Scene& scene = *GetScene();
  for (GameObject* point : {enemyPopupPoint, playerPopupPoint}) {
    if (!point) continue;
    for (const auto& child : point->Children()) {
      // Children already marked as destroyed may still be listed, and are not destroyed a second
      // time.
      if (!child->IsDestroyed()) scene.Destroy(child.get());
    }
  }
}

void BattleSystem::ShakePlayerIcon() { StartShake(playerIcon, playerBasePos, playerShakeRoutine); }

void BattleSystem::ShakeEnemyIcon() { StartShake(enemyIcon, enemyBasePos, enemyShakeRoutine); }

void BattleSystem::StartShake(Image* icon, Vec2 rest, RoutineId& routine) {
  if (!icon) return;
  // Stops the earlier shake first; otherwise two routines would place the same icon in turn. The
  // new one starts from the recorded rest position, not from wherever the old one left the icon.
  if (routine.Valid()) StopRoutine(routine);
  routine = StartRoutine(Shake(icon, rest));
}

Routine BattleSystem::Shake(Image* icon, Vec2 rest) {
  float elapsed = 0.0f;
  while (elapsed < kShakeDuration) {
    // The jitter is added to the rest position in each frame, not to the current one, so the icon
    // cannot drift away. It draws from shakeRandom, apart from the Random calls that roll hits and
    // damage.
    const Vec2 jitter{shakeRandom.Range(-kShakeAmplitude, kShakeAmplitude),
                      shakeRandom.Range(-kShakeAmplitude, kShakeAmplitude)};
    PlaceIcon(icon, rest + jitter);
    co_await NextFrame();
    elapsed += GetScene()->GetClock().deltaTime;
  }
  PlaceIcon(icon, rest);
}

void BattleSystem::StopShakes() {
  // The icons go back to rest, so the next fight records true rest positions.
  if (playerShakeRoutine.Valid()) StopRoutine(playerShakeRoutine);
  if (enemyShakeRoutine.Valid()) StopRoutine(enemyShakeRoutine);
  playerShakeRoutine = {};
  enemyShakeRoutine = {};
  // A stopped routine does not reach its own final placement, so the icons are put back here.
  if (playerIcon) PlaceIcon(playerIcon, playerBasePos);
  if (enemyIcon) PlaceIcon(enemyIcon, enemyBasePos);
}

// --- the script command -------------------------------------------------------------------------

bool BattleSystem::FightCommand(std::string_view args, std::string& error) {
  // Takes the next word off the front of `args`, or an empty view when none is left. From "rat 5"
  // it returns "rat" and leaves " 5". The words are views into the caller's text, so nothing is
  // copied.
  auto next = [&args]() {
    const auto start = args.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
      args = {};
      return std::string_view{};
    }
    args.remove_prefix(start);
    const auto end = args.find_first_of(" \t");
    const std::string_view word = args.substr(0, end);
    args.remove_prefix(end == std::string_view::npos ? args.size() : end);
    return word;
  };
  const std::string_view id = next();
  const std::string_view levelText = next();
  // The third call must come back empty, which rejects surplus words.
  if (id.empty() || !next().empty()) {
    error = "usage: fight MUTANT_ID [LEVEL]";
    return false;
  }
  int level = 0;
  if (!levelText.empty()) {
    const auto [end, ec] = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
    // The number must fill the whole word: "12x" stops at the x and is refused, as are negative
    // and overflowing values. With no level given it stays 0, meaning the current location's
    // level.
    if (ec != std::errc{} || end != levelText.data() + levelText.size() || level < 0) {
      error = "bad level: " + std::string(levelText);
      return false;
    }
  }
  const MutantDefinition* definition = MutantDatabase::GetById(id);
  if (!definition) {
    error = "no such mutant: " + std::string(id);
    return false;
  }
  Engine* engine = Engine::Current();
  BattleSystem* battle = engine ? engine->GetScene().FindObjectOfType<BattleSystem>(true) : nullptr;
  if (!battle) {
    error = "no battle in this scene";
    return false;
  }
  // Tested before the pause is requested. StartBattle would refuse as well, but the release that
  // follows its refusal could lift the hold of the fight already running.
  if (battle->isBattleActive) {
    error = "a fight is already running";
    return false;
  }

  // As the exploration's fight event does: exploration is held for the fight's length.
  auto exploration = [] { return GameContext::Take(&GameContext::Exploration, "BattleSystem"); };
  if (ExplorationManager* e = exploration()) e->RequestPause(PauseReason::Battle);
  auto release = [exploration] {
    if (ExplorationManager* e = exploration()) e->ReleasePause(PauseReason::Battle);
  };
  // On success EndBattle calls the release through _onFinished. On failure nothing has stored it
  // to run later, so it is called here, or exploration would stay paused.
  if (!battle->StartBattle(definition, release, level)) {
    release();
    error = "the fight could not start";
    return false;
  }
  return true;
}

}  // namespace ash
