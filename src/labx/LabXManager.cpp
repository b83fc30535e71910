// Lab X: its entry, the run of fights, the results shop and what it keeps in the preferences.
// Sections: life cycle, entry, the run, results shop, preferences.
#include "labx/LabXManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "audio/AudioManager.h"
#include "combat/BattleSystem.h"
#include "combat/DropCategory.h"
#include "combat/MutantDatabase.h"
#include "core/ExplorationNotifier.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "core/PanelHierarchyController.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "items/LootGenerator.h"
#include "labx/LabXUIController.h"
#include "platform/Invariant.h"
#include "platform/Random.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFormat.h"
#include "player/PlayerCharacter.h"
#include "rewards/AdsController.h"

namespace ash {

namespace {

void PlayClick() {
  if (AudioManager::Instance) AudioManager::Instance->Play("Click");
}

// The results shop's category weights, in this order.
const CategoryWeights& ShopWeights() {
  static const CategoryWeights weights{
      {DropCategory::Weapon, 15}, {DropCategory::Armor, 15},  {DropCategory::Backpack, 6}, {DropCategory::Detector, 6},
      {DropCategory::Amulet, 6},  {DropCategory::Medical, 4}, {DropCategory::Grenade, 4},  {DropCategory::Artifact, 2}};
  return weights;
}

// While the offers are rolled the game's source is set aside for the run's own seeded one, so
// the same seed gives the same offers again after a restart.
class SeedScope {
 public:
  explicit SeedScope(unsigned seed) : previous(Random::SetSource(std::make_shared<SeededRandom>(seed))) {}
  ~SeedScope() { Random::SetSource(previous); }
  SeedScope(const SeedScope&) = delete;
  SeedScope& operator=(const SeedScope&) = delete;

 private:
  std::shared_ptr<IRandomSource> previous;
};

}  // namespace

void LabXReward::Merge(LabXReward* other) {
  if (!other) return;
  labDocs += other->labDocs;
  details += other->details;
  for (auto& item : other->items) items.push_back(std::move(item));
  other->items.clear();
}

// --- life cycle ---------------------------------------------------------------------------------

void LabXManager::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  LoadPersistent();
}

void LabXManager::Update() {
  goods.Poll();
  PollStart();
}

void LabXManager::Start() {
  if (Instance == this)
    gameLoaded = GameContext::OnGameLoaded.Connect([this] {
      SettleFee();
      SettleCollect();
    });
  // The doubling ad pays out through the ads controller's signal, once per ad watched; it counts
  // only while results are open.
  if (AdsController::Instance && Instance == this) {
    x2Reward = AdsController::Instance->OnX2RewardEarned.Connect([this] {
      if (_resultsPending) TryDoubleDocsOnceAndRefresh();
    });
  }
}

void LabXManager::OnApplicationPause(bool paused) {
  // The depth and documents reached are written when the game is left, not after every fight:
  // a write with its flush costs a frame or two on a phone.
  if (paused && runState != RunState::Idle) Save();
}

void LabXManager::OnApplicationQuit() {
  if (runState != RunState::Idle) Save();
}

void LabXManager::OnDestroy() {
  HoldHotKeys(false);
  ReleaseSingleInstance(Instance, *this);
}

PlayerCharacter* LabXManager::FindPlayer() const {
  if (player) return player;
  return GameContext::Take(&GameContext::Player, KindName());
}

void LabXManager::FindScreens() {
  Scene* scene = GetScene();
  if (!ASH_INVARIANT(scene, "Lab X looks for its screens only while it is in a scene")) return;
  if (!battleSystem) battleSystem = scene->FindObjectOfType<BattleSystem>(true);
  if (!controller) controller = scene->FindObjectOfType<LabXUIController>(true);
  if (controller) controller->Bind(*this);
}

void LabXManager::HoldHotKeys(bool held) {
  // One lock for the whole run, taken at the start and given back when it ends: releasing locks
  // never taken would free another part's lock.
  if (held == holdsHotKeyLock) return;
  holdsHotKeyLock = held;
  if (GameContext::Current) GameContext::Current->SetHotKeyLockState(held);
}

void LabXManager::OpenLabXPanel() const {
  if (auto* panels = GameContext::Take(&GameContext::PanelHierarchyController, KindName())) panels->Open_LabX();
}

// --- entry --------------------------------------------------------------------------------------

void LabXManager::OpenEntryUI() {
  PlayClick();
  FindScreens();
  if (!controller) return;
  if (_resultsPending) {
    EnsureShop();
    controller->ShowResults(*this, reward, currentDepth);
  } else {
    controller->ShowEntry(*this);
  }
}

float LabXManager::AverageItemLevel() const {
  const PlayerCharacter* p = FindPlayer();
  return p && p->equipment ? p->equipment->GetAverageEquippedItemLevel() : 0.0f;
}

int LabXManager::EntryCostForAverage(float average) {
  const float raw = average > 0.0f ? average * static_cast<float>(kCostPerLevel) : static_cast<float>(kCostPerLevel);
  return std::max(1, static_cast<int>(std::nearbyint(raw)));
}

int LabXManager::GetEntryCost() const {
  if (!FindPlayer()) return 0;
  return EntryCostForAverage(AverageItemLevel());
}

bool LabXManager::CanStart(std::string& reason) const {
  reason.clear();
  const float average = AverageItemLevel();
  if (average < kMinAverageLevel) {
    reason =
        FormatIndexed(Localization::GetLocalisedValue("_action_labx_low_gear"), {FormatIndexed("{0:F1}", {average})});
    return false;
  }
  const PlayerCharacter* p = FindPlayer();
  // Every strike deals at least 1: with no more than that the first blow would end the run.
  if (p && p->currentHealth <= BattleSystem::kLeastStrike) {
    reason = FormatIndexed(Localization::GetLocalisedValue("_action_labx_heal_first"),
                           {ItemUtils::HealthText(p->currentHealth, p->TotalStats().maxHealth)});
    return false;
  }
  const float money = p ? p->currentMoney : 0.0f;
  const int cost = GetEntryCost();
  if (money < static_cast<float>(cost)) {
    const int shortfall = cost - static_cast<int>(std::floor(money));
    reason = FormatLocalised(Localization::GetLocalisedValue("_action_labx_no_money"), {cost, shortfall});
    return false;
  }
  return true;
}

// --- the run ------------------------------------------------------------------------------------

void LabXManager::StartRun() {
  PlayClick();
  std::string reason;
  if (!CanStart(reason) || runState != RunState::Idle || _resultsPending || starting) return;
  PlayerCharacter* p = FindPlayer();
  if (!ASH_INVARIANT(p, "a run starts only with a player: without one the gear average is 0 and CanStart refuses"))
    return;
  const int cost = GetEntryCost();
  // The run record first, with the mark of the save on disk before the fee; then the save with
  // the fee, written off the frame. A kill between the two is told apart at the next start
  // (SettleFee).
  const std::optional<std::string> before = GoodsOnDisk::MarkOnDisk();
  countedRun = attemptsLeft < INT_MAX;
  if (countedRun) ++attemptsLeft;
  p->AddMoney(-static_cast<float>(cost));
  feePaid = cost;
  currentDepth = 0;
  reward = LabXReward{};
  runState = RunState::Fighting;
  HoldHotKeys(true);
  Log::Info(FormatIndexed("[LabXManager] Забіг розпочато, внесок {0}.", {cost}));

  if (before) Preferences::Instance().SetString(K_RUN_FEE, *before);
  GameContext* game = GameContext::Current;
  feeSave = game ? game->SavesHandedOn() : 0;
  // Without its record on disk a fee that got there would buy nothing after a kill; without a
  // save handed on (the class still to be chosen, saving off) the fee would never get there.
  const bool recorded = Save() || Preferences::Instance().File().empty();  // no file: nothing is kept anyway
  if (!recorded || (game && !game->SaveInBackground())) {
    CallOffStart();
    return;
  }
  starting = true;
  FindScreens();
  if (controller) controller->ShowStarting(*this);
  PollStart();  // where nothing is saved, nothing to wait for
}

void LabXManager::PollStart() {
  if (!starting) return;
  const std::optional<bool> saved = GameContext::SaveLanded(feeSave);
  if (!saved) return;  // still on its way
  if (!*saved) {
    CallOffStart();
    return;
  }
  starting = false;
  if (GoodsOnDisk::onGoodsWritten) GoodsOnDisk::onGoodsWritten();
  // The save holds the fee: the mark is no longer needed (it goes with the record's next write).
  Preferences::Instance().DeleteKey(K_RUN_FEE);
  BeginRun();
}

void LabXManager::BeginRun() {
  FindScreens();
  if (controller) controller->ShowRunHud(*this);
  OpenLabXPanel();
  NextEncounter();
}

void LabXManager::CallOffStart() {
  starting = false;
  if (PlayerCharacter* p = FindPlayer()) p->AddMoney(static_cast<float>(feePaid));
  if (countedRun && attemptsLeft > 0) --attemptsLeft;
  countedRun = false;
  feePaid = 0;
  currentDepth = 0;
  runState = RunState::Idle;
  HoldHotKeys(false);
  // The record goes back to no run; should even that fail, the next start finds the save from
  // before the fee and calls the run off (SettleFee).
  Save();
  Log::Warning("[LabXManager] Внесок не збережено на диск; забіг не розпочато, внесок повернуто.");
  FindScreens();
  if (controller) controller->ShowStartCalledOff(*this, Localization::GetLocalisedValue("_action_labx_fee_not_saved"));
}

void LabXManager::NextEncounter() {
  if (currentDepth >= kMaxDepth) {
    EndRun();
    return;
  }
  ++currentDepth;
  const int level = currentDepth;
  const MutantDefinition* mutant = MutantDatabase::GetRandomForLocation(level, nullptr, true);
  if (!mutant) {
    const auto all = MutantDatabase::GetAll();
    if (!all.empty()) mutant = all.front();
  }
  if (controller) controller->UpdateRunHud(*this);

  FindScreens();
  const bool started = battleSystem && battleSystem->StartLabXBattle(
                                           mutant, [this](bool won) { OnFightResult(won); }, level);
  if (!started) {
    // Without a fight the ladder cannot go on; the run ends here rather than hang.
    Log::Warning(FormatIndexed("[LabXManager] Бій на глибині {0} не розпочався; забіг завершено.", {level}));
    EndRun();
    return;
  }
  if (controller) controller->PlayDepthIntro(currentDepth, mutant, level, kIntroHoldSeconds);
}

void LabXManager::OnFightResult(bool won) {
  if (runState != RunState::Fighting) return;
  if (won) {
    LabXReward fight = GenerateReward(battleSystem ? battleSystem->mutant : nullptr, currentDepth);
    reward.Merge(&fight);
    NextEncounter();
  } else {
    EndRun();
  }
}

LabXReward LabXManager::GenerateReward(const MutantDefinition*, int) {
  LabXReward result;
  result.labDocs = kDocsPerVictory;
  return result;
}

void LabXManager::EndRun() {
  runState = RunState::Results;
  shopSeed = static_cast<unsigned>(Random::Range(1, INT_MAX));
  const PlayerCharacter* p = FindPlayer();
  shopRarity = p ? p->TotalStats().Rarity : 0.0f;
  PrepareShopForResults();
  _resultsPending = true;
  bestDepth = std::max(bestDepth, currentDepth);
  Save();
  if (controller) controller->ShowResults(*this, reward, currentDepth);
  HoldHotKeys(false);
  ExplorationNotifier::Show(LocalText::Of("_action_labx_completed", {currentDepth, bestDepth}));
}

// --- results shop -------------------------------------------------------------------------------

int LabXManager::OfferTarget(int depth) { return std::max(kBaseOffers, kBaseOffers + depth / 5); }

int LabXManager::OfferCost(const ItemInstance& item) {
  const ItemType type = item.baseData ? item.baseData->itemType : ItemType::Helmet;
  const float scaled = ItemUtils::GetRarityPriceMultiplier(item.rarity) * static_cast<float>(item.itemLvl);
  return std::max(1, ItemUtils::GetTypePriceAdd(type) + static_cast<int>(std::floor(scaled)));
}

void LabXManager::PrepareShopForResults() {
  _docsThisRun = reward.labDocs;
  _doubledUsed = false;
  BuildOffers();
}

void LabXManager::BuildOffers() {
  _shop.clear();
  _purchased.clear();
  const int target = OfferTarget(currentDepth);
  {
    SeedScope seeded(shopSeed);
    for (int attempt = 0; attempt < kOfferAttempts && static_cast<int>(_shop.size()) < target; ++attempt) {
      auto item =
          LootGenerator::GenerateMicroLoot(std::min(currentDepth, kDeepestLootLevel), ShopWeights(), shopRarity);
      if (!item) continue;
      // Below the deepest tier's reach the offers keep the deepest tiers and carry the depth as
      // their level (it sets their price and counts in the worn average).
      item->itemLvl = currentDepth;
      LabShopEntry entry;
      entry.costDocs = OfferCost(*item);
      entry.item = std::move(item);
      _shop.push_back(std::move(entry));
    }
  }
  shopBuilt = true;
  if (static_cast<int>(_shop.size()) < target)
    Log::Warning(FormatIndexed("[LabXManager] Магазин глибини {0}: {1} з {2} пропозицій.",
                               {currentDepth, static_cast<int>(_shop.size()), target}));
}

void LabXManager::EnsureShop() {
  if (shopBuilt || !_resultsPending) return;
  const int docs = _docsThisRun;
  const bool doubled = _doubledUsed;
  if (shopRarity < 0.0f) {
    const PlayerCharacter* p = FindPlayer();
    shopRarity = p ? p->TotalStats().Rarity : 0.0f;
  }
  BuildOffers();
  _docsThisRun = docs;
  _doubledUsed = doubled;
  for (std::size_t i = 0; i < _shop.size() && i < restoredTaken.size(); ++i) {
    if (restoredTaken[i] != '1') continue;
    _shop[i].purchased = true;
    _purchased.push_back(std::make_unique<ItemInstance>(*_shop[i].item));
  }
  restoredTaken.clear();
}

bool LabXManager::TryBuyOffer(int index) {
  EnsureShop();
  if (index < 0 || index >= static_cast<int>(_shop.size())) return false;
  LabShopEntry& entry = _shop[static_cast<std::size_t>(index)];
  if (entry.purchased || _docsThisRun < entry.costDocs || !entry.item) return false;
  _docsThisRun -= entry.costDocs;
  entry.purchased = true;
  _purchased.push_back(std::make_unique<ItemInstance>(*entry.item));
  Save();
  if (controller) controller->RefreshShopUI(*this);
  return true;
}

void LabXManager::TryDoubleDocsOnceAndRefresh() {
  if (_doubledUsed) return;
  _docsThisRun *= 2;
  _doubledUsed = true;
  Save();
  if (controller) {
    if (controller->doubleByAdButton) controller->doubleByAdButton->gameObject->SetActive(false);
    controller->RefreshShopUI(*this);
  }
}

void LabXManager::CollectShopAndFinish() {
  EnsureShop();
  PlayerCharacter* p = FindPlayer();
  // A full backpack keeps the surplus past its end, up to the bound a save holds. Asked before
  // anything is written: short of room, the results stay open with every purchase in them.
  if (p && p->inventory && !HasRoomFor(*p->inventory, static_cast<int>(_purchased.size()))) return;
  if (const std::optional<std::string> before = GoodsOnDisk::MarkOnDisk()) {
    Preferences::Instance().SetString(K_RUN_COLLECT, *before);
    Preferences::Instance().Save();
  }
  for (auto& item : _purchased) {
    if (p && p->inventory) p->inventory->TryAddItem(item);
    if (item) Log::Warning("[LabXManager] Немає рюкзака для купленого предмета.");
  }
  CloseResults();
  SaveAfterGoods();
  if (controller) controller->ShowEntry(*this);
  OpenLabXPanel();
  HoldHotKeys(false);
}

void LabXManager::Claim(bool) {
  PlayerCharacter* p = FindPlayer();
  // Short of room, the won items stay in the reward and the player is told.
  if (p && p->inventory && !HasRoomFor(*p->inventory, static_cast<int>(reward.items.size()))) return;
  for (auto& item : reward.items) {
    if (p && p->inventory) p->inventory->TryAddItem(item);
  }
  std::erase_if(reward.items, [](const auto& item) { return !item; });
  SaveAfterGoods();
  if (controller) controller->ShowEntry(*this);
  OpenLabXPanel();
  HoldHotKeys(false);
}

bool LabXManager::HasRoomFor(const Inventory& backpack, int count) {
  const int room = backpack.RoomLeft();
  if (room >= count) return true;
  Log::Warning(FormatIndexed("[LabXManager] Рюкзак вміщує ще {0}, а предметів {1}; не забрано.", {room, count}));
  GameNotifier::ShowMessage(LocalText::Of(
      "_labx_backpack_limit",
      {ItemUtils::CountText(room), ItemUtils::CountText(count), ItemUtils::CountText(Inventory::kMaxSlots)}));
  return false;
}

std::vector<LabXManager::LabXRewardPreview> LabXManager::BuildRewardPreview(int startDepth, int count) {
  std::vector<LabXRewardPreview> rows;
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) rows.push_back({startDepth + i, 1, 3, 0.0f, ItemRarity::Common, false});
  return rows;
}

// --- preferences --------------------------------------------------------------------------------

void LabXManager::LoadPersistent() {
  Preferences& prefs = Preferences::Instance();
  attemptsLeft = prefs.ReadInt(K_ATTEMPTS, 0, INT_MAX, attemptsLeft);
  bestDepth = prefs.ReadInt(K_BEST, 0, kMaxDepth, 0);

  // A run the game was closed in. A fight left unfinished counts as not won: the run ended there,
  // with the documents already won and the fee already paid. Pending results come back as they
  // were, with the same offers (same seed and rarity) and the same taken ones.
  const int state = prefs.ReadInt(K_RUN_STATE, 0, static_cast<int>(RunState::Results), 0);
  if (state != static_cast<int>(RunState::Fighting) && state != static_cast<int>(RunState::Results)) return;
  currentDepth = prefs.ReadInt(K_RUN_DEPTH, 1, kMaxDepth, 1);
  const bool doubled = state == static_cast<int>(RunState::Results) && prefs.ReadInt(K_RUN_DOUBLED, 0, 1, 0) == 1;
  // Every won fight pays kDocsPerVictory, the doubling at most doubles them: no run holds more
  // than the deepest run's documents doubled (bounded by the deepest depth, not this record's,
  // since the kill tool's prepared results hold more documents than their depth could win).
  constexpr int mostDocs = kDocsPerVictory * kMaxDepth * 2;
  reward = LabXReward{};
  reward.labDocs = prefs.ReadInt(K_RUN_DOCS, 0, mostDocs, 0);
  _docsThisRun = reward.labDocs;
  _doubledUsed = false;
  if (state == static_cast<int>(RunState::Fighting)) {
    shopSeed = static_cast<unsigned>(Random::Range(1, INT_MAX));
    // The worn items are not loaded yet; the shop reads the rarity when it is built.
    shopRarity = -1.0f;
    restoredTaken.clear();
    Log::Info(FormatIndexed("[LabXManager] Забіг перервано на глибині {0}; результати збережено.", {currentDepth}));
  } else {
    _doubledUsed = doubled;
    shopSeed = static_cast<unsigned>(prefs.ReadInt(K_RUN_SEED, 1, INT_MAX, 1));
    shopRarity = prefs.ReadFloat(K_RUN_RARITY, 0.0f, 1.0e6f, 0.0f);
    restoredTaken = prefs.GetString(K_RUN_TAKEN);
    if (restoredTaken.size() > static_cast<std::size_t>(kOfferAttempts) ||
        restoredTaken.find_first_not_of("01") != std::string::npos) {
      Log::Warning("Preferences: \"" + std::string(K_RUN_TAKEN) + "\" is no list of taken offers; dropped");
      restoredTaken.clear();
    }
  }
  bestDepth = std::max(bestDepth, currentDepth);
  runState = RunState::Results;
  _resultsPending = true;
  shopBuilt = false;
  Save();
}

void LabXManager::SettleFee() {
  Preferences& prefs = Preferences::Instance();
  if (!prefs.HasKey(K_RUN_FEE)) return;
  const std::string before = prefs.GetString(K_RUN_FEE);
  const std::optional<std::string> now = GoodsOnDisk::MarkOnDisk();
  if (now && *now == before && runState != RunState::Idle) {
    // The save on disk is the one from before the fee: the run was never paid for. It did not
    // happen: nothing charged, nothing counted, no results.
    Log::Warning("[LabXManager] Внесок за забіг не дійшов до диска; забіг скасовано.");
    if (attemptsLeft > 0) --attemptsLeft;
    CloseResults();
    currentDepth = 0;
  }
  prefs.DeleteKey(K_RUN_FEE);
  Save();
}

void LabXManager::SettleCollect() {
  Preferences& prefs = Preferences::Instance();
  if (!prefs.HasKey(K_RUN_COLLECT)) return;
  const std::string before = prefs.GetString(K_RUN_COLLECT);
  const std::optional<std::string> now = GoodsOnDisk::MarkOnDisk();
  prefs.DeleteKey(K_RUN_COLLECT);
  if (now && *now != before && _resultsPending) {
    // The save holds the collected items: the results were handed over; they are not again.
    Log::Info("[LabXManager] Зібрані предмети вже в збереженні; результати закрито.");
    CloseResults();
  }
  Save();
}

void LabXManager::CloseResults() {
  reward = LabXReward{};
  _shop.clear();
  _purchased.clear();
  _docsThisRun = 0;
  _doubledUsed = false;
  _resultsPending = false;
  shopBuilt = false;
  runState = RunState::Idle;
}

void LabXManager::SaveAfterGoods() {
  goods.After([this] { Save(); });
}

bool LabXManager::Save() {
  Preferences& prefs = Preferences::Instance();
  prefs.SetInt(K_ATTEMPTS, attemptsLeft);
  prefs.SetInt(K_BEST, bestDepth);
  prefs.SetInt(K_RUN_STATE, static_cast<int>(runState));
  if (runState == RunState::Idle) {
    for (std::string_view key :
         {K_RUN_DEPTH, K_RUN_DOCS, K_RUN_DOUBLED, K_RUN_SEED, K_RUN_RARITY, K_RUN_TAKEN, K_RUN_FEE, K_RUN_COLLECT})
      prefs.DeleteKey(key);
  } else {
    prefs.SetInt(K_RUN_DEPTH, currentDepth);
    prefs.SetInt(K_RUN_DOCS, runState == RunState::Fighting ? reward.labDocs : _docsThisRun);
    prefs.SetInt(K_RUN_DOUBLED, _doubledUsed ? 1 : 0);
    prefs.SetInt(K_RUN_SEED, static_cast<int>(shopSeed));
    prefs.SetFloat(K_RUN_RARITY, shopRarity);
    std::string taken;
    if (shopBuilt) {
      for (const auto& entry : _shop) taken += entry.purchased ? '1' : '0';
    } else {
      taken = restoredTaken;
    }
    prefs.SetString(K_RUN_TAKEN, taken);
  }
  return prefs.Save();
}

}  // namespace ash
