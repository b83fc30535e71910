#pragma once

#include <cstdint>
#ifndef ASH_WEB
#include <future>
#endif
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/GameDataJson.h"
#include "persistence/SaveRecords.h"
#include "persistence/SaveWriter.h"
#include "platform/Signal.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/scene/Component.h"

namespace ash {

struct ExplorationManagerState;

// Writes and reads "save.json": the player, the backpack, the equipment and the map. The game
// manager loads it once at start-up and saves when the app is paused or closed, when the game
// scene is left, and every kAutosaveSeconds of play when something changed; while no save manager
// is in the scene, nothing is saved or loaded. The first manager survives scene changes; later
// ones destroy themselves.
//
// Beyond the file format, these guards keep progress from being lost:
// - the files are written by a writer thread (SaveWriter), so the autosave never stalls a frame;
//   every other save moment waits for it, and so does everything that reads or replaces the
//   files (Flush);
// - every write replaces the file atomically (a failed write leaves the old file whole); while
//   writes fail, a lasting warning shows and every save moment tries again;
// - anything under the name that cannot be read (a damaged file, a folder, a pipe, a file without
//   permission, one too large) is moved aside under a time-stamped name before anything can
//   overwrite it, and the player is told; when even that fails, nothing is saved this session;
// - numbers are brought into their ranges while reading (SaveRanges), so a damaged file cannot
//   take the game down;
// - records this install cannot resolve (an item or place it no longer defines, an unknown class)
//   are carried through every save unchanged, so a damaged or older install never shrinks a save.
class SaveAndLoadManager : public Component {
  ASH_COMPONENT(SaveAndLoadManager)
 public:
  static constexpr std::string_view kFileName = "save.json";
  // What one item may add to the backpack's size ("Slot"), from its own roll and from each of its
  // affixes: the shipped items add a few slots at most, so this only stops a damaged file from
  // asking for millions of slots.
  static constexpr int kMaxSlotBonus = 100;
  // A save is a few kilobytes; a backpack at its bound of entries stays far below this.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  static constexpr float kAutosaveSeconds = 60.0f;

  static inline SaveAndLoadManager* Instance = nullptr;
  // Raised when saves start or stop failing (the warning on screen follows it).
  static inline Signal<> OnSaveStatusChanged;
  std::string savePath;  // the full path, for the log and tools; reads and writes go by name

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Hands the running game to the writer, with the exploration snapshot that belongs to it when
  // `exploration` is given (written only once the save is). With `onlyIfChanged`, a save whose
  // text is the one last written or read is not written again (the snapshot still is, when it
  // changed); a save the disk holds from the writer's own write never is. The frame pays for a
  // copy of the records; the text and the writes are the writer's. With `wait`, returns once the writes are done: true
  // when the file holds the running game. Without, returns at once: true when the save was handed on or had not
  // changed; a failed write is taken in on a later frame (SavesFailing, OnSaveStatusChanged). Never throws; failures
  // are logged and play goes on.
  bool Save(bool onlyIfChanged, bool wait, const ExplorationManagerState* exploration = nullptr);
  // Save and wait, with no snapshot: true when the file now holds the running game.
  bool SaveGame() { return Save(false, true); }
  bool SaveIfChanged() { return Save(true, true); }
  // Waits until everything handed on is on disk (or failed) and takes in what the writer
  // reported. Whatever reads the files, or writes them itself, flushes first.
  void Flush();
  // Flush on the manager, when there is one.
  static void FlushWrites();
  // Saves handed on so far, by number. A change made now is in every save handed on after the
  // current count; WrittenSince(count) says whether one of those is on disk (taken in on a frame).
  [[nodiscard]] std::uint64_t HandedOn() const { return handedOn; }
  [[nodiscard]] bool WrittenSince(std::uint64_t count) const { return written > count; }
  // Whether the writer still has a save waiting or under way.
  [[nodiscard]] bool Writing() const { return own.writer && own.writer->Busy(); }
  // Reads and applies the save at once.
  void LoadGame();
  // The load the game scene makes, over as many frames as it takes: the file is read and parsed
  // off the frame (ahead, when ReadAhead was called; else here), then the records are applied in
  // the fixed order, the backpack `items` at a time by ContinueLoading, true once done (or
  // refused: a missing or unreadable file takes the paths of LoadGame). The game manager saves
  // nothing while a load is under way.
  void StartLoading(bool useReadAhead = true);
  bool ContinueLoading(std::size_t items);
  // The share of the backpack put back so far, 0 to 1.
  [[nodiscard]] float LoadProgress() const;
  // Starts reading and parsing the save on a thread of its own, for the game scene about to load
  // (the title's Play starts it, so the parse overlaps the switch). No-op in the browser build,
  // which has no threads: there the game scene reads the file on its first frame.
  static void ReadAhead();
  void DeleteSave();

  // Whether this run loaded a save (the file was read; its sections were applied as far as they
  // went). A game without one is a new game.
  [[nodiscard]] bool IsSaveLoaded() const { return saveLoaded; }
  // Whether this run found an unreadable save and moved it aside (the player has been told).
  [[nodiscard]] bool KeptUnreadableSave() const { return keptUnreadableSave; }
  // Whether the last write failed (or saving is off for the session); cleared by a good write.
  [[nodiscard]] bool SavesFailing() const { return savesFailing || savesBlocked; }
  // Whether saving is off for this session: an unreadable save could not be moved aside.
  [[nodiscard]] bool SavesBlocked() const { return savesBlocked; }
  // The mark of the save on disk (as loaded or last written), which the exploration snapshot
  // carries to show which save it belongs to; empty when there is none.
  [[nodiscard]] const std::string& SaveMark() const { return mark; }
  // A short fingerprint of a save's text (64-bit FNV-1a, in hex).
  [[nodiscard]] static std::string ContentMark(std::string_view text);

  // The record of the running game: what SaveGame writes. Sections whose owner is missing are
  // absent.
  [[nodiscard]] static GameData GatherGameData();
  // Brings each item's share of the backpack size into +-kMaxSlotBonus, with a note in the log.
  static void BoundSlotBonuses(GameData& data);

 private:
  // The save file as read and parsed off the frame thread: all of it but the application.
  struct SaveRead {
    enum class Kind { NoFile, CouldNotRead, Failed, Parsed };
    Kind kind = Kind::NoFile;
    DataStorage::FileIdentity identity{};  // of the file read
    std::string text;
    GameDataJson::ReadResult read;
    std::vector<std::string> bounded;  // values brought into range
    std::string mark;
    std::string error;
    std::vector<LogLine> log;
  };
  [[nodiscard]] static SaveRead ReadSave();
  static void DropReadAhead();
  // The refusal paths of a read, then what the records bring; false when nothing is to be applied.
  bool TakeRead(SaveRead& read);
  static void ApplyPlayerAndEquipment(const GameData& data);
  static void ApplyMap(const GameData& data);
#ifndef ASH_WEB
  static inline std::future<SaveRead> readAhead;  // the browser build has no threads
#endif
  // A load under way.
  struct LoadState {
    enum class Step { Read, Backpack, Map };
    bool active = false;
    SaveRead read;
    Step step = Step::Read;
    std::size_t nextItem = 0;
  };
  LoadState loading;

  // Takes in the outcomes of finished writes (frame thread).
  void TakeOutcomes();
  SaveWriter& Writer();  // made when first needed
  void ReportWrite(bool ok);
  void KeepUnreadableFile();
  // Remembers what the running game cannot hold, so that Write can put it back.
  void KeepUnresolved(const GameData& data);
  void PutBackUnresolved(GameData& data) const;
  [[nodiscard]] static bool ClassStillToBeChosen();

  bool saveLoaded = false;
  bool keptUnreadableSave = false;
  bool savesFailing = false;
  bool savesBlocked = false;
  bool lastSaveOk = true;      // the outcome of the last save the writer finished
  std::string mark;            // of the save on disk
  std::uint64_t handedOn = 0;  // the writer's number of the last save handed on
  std::uint64_t written = 0;   // the number of the last save written whole
  // The writer and a load under way belong to the manager they were made for: a copy of the
  // manager (components are cloned from their templates) starts fresh from its (empty) settings,
  // without them.
  NoSettings settings;
  struct OwnWriter {
    std::unique_ptr<SaveWriter> writer;
  };
  OwnWriter own;  // its writer is made with the first save
  // Records read but not resolved: backpack and equipment items by their index, locations, and a
  // class name.
  std::vector<std::pair<std::size_t, ItemInstanceData>> unresolvedBackpack;
  std::vector<std::pair<std::size_t, ItemInstanceData>> unresolvedEquipment;
  std::vector<LocationData> unresolvedLocations;
  std::string unresolvedClassKey;
};

}  // namespace ash
