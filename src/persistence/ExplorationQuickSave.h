#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/DataStorage.h"
#include "world/ExplorationManagerState.h"

namespace ash {

// The exploration snapshot "exploration_state.json": where the player explores, the trip under
// way and the safe-step count (the text is ExplorationStateJson's). Prepared with each save and
// marked with it, written by the save writer right after that save succeeded, and read once after
// the save is loaded. Every operation catches its own errors and reports them as warnings; a
// snapshot that cannot be read is moved aside (so the next write cannot destroy it) and the
// player is told.
//
// A snapshot belongs to its save. It is applied only when a save was loaded and its mark is that
// save's (or it has no mark, written before marks existed). With another save's mark (a process
// killed between the two writes) it is ignored: the player stands at the saved location with no
// trip under way, and the next save replaces it. With no save loaded it is not applied either;
// beside an unreadable save that was moved aside, it is moved aside too.
class ExplorationQuickSave {
 public:
  static constexpr std::string_view kFileName = "exploration_state.json";

  // The data folder joined with the file name. Looked up on each use: the folder is fixed for a
  // run of the game, but tests give every case a folder of its own.
  static std::filesystem::path FilePath();

  // Writes at once, after the save writer is done. The mark of the save on disk is stamped in.
  // With `onlyIfChanged`, nothing is written when the text is the one this run wrote last.
  static void Save(const ExplorationManagerState& state, bool onlyIfChanged = false);
  // The text to write with the save of `saveMark` (which goes to the SaveWriter with it), or none
  // when `onlyIfChanged` and it is the text this run handed on last.
  static std::optional<std::string> Prepare(const ExplorationManagerState& state, const std::string& saveMark,
                                            bool onlyIfChanged);
  // The handed-on text did not reach the disk: the next Prepare hands it on again.
  static void ForgetWritten();
  // The atomic write of a prepared text; safe on the writer thread (it touches only the storage
  // and the log). False, with a warning in the log, when it failed.
  static bool WriteText(std::string_view text);
  // WriteText in its two halves (DataStorage::Stage, whose `recycle` it passes on), with the same
  // warnings.
  static std::optional<DataStorage::StagedWrite> StageText(std::string_view text, std::string_view recycle = {});
  static bool FinishText(DataStorage::StagedWrite& staged);
  // `state` is none unless a record came out. A missing file is no snapshot (false, no warning).
  // `saveMark`, when given, receives the mark the snapshot carries.
  static bool TryLoad(std::optional<ExplorationManagerState>& state, std::string* saveMark = nullptr);
  // TryLoad, under the rules above for the save this run loaded.
  static bool TryLoadForLoadedSave(std::optional<ExplorationManagerState>& state);
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;
  static void Delete();
};

}  // namespace ash
