/*
 * Picks and performs the random events of an exploration step. Configure takes the chances and,
 * for each pool, a list or an asset name; Awake then loads the named assets, so Configure has to
 * run first. TryTriggerExplorationEvent chooses events and hands copies to HandleExplorationEvent,
 * which shows the text, acts by type and raises OnEventHandled. A told hint can set
 * activeHintChain, and while that is set a step tells one entry of it in place of the hint, loot,
 * fight and kit rolls. The player and the location are looked up at each use, not cached.
 */
#include "world/ExplorationEventSystem.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "combat/BattleSystem.h"
#include "combat/MutantDatabase.h"
#include "core/ExplorationFinds.h"
#include "core/ExplorationNotifier.h"
#include "core/GameContext.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "player/UpgradeKitStorage.h"
#include "traders/UpgradeKitDropLogic.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"

namespace ash {

namespace {

// A pool setting is either the asset to read it from or the list itself.
template <typename T, typename FromList>
void ConfigurePool(const LayoutNode& node, std::string_view key, std::vector<T>& pool, std::string& asset,
                   FromList fromList) {
  const LayoutNode* it = layout::Find(node, key);
  // A missing key leaves both the pool and its asset name as they were.
  if (!it) return;
  if (it->is_string()) {
    // Only the name is kept here; the pool changes when Awake reads the asset.
    asset = it->get<std::string>();
  } else {
    // An asset name left from an earlier setting would make Awake overwrite the list given here.
    asset.clear();
    // The layout tree keeps its fields in order; the record readers take plain JSON.
    pool = fromList(nlohmann::json::parse(it->dump()), "layout " + std::string(key));
  }
}

void PlayInteract() {
  if (AudioManager::Instance) AudioManager::Instance->Play("Interact");
}

}  // namespace

// Added to the base chance, not multiplied: with the default 0.13 an Aggressive place gives 0.13 +
// 0.07 = 0.20.
float ExplorationEventSystem::FightChanceBonus(SafetyLevel level) {
  switch (level) {
    case SafetyLevel::Safe:
      return 0.0f;
    case SafetyLevel::Neutral:
      return 0.02f;
    case SafetyLevel::Dangerous:
      return 0.04f;
    case SafetyLevel::Aggressive:
      return 0.07f;
  }
  // Reached only by a value outside the enum, which adds nothing.
  return 0.0f;
}

void ExplorationEventSystem::Configure(const LayoutNode& node) {
  // The current value serves as the default, so a setting the layout leaves out keeps its number.
  hintChance = layout::Float(node, "hintChance", hintChance);
  lootChance = layout::Float(node, "lootChance", lootChance);
  fightChance = layout::Float(node, "fightChance", fightChance);
  upgradeKitChance = layout::Float(node, "upgradeKitChance", upgradeKitChance);
  ConfigurePool(node, "atmosphericEvents", atmosphericEvents, atmosphericAsset, ExplorationEventData::EventsFromJson);
  ConfigurePool(node, "hintEvents", hintEvents, hintAsset, ExplorationEventData::EventsFromJson);
  ConfigurePool(node, "lootEvents", lootEvents, lootAsset, ExplorationEventData::EventsFromJson);
  ConfigurePool(node, "fightEvents", fightEvents, fightAsset, ExplorationEventData::EventsFromJson);
  ConfigurePool(node, "upgradeKitEvents", upgradeKitEvents, upgradeKitAsset, ExplorationEventData::EventsFromJson);
  ConfigurePool(node, "hintChains", hintChains, chainAsset, ExplorationEventData::ChainsFromJson);
}

void ExplorationEventSystem::Awake() {
  auto load = [](const std::string& asset, std::vector<ExplorationEventDefinition>& pool) {
    if (!asset.empty()) pool = ExplorationEventData::LoadEvents(asset);
  };
  load(atmosphericAsset, atmosphericEvents);
  load(hintAsset, hintEvents);
  load(lootAsset, lootEvents);
  load(fightAsset, fightEvents);
  load(upgradeKitAsset, upgradeKitEvents);
  if (!chainAsset.empty()) hintChains = ExplorationEventData::LoadChains(chainAsset);
}

// --- the scene around ---------------------------------------------------------------------------

ExplorationManager* ExplorationEventSystem::Exploration() const {
  return GameContext::Take(&GameContext::Exploration, KindName());
}

// The hub's player: events act on the one player the game manager knows.
PlayerCharacter* ExplorationEventSystem::Player() const { return GameContext::Take(&GameContext::Player, KindName()); }

// The exploration manager's location wins; the player's own is used when there is no manager or it
// has no location yet. Null when neither knows a place.
Location* ExplorationEventSystem::CurrentLocation() const {
  if (ExplorationManager* exploration = Exploration(); exploration && exploration->currentLocation)
    return exploration->currentLocation;
  PlayerCharacter* player = Player();
  return player ? player->currentLocation : nullptr;
}

float ExplorationEventSystem::CurrentFightChance() const {
  const Location* location = CurrentLocation();
  return fightChance + (location ? FightChanceBonus(location->safetyLevel) : 0.0f);
}

// --- one step -----------------------------------------------------------------------------------

void ExplorationEventSystem::TryTriggerExplorationEvent() {
  // Atmosphere is picked evenly, without regard to weight, and comes before the chain check, so a
  // line is shown even on steps that a chain owns.
  if (!atmosphericEvents.empty()) {
    const int count = static_cast<int>(atmosphericEvents.size());
    // A scripted or faulty source could hand back anything; the pick stays inside the pool.
    const int index = std::clamp(Random::Range(0, count), 0, count - 1);
    // Copied, as every pick is: what handling raises may change the pools.
    const ExplorationEventDefinition line = atmosphericEvents[static_cast<std::size_t>(index)];
    HandleExplorationEvent(line);
  }

  // A chain being told owns the step: nothing else is rolled.
  if (TellActiveChainEntry()) return;

  // The draw is made before the pool is checked, so an empty hint pool still uses up one random
  // number.
  if (Random::Value() <= hintChance && !hintEvents.empty()) {
    if (const ExplorationEventDefinition* hint = RollWeighted(hintEvents)) {
      const ExplorationEventDefinition told = *hint;
      HandleExplorationEvent(told);
      // The chain is set after this step's chain check has passed, so its first entry is told on
      // the next step.
      ActivateHintChainByTrigger(told.triggerKey);
    }
    // Stands outside the inner test: once the hint roll succeeds, loot, fight and kits are not
    // rolled, even if no hint was picked.
    return;
  }

  // The three rolls from here on are independent, so one step can bring loot, a fight and kits
  // together.
  RollPool(lootChance, lootEvents);

  const float chance = CurrentFightChance();
  Log::Info(FormatIndexed("[Fight] Шанс бою: {0}", {chance}));
  RollPool(chance, fightEvents);

  RollPool(upgradeKitChance, upgradeKitEvents);
}

// Tells one entry of the active chain and returns true when it did, which ends the step's rolls.
bool ExplorationEventSystem::TellActiveChainEntry() {
  if (!activeHintChain) return false;
  const auto& sequence = activeHintChain->sequence;
  if (currentHintIndex < 0 || currentHintIndex >= static_cast<int>(sequence.size())) {
    // Only a chain edited in code can get here (the data refuses empty ones); it has nothing
    // left to tell, so the step rolls as usual.
    activeHintChain.reset();
    currentHintIndex = 0;
    return false;
  }
  // Copied because the reset below destroys the chain that holds the entry.
  const ExplorationEventDefinition entry = sequence[static_cast<std::size_t>(currentHintIndex)];
  ++currentHintIndex;
  // The chain is closed before its last entry is handled, so listeners already see it as finished,
  // and a chain they start is not wiped afterwards. With three entries, the third call moves the
  // index from 2 to 3 and resets.
  if (currentHintIndex >= static_cast<int>(activeHintChain->sequence.size())) {
    activeHintChain.reset();
    currentHintIndex = 0;
  }
  HandleExplorationEvent(entry);
  return true;
}

void ExplorationEventSystem::RollPool(float chance, const std::vector<ExplorationEventDefinition>& pool) {
  // The chance is drawn first, so each call uses a random number even when the pool is empty.
  if (Random::Value() > chance || pool.empty()) return;
  if (const ExplorationEventDefinition* picked = RollWeighted(pool)) {
    const ExplorationEventDefinition evt = *picked;
    HandleExplorationEvent(evt);
  }
}

// Weights are relative and need not add up to 1. With weights 1, 2 and 1 the sum is 4; a draw of
// 0.5 gives a target of 2, the running sum goes 1, 3, and the second event is picked. The pointer
// leads into the pool and is good only until the pool changes, so callers copy the event before
// handling it. An empty pool gives null.
const ExplorationEventDefinition* ExplorationEventSystem::RollWeighted(
    const std::vector<ExplorationEventDefinition>& pool) {
  float sum = 0.0f;
  for (const auto& evt : pool) sum += evt.weight;
  const float target = sum * Random::Value();
  float running = 0.0f;
  for (const auto& evt : pool) {
    running += evt.weight;
    if (running >= target) return &evt;
  }
  return nullptr;
}

// --- hint chains --------------------------------------------------------------------------------

void ExplorationEventSystem::ActivateHintChainByTrigger(std::string_view triggerKey) {
  // A hint without a trigger starts nothing.
  if (triggerKey.empty()) return;
  std::vector<const HintChain*> matching;
  for (const auto& chain : hintChains) {
    if (chain.triggerKey == triggerKey) matching.push_back(&chain);
  }
  if (matching.empty()) return;
  const int index =
      std::clamp(Random::Range(0, static_cast<int>(matching.size())), 0, static_cast<int>(matching.size()) - 1);
  // Several chains may share a trigger, and one of them is drawn evenly. The copy replaces any
  // chain already active, and the index has to go back to the start with it.
  activeHintChain = *matching[static_cast<std::size_t>(index)];
  currentHintIndex = 0;
}

void ExplorationEventSystem::ActivateRandomHintChain() {
  if (hintChains.empty()) return;
  const int count = static_cast<int>(hintChains.size());
  const int index = std::clamp(Random::Range(0, count), 0, count - 1);
  activeHintChain = hintChains[static_cast<std::size_t>(index)];
  const int length = static_cast<int>(activeHintChain->sequence.size());
  // Unlike a triggered chain, this one may begin partway through. The max keeps the upper bound at
  // 1 or more for short chains; five entries give a bound of 4.
  currentHintIndex = Random::Range(0, std::max(length - 1, 1));
}

// --- events -------------------------------------------------------------------------------------

LocalText ExplorationEventSystem::EventText(const ExplorationEventDefinition& evt) {
  if (!evt.messageKey.empty()) return LocalText::Of(evt.messageKey);
  if (!evt.messageText.empty()) return LocalText::Plain(evt.messageText);
  // An event with neither key nor text still shows something: a bare fight reads "#Fight".
  return LocalText::Plain(FormatIndexed("#{0}", {ExplorationEventTypeName(evt.type)}));
}

void ExplorationEventSystem::HandleExplorationEvent(const ExplorationEventDefinition& evt) {
  // Shown before the type's action, so the notices a handler gives of its own come after the
  // event's text.
  ExplorationNotifier::Show(EventText(evt));
  switch (evt.type) {
    case ExplorationEventType::UpgradeKitDrop:
      HandleUpgradeKitDrop();
      break;
    case ExplorationEventType::Fight:
      HandleFight();
      break;
    case ExplorationEventType::MicroLoot:
      HandleMicroLoot();
      break;
    // These types have no action beyond their text. They are listed instead of using a default, so
    // that a compiler can warn when a new type is not handled.
    case ExplorationEventType::Hint:
    case ExplorationEventType::DevicePing:
    case ExplorationEventType::Atmosphere:
    case ExplorationEventType::SpecialLoot:
      break;
  }
  // Raised also when a handler gave up early, for instance when no mutant was found.
  OnEventHandled.Raise(evt);
}

void ExplorationEventSystem::HandleUpgradeKitDrop() {
  PlayerCharacter* player = Player();
  if (!player) {
    Log::Error("[UpgradeKitDrop] Гравця не знайдено");
    return;
  }
  // The player's total Rarity stat, not only the base one, goes into the roll.
  const ItemRarity rarity = UpgradeKitDropLogic::RollKitRarity(player->TotalStats().Rarity);
  const int count = Random::Range(1, 2);
  player->upgradeKits.AddKit(rarity, count);
  const LocalText kits = LocalText::Of("_finds_kits", {LocalText::Of(ItemRarityName(rarity))});
  ExplorationNotifier::Show(LocalText::Of(
      "_action_loot_found_parts", {ItemUtils::GetRarityHex(rarity), LocalText::Of(ItemRarityName(rarity)), count}));
  RecordFind(kits, count);
  PlayInteract();
}

void ExplorationEventSystem::HandleFight() {
  Scene* scene = GetScene();
  BattleSystem* battle = scene ? scene->FindObjectOfType<BattleSystem>(true) : nullptr;
  // The battle system and the mutant are both checked before the pause is requested, so these
  // early returns have no pause to lift.
  if (!battle) {
    Log::Error("[Fight] BattleSystem не знайдено!");
    return;
  }
  const Location* location = CurrentLocation();
  const MutantDefinition* mutant = MutantDatabase::GetRandomForLocation(location ? location->id : 0, nullptr, true);
  if (!mutant) {
    Log::Warning("[Fight] Не знайдено мутанта для цієї локації");
    return;
  }
  ExplorationManager* exploration = Exploration();
  // Has to be read before RequestPause, which sets the same flag. Pause reasons are flags and not
  // a count, so one release would also lift the pause of a fight already running.
  const bool alreadyHeld = exploration && HasAny(exploration->pauseReasons, PauseReason::Battle);
  if (exploration) exploration->RequestPause(PauseReason::Battle);
  // The manager may be gone by the time a fight ends; the scene knows whether it still lives.
  auto release = [scene, exploration] {
    if (exploration && scene->IsAlive(exploration)) exploration->ReleasePause(PauseReason::Battle);
  };
  // A fight that does not start never finishes, so its pause would hold exploration for good.
  // A pause that was set before (by a fight already running) stays for that fight to lift.
  if (!battle->StartBattle(mutant, release, 0) && !alreadyHeld) release();
}

void ExplorationEventSystem::RecordFind(const LocalText& what, int count) const {
  const Location* place = CurrentLocation();
  // The place is looked up when the find is recorded; after an arrival it is already the new
  // location. An unknown place is written as "?".
  ExplorationFinds::Record(what, count, place ? place->PlaceName() : LocalText::Plain("?"));
}

void ExplorationEventSystem::HandleMicroLoot() {
  ExplorationManager* exploration = Exploration();
  // The item is not owned here. GiveMicroLoot also returns one that the backpack did not accept,
  // which the manager keeps aside, so such a find is still announced and recorded. Null means
  // there was no location, no character or no generated item.
  ItemInstance* item = exploration ? exploration->GiveMicroLoot() : nullptr;
  if (!item) {
    ExplorationNotifier::Show(LocalText::Of("_action_loot_found_nothing"));
    return;
  }
  ExplorationNotifier::Show(
      LocalText::Of("_action_loot_found_item", {ItemUtils::GetRarityHex(item->rarity), ItemUtils::NameText(*item)}));
  RecordFind(ItemUtils::NameText(*item), 1);
  PlayInteract();
}

}  // namespace ash
