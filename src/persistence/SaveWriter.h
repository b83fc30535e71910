#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Log.h"

#ifndef ASH_WEB
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace ash {

// One save as it goes to disk: the text of "save.json" and the exploration snapshot written with
// it. Either may be absent (unchanged since the last save handed on).
struct SaveWrite {
  std::optional<std::string> save;
  std::string saveMark;  // the save's ContentMark, which the snapshot carries
  std::optional<std::string> snapshot;
};

// What became of a SaveWrite, for the frame thread.
struct SaveWriteOutcome {
  std::uint64_t serial = 0;
  bool hadSave = false;
  bool saveOk = true;
  bool snapshotOk = true;
  std::string saveMark;
  std::vector<LogLine> log;  // what the write logged, to be written on the frame thread
};

// Writes saves off the frame thread, so that the fsync of a save never stalls a frame. One writer
// thread takes the saves in the order they were handed on; a save handed on while an earlier one
// still waits its turn replaces it (the latest wins), so the file on disk only ever gets newer.
// The save goes first, its backup rotation before it, and the snapshot only after the save is
// whole on disk: the two stay a pair. In the browser build, which has no threads, Submit writes
// at once; everything else is the same.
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

  // The write itself: the backup of the save it replaces, the save, then the snapshot.
  static SaveWriteOutcome Run(SaveWrite& write);

 private:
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
