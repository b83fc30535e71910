#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class WriteStep { Open, Write, Flush, Sync, Close, Rename, SyncDirectory };

std::string_view WriteStepName(WriteStep step);

// The app's private data folder. Names are plain file names ("save.json"); an empty name, a name
// with a path separator ('/' or '\\'), a NUL byte, or containing ".." is refused (false / nullopt
// and an error in the log), so outside input can never escape the folder. Until a root is set,
// every operation is refused the same way rather than falling back to the working directory.
class DataStorage {
 public:
  static DataStorage& Instance();

  void SetRoot(const std::filesystem::path& root);  // creates it if needed; an empty path unsets it
  const std::filesystem::path& Root() const;

  static bool IsValidName(std::string_view name);

  // Empty (and logged) when the name is refused or no root is set.
  std::filesystem::path PathOf(std::string_view name) const;
  bool Exists(std::string_view name) const;  // a regular file
  // Anything at all under the name: a file, a folder, a pipe, a dangling link.
  bool Occupied(std::string_view name) const;
  // What tells the file under the name from another one, or from itself changed since: device,
  // inode, size, modification time (ns). All zero when there is none.
  using FileIdentity = std::array<std::uint64_t, 4>;
  [[nodiscard]] FileIdentity Identity(std::string_view name) const;
  // nullopt when missing (silently) or unreadable (logged as an error): not a regular file, larger
  // than `maxBytes`, or refused by the system.
  std::optional<std::string> ReadAll(std::string_view name, std::size_t maxBytes = kMaxReadBytes) const;
  static constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;
  // Removes what killed atomic writes left in the folder (their hidden temp files and the links
  // kept of old targets; a kept link whose target is gone is put back in its place). Returns how
  // many were removed.
  int RemoveLeftovers();
  bool WriteAll(std::string_view name, std::string_view content);  // atomic, see AtomicWriteFile
  // WriteAll in two halves, so that other work goes on while the disk takes the content: Stage
  // writes the temp file and starts its transfer; Finish syncs it and renames it over the target
  // (false, logged, when either half failed). A staged write dropped unfinished leaves nothing.
  // Both halves belong to the thread and the batch that staged it.
  class StagedWrite {
   public:
    struct Writer;
    explicit StagedWrite(std::unique_ptr<Writer> writer);
    ~StagedWrite();
    StagedWrite(StagedWrite&&) noexcept;
    StagedWrite& operator=(StagedWrite&&) noexcept;
    StagedWrite(const StagedWrite&) = delete;
    StagedWrite& operator=(const StagedWrite&) = delete;
    // Syncs the content without renaming (false, logged, when that failed); Finish then only
    // renames. A commit of several files syncs them all before any takes its name: the disk is
    // waited for once rather than between renames.
    bool Sync();
    bool Finish();

   private:
    std::unique_ptr<Writer> writer;
  };
  // None (logged) when the name is refused or the temp file could not be written. `recycle`
  // names a file of the folder that is to go anyway (a backup the rotation drops): when nothing
  // else names it (a regular file of one link), it is moved to the temp file's name and written
  // over, so that the disk reuses its blocks rather than freeing them and allocating new ones.
  // When it was not taken it stays for the caller to delete.
  std::optional<StagedWrite> Stage(std::string_view name, std::string_view content, std::string_view recycle = {});
  // True when the file was removed; false when it was not there (silently) or removal failed (logged).
  bool Delete(std::string_view name);
  // Within the folder, replacing `to`. False (logged) when `from` is missing or the rename failed.
  bool Rename(std::string_view from, std::string_view to);
  // Gives the file `from` a second name `to` (a hard link), or copies it (atomically) where links
  // are not possible. `to` must not exist. False (logged) when `from` is missing or both failed.
  // Every atomic write replaces its target by rename, so a link keeps the text it was made with.
  bool Link(std::string_view from, std::string_view to);

  // While a Batch lives, the writes, links, renames and deletions this thread makes in the folder
  // skip their own directory sync; Commit syncs the folder once for all of them (not at all when
  // none was made). Each file's
  // content is still synced before its rename. When that one sync fails, every file the batch's
  // atomic writes replaced gets its old content back (and files they created are removed), as a
  // single atomic write does. Batches nest: only the outermost syncs. Other threads are not
  // affected.
  class Batch {
   public:
    explicit Batch(DataStorage& storage);
    ~Batch();  // commits when Commit was not called
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // False (logged) when the folder could not be synced and the writes were undone.
    bool Commit();

    // An atomic write of the batch replaced `target`; `kept` links its old content ("" if none).
    struct Replaced {
      std::filesystem::path target;
      std::string kept;
      bool hadTarget = false;
    };
    std::vector<Replaced> replaced;
    bool touched = false;  // a link, rename or deletion was made under it; untouched, nothing is synced

   private:
    DataStorage& storage;
    bool committed = false;
  };

  // Tests inject faults: called before each step of an atomic write (and before a Rename, as
  // WriteStep::Rename); returning false makes that
  // step fail as if the OS had failed it (the write returns false, the temp file is removed, the
  // target is untouched).
  std::function<bool(WriteStep)> faultHook;

 private:
  bool Resolve(std::string_view name, std::string_view operation, std::filesystem::path& out) const;

  std::filesystem::path root;
};

// The atomic write itself, usable for any path: temp file in the same folder (unique name), write
// all, flush, fsync, close, rename over the target, fsync the directory. On any failure the temp
// file is removed, the old target is left whole (a failure after the rename puts the old file
// back), an error is logged and false is returned. The folder must exist. A new file is created
// readable by its owner only (0600); a replaced file keeps its permissions.
bool AtomicWriteFile(const std::filesystem::path& target, std::string_view content,
                     const std::function<bool(WriteStep)>& faultHook = {});

// Reads a whole regular file of at most `maxBytes` without blocking on pipes or devices. nullopt
// when it is missing (`why` empty) or cannot be read (`why` says why: not a regular file, too
// large, refused by the system).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& why);

}  // namespace ash
