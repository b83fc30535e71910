/*
 * Plays a game in a small test world, saves it to save.json, builds the world again over the same
 * data folder and checks what came back. Loading happens while the world starts, so a test that
 * supplies its own save.json writes it before Restart and then reads the new log and the new
 * objects. Other tests feed in broken, partial or extreme files, make single write steps fail, or
 * leave out parts of the world. The last fixture adds a class manager, to check that a new game is
 * not written before its class is chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "SaveWorld.h"
#include "core/Localization.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveJsonReader.h"
#include "persistence/SaveRanges.h"
#include "platform/io/CorruptFileKeeper.h"
#include "platform/ui/Widgets.h"
#include "player/ClassManager.h"

namespace ash::test {
namespace {

// Play and ExpectPlayed are a pair: one sets a game, the other checks it after a restart. A value
// checked in ExpectPlayed must be changed in both.
class SaveAndLoad : public SaveWorld {
 protected:
  // A game under way: every saved field away from the scene's values.
  void Play() {
    player->characterName = "Kestrel";
    // 55.5 and 987.25 are sums of powers of two, so a float holds them exactly and ExpectPlayed
    // can compare without a tolerance.
    player->currentHealth = 55.5f;
    player->currentStamina = -3;  // stamina may go below 0
    player->currentMoney = 987.25f;
    player->currentRadiation = 42;
    player->playerClass = PlayerClass::Hunter;
    player->currentLocation = At(3);
    player->upgradeKits.AddKit(ItemRarity::Rare, 4);
    player->upgradeKits.AddKit(ItemRarity::Mystic, 1);
    ItemInstanceData vest = Record("vest_plated_rig", 9);
    vest.rolledSlots = 2;
    vest.durability = 85;
    // 1.4 has no exact binary form, so the equality in ExpectPlayed also requires the file to
    // carry enough digits to give back the same value.
    vest.affixes = {{"AddSlot", 1.4f, "III"}};
    // The vest goes on before the backpack is filled: indexes 4 and 6 below lie past the four base
    // slots and exist only through its bonus.
    player->equipment->SetItem(5, Item(vest));
    player->equipment->SetItem(7, Item(Record("rifle_heron", 5)));
    ItemInstanceData knife = Record("knife_rusty", 1);
    knife.locked = true;
    player->inventory->SetItem(0, Item(knife));
    player->inventory->SetItem(4, Item(Record("medkit_rag_bandages", 1)));
    player->inventory->SetItem(6, Item(Record("detector_tin_clicker", 2)));
    // The fields are positional: id first, then safety rating, faction and, last, exploration
    // steps. 1400 stays under the upper bound of 1500, so loading must not change it.
    At(1)->ApplySaveData({1, 1400, Faction::Military, true, 5, 44});
    At(2)->ApplySaveData({2, -1300, Faction::Hunters, true, 1, 0});
    At(3)->ApplySaveData({3, 60, Faction::Scientists, true, 0, 8});
  }
  void ExpectPlayed() {
    EXPECT_EQ(player->characterName, "Kestrel");
    EXPECT_EQ(player->currentHealth, 55.5f);
    EXPECT_EQ(player->currentStamina, -3.0f);
    EXPECT_EQ(player->currentMoney, 987.25f);
    EXPECT_EQ(player->currentRadiation, 42.0f);
    EXPECT_EQ(player->playerClass, PlayerClass::Hunter);
    // At looks the place up in the current world, so this pointer comparison proves that the saved
    // key was resolved to the new world's object.
    EXPECT_EQ(player->currentLocation, At(3));
    // Play sets only the player's location; the exploration's own pointer has to be brought in
    // line by the load.
    EXPECT_EQ(exploration->currentLocation, At(3));
    EXPECT_EQ(player->upgradeKits.GetCount(ItemRarity::Rare), 4.0f);
    EXPECT_EQ(player->upgradeKits.GetCount(ItemRarity::Mystic), 1.0f);
    EXPECT_EQ(Worn(), (std::vector<std::string>{"_", "_", "_", "_", "_", "vest_plated_rig", "_", "rifle_heron", "_",
                                                "_", "_", "_", "_", "_", "_"}));
    // The next check dereferences the slot, so a null must stop here. ASSERT returns from this
    // helper only; the calling test goes on.
    ASSERT_NE(player->equipment->slots[5], nullptr);
    EXPECT_EQ(player->equipment->slots[5]->ToSaveData().affixes,
              (std::vector<RolledAffixData>{{"AddSlot", 1.4f, "III"}}));
    // 4 base slots + 3 from the vest: 2 of its own and 1.4 from its affix, rounded down.
    EXPECT_EQ(Backpack(), (std::vector<std::string>{"knife_rusty", "_", "_", "_", "medkit_rag_bandages", "_",
                                                    "detector_tin_clicker"}));
    EXPECT_TRUE(player->inventory->items[0]->locked);
    EXPECT_EQ(At(1)->GetSaveData().safetyRating, 1400);
    // The level is derived from the rating. Comparing with the function and not with a fixed level
    // keeps this valid if the thresholds move.
    EXPECT_EQ(At(1)->safetyLevel, SafetyLevelFromRating(1400));
    EXPECT_EQ(At(2)->faction, Faction::Hunters);
    EXPECT_EQ(At(3)->explorationSteps, 8);
  }
};

TEST_F(SaveAndLoad, AGameSavedAndLoadedInANewRunIsTheSameGame) {
  Build();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[SaveAndLoadManager] No save file found!"));
  EXPECT_FALSE(SaveAndLoadManager::Instance->IsSaveLoaded());
  Play();
  SaveAndLoadManager::Instance->SaveGame();
  // Taken before the restart as the reference for the second save below.
  const std::string saved = SaveText();

  Restart();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[SaveAndLoadManager] Game loaded."));
  EXPECT_TRUE(SaveAndLoadManager::Instance->IsSaveLoaded());
  // Restart begins a fresh log, or the warning from Build would fail this loop. One warning, such
  // as a value brought into range or an unknown item, is enough to fail the round trip.
  for (const auto& line : log->Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  ExpectPlayed();
  // The loaded game writes the same file again.
  SaveAndLoadManager::Instance->SaveGame();
  // The text must match exactly, which also covers fields ExpectPlayed does not look at, such as
  // the vest's durability. Nothing that varies between runs, such as a time stamp, can go into the
  // file without breaking this.
  EXPECT_EQ(SaveText(), saved);
}

// Each section names something that does not exist, so each leaves its own line in the log, and
// the positions of those lines give the order of the steps.
TEST_F(SaveAndLoad, SectionsAreAppliedPlayerEquipmentBackpackMap) {
  Build();
  GameData data;
  data.playerData.emplace().currentLocationKey = 91;
  data.equipmentData = EquipmentData{{Record("no_such_worn", 1)}};
  data.inventoryData = InventoryData{{Record("no_such_carried", 1)}};
  data.mapData = MapData{{LocationData{92}}};
  dataDir.Write("save.json", GameDataJson::Write(data));
  Restart();
  const std::vector<std::string> texts = log->Texts();
  // Gives the index of a line, or texts.size() when it is absent, which is larger than the index
  // of a line that was found.
  auto at = [&](const std::string& line) { return std::find(texts.begin(), texts.end(), line) - texts.begin(); };
  // This local hides the fixture's player, which is why the member is reached through this->
  // further down.
  const auto player = at("Location with id 91 not found!");
  const auto equipment = at("[Equipment] Base item not found for ID: no_such_worn. Slot 0 залишено порожнім.");
  const auto backpack = at("Base item not found for ID: no_such_carried");
  const auto map = at("Location with id 92 not found!");
  const auto loaded = at("[SaveAndLoadManager] Game loaded.");
  // Proves that the last line exists. The chain below then proves the others too: a missing one
  // would have the index texts.size() and could not be less than its successor.
  ASSERT_LT(loaded, static_cast<long>(texts.size()));
  EXPECT_LT(player, equipment);
  EXPECT_LT(equipment, backpack);
  EXPECT_LT(backpack, map);
  EXPECT_LT(map, loaded);
  EXPECT_EQ(this->player->currentLocation, nullptr);  // no such place: the player has none
  // With no current place the gathered key is 1, not the unknown 91 from the file.
  EXPECT_EQ(SaveAndLoadManager::GatherGameData().playerData->currentLocationKey, 1);
}

TEST_F(SaveAndLoad, APartialFileChangesOnlyWhatItHolds) {
  // Two starts with the same draws: the first shows what the map's start rolls.
  Random::SetSource(std::make_shared<SeededRandom>(99));
  Build();
  // Copied out by value, because Restart replaces the places these came from.
  const LocationData first = At(1)->GetSaveData();
  const LocationData third = At(3)->GetSaveData();
  // Build has already used up draws from the first source. Without a new one with the same seed
  // the second start would continue the sequence and roll other values.
  Random::SetSource(std::make_shared<SeededRandom>(99));
  // Enums are stored as numbers: rarity 3 is checked as Epic and faction 5 as Hunters below. The
  // backpack and equipment sections are left out on purpose.
  dataDir.Write("save.json", R"({"playerData":{"currentMoney":5,"upgradeKits":{"kits":[{"rarity":3,"count":2}]}},
    "mapData":{"locations":[{"id":2,"safetyRating":-900,"faction":5}]}})");
  Restart();
  EXPECT_EQ(player->currentMoney, 5.0f);
  // A section that is present is applied whole, so health drops to 0. A section that is absent
  // changes nothing, as the backpack check at the end shows.
  EXPECT_EQ(player->currentHealth, 0.0f);  // a missing key is its default
  EXPECT_EQ(player->characterName, "");
  EXPECT_EQ(player->playerClass, PlayerClass::Stalker);  // "" is no class: the scene's stays
  EXPECT_EQ(player->upgradeKits.GetCount(ItemRarity::Epic), 2.0f);
  // The file lists one kit, yet all seven entries must remain: loading fills in the counts and
  // does not replace the list by the shorter one.
  EXPECT_EQ(player->upgradeKits.GetAll().size(), 7u);
  EXPECT_EQ(At(2)->safetyRating, -900);
  EXPECT_EQ(At(2)->faction, Faction::Hunters);
  // The other places keep the ratings and factions rolled at this start.
  EXPECT_EQ(At(1)->safetyRating, first.safetyRating);
  EXPECT_EQ(At(1)->faction, first.faction);
  EXPECT_EQ(At(3)->safetyRating, third.safetyRating);
  EXPECT_EQ(At(3)->faction, third.faction);
  EXPECT_EQ(Backpack(), (std::vector<std::string>{"_", "_", "_", "_"}));  // no backpack section
}

TEST_F(SaveAndLoad, MissingOwnersAreWarnedAboutAndTheRestStillLoads) {
  struct Case {
    WorldParts parts;
    std::vector<std::string> warnings;
  };
  // The lists are exact and in load order. Equipment and backpack are reached through the player,
  // so leaving out the player alone gives three warnings.
  const Case cases[] = {
      {{.map = false}, {"[SaveAndLoadManager] Map is null, cannot load map data."}},
      {{.equipment = false}, {"[SaveAndLoadManager] Equipment is null, cannot load equipment."}},
      {{.backpack = false, .equipment = false},
       {"[SaveAndLoadManager] Equipment is null, cannot load equipment.",
        "[SaveAndLoadManager] Inventory is null, cannot load inventory."}},
      {{.player = false},
       {"[SaveAndLoadManager] Player is null, cannot load player data.",
        "[SaveAndLoadManager] Equipment is null, cannot load equipment.",
        "[SaveAndLoadManager] Inventory is null, cannot load inventory."}},
  };
  Build();
  Play();
  SaveAndLoadManager::Instance->SaveGame();
  for (const Case& c : cases) {
    Restart(c.parts);
    std::vector<std::string> warnings;
    for (const auto& line : log->Lines()) {
      // Other components may warn about the missing parts as well; only the manager's own lines
      // are compared.
      if (line.level == LogLevel::Warning && line.text.starts_with("[SaveAndLoadManager]"))
        warnings.push_back(line.text);
    }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_TRUE(log->Contains("[SaveAndLoadManager] Game loaded."));
    // In the last case there is no player and in the first no map, so each is checked only where
    // it was built.
    if (player) {
      EXPECT_EQ(player->currentMoney, 987.25f);
    }
    if (map) {
      EXPECT_EQ(At(1)->safetyRating, 1400);
    }
  }
}

// A file that cannot be read is kept under a time-stamped name before the next save can replace
// it, and the player is told; the game goes on from the scene's values.
TEST_F(SaveAndLoad, AnUnreadableFileIsMovedAsideKeptWholeAndReported) {
  struct Case {
    const char* what;
    // A std::string and not a C string, since one case holds a zero byte.
    std::string content;
    std::string error;  // the start of the logged error
  };
  // The binary case passes its length, 12: four raw bytes plus the eight of " garbage". Without it
  // the string would end at the leading zero byte. The text null is valid JSON, so it gets past
  // the parser and has an error of its own.
  const Case cases[] = {
      {"truncated", R"({"playerData":{"characterName":"Kes)",
       "[SaveAndLoadManager] Failed to load save: [json.exception.parse_error"},
      {"empty", "", "[SaveAndLoadManager] Failed to load save: [json.exception.parse_error"},
      {"binary", std::string("\x00\x01\xFF\xFE garbage", 12),
       "[SaveAndLoadManager] Failed to load save: [json.exception.parse_error"},
      {"no record", "null", "[SaveAndLoadManager] Failed to parse save file!"},
      {"a wrong type", R"({"playerData":{"currentMoney":5},"mapData":{"locations":[{"id":"one"}]}})",
       "[SaveAndLoadManager] Failed to load save: mapData.locations[0].id: expected a number, found string"},
  };
  for (const Case& c : cases) {
    // The prefix also matches files set aside by the previous case, which would otherwise spoil
    // the count of one below.
    for (const std::string& name : FilesStartingWith("save")) std::filesystem::remove(dataDir / name);
    dataDir.Write("save.json", c.content);
    Restart();
    bool errorLogged = false;
    for (const auto& line : log->Lines())
      errorLogged |= line.level == LogLevel::Error && line.text.starts_with(c.error);
    EXPECT_TRUE(errorLogged) << c.what;
    EXPECT_FALSE(log->Contains("[SaveAndLoadManager] Game loaded.")) << c.what;
    EXPECT_FALSE(SaveAndLoadManager::Instance->IsSaveLoaded()) << c.what;
    // The wrong-type case has a valid currentMoney of 5 ahead of the bad map id. Still seeing the
    // scene's 100 shows that the whole file is checked before any of it is applied.
    EXPECT_EQ(player->currentMoney, 100.0f) << c.what;  // nothing applied, not even the first section

    const std::vector<std::string> aside = FilesStartingWith("save.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << c.what;
    // The time stamp varies, so only the length is compared with a sample name. A numbered name,
    // with "-2" before the extension, would be longer and fail.
    EXPECT_EQ(aside[0].size(), std::string("save.corrupt-20261230-001501.json").size()) << aside[0];
    EXPECT_TRUE(aside[0].ends_with(".json")) << aside[0];
    EXPECT_EQ(dataDir.Read(aside[0]), c.content) << c.what;
    // The file is moved, not copied, so the name save.json is free for the next save.
    EXPECT_FALSE(SaveExists()) << c.what;
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[SaveAndLoadManager] Нечитабельний файл збереження відкладено: " +
                                                     (dataDir / aside[0]).string()))
        << c.what;
    EXPECT_EQ(Find("**/Banner/MessageText")->GetComponent<Label>()->text,
              Localization::GetLocalisedValue("_save_unreadable_kept"))
        << c.what;

    // The next save writes a new file and leaves the kept one alone.
    SaveAndLoadManager::Instance->SaveGame();
    EXPECT_TRUE(SaveExists());
    EXPECT_EQ(dataDir.Read(aside[0]), c.content) << c.what;
  }
}

TEST_F(SaveAndLoad, AnUnreadableFileNeverReplacesOneKeptEarlierInTheSameSecond) {
  Build();
  // Read before the restart, so that the names taken below cover the second in which the file is
  // set aside.
  const std::time_t now = std::time(nullptr);
  // Kept names for this second and the next, so the test does not depend on the clock's tick.
  for (std::time_t t : {now, now + 1}) dataDir.Write(CorruptFileKeeper::AsideName("save.json", t), "older");
  dataDir.Write("save.json", "{");
  Restart();
  const std::vector<std::string> aside = FilesStartingWith("save.corrupt-");
  // The two older files plus the new one; a file that replaced an older one would leave only two.
  ASSERT_EQ(aside.size(), 3u);
  int older = 0;
  for (const std::string& name : aside) older += dataDir.Read(name) == "older";
  EXPECT_EQ(older, 2);
  // The 28 characters kept are "save.corrupt-" (13) and the date and time (15); the number goes
  // between them and the extension.
  EXPECT_EQ(CorruptFileKeeper::AsideName("save.json", now, 2),
            CorruptFileKeeper::AsideName("save.json", now).substr(0, 28) + "-2.json");
}

// Values no game writes must not take the game down: what the rules bound is brought into its
// range, the backpack stays a sane size, and a list past its bound is refused whole, never cut.
TEST_F(SaveAndLoad, AbsurdNumbersLoadWithoutHarm) {
  Build();
  // The position in a list matters: the five empty slots put the vest at index 5, and the ten
  // empty items put the knife at index 10, past the four base slots.
  dataDir.Write("save.json", R"({"playerData":{"currentHealth":-5,"currentMoney":1e300,"currentLocationKey":1e15,
      "currentRadiation":-50,"upgradeKits":{"kits":[{"rarity":1,"count":-7},{"rarity":99,"count":3}]}},
    "equipmentData":{"slots":[{},{},{},{},{},
      {"baseDataId":"vest_fishing","durability":100,"rolledSlots":2000000000,"affixes":[{"key":"AddSlot","value":1e30}]}]},
    "inventoryData":{"items":[{},{},{},{},{},{},{},{},{},{},{"baseDataId":"knife_rusty","itemLvl":2147483647},{},{}]},
    "mapData":{"locations":[{"id":2,"safetyRating":99999,"explorationLevel":-3,"explorationSteps":2147483647}]}})");
  Restart();
  EXPECT_TRUE(log->Contains("[SaveAndLoadManager] Game loaded."));
  EXPECT_EQ(player->currentHealth, 0.0f);
  EXPECT_EQ(player->currentRadiation, 0.0f);
  EXPECT_EQ(player->currentMoney, SaveRanges::kMaxMoney);
  EXPECT_EQ(player->upgradeKits.GetCount(ItemRarity::Uncommon), 0.0f);
  // 1e15 is read as 2147483647, which is no place's id, so the player ends up with no location.
  EXPECT_EQ(player->currentLocation, nullptr);
  EXPECT_EQ(player->equipment->slots[5]->rolledSlots, SaveAndLoadManager::kMaxSlotBonus);
  // The vest's own slots and its affix are each limited to 100 before they are added: 4 + 100 +
  // 100 = 204. That leaves room for the knife at index 10.
  EXPECT_EQ(player->inventory->UpdateSlotCount(), 4 + 2 * SaveAndLoadManager::kMaxSlotBonus);
  EXPECT_EQ(player->inventory->items[10]->itemLvl, SaveRanges::kMaxLevel);
  EXPECT_EQ(At(2)->safetyRating, 1500);
  EXPECT_EQ(At(2)->explorationLevel, 0);
  EXPECT_EQ(At(2)->explorationSteps, SaveRanges::kMaxCount);
  // Each note gives the path to the value, with list indexes, or the key in the case of an affix.
  // Health and money are not listed here; they are checked by value above.
  for (const char* note :
       {"[SaveAndLoadManager] playerData.currentLocationKey: 1e+15 is out of range; read as 2147483647",
        "[SaveAndLoadManager] playerData.currentRadiation: -50 is out of range; read as 0",
        "[SaveAndLoadManager] playerData.upgradeKits.kits[0].count: -7 is out of range; read as 0",
        "[SaveAndLoadManager] inventoryData.items[10].itemLvl: 2147483647 is out of range; read as 100000",
        "[SaveAndLoadManager] mapData.locations[0].safetyRating: 99999 is out of range; read as 1500",
        "[SaveAndLoadManager] equipmentData.slots[5].rolledSlots: 2000000000 is out of range; read as 100",
        "[SaveAndLoadManager] equipmentData.slots[5].affixes.AddSlot: 1e+30 is out of range; read as 100"})
    EXPECT_TRUE(log->Contains(LogLevel::Warning, note)) << note;
}

// Lists and texts past their bounds: the file is refused and kept aside as it was, never cut.
TEST_F(SaveAndLoad, AFileBeyondTheBoundsIsKeptAsideNotCut) {
  std::string items = "[";
  // With <= the list gets kMaxBackpackSlots + 1 entries, one too many. The extra one is a real
  // item, so cutting the list to size would lose it.
  for (std::size_t i = 0; i <= GameDataJson::kMaxBackpackSlots; ++i)
    items +=
        std::string(i ? "," : "") + (i == GameDataJson::kMaxBackpackSlots ? R"({"baseDataId":"knife_rusty"})" : "{}");
  items += "]";
  const std::string cases[] = {
      R"({"inventoryData":{"items":)" + items + "}}",
      R"({"playerData":{"characterName":")" + std::string(SaveJsonReader::kMaxTextBytes + 1, 'a') + R"("}})",
  };
  for (const std::string& text : cases) {
    // Only the files set aside are cleared; save.json is overwritten by the next line.
    for (const std::string& name : FilesStartingWith("save.corrupt-")) std::filesystem::remove(dataDir / name);
    dataDir.Write("save.json", text);
    Restart();
    EXPECT_FALSE(SaveAndLoadManager::Instance->IsSaveLoaded());
    const std::vector<std::string> aside = FilesStartingWith("save.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(dataDir.Read(aside[0]), text);
    EXPECT_EQ(Find("**/Banner/MessageText")->GetComponent<Label>()->text,
              Localization::GetLocalisedValue("_save_unreadable_kept"));
  }
}

// A save interrupted at any step of the write leaves the previous file whole and loadable.
TEST_F(SaveAndLoad, ASaveThatFailsAtAnyWriteStepLeavesTheOldFile) {
  Build();
  Play();
  SaveAndLoadManager::Instance->SaveGame();
  const std::string old = SaveText();
  // Differs from the saved 987.25, so a failed save that still got through would show both in the
  // file text and in ExpectPlayed.
  player->currentMoney = 1;
  const std::string failed =
      "[SaveAndLoadManager] Failed to save game: could not write " + (dataDir / "save.json").string();
  for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Sync, WriteStep::Close,
                            WriteStep::Rename, WriteStep::SyncDirectory}) {
    // The hook is asked at each step and returning false makes that step fail, so each round
    // breaks exactly one kind of step.
    DataStorage::Instance().faultHook = [failing](WriteStep step) { return step != failing; };
    EXPECT_FALSE(SaveAndLoadManager::Instance->SaveGame()) << WriteStepName(failing);
    // The storage is shared, so the hook is removed at once and cannot affect the checks or the
    // restart below.
    DataStorage::Instance().faultHook = nullptr;
    EXPECT_TRUE(SaveAndLoadManager::Instance->SavesFailing()) << WriteStepName(failing);
    // This holds for SyncDirectory too, which is listed after Rename: a failure that late must
    // still end with the old content under save.json.
    EXPECT_EQ(SaveText(), old) << WriteStepName(failing);
    EXPECT_EQ(FilesStartingWith("."), std::vector<std::string>{}) << WriteStepName(failing);  // no temp file left
  }
  // Seven failures in a row are one line in the log; the next good save ends the warning.
  EXPECT_EQ(log->Count(failed), 1);
  // The log lines are counted before this, because the restart begins a new log.
  Restart();
  EXPECT_TRUE(log->Contains("[SaveAndLoadManager] Game loaded."));
  ExpectPlayed();
}

TEST_F(SaveAndLoad, DeleteRemovesTheFileOnlyWhenThereIsOne) {
  Build();
  // Nothing has been saved yet, so this call must neither fail nor claim in the log that it
  // deleted something.
  SaveAndLoadManager::Instance->DeleteSave();
  EXPECT_FALSE(log->Contains("[SaveAndLoadManager] Save deleted."));
  SaveAndLoadManager::Instance->SaveGame();
  ASSERT_TRUE(SaveExists());
  SaveAndLoadManager::Instance->DeleteSave();
  EXPECT_FALSE(SaveExists());
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[SaveAndLoadManager] Save deleted."));
}

TEST_F(SaveAndLoad, OnlyTheFirstManagerLivesAndItStaysAcrossSceneChanges) {
  Build();
  SaveAndLoadManager* first = SaveAndLoadManager::Instance;
  EXPECT_EQ(first->gameObject->Parent(), &GetScene().Root());
  EXPECT_TRUE(first->gameObject->dontDestroyOnLoad);
  EXPECT_EQ(first->savePath, (dataDir / "save.json").string());
  // A second manager on an object of its own. The whole object has to go, not just the component,
  // and the frame lets that happen before Find looks for it.
  BuildLayout(GetScene(), R"({"name":"Other","SaveAndLoadManager":{}})");
  Frames(1);
  EXPECT_EQ(SaveAndLoadManager::Instance, first);
  EXPECT_EQ(Find("Other"), nullptr);
}

// --- the class choice of a new game ---------------------------------------------------------

class NewGameSave : public SaveWorld {
 protected:
  void BuildWithClasses() {
    Build();
    // The picker starts inactive, so finding it active later means the class manager opened it.
    BuildLayout(GetScene(), R"({"name":"Classes","ClassManager":{"selectionPanel":"Picker"},
      "children":[{"name":"Picker","active":false}]})");
    // The class manager shows its screen when the game has loaded; here it came after the load.
    GameManager::OnGameLoaded.Raise();
    classes = ClassManager::Instance;
    picker = Find("Classes/Picker");
  }
  // Neither pointer owns its object. Both dangle once the engine is reset, until BuildWithClasses
  // looks them up again.
  ClassManager* classes = nullptr;
  GameObject* picker = nullptr;
};

TEST_F(NewGameSave, AGameIsNewUntilASaveIsLoadedAndIsNotSavedBeforeItsClassIsChosen) {
  BuildWithClasses();
  ASSERT_TRUE(classes->IsNewGame());
  ASSERT_TRUE(picker->ActiveSelf());
  // Leaving the app on the selection screen writes nothing: a save now would skip the choice,
  // and its starting kit, for good.
  engine->Pause(true);
  EXPECT_FALSE(SaveExists());
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[SaveAndLoadManager] Гру не збережено: клас персонажа ще не обрано."));

  // Stands in for the clicks on the selection screen: the class is applied and the panel closed by
  // hand.
  classes->ApplyClassToPlayer(player, PlayerClass::Scientist);
  picker->SetActive(false);
  // Resumes first, so that the second Pause(true) is again a change from running to paused, which
  // is when the game is saved.
  engine->Pause(false);
  engine->Pause(true);
  ASSERT_TRUE(SaveExists());

  // The driver was built on a reference to the engine, so it is destroyed first. The steps are
  // spelled out here because the second world needs the class manager as well.
  driver.reset();
  engine.reset();
  ResetGameState();
  engine = std::make_unique<Engine>();
  driver = std::make_unique<ScriptDriver>(*engine);
  BuildWithClasses();
  EXPECT_TRUE(SaveAndLoadManager::Instance->IsSaveLoaded());
  EXPECT_FALSE(classes->IsNewGame());
  // BuildWithClasses raises OnGameLoaded this time too, so the panel stays closed because of the
  // loaded save and not for want of the event.
  EXPECT_FALSE(picker->ActiveSelf());  // a loaded game skips the choice
  EXPECT_EQ(player->playerClass, PlayerClass::Scientist);
  EXPECT_FALSE(Backpack().empty());
  EXPECT_NE(Backpack()[0], "_");  // the starting kit came with the save
}

}  // namespace
}  // namespace ash::test
