#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemInstance.h"
#include "items/ItemTypes.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "rewards/GoodsOnDisk.h"

namespace ash {

class BattleSystem;
class Inventory;
class LabXUIController;
class PlayerCharacter;
struct MutantDefinition;

// What a run has won so far. Fights pay documents only; `details` and `items` stay for rewards
// that may carry them.
struct LabXReward {
  int labDocs = 0;
  int details = 0;
  std::vector<std::unique_ptr<ItemInstance>> items;

  // Adds the other's documents and details and takes its items; nothing for a missing one.
  void Merge(LabXReward* other);
};

// The depth challenge: an entry fee by the average worn item level, a ladder of fights at enemy
// level = depth without healing between them, 3 documents a victory, and a one-off results shop
// priced in documents. Only the number of runs started and the best depth outlive a run in the
// rules; the run itself is written to the preferences as well, so that closing the game mid-run
// neither charges the fee again nor loses the documents won (see LoadPersistent).
//
// Layout settings: none. The screens are the LabXUIController found in the scene.
class LabXManager : public Component {
  ASH_COMPONENT(LabXManager)
 public:
  struct LabShopEntry {
    // The offer shown in the row; a purchase hands a copy to the purchases, so the row can keep
    // showing what was taken.
    std::unique_ptr<ItemInstance> item;
    int costDocs = 0;
    bool purchased = false;
  };

  struct LabXRewardPreview {
    int depth = 0;
    int detailsMin = 0;
    int detailsMax = 0;
    float itemChance = 0.0f;
    ItemRarity chestTier = ItemRarity::Common;
    bool isBoss = false;
  };

  // Where a run stands; kept in the preferences with the run record.
  enum class RunState { Idle = 0, Fighting = 1, Results = 2 };

  static inline LabXManager* Instance = nullptr;
  static constexpr std::string_view K_ATTEMPTS = "LabX_Attempts";
  static constexpr std::string_view K_BEST = "LabX_BestDepth";
  // The run record (our addition): state, depth, documents, doubling, shop seed and rarity, and
  // which offers were taken ("0"/"1" per offer).
  static constexpr std::string_view K_RUN_STATE = "LabX_RunState";
  static constexpr std::string_view K_RUN_DEPTH = "LabX_RunDepth";
  static constexpr std::string_view K_RUN_DOCS = "LabX_RunDocs";
  static constexpr std::string_view K_RUN_DOUBLED = "LabX_RunDoubled";
  static constexpr std::string_view K_RUN_SEED = "LabX_RunShopSeed";
  static constexpr std::string_view K_RUN_RARITY = "LabX_RunShopRarity";
  static constexpr std::string_view K_RUN_TAKEN = "LabX_RunTaken";
  // Written with the run record at a start: the mark of the save on disk before the fee was
  // charged. Cleared once a save holding the fee is on disk; found at the next start with the
  // same save still on disk, it means the fee never got there, and the run is called off.
  static constexpr std::string_view K_RUN_FEE = "LabX_RunFeeSave";
  // The same for a collect: written before the bought items go into the backpack. Found at the
  // next start with the save from before still on disk, the results stay open (the items never
  // got there); with another save, the items are on disk and the results are closed.
  static constexpr std::string_view K_RUN_COLLECT = "LabX_RunCollectSave";
  // No run goes this deep (every fight is harder than the last); deeper values are a damaged
  // file. It bounds the depth, the documents and the rows built from them.
  static constexpr int kMaxDepth = 100000;
  // The depth track shows at most this many rows, ending at the best depth + 5.
  static constexpr int kTrackRows = 30;

  static constexpr int kCostPerLevel = 123;
  static constexpr float kMinAverageLevel = 3.0f;
  static constexpr int kDocsPerVictory = 3;
  static constexpr int kBaseOffers = 6;
  static constexpr int kOfferAttempts = 100;
  static constexpr float kIntroHoldSeconds = 1.0f;
  // The deepest level whose loot window still holds every item type (the last tiers are authored
  // at level 93, and the window reaches 7 levels up). Deeper shops draw from this level's window.
  static constexpr int kDeepestLootLevel = 100;

  PlayerCharacter* player = nullptr;
  BattleSystem* battleSystem = nullptr;
  int currentDepth = 0;
  int bestDepth = 0;
  int attemptsLeft = 0;
  LabXReward reward;
  LabXUIController* controller = nullptr;

  LabXManager() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Update() override;

  // The hub's Lab X button: the results while they are pending, else the entry screen.
  void OpenEntryUI();
  // The fee for the average worn item level: average x 123 (123 with nothing worn), ties to
  // even, at least 1. 0 without a player.
  [[nodiscard]] int GetEntryCost() const;
  [[nodiscard]] static int EntryCostForAverage(float average);
  // Low gear (average < 3) or too little money refuse, with the player's reason in `reason`.
  bool CanStart(std::string& reason) const;
  // Charges the fee and hands the save holding it to the writer; the run begins (its first fight
  // and depth intro) once the writer reports it on disk, at once where nothing is saved. A save
  // that fails calls the start off: the fee is given back and the entry says why.
  void StartRun();
  // Between the start and the writer's report: the entry shows it and holds its taps.
  [[nodiscard]] bool Starting() const { return starting; }
  void NextEncounter();
  [[nodiscard]] static LabXReward GenerateReward(const MutantDefinition* definition, int depth);
  void EndRun();
  void PrepareShopForResults();
  bool TryBuyOffer(int index);
  void TryDoubleDocsOnceAndRefresh();
  void CollectShopAndFinish();
  void Claim(bool tr);
  [[nodiscard]] static std::vector<LabXRewardPreview> BuildRewardPreview(int startDepth, int count);
  void LoadPersistent();
  // Writes the record to the preferences; false when the file could not be written.
  bool Save();

  // Documents an offer of this item costs: type add + whole part of rarity multiplier x level,
  // at least 1.
  [[nodiscard]] static int OfferCost(const ItemInstance& item);
  // How many offers the shop aims at for a depth: 6 + depth / 5, never below 6.
  [[nodiscard]] static int OfferTarget(int depth);

  [[nodiscard]] const std::vector<LabShopEntry>& CurrentOffers() const { return _shop; }
  [[nodiscard]] int DocsThisRun() const { return _docsThisRun; }
  [[nodiscard]] bool HasPendingResults() const { return _resultsPending; }
  [[nodiscard]] bool DoubledUsed() const { return _doubledUsed; }
  [[nodiscard]] int recordDepth() const { return bestDepth; }
  [[nodiscard]] RunState State() const { return runState; }
  [[nodiscard]] const std::vector<std::unique_ptr<ItemInstance>>& Purchased() const { return _purchased; }
  [[nodiscard]] float AverageItemLevel() const;
  [[nodiscard]] PlayerCharacter* FindPlayer() const;

 private:
  // Whether the backpack takes `count` more items; if not, the player is told why.
  static bool HasRoomFor(const Inventory& backpack, int count);
  void OnFightResult(bool won);
  // Begins the run once the fee is on disk, or calls the start off when its save failed.
  void PollStart();
  void BeginRun();
  void CallOffStart();
  void FindScreens();
  // Builds the offers from the stored seed (after a restart) when they are not built yet.
  void EnsureShop();
  void BuildOffers();
  void HoldHotKeys(bool held);
  // Once the save is loaded: a start whose fee never reached the disk is called off, a collect
  // whose items did is closed.
  void SettleFee();
  void SettleCollect();
  // Writes the run record once the goods handed over (the fee, the purchases) are on disk.
  void SaveAfterGoods();
  // Back to the entry: no results, offers or purchases left of the run.
  void CloseResults();
  // Shows the Lab X screen through the hub's panel controller.
  void OpenLabXPanel() const;

  std::vector<LabShopEntry> _shop;
  std::vector<std::unique_ptr<ItemInstance>> _purchased;
  int _docsThisRun = 0;
  bool _doubledUsed = false;
  bool _resultsPending = false;

  RunState runState = RunState::Idle;
  bool shopBuilt = false;
  unsigned shopSeed = 0;
  float shopRarity = 0.0f;
  std::string restoredTaken;
  bool holdsHotKeyLock = false;
  // A start waiting for its fee to reach the disk: the writer's count before its save, the fee,
  // and whether the start counted a run.
  bool starting = false;
  std::uint64_t feeSave = 0;
  int feePaid = 0;
  bool countedRun = false;
  Connection x2Reward;
  Connection gameLoaded;
  GoodsOnDisk goods;
};

}  // namespace ash
