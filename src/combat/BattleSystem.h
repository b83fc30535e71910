#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/ActiveMutant.h"
#include "core/LocalText.h"
#include "items/ItemInstance.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

class Location;

class DamagePopup;
class PlayerCharacter;
struct MutantDefinition;

// One turn-based fight between the player and one mutant, on the battle panel. The player acts
// with four buttons; only an attack provokes the mutant's answer, 0.1 s later. A fight ends in a
// victory, a defeat or an escape. An ordinary fight then moves the location's safety rating,
// drops loot on a victory and costs the death consequences on a defeat; a Lab X fight only tells
// Lab X whether it was won.
//
// The component lives on an always-active object and finds its widgets by name, below the object
// named by the layout setting "panel" (default "BattlePanel"), in its creation step:
// PlayerIcon, PlayerHealthText, PlayerHealthFill, PlayerDamageText, PlayerArmorText,
// PlayerStaminaText, EnemyIcon, EnemyHealthText, EnemyHealthFill, EnemyDamageText,
// EnemyArmorText, PlayerAttackText, PlayerAttackGrenadeText, PlayerChargeGrenadeText,
// PlayerHealMedkitText, PlayerChargeMedkitText, PlayerLeaveFightText, AttackButton,
// GrenadeButton, MedkitButton, EscapeButton, PopupTemplate, EnemyPopupPoint, PlayerPopupPoint.
// Other layout settings: "weaponDurabilityLossChance", "armorDurabilityLossChance" and
// "popupIcons" (five sprite names, in the order of PopupPicture).
//
// Rules kept on top of the fight's own: a fight that has ended takes no more actions and no more
// damage (an answer still pending when it ends is dropped), one press acts once, and only one
// fight runs at a time.
class BattleSystem : public Component {
  ASH_COMPONENT(BattleSystem)
 public:
  static constexpr float kEnemyAnswerDelay = 0.1f;
  // Every strike deals at least this much, whatever the armour.
  static constexpr float kLeastStrike = 1.0f;
  static constexpr float kShakeDuration = 0.2f;
  static constexpr float kShakeAmplitude = 5.0f;

  // Pictures of the popups, by role.
  enum PopupPicture { NormalHit = 0, CriticalHit = 1, GrenadeHit = 2, Miss = 3, PlayerHit = 4 };
  static constexpr int kPopupPictureCount = 5;

  struct Settings {
    float weaponDurabilityLossChance = 0.3f;
    float armorDurabilityLossChance = 0.2f;
    std::array<std::string, kPopupPictureCount> imagePopupPoint{"bolt", "star", "item_grenade", "ring", "triangle"};
    std::string panelName = "BattlePanel";
  } settings;
  GameObject* battlePanel = nullptr;
  Image* playerIcon = nullptr;
  Label* playerHealthText = nullptr;
  Label* playerDamageText = nullptr;
  Label* playerArmorText = nullptr;
  Label* playerStaminaText = nullptr;
  Image* enemyIcon = nullptr;
  Label* enemyHealthText = nullptr;
  Label* enemyDamageText = nullptr;
  Label* enemyArmorText = nullptr;
  Label* titleText = nullptr;  // names the mutant and its level during a fight
  Label* playerAttackText = nullptr;
  Label* playerAttackGrenadeText = nullptr;
  Label* playerChargeGrenadeText = nullptr;
  Label* playerHealMedkitText = nullptr;
  Label* playerChargeMedkitText = nullptr;
  Label* playerLeaveFightText = nullptr;
  Button* grenadeButton = nullptr;
  Button* medkitButton = nullptr;
  Button* escapeButton = nullptr;
  int escapeNeed = 0;
  DamagePopup* popupTemplate = nullptr;
  GameObject* enemyPopupPoint = nullptr;
  GameObject* playerPopupPoint = nullptr;
  Vec2 playerBasePos;
  Vec2 enemyBasePos;
  RoutineId playerShakeRoutine;
  RoutineId enemyShakeRoutine;
  bool isBattleActive = false;
  PlayerCharacter* player = nullptr;
  std::optional<ActiveMutant> currentMutant;
  const MutantDefinition* mutant = nullptr;
  int LocationLevel = 1;

  // The screen's attack button and the two health bars.
  Button* attackButton = nullptr;
  Image* playerHealthFill = nullptr;
  Image* enemyHealthFill = nullptr;
  // Loot the backpack refused. The backpack takes every item today (a full one keeps the surplus
  // past its end), but a refused item stays with the caller, and a won item must never vanish.
  std::vector<std::unique_ptr<ItemInstance>> undeliveredLoot;

  BattleSystem() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // An ordinary fight; `overlvl` 0 fights at the current location's level. False, with a
  // warning and nothing changed, while another fight runs or without a mutant or a player.
  bool StartBattle(const MutantDefinition* definition, std::function<void()> onFinished, int overlvl);
  // A Lab X fight: the result callback hears true exactly when the player won without escaping.
  bool StartLabXBattle(const MutantDefinition* definition, std::function<void(bool)> onResult, int overlvl);

  // Button handlers. Each does nothing once the fight has ended.
  void PlayerAttack();
  void ThrowGrenade();
  void UseMedkit();
  void AttemptEscape();

  // The mutant's turn; the timed answer to an attack calls it. Nothing happens after the end.
  void EnemyAttack();
  // Ends the running fight with one outcome; a second call for the same fight does nothing.
  void EndBattle(bool playerWon, bool isEscape);

  // With a weapon, one roll in [0, 100] against its "Accuracy"; without one every attack hits
  // (the roll is still drawn).
  static bool IsHit(const ItemInstance* weapon);
  // One roll in [0, 100]: at or below "CritChance" the damage is multiplied by
  // ("CritMultiplier" + 1). Without a weapon the chance is 0 and the multiplier 2.
  static float CalculateCriticalDamage(const ItemInstance* weapon, float baseDamage);

  void HandleLootDrop();
  void UpdateBattleUI();
  void UpdateConsumableUI();
  void UpdateEscapeButtonState();
  // A popup over the mutant when the player strikes (`isPlayer`), else over the player.
  void ShowAttackEffect(bool isPlayer, PopupPicture picture, const LocalText& text, const Color& colour);
  void ClearPopups();
  void ShakePlayerIcon();
  void ShakeEnemyIcon();

  [[nodiscard]] bool IsLabXMode() const { return _labXMode; }
  // Enemy answers scheduled and not yet landed.
  [[nodiscard]] int PendingEnemyAttacks() const;
  [[nodiscard]] bool HoldsHotKeyLock() const { return holdsHotKeyLock; }

  // The script command "fight MUTANT_ID [LEVEL]": an ordinary fight with that mutant in the
  // running scene, holding exploration with the battle pause until it ends.
  static bool FightCommand(std::string_view args, std::string& error);

  // Leaving mid-fight costs what an escape costs. An ordinary fight is written to the
  // preferences at its start and struck off at its end; one still written at the next start of
  // the same game (the window closed, the game killed) is settled as an escape then: the escape's
  // stamina and a safety loss of 2 to 6 at the fight's place. A new game drops it unpaid.
  static constexpr std::string_view kLeftFightNeedKey = "Battle_LeftNeed";
  static constexpr std::string_view kLeftFightPlaceKey = "Battle_LeftPlace";
  static constexpr std::string_view kLeftFightNameKey = "Battle_LeftName";
  void SettleLeftFight();

 private:
  // Uses left of a charged item: floor(charge / need); none when the need is not positive.
  static int UsesOf(float charge, float need);
  [[nodiscard]] bool CanStart(const MutantDefinition* definition);
  void FindPlayer();
  void FindWidgets();
  void BindButtons();
  // A tap on a grenade, medkit or flee button that cannot act says why.
  void SayWhyNoGrenade() const;
  void SayWhyNoMedkit() const;
  void SayWhyNoEscape() const;
  void ShowPanel();
  void HidePanel();
  void LockHotKeys(bool locked);
  void ScheduleEnemyAttack();
  void StopEnemyAttacks();
  void StopShakes();
  Routine EnemyAnswer();
  Routine Shake(Image* icon, Vec2 rest);
  void StartShake(Image* icon, Vec2 rest, RoutineId& routine);
  void ChangeSafety(int delta);
  // The escape's safety loss at a place (none without one), with its banner.
  static void LoseEscapeSafety(Location* where);
  void RememberOpenFight() const;
  static void ForgetOpenFight();
  [[nodiscard]] ItemInstance* Equipped(ItemType type) const;
  [[nodiscard]] const std::string& PopupSprite(PopupPicture picture) const;

  std::function<void()> _onFinished;
  bool _labXMode = false;
  std::function<void(bool)> _labXResultCallback;

  bool holdsHotKeyLock = false;
  std::vector<RoutineId> pendingAnswers;
  // The shake's jitter has its own stream: it runs every frame, so drawing it from the game's
  // source would make the fight's rolls depend on the frame rate.
  SeededRandom shakeRandom{0x5EED5};
  std::vector<Connection> buttonClicks;
  Connection gameLoaded;
};

}  // namespace ash
