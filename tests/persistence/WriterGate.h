#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "persistence/SaveAndLoadManager.h"
#include "platform/io/DataStorage.h"

namespace ash::test {

// Holds the save writer at the start of every atomic write until Open, so that a test can look
// at the files while a save is surely still under way; with `failing`, every write then fails at
// that step. A write held ten seconds goes on anyway: a save that wrongly ran on the frame thread
// then fails its test instead of hanging it.
class WriterGate {
 public:
  explicit WriterGate(std::optional<WriteStep> failing = std::nullopt) {
    DataStorage::Instance().faultHook = [this, failing](WriteStep step) {
      if (step == WriteStep::Open) Pass();
      return step != failing;
    };
  }
  ~WriterGate() {
    Open();
    SaveAndLoadManager::FlushWrites();  // the hook goes only once the writer is done with it
    DataStorage::Instance().faultHook = nullptr;
  }
  WriterGate(const WriterGate&) = delete;
  WriterGate& operator=(const WriterGate&) = delete;

  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  // Waits until a write stands at the gate.
  void AwaitHeld() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [this] { return held; });
  }

 private:
  void Pass() {
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    held = false;
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool held = false;
};

// Makes every fsync of the writer take a while, like a slow phone's flash.
class SlowWriter {
 public:
  explicit SlowWriter(std::chrono::milliseconds delay) {
    DataStorage::Instance().faultHook = [delay](WriteStep step) {
      if (step == WriteStep::Sync) std::this_thread::sleep_for(delay);
      return true;
    };
  }
  ~SlowWriter() {
    SaveAndLoadManager::FlushWrites();
    DataStorage::Instance().faultHook = nullptr;
  }
  SlowWriter(const SlowWriter&) = delete;
  SlowWriter& operator=(const SlowWriter&) = delete;
};

}  // namespace ash::test
