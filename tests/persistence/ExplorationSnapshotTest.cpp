/*
 * Checks the exploration snapshot at two levels: the text that ExplorationStateJson writes and
 * reads on its own, and the file exploration_state.json as the running game saves, restores, sets
 * aside and deletes it. The text tests need no world. The game tests share the SaveWorld fixture,
 * where Build starts a game, a pause or SaveExplorationLight writes the snapshot, and Restart
 * makes a new start read it back. A snapshot therefore has to be on disk before Restart, and
 * locations are looked up again with At afterwards.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SaveWorld.h"
#include "core/Localization.h"
#include "persistence/ExplorationStateJson.h"
#include "persistence/SaveRanges.h"
#include "platform/ui/Widgets.h"

namespace ash::test {
namespace {

// The three bytes of the UTF-8 byte order mark. Being a std::string, it lets the expected texts be
// joined to raw literals with +.
const std::string kMark = "\xEF\xBB\xBF";

// --- the file's text ----------------------------------------------------------------------------

TEST(ExplorationSnapshotText, IsOneLineOfJsonInFieldOrderAfterTheByteOrderMark) {
  // The initialiser follows the field order of the JSON, so each number can be matched by
  // position: 2, 3, 5, 9, then the mode (Traveling is written as 2), then 4.
  ExplorationManagerState state{2, 3, 5, 9, ExplorationMode::Traveling, 4};
  EXPECT_EQ(
      ExplorationStateJson::Write(state),
      kMark +
          R"({"currentLocationId":2,"targetLocationId":3,"stepsToTarget":5,"stepsTotalToTarget":9,"mode":2,"safeStepCounter":4})");
  state.mode = ExplorationMode::Exploring;  // a passing state: stored as Idle
  // Only the mode is translated on writing. The target -1 and the step counts 5 and 9 go out
  // unchanged even though the mode becomes 0; whether they make a trip is decided at the restore.
  state.targetLocationId = -1;
  EXPECT_EQ(
      ExplorationStateJson::Write(state),
      kMark +
          R"({"currentLocationId":2,"targetLocationId":-1,"stepsToTarget":5,"stepsTotalToTarget":9,"mode":0,"safeStepCounter":4})");
}

// Reading is lenient about layout, key order and absent keys, but strict about syntax, the outer
// type and the type of a value. Failures come back as an error text with no state.
TEST(ExplorationSnapshotText, ReadsWithOrWithoutTheMarkAndMissingKeysAreZero) {
  struct Case {
    const char* what;
    std::string text;
    // Selects which of the next two fields counts: expected when the text can be read, error when
    // it cannot.
    bool read;
    ExplorationManagerState expected;
    std::string error;
  };
  const std::string full =
      R"({"currentLocationId":2,"targetLocationId":3,"stepsToTarget":5,"stepsTotalToTarget":9,"mode":2,"safeStepCounter":4})";
  const Case cases[] = {
      {"with the mark", kMark + full, true, {2, 3, 5, 9, ExplorationMode::Traveling, 4}, ""},
      {"without it", full, true, {2, 3, 5, 9, ExplorationMode::Traveling, 4}, ""},
      {"indented and reordered",
       "{\n \"mode\": 2,\n \"currentLocationId\": 2\n}",
       true,
       {2, 0, 0, 0, ExplorationMode::Traveling, 0},
       ""},
      {"only some keys: a missing target reads as 0",
       kMark + R"({"currentLocationId":3,"stepsToTarget":4})",
       true,
       {3, 0, 4, 0, ExplorationMode::Idle, 0},
       ""},
      {"an empty record", "{}", true, {0, 0, 0, 0, ExplorationMode::Idle, 0}, ""},
      {"malformed", kMark + R"({"currentLocationId":)", false, {}, "[json.exception.parse_error.101]"},
      {"empty", "", false, {}, "[json.exception.parse_error.101]"},
      {"no record", "[1,2]", false, {}, "the file holds array, not a record"},
      {"a wrong type", R"({"stepsToTarget":"far"})", false, {}, "stepsToTarget: expected a number, found string"},
  };
  for (const Case& c : cases) {
    const ExplorationStateJson::ReadResult parsed = ExplorationStateJson::Read(c.text);
    // An assertion rather than an expectation, because the branch below dereferences the state and
    // must not do so when it is empty.
    ASSERT_EQ(parsed.state.has_value(), c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(*parsed.state, c.expected) << c.what;
    } else {
      // Only the start is compared, since the JSON library appends the position and details of the
      // parse error after its id.
      EXPECT_TRUE(parsed.error.starts_with(c.error)) << c.what << ": " << parsed.error;
    }
  }
  // Out-of-range and fractional numbers are adjusted, not refused: 1e12 stops at INT_MAX and -7.5
  // loses its fraction, giving -7. Each adjustment leaves one note, hence two. The negative count
  // survives here; raising it to 0 is left to the restore.
  const auto big = ExplorationStateJson::Read(R"({"stepsToTarget":1e12,"safeStepCounter":-7.5})");
  ASSERT_TRUE(big.state);
  EXPECT_EQ(big.state->stepsToTarget, INT_MAX);
  EXPECT_EQ(big.state->safeStepCounter, -7);
  EXPECT_EQ(big.notes.size(), 2u);
}

// --- in the game --------------------------------------------------------------------------------

class ExplorationSnapshot : public SaveWorld {
 protected:
  // Restores a snapshot of the given text into a fresh start of the small game, at location 1.
  // A snapshot is applied only beside a save, so an empty one is written when there is none.
  void RestoreFrom(const std::string& text) {
    // A save already on disk is kept, so a test can plant its own broken save.json before calling
    // this.
    if (!SaveExists()) dataDir.Write("save.json", "{}");
    dataDir.Write("exploration_state.json", text);
    Restart();
  }
};

TEST_F(ExplorationSnapshot, NoFileMeansNoSnapshotAndNoWarning) {
  Build();
  // Starts out holding a value, so the check below proves that TryLoad empties it when there is no
  // file.
  std::optional<ExplorationManagerState> state = ExplorationManagerState{};
  EXPECT_FALSE(ExplorationQuickSave::TryLoad(state));
  EXPECT_FALSE(state.has_value());
  for (const auto& line : log->Lines()) EXPECT_FALSE(line.text.starts_with("[ExplorationQuickSave]")) << line.text;
  EXPECT_EQ(exploration->currentLocation, At(1));
  EXPECT_EQ(exploration->targetLocation, nullptr);
}

TEST_F(ExplorationSnapshot, ATripUnderWayWhenTheAppIsLeftIsThereAfterARestart) {
  Build();
  exploration->SetTargetLocation(At(3), 7);
  // Set after the target so that steps left (4) and total (7) differ; a mix-up of the two would
  // show in the file and after the restart.
  exploration->stepsToTarget = 4;
  exploration->safeStepCounter = 6;
  // Pausing writes the save as well as the snapshot. The expected saveMark is computed from the
  // save's text as it stands after the pause, which ties the two files together.
  engine->Pause(true);
  ASSERT_TRUE(SnapshotExists());
  EXPECT_EQ(
      dataDir.Read("exploration_state.json"),
      kMark +
          R"({"currentLocationId":1,"targetLocationId":3,"stepsToTarget":4,"stepsTotalToTarget":7,"mode":2,"safeStepCounter":6,"saveMark":")" +
          SaveAndLoadManager::ContentMark(SaveText()) + R"("})");

  Restart();
  EXPECT_EQ(exploration->currentLocation, At(1));
  EXPECT_EQ(exploration->targetLocation, At(3));
  EXPECT_EQ(exploration->stepsToTarget, 4);
  EXPECT_EQ(exploration->stepsTotalToTarget, 7);
  EXPECT_EQ(exploration->mode, ExplorationMode::Traveling);
  EXPECT_EQ(exploration->safeStepCounter, 6);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[Exploration] Restored: cur=1, tgt=3, steps=4/7, mode=Traveling"));
}

// What the restore accepts of a snapshot: a target that exists, differs from the current place
// and has steps left; counts clamped from below; an unknown place falls back to the player's.
TEST_F(ExplorationSnapshot, TheRestoreClampsWhatTheFileHolds) {
  struct Case {
    const char* what;
    std::string json;
    int current;
    int target;  // 0: no trip
    int steps, total, safe;
  };
  // None of these texts has a saveMark, and they are still applied. Absent counts read as 0 before
  // the rules run: steps 5 with total 1 give 5/5, and steps 2 with no total give 2/2. Without a
  // valid trip both counts are reset to 0. There is an upper limit too: 1e12 steps end at
  // SaveRanges::kMaxCount for both counts.
  const Case cases[] = {
      {"a trip",
       R"({"currentLocationId":2,"targetLocationId":3,"stepsToTarget":3,"stepsTotalToTarget":8,"safeStepCounter":2})",
       2, 3, 3, 8, 2},
      {"a total below the steps left is raised to them",
       R"({"currentLocationId":2,"targetLocationId":3,"stepsToTarget":5,"stepsTotalToTarget":1})", 2, 3, 5, 5, 0},
      {"no steps left: no trip",
       R"({"currentLocationId":2,"targetLocationId":3,"stepsToTarget":0,"stepsTotalToTarget":8})", 2, 0, 0, 0, 0},
      {"negative steps: no trip", R"({"currentLocationId":2,"targetLocationId":3,"stepsToTarget":-4})", 2, 0, 0, 0, 0},
      {"the target is where the player is", R"({"currentLocationId":3,"targetLocationId":3,"stepsToTarget":2})", 3, 0,
       0, 0, 0},
      {"a target not on the map", R"({"currentLocationId":2,"targetLocationId":9,"stepsToTarget":2})", 2, 0, 0, 0, 0},
      {"no target key: id 0, which the map does not have", R"({"currentLocationId":2,"stepsToTarget":2})", 2, 0, 0, 0,
       0},
      {"a place not on the map: the player's", R"({"currentLocationId":42,"targetLocationId":2,"stepsToTarget":2})", 1,
       2, 2, 2, 0},
      {"a negative safe count", R"({"currentLocationId":1,"safeStepCounter":-5})", 1, 0, 0, 0, 0},
      {"huge steps", R"({"currentLocationId":1,"targetLocationId":2,"stepsToTarget":1e12})", 1, 2,
       SaveRanges::kMaxCount, SaveRanges::kMaxCount, 0},
  };
  for (const Case& c : cases) {
    RestoreFrom(kMark + c.json);
    EXPECT_EQ(exploration->currentLocation, At(c.current)) << c.what;
    // The restore moves the player along with the exploration state; the two must agree on the
    // place.
    EXPECT_EQ(player->currentLocation, At(c.current)) << c.what;
    EXPECT_EQ(exploration->targetLocation, c.target ? At(c.target) : nullptr) << c.what;
    EXPECT_EQ(exploration->mode, c.target ? ExplorationMode::Traveling : ExplorationMode::Idle) << c.what;
    EXPECT_EQ(exploration->stepsToTarget, c.steps) << c.what;
    EXPECT_EQ(exploration->stepsTotalToTarget, c.total) << c.what;
    EXPECT_EQ(exploration->safeStepCounter, c.safe) << c.what;
  }
}

TEST_F(ExplorationSnapshot, AnUnreadableSnapshotIsMovedAsideAndThePlayerStartsFromTheirLocation) {
  Build();
  const std::string broken = kMark + R"({"currentLocationId":2,"targetLoc)";
  RestoreFrom(broken);
  bool warned = false;
  for (const auto& line : log->Lines())
    warned |=
        line.level == LogLevel::Warning && line.text.starts_with("[ExplorationQuickSave] Load failed: [json.exception");
  EXPECT_TRUE(warned);
  EXPECT_FALSE(SnapshotExists());
  const std::vector<std::string> aside = FilesStartingWith("exploration_state.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  // The kept file must hold the same bytes as the broken one, mark included.
  EXPECT_EQ(dataDir.Read(aside[0]), broken);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ExplorationQuickSave] Нечитабельний знімок дослідження відкладено: " +
                                                   (dataDir / aside[0]).string()));
  EXPECT_EQ(Find("**/Banner/MessageText")->GetComponent<Label>()->text,
            Localization::GetLocalisedValue("_exploration_state_unreadable_kept"));
  EXPECT_EQ(exploration->currentLocation, At(1));
  EXPECT_EQ(exploration->targetLocation, nullptr);

  // The next leave writes a fresh snapshot beside the kept one.
  engine->Pause(true);
  EXPECT_TRUE(SnapshotExists());
  EXPECT_EQ(dataDir.Read(aside[0]), broken);
}

// Both files are set aside, but there is one banner text, and the message about the save takes
// precedence over the one about the snapshot.
TEST_F(ExplorationSnapshot, WhenTheSaveItselfWasUnreadableItsBannerIsTheOneShown) {
  Build();
  dataDir.Write("save.json", "{");
  RestoreFrom("{");
  EXPECT_EQ(FilesStartingWith("save.corrupt-").size(), 1u);
  EXPECT_EQ(FilesStartingWith("exploration_state.corrupt-").size(), 1u);
  EXPECT_EQ(Find("**/Banner/MessageText")->GetComponent<Label>()->text,
            Localization::GetLocalisedValue("_save_unreadable_kept"));
}

TEST_F(ExplorationSnapshot, ASnapshotThatFailsAtAnyWriteStepLeavesTheOldOne) {
  Build();
  exploration->SetTargetLocation(At(2), 5);
  exploration->SaveExplorationLight();
  const std::string old = dataDir.Read("exploration_state.json");
  // Makes the state in memory differ from the file. Without it a write that wrongly succeeded
  // could produce the same bytes and go unnoticed.
  exploration->CancelTravel();
  for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Sync, WriteStep::Close,
                            WriteStep::Rename, WriteStep::SyncDirectory}) {
    // Drops the warning of the previous round, which would otherwise satisfy this round's check.
    log->Clear();
    // The hook answers false for the one failing step and true for the others, so the write gets
    // exactly that far.
    DataStorage::Instance().faultHook = [failing](WriteStep step) { return step != failing; };
    exploration->SaveExplorationLight();
    DataStorage::Instance().faultHook = nullptr;
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ExplorationQuickSave] Save failed: could not write " +
                                                     (dataDir / "exploration_state.json").string()))
        << WriteStepName(failing);
    // Holds for SyncDirectory as well, the step listed after Rename: the old text must be there
    // even then.
    EXPECT_EQ(dataDir.Read("exploration_state.json"), old) << WriteStepName(failing);
    // No file whose name begins with a dot may be left behind by the failed write.
    EXPECT_EQ(FilesStartingWith("."), std::vector<std::string>{}) << WriteStepName(failing);
  }
  dataDir.Write("save.json", "{}");
  Restart();
  // The trip cancelled in memory is back, because the old file still describes it.
  EXPECT_EQ(exploration->targetLocation, At(2));
}

TEST_F(ExplorationSnapshot, DeleteRemovesTheFileAndMissesNothingWhenThereIsNone) {
  Build();
  // Called with no snapshot on disk; the log check at the end covers this call too, so it has to
  // pass silently.
  ExplorationQuickSave::Delete();
  exploration->SaveExplorationLight();
  ASSERT_TRUE(SnapshotExists());
  EXPECT_EQ(ExplorationQuickSave::FilePath(), dataDir / "exploration_state.json");
  ExplorationQuickSave::Delete();
  EXPECT_FALSE(SnapshotExists());
  for (const auto& line : log->Lines()) EXPECT_FALSE(line.text.starts_with("[ExplorationQuickSave]")) << line.text;
}

}  // namespace
}  // namespace ash::test
