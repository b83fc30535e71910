#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LocalText.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "world/ExplorationEventData.h"

namespace ash {

class ExplorationManager;
class Location;
class PlayerCharacter;
enum class SafetyLevel;

// What else happens on an exploration step: a line of atmosphere every time, then perhaps a
// hint (which may start a chain told over the next steps), a find, a fight and a find of upgrade
// kits. The exploration manager calls TryTriggerExplorationEvent once its step is over.
//
// Layout settings: "hintChance", "lootChance", "fightChance", "upgradeKitChance", and for each
// pool ("atmosphericEvents", "hintEvents", "lootEvents", "fightEvents", "upgradeKitEvents",
// "hintChains") either a data asset to read it from ("Events/Atmosphere") or the list itself.
// Assets are read when the object is created.
class ExplorationEventSystem : public Component {
  ASH_COMPONENT(ExplorationEventSystem)
 public:
  float hintChance = 0.1f;
  float lootChance = 0.15f;
  float fightChance = 0.13f;
  float upgradeKitChance = 0.06f;
  std::vector<ExplorationEventDefinition> atmosphericEvents;
  std::vector<ExplorationEventDefinition> hintEvents;
  std::vector<ExplorationEventDefinition> lootEvents;
  std::vector<ExplorationEventDefinition> fightEvents;
  std::vector<HintChain> hintChains;
  std::vector<ExplorationEventDefinition> upgradeKitEvents;
  // A copy of the chain being told, so that editing the chain list cannot pull it away mid-story.
  std::optional<HintChain> activeHintChain;
  int currentHintIndex = 0;
  // Raised after each event has been performed, with the event (a journal, the content checks).
  Signal<const ExplorationEventDefinition&> OnEventHandled;

  // The extra fight chance a place's danger adds to the base.
  static float FightChanceBonus(SafetyLevel level);

  void Configure(const LayoutNode& node);
  void Awake() override;

  // One step's events, in a fixed order (atmosphere, active chain, hint, loot, fight, kit).
  void TryTriggerExplorationEvent();
  // Shows the event's text on the exploration notice line, then does what its type does.
  void HandleExplorationEvent(const ExplorationEventDefinition& evt);
  // One float draw; the first event whose running weight reaches sum x draw. Null when none does.
  [[nodiscard]] static const ExplorationEventDefinition* RollWeighted(
      const std::vector<ExplorationEventDefinition>& pool);
  void ActivateHintChainByTrigger(std::string_view triggerKey);
  void ActivateRandomHintChain();

  // The base chance plus the bonus of the current location's safety level.
  [[nodiscard]] float CurrentFightChance() const;
  [[nodiscard]] bool IsHintChainActive() const { return activeHintChain.has_value(); }

 private:
  [[nodiscard]] ExplorationManager* Exploration() const;
  [[nodiscard]] PlayerCharacter* Player() const;
  [[nodiscard]] Location* CurrentLocation() const;
  [[nodiscard]] static LocalText EventText(const ExplorationEventDefinition& evt);
  void RecordFind(const LocalText& what, int count) const;
  void RollPool(float chance, const std::vector<ExplorationEventDefinition>& pool);
  bool TellActiveChainEntry();

  void HandleUpgradeKitDrop();
  void HandleFight();
  void HandleMicroLoot();

  // Data assets the pools are read from in Awake; empty keeps the pool as configured.
  std::string atmosphericAsset, hintAsset, lootAsset, fightAsset, upgradeKitAsset, chainAsset;
};

}  // namespace ash
