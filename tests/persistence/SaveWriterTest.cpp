#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "SaveWorld.h"
#include "WriterGate.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveExportFile.h"
#include "persistence/SaveTransfer.h"

namespace ash::test {
namespace {

// Saves handed to the writer thread: what reaches the disk, in which order, and who waits.
class SaveWriterTest : public SaveWorld {
 protected:
  void SetUp() override {
    SaveWorld::SetUp();
    Build();
    saves = SaveAndLoadManager::Instance;
    ASSERT_NE(saves, nullptr);
  }
  // The money of a save's text; -1 when it is not a whole save.
  static float Money(const std::string& text) {
    const auto read = GameDataJson::Read(text);
    if (read.outcome != GameDataJson::ReadResult::Outcome::Read || !read.data->playerData) return -1;
    return read.data->playerData->currentMoney;
  }
  // The autosave's call: only if changed, not waiting, with the snapshot.
  bool Autosave() {
    const ExplorationManagerState state = exploration->GetState();
    return saves->Save(true, false, &state);
  }
  // The snapshot on disk, which must carry the mark of the save on disk.
  ExplorationStateJson::ReadResult Snapshot() {
    EXPECT_TRUE(SnapshotExists());
    return ExplorationStateJson::Read(dataDir.Read("exploration_state.json"));
  }

  SaveAndLoadManager* saves = nullptr;
};

// Many saves in a row: the file on disk is whole at every step, only ever gets newer, and ends
// as the last save, with the snapshot of that save beside it.
TEST_F(SaveWriterTest, UnderLoadTheFileOnlyGetsNewerAndEndsAsTheLastSave) {
  player->currentMoney = 1000;
  ASSERT_TRUE(saves->SaveGame());  // a save to replace, so that every write rotates the backups
  std::vector<float> seen;         // the money on disk at each rename; only the writer touches it
  DataStorage::Instance().faultHook = [&](WriteStep step) {
    if (step != WriteStep::Rename) return true;
    std::string why;
    const auto text = ReadRegularFile(dataDir / "save.json", SaveAndLoadManager::kMaxFileBytes, why);
    seen.push_back(text ? Money(*text) : -1);
    return true;
  };
  constexpr int kSaves = 150;
  for (int i = 1; i <= kSaves; ++i) {
    player->currentMoney = 1000.0f + static_cast<float>(i);
    exploration->safeStepCounter = i;
    ASSERT_TRUE(Autosave());
    if (i % 8 == 0) Frames(1);  // outcomes are taken in on frames, as in play
  }
  saves->Flush();
  DataStorage::Instance().faultHook = nullptr;

  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), -1.0f), 0) << "a torn or missing save was seen";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "an older save replaced a newer one";
  const std::string save = SaveText();
  EXPECT_EQ(Money(save), 1000.0f + kSaves);
  const auto snapshot = Snapshot();
  ASSERT_TRUE(snapshot.state);
  EXPECT_EQ(snapshot.state->safeStepCounter, kSaves);
  EXPECT_EQ(snapshot.saveMark, SaveAndLoadManager::ContentMark(save));
  EXPECT_EQ(saves->SaveMark(), snapshot.saveMark);
  EXPECT_FALSE(saves->SavesFailing());
  EXPECT_FALSE(saves->Writing());
  EXPECT_LE(FilesStartingWith("save.backup-").size(), static_cast<std::size_t>(SaveBackups::kKeep));
  EXPECT_EQ(FilesStartingWith(".").size(), 0u) << "temp files left behind";
}

// The save and snapshot are written into the files of the backup the rotation drops. Every backup
// keeps the texts of the save it replaced all along, also one sharing its file with the snapshot
// (saves without one link the same snapshot again and again) or with another backup (a save that
// failed after its backup was made, the next one backing up the same file): those are never
// written over. After a restart the game loads as last saved.
TEST_F(SaveWriterTest, BackupsKeepTheirTextsWhileTheRotationReusesTheirFiles) {
  struct Step {
    bool snapshot;
    bool failsAtRename;
  };
  const Step steps[] = {{true, false}, {false, false}, {false, false}, {true, true},  {true, false},  {false, false},
                        {true, false}, {true, false},  {false, false}, {false, true}, {false, false}, {true, false},
                        {true, false}, {true, false},  {false, false}, {true, false}, {true, false},  {true, false}};
  const auto current = [&](const char* name) {
    return std::filesystem::exists(dataDir / name) ? dataDir.Read(name) : std::string("-");
  };
  std::map<std::string, std::pair<std::string, std::string>> kept;  // a backup's save and snapshot
  int reused = 0;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("save " + std::to_string(i));
    const std::string save = current("save.json");
    const std::string snapshot = current("exploration_state.json");
    std::set<std::uint64_t> backupFiles;
    for (const auto& entry : SaveBackups::List())
      backupFiles.insert(DataStorage::Instance().Identity(entry.saveFile)[1]);
    player->currentMoney = 200.0f + static_cast<float>(i);
    exploration->safeStepCounter = static_cast<int>(i);
    if (steps[i].failsAtRename)
      DataStorage::Instance().faultHook = [](WriteStep step) { return step != WriteStep::Rename; };
    const ExplorationManagerState state = exploration->GetState();
    EXPECT_EQ(saves->Save(false, true, steps[i].snapshot ? &state : nullptr), !steps[i].failsAtRename);
    DataStorage::Instance().faultHook = nullptr;
    reused += backupFiles.contains(DataStorage::Instance().Identity("save.json")[1]);
    const auto list = SaveBackups::List();
    if (save != "-") {
      ASSERT_FALSE(list.empty());
      kept[list.front().saveFile] = {save, snapshot};
    }
    EXPECT_LE(list.size(), static_cast<std::size_t>(SaveBackups::kKeep));
    for (const auto& entry : list) {
      const auto it = kept.find(entry.saveFile);
      ASSERT_NE(it, kept.end()) << entry.saveFile;
      EXPECT_EQ(dataDir.Read(entry.saveFile), it->second.first) << entry.saveFile;
      EXPECT_EQ(entry.snapshotFile.empty() ? "-" : dataDir.Read(entry.snapshotFile), it->second.second)
          << entry.saveFile;
    }
    EXPECT_EQ(Money(current("save.json")), steps[i].failsAtRename ? Money(save) : player->currentMoney);
    EXPECT_EQ(FilesStartingWith("."), std::vector<std::string>{});
  }
  EXPECT_GT(reused, 0) << "no save was written into a dropped backup's file";
  Restart();
  EXPECT_EQ(player->currentMoney, 217.0f);
  EXPECT_EQ(exploration->safeStepCounter, 17);
}

// A save that brings the snapshot the disk holds from the writer's own write (a pause or close
// right after the autosave) does not write it again; one replaced or removed since is written.
TEST_F(SaveWriterTest, AnUnchangedSnapshotIsWrittenOnlyWhenTheDiskNoLongerHoldsIt) {
  const auto close = [&] {
    const ExplorationManagerState state = exploration->GetState();
    return saves->Save(false, true, &state);
  };
  player->currentMoney = 50;
  exploration->safeStepCounter = 3;
  ASSERT_TRUE(close());
  const std::string written = dataDir.Read("exploration_state.json");
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    bool rewritten;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"replaced by another text", [&] { dataDir.Write("exploration_state.json", "{}"); }, true},
      {"removed", [&] { std::filesystem::remove(dataDir / "exploration_state.json"); }, true},
      {"written by the exploration itself", [&] { exploration->SaveExplorationLight(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.meanwhile();
    const auto before = DataStorage::Instance().Identity("exploration_state.json");
    ASSERT_TRUE(close());
    EXPECT_EQ(dataDir.Read("exploration_state.json"), written);
    EXPECT_EQ(DataStorage::Instance().Identity("exploration_state.json") != before, c.rewritten);
    EXPECT_FALSE(saves->SavesFailing());
  }
  Restart();
  EXPECT_EQ(exploration->safeStepCounter, 3);
}

// While a write is under way, the next saves wait their turn and the latest wins: a save that
// changed nothing brings only its snapshot, and the changed save that waited before it is kept.
TEST_F(SaveWriterTest, TheLatestWaitingSaveWinsAndKeepsTheSaveItReplaced) {
  player->currentMoney = 10;
  {
    WriterGate gate;
    ASSERT_TRUE(Autosave());  // held at the gate: the frame thread goes on
    gate.AwaitHeld();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "save.json")) << "the autosave wrote on the frame thread";
    player->currentMoney = 20;
    exploration->safeStepCounter = 4;
    ASSERT_TRUE(Autosave());  // waits its turn
    exploration->safeStepCounter = 7;
    ASSERT_TRUE(Autosave());  // the save is unchanged: only a snapshot, which replaces the waiting one
    EXPECT_TRUE(saves->Writing());
    gate.Open();
    saves->Flush();
    EXPECT_FALSE(saves->Writing());
  }
  const std::string save = SaveText();
  EXPECT_EQ(Money(save), 20.0f);
  const auto snapshot = Snapshot();
  ASSERT_TRUE(snapshot.state);
  EXPECT_EQ(snapshot.state->safeStepCounter, 7);
  EXPECT_EQ(snapshot.saveMark, SaveAndLoadManager::ContentMark(save));
}

// What reads or replaces the files right after a save that did not wait sees that save.
TEST_F(SaveWriterTest, WhatReadsTheFilesWaitsForTheWriter) {
  const std::filesystem::path documents = dataDir.Path() / "Documents";
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  struct Case {
    const char* reader;
    std::function<void()> check;  // runs right after a save of 20 handed on over one of 10
  };
  const Case cases[] = {
      {"loading",
       [&] {
         player->currentMoney = 30;  // not saved: the load brings back what was
         saves->LoadGame();
         EXPECT_EQ(player->currentMoney, 20.0f);
       }},
      {"the backups list",
       [&] {
         const auto list = SaveBackups::List();
         ASSERT_FALSE(list.empty());
         EXPECT_EQ(Money(dataDir.Read(list.front().saveFile)), 10.0f);  // the save replaced
         EXPECT_EQ(Money(dataDir.Read("save.json")), 20.0f);
       }},
      {"export",
       [&] {
         const auto outcome = SaveTransfer::Export();
         ASSERT_TRUE(outcome.ok);
         const auto read =
             SaveExportFile::Read(dataDir.Read(std::filesystem::relative(outcome.path, dataDir.Path()).string()));
         ASSERT_TRUE(read.ok);
         EXPECT_EQ(Money(read.save), 20.0f);
         std::filesystem::remove(outcome.path);
       }},
      {"deleting the save",
       [&] {
         saves->DeleteSave();
         EXPECT_FALSE(std::filesystem::exists(dataDir / "save.json"));
       }},
      {"the snapshot written alone",
       [&] {
         exploration->SaveExplorationLight();
         EXPECT_EQ(Snapshot().saveMark, SaveAndLoadManager::ContentMark(dataDir.Read("save.json")));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    player->currentMoney = 10;
    ASSERT_TRUE(saves->SaveGame());
    {
      SlowWriter slow(std::chrono::milliseconds(40));
      player->currentMoney = 20;
      const ExplorationManagerState state = exploration->GetState();
      ASSERT_TRUE(saves->Save(false, false, &state));
      c.check();
    }
    for (const auto& name : FilesStartingWith("save.backup-")) std::filesystem::remove(dataDir / name);
  }
  unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace ash::test
