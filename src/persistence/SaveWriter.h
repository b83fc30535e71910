#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/GameDataJson.h"
#include "persistence/SaveRecords.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "world/ExplorationManagerState.h"

#ifndef ASH_WEB
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace ash {

// One save as it goes to the writer: the record of the running game (a copy taken on the frame
// thread; the writer makes its text) and the exploration state whose snapshot is written with it.
struct SaveWrite {
  GameData data;
  bool onlyIfChanged = false;  // nothing is written when the text is the one on disk
  std::optional<ExplorationManagerState> exploration;
};

// What became of a SaveWrite, for the frame thread.
struct SaveWriteOutcome {
  std::uint64_t serial = 0;
  bool saveOk = true;        // the file holds this save (written now, or it already did)
  bool saveWritten = false;  // the file was replaced (the backups may have rotated)
  bool snapshotOk = true;
  std::string saveMark;      // the mark of the save on disk when saveOk
  std::vector<LogLine> log;  // what the write logged, to be written on the frame thread
};

// Writes saves off the frame thread, so that neither the text of a save nor its fsync stalls a
// frame. One writer thread takes the saves in the order they were handed on; a save handed on
// while an earlier one still waits its turn replaces it (the latest wins), so the file on disk only
// ever gets newer. The save goes first, its backup rotation before it, and the snapshot only after
// the save is whole on disk: the two stay a pair. In the browser build, which has no threads,
// Submit writes at once; everything else is the same.
//
// The writer knows the text on disk (the one it wrote last, or the one loaded), so that it neither
// reads the file back before each save nor writes a text the disk already holds; a file changed by
// anyone else since (told by its inode, size and modification time) is read again.
//
// The frame thread gets each outcome back (TakeOutcomes) with the lines the write logged; the log's
// sinks are never called from the writer. The data folder and the storage's fault hook must not
// change while a write is under way: whoever changes them flushes first.
class SaveWriter {
 public:
  SaveWriter() = default;
  ~SaveWriter();  // finishes what was handed on, then ends the thread
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Hands a save on; returns its serial number (outcomes carry it).
  std::uint64_t Submit(SaveWrite write);
  // Returns once every save handed on so far is on disk or has failed.
  void Flush();
  // Whether a save is still waiting or being written.
  [[nodiscard]] bool Busy() const;
  // The outcomes of finished saves, oldest first, since the last call.
  std::vector<SaveWriteOutcome> TakeOutcomes();
  // The save file as just read (its text and mark), which an unchanged save is compared with.
  // Flushes first.
  void KnowLoaded(std::string text, std::string mark);

 private:
  // The write itself: the text, the backup of the save it replaces, the save, then the snapshot.
  SaveWriteOutcome Run(SaveWrite& write);
  // Whether "save.json" holds `text`: by what the writer knows while the file is the one it knew,
  // else by reading it.
  [[nodiscard]] bool DiskHolds(const std::string& text) const;
  // Whether "save.json" is still the file the writer knew.
  [[nodiscard]] bool KnownFileUnchanged() const;

  // What the writer knows of "save.json" (touched by the writer's thread, or by the frame thread
  // while nothing is under way).
  struct Known {
    std::string text;  // empty: nothing known
    std::string mark;
    bool durable = false;  // written and synced by this writer, not only read
    DataStorage::FileIdentity identity{};
  };
  Known known;
  // The snapshot this writer wrote last, while "exploration_state.json" is still that file: a
  // save that brings the same text (a pause or close right after the autosave) writes nothing.
  struct KnownSnapshot {
    std::string text;
    DataStorage::FileIdentity identity{};
  };
  KnownSnapshot knownSnapshot;
  GameDataJson::TextCache textCache;  // the writer thread's

  std::uint64_t submitted = 0;
  std::vector<SaveWriteOutcome> outcomes;
#ifndef ASH_WEB
  void Loop();

  mutable std::mutex mutex;
  std::condition_variable wake;      // a save is waiting, or the writer is to stop
  std::condition_variable finished;  // a save is done
  std::optional<SaveWrite> waiting;
  std::uint64_t waitingSerial = 0;
  std::uint64_t done = 0;  // the serial of the last save written (or failed)
  bool stopping = false;
  std::thread thread;  // started with the first save
#endif
};

}  // namespace ash
