#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <functional>

#include "SaveWorld.h"
#include "core/Localization.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveRanges.h"
#include "platform/ui/Widgets.h"
#include "widgets/FaqController.h"

namespace ash::test {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

class SaveSafety : public SaveWorld {
 protected:
  [[nodiscard]] std::string Banner() { return Find("**/Banner/MessageText")->GetComponent<Label>()->text; }
  // A snapshot of a trip from place 1 to place 3, marked as written with the given save mark.
  static std::string Trip(const std::string& mark) {
    return ExplorationStateJson::Write({1, 3, 4, 7, ExplorationMode::Traveling, 2}, mark);
  }
};

// The autosave: a minute of play apart, only when something changed, with its snapshot.
TEST_F(SaveSafety, TheAutosaveWritesAMinuteApartOnlyWhatChanged) {
  Build();
  player->currentMoney = 321;
  Wait(SaveAndLoadManager::kAutosaveSeconds - 1);
  EXPECT_FALSE(SaveExists());
  Wait(1.5f);
  ASSERT_TRUE(SaveExists());
  ASSERT_TRUE(SnapshotExists());
  EXPECT_NE(SaveText().find("\"currentMoney\": 321.0"), std::string::npos);

  // Nothing changed: the next minute writes nothing (the deleted files stay deleted).
  std::filesystem::remove(dataDir / "save.json");
  std::filesystem::remove(dataDir / "exploration_state.json");
  Wait(SaveAndLoadManager::kAutosaveSeconds);
  EXPECT_FALSE(SaveExists());
  EXPECT_FALSE(SnapshotExists());

  // A change to the snapshot alone writes the snapshot, with the mark of the save on disk.
  exploration->safeStepCounter = 5;
  Wait(SaveAndLoadManager::kAutosaveSeconds);
  EXPECT_FALSE(SaveExists());
  ASSERT_TRUE(SnapshotExists());
  EXPECT_NE(dataDir.Read("exploration_state.json").find("\"safeStepCounter\":5"), std::string::npos);

  player->currentMoney = 654;
  Wait(SaveAndLoadManager::kAutosaveSeconds);
  ASSERT_TRUE(SaveExists());
  EXPECT_NE(SaveText().find("\"currentMoney\": 654.0"), std::string::npos);
}

// A snapshot is applied only with the save it was written with.
TEST_F(SaveSafety, ASnapshotIsAppliedOnlyBesideItsOwnSave) {
  Build();
  SaveAndLoadManager::Instance->SaveGame();
  const std::string save = SaveText();
  const std::string mark = SaveAndLoadManager::ContentMark(save);
  struct Case {
    const char* what;
    std::function<void()> files;
    bool applied;
    int keptAside;  // snapshots moved aside
  };
  const Case cases[] = {
      {"its own save", [&] { dataDir.Write("exploration_state.json", Trip(mark)); }, true, 0},
      {"a snapshot from before marks", [&] { dataDir.Write("exploration_state.json", Trip("")); }, true, 0},
      {"another save's snapshot (a kill between the writes)",
       [&] { dataDir.Write("exploration_state.json", Trip("0123456789abcdef")); }, false, 0},
      {"no save at all: a new game",
       [&] {
         std::filesystem::remove(dataDir / "save.json");
         dataDir.Write("exploration_state.json", Trip(mark));
       },
       false, 0},
      {"an unreadable save: its snapshot goes aside with it",
       [&] {
         dataDir.Write("save.json", "{\"playerData\":");
         dataDir.Write("exploration_state.json", Trip(mark));
       },
       false, 1},
  };
  for (const Case& c : cases) {
    for (const auto& name : FilesStartingWith("exploration_state.corrupt-")) std::filesystem::remove(dataDir / name);
    dataDir.Write("save.json", save);
    c.files();
    Restart();
    EXPECT_EQ(exploration->targetLocation, c.applied ? At(3) : nullptr) << c.what;
    EXPECT_EQ(exploration->currentLocation, At(1)) << c.what;
    EXPECT_EQ(FilesStartingWith("exploration_state.corrupt-").size(), static_cast<std::size_t>(c.keptAside)) << c.what;
  }
  // And the next leave writes a pair that belongs together.
  engine->Pause(true);
  EXPECT_NE(dataDir.Read("exploration_state.json").find(SaveAndLoadManager::ContentMark(SaveText())),
            std::string::npos);
}

// Something under the save's name that cannot be read is treated as unreadable: kept aside (a
// folder, a pipe), never overwritten; when it cannot even be moved, nothing is saved at all.
TEST_F(SaveSafety, ASaveThatCannotBeOpenedIsKeptAsideAndNeverOverwritten) {
  const std::function<void(const std::filesystem::path&)> makers[] = {
      [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
      [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
  };
  for (const auto& make : makers) {
    for (const auto& name : FilesStartingWith("save")) std::filesystem::remove_all(dataDir / name);
    make(dataDir / "save.json");
    Restart();
    EXPECT_FALSE(SaveAndLoadManager::Instance->IsSaveLoaded());
    EXPECT_TRUE(SaveAndLoadManager::Instance->KeptUnreadableSave());
    EXPECT_EQ(FilesStartingWith("save.corrupt-").size(), 1u);
    EXPECT_EQ(Banner(), Localization::GetLocalisedValue("_save_unreadable_kept"));
    EXPECT_TRUE(SaveAndLoadManager::Instance->SaveGame());
    EXPECT_FALSE(SaveAndLoadManager::Instance->SavesFailing());
  }

  // A folder that cannot be moved aside: saving stays off for the session, and says so.
  for (const auto& name : FilesStartingWith("save")) std::filesystem::remove_all(dataDir / name);
  std::filesystem::create_directory(dataDir / "save.json");
  DataStorage::Instance().faultHook = [](WriteStep step) { return step != WriteStep::Rename; };
  Restart();
  DataStorage::Instance().faultHook = nullptr;
  EXPECT_TRUE(SaveAndLoadManager::Instance->SavesBlocked());
  EXPECT_TRUE(SaveAndLoadManager::Instance->SavesFailing());
  EXPECT_EQ(Banner(), Localization::GetLocalisedValue("_save_blocked"));
  EXPECT_FALSE(SaveAndLoadManager::Instance->SaveGame());
  engine->Pause(true);
  EXPECT_TRUE(std::filesystem::is_directory(dataDir / "save.json"));
  EXPECT_FALSE(SnapshotExists());
}

// Records this install cannot resolve (an item it no longer defines, a place, a class) go back
// into every save unchanged, so a damaged or older install never makes the save smaller.
TEST_F(SaveSafety, RecordsTheInstallCannotResolveAreCarriedThroughTheSave) {
  Build();
  GameData data;
  data.playerData.emplace().playerClassKey = "Lamplighter";
  data.playerData->currentLocationKey = 2;
  ItemInstanceData lost = Record("relic_from_a_later_version", 14);
  lost.rolledDamage = 7.5f;
  ItemInstanceData lostWorn = Record("helmet_from_a_later_version", 9);
  data.inventoryData = InventoryData{{Record("knife_rusty", 1), lost, {}, Record("no_such_either", 2)}};
  data.equipmentData = EquipmentData{{lostWorn, {}, {}}};
  data.mapData = MapData{
      {LocationData{2, 40, Faction::Bandits, true, 3, 9}, LocationData{77, -200, Faction::Military, true, 6, 1}}};
  dataDir.Write("save.json", GameDataJson::Write(data));
  Restart();
  EXPECT_EQ(Backpack()[0], "knife_rusty");
  EXPECT_EQ(Backpack()[1], "_");
  // The player fills the unresolved item's slot; the record moves to the first empty slot.
  player->inventory->SetItem(1, Item(Record("medkit_rag_bandages", 1)));
  ASSERT_TRUE(SaveAndLoadManager::Instance->SaveGame());
  const GameDataJson::ReadResult read = GameDataJson::Read(SaveText());
  ASSERT_TRUE(read.data);
  const auto& items = read.data->inventoryData->items;
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[1].baseDataId, "medkit_rag_bandages");
  EXPECT_EQ(items[2], lost);
  EXPECT_EQ(items[3].baseDataId, "no_such_either");
  EXPECT_EQ(read.data->equipmentData->slots[0], lostWorn);
  const auto& places = read.data->mapData->locations;
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[3].id, 77);
  EXPECT_EQ(places[3].explorationLevel, 6);
  EXPECT_EQ(read.data->playerData->playerClassKey, "Lamplighter");
  // Saved again, nothing moves.
  const std::string once = SaveText();
  Restart();
  ASSERT_TRUE(SaveAndLoadManager::Instance->SaveGame());
  EXPECT_EQ(SaveText(), once);
}

// The largest numbers a save can hold load into their ranges, and play goes on from them with no
// overflow, no NaN and no infinity (the asan build runs this under UBSan, which stops on any
// undefined arithmetic).
TEST_F(SaveSafety, ASaveOfExtremesPlaysOnWithinBounds) {
  Build();
  ItemInstanceData worn = Record("rifle_heron", INT_MAX);
  for (float* value : {&worn.spread, &worn.durability, &worn.defPrice, &worn.rolledRarity, &worn.rolledLife,
                       &worn.rolledAccuracy, &worn.rolledDamage, &worn.rolledCritChance, &worn.rolledCritMultiplier,
                       &worn.rolledProtectionVsBullets, &worn.rolledProtectionVsMutants,
                       &worn.rolledRadiationProtection, &worn.rolledExplosionProtection, &worn.rolledStamina})
    *value = FLT_MAX;
  worn.affixes = {{"AddDamage", FLT_MAX, "I"}, {"IncreaseDamage", FLT_MAX, "I"}};
  ItemInstanceData vest = Record("vest_fishing", INT_MAX);
  vest.rolledLife = -FLT_MAX;
  vest.rolledSlots = INT_MAX;
  GameData data;
  data.playerData = PlayerData{
      "",       FLT_MAX, -FLT_MAX,
      1e30f,    -50,     UpgradeKitStorageData{std::vector<UpgradeKitEntryData>{{ItemRarity::Rare, INT_MAX}}},
      "Hunter", 1};
  data.equipmentData = EquipmentData{{{}, vest, {}, {}, {}, {}, {}, worn}};
  data.inventoryData = InventoryData{{worn, vest}};
  data.mapData = MapData{{LocationData{1, INT_MAX, Faction::Neutral, true, INT_MAX, INT_MAX},
                          LocationData{2, INT_MIN, Faction::Bandits, true, INT_MIN, INT_MIN}}};
  dataDir.Write("save.json", GameDataJson::Write(data));
  dataDir.Write("exploration_state.json",
                kBom + R"({"currentLocationId":1,"targetLocationId":2,"stepsToTarget":2147483647,
      "stepsTotalToTarget":-2147483648,"mode":2,"safeStepCounter":2147483647})");
  Restart();
  ASSERT_TRUE(SaveAndLoadManager::Instance->IsSaveLoaded());
  EXPECT_EQ(player->currentRadiation, 0.0f);
  EXPECT_LE(player->currentHealth, player->TotalStats().maxHealth);
  EXPECT_GT(player->equipment->GetAverageEquippedItemLevel(), 0.0f);
  EXPECT_EQ(MoneyDisplayUI::Format(player->currentMoney), "999\u202F999\u202F995\u202F904");

  // Play on: steps at the place whose counts stood at the limit, a fight, a trip, a pause.
  for (int i = 0; i < 5; ++i) {
    At(1)->MakeStep(*player);
    player->TakeDamage(1.0f);
    player->AddStamina(1.0f);
    player->AddMoney(1.0f);
  }
  EXPECT_GE(At(1)->explorationLevel, 0);
  EXPECT_GE(At(1)->explorationSteps, 0);
  const CharacterStats total = player->TotalStats();
  for (float value : {total.maxHealth, total.maxStamina, total.damage, player->currentHealth, player->currentStamina})
    EXPECT_TRUE(std::isfinite(value)) << value;
  engine->Pause(true);
  const GameDataJson::ReadResult read = GameDataJson::Read(SaveText());
  ASSERT_TRUE(read.data);
  EXPECT_TRUE(std::isfinite(read.data->playerData->currentMoney));
  EXPECT_GE(read.data->mapData->locations[1].explorationLevel, 0);
}

}  // namespace
}  // namespace ash::test
