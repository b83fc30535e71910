// The player's files on disk: atomic writes, bounded reads, names kept inside the folder, batches.
// Sections: low-level writes, reading and naming, writing and moving files, batches.
#include "platform/io/DataStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include "platform/io/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace ash {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::strerror(error); }

// --- low-level writes ----------------------------------------------------------------------------

// An open(2) that retries on signals; returns -1 with errno set like open.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAllToFd(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncDirectory(const fs::path& directory) {
#if defined(__EMSCRIPTEN__)
  // In a browser the folder lives in memory and is mirrored to IndexedDB: the mirror is what
  // survives a reload, so a finished write asks the page to copy it (web/shell.html).
  EM_ASM({
    if (Module.ashSyncStorage) Module.ashSyncStorage();
  });
#endif
  const int fd = OpenRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  // Some filesystems cannot sync a directory at all (EINVAL); there the rename is as durable as
  // it gets, and failing would roll back every write.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// The open batches of this thread (DataStorage::Batch); while there are any, directory syncs wait
// for the outermost batch's commit.
thread_local int openBatches = 0;
thread_local DataStorage::Batch* outermostBatch = nullptr;

// The folder changed: synced now, or by the commit of the batch this thread has open.
void FolderChanged(const fs::path& directory) {
  if (outermostBatch) {
    outermostBatch->touched = true;
  } else {
    SyncDirectory(directory);
  }
}

// One atomic write in progress; every failure path funnels through Fail() so the cleanup is the
// same whichever step broke.
class AtomicWriter {
 public:
  AtomicWriter(const fs::path& target, const std::function<bool(WriteStep)>& hook, DataStorage::Batch* batch = nullptr)
      : target(target), hook(hook), batch(batch) {
    directory = target.parent_path();
    if (directory.empty()) directory = ".";
  }

  ~AtomicWriter() {
    // Staged and never finished: nothing of it may stay.
    if (fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
  }
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  bool Run(std::string_view content) { return Begin(content) && End(); }

  // The temp file written, and its transfer to the disk started without waiting for it. The temp
  // file is `recycle` when that can be taken (DataStorage::Stage), else a new one.
  bool Begin(std::string_view content, const fs::path& recycle = {}) {
    if (target.filename().empty()) {
      Log::Error("Atomic write refused: " + target.string() + " names no file");
      return false;
    }

    if (!Step(WriteStep::Open)) return Fail(WriteStep::Open, errno);
    const std::string pattern = (directory / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    if (!recycle.empty()) Recycle(recycle, pattern);
    const bool recycled = fd >= 0;
    if (!recycled) {
      std::vector<char> buffer(pattern.begin(), pattern.end());
      buffer.push_back('\0');
      fd = ::mkostemp(buffer.data(), O_CLOEXEC);
      if (fd < 0) return Fail(WriteStep::Open, errno);
      temp = buffer.data();
    }
    KeepMode(recycled);

    if (!Step(WriteStep::Write) || !WriteAllToFd(fd, content)) return Fail(WriteStep::Write, errno);
    // A recycled file may have been longer.
    if (recycled && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) return Fail(WriteStep::Write, errno);
    // The descriptor is unbuffered, so there is nothing of ours to flush; the step stays so a
    // test can fail it like any other.
    if (!Step(WriteStep::Flush)) return Fail(WriteStep::Flush, errno);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The disk starts on the content now; whatever the caller does before End overlaps with it,
    // and the fsync waits for less. Only a hint: the fsync below is what makes it durable.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return true;
  }

  // Synced and closed; End then only renames.
  bool Sync() {
    if (failed) return false;
    if (synced) return true;
    if (!Step(WriteStep::Sync) || ::fsync(fd) != 0) return Fail(WriteStep::Sync, errno);
    if (!Step(WriteStep::Close)) return Fail(WriteStep::Close, errno);
    const int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0) return Fail(WriteStep::Close, errno);
    synced = true;
    return true;
  }

  // Synced, closed and renamed over the target.
  bool End() {
    if (!Sync()) return false;
    if (!Step(WriteStep::Rename)) return Fail(WriteStep::Rename, errno);
    KeepOldTarget();
    if (::rename(temp.c_str(), target.c_str()) != 0) return Fail(WriteStep::Rename, errno);
    temp.clear();
    renamed = true;
    if (batch) {
      // The batch syncs the folder once, and puts the old file back if that fails.
      batch->replaced.push_back({target, backup, hadTarget});
      backup.clear();
      return true;
    }

    if (!Step(WriteStep::SyncDirectory) || !SyncDirectory(directory)) {
      return Fail(WriteStep::SyncDirectory, errno);
    }
    DropBackup();
    return true;
  }

 private:
  // Asks the test hook; a refusal looks like an I/O error from the OS.
  bool Step(WriteStep step) {
    if (hook && !hook(step)) {
      errno = EIO;
      return false;
    }
    return true;
  }

  // mkstemp creates the file private (0600); a replaced file keeps the permissions it had.
  void KeepMode(bool recycled) {
    struct stat old {};
    hadTarget = ::stat(target.c_str(), &old) == 0;
    if (hadTarget) {
      ::fchmod(fd, old.st_mode & 07777);
    } else if (recycled) {
      ::fchmod(fd, 0600);
    }
  }

  // Takes `file` as the temp file when it is a regular file that nothing else names: moved to a
  // temp name of `pattern` that no other file has, then opened for writing over. A file of more
  // names (a link shared with the save or another backup) is never written over; its name only
  // goes. Leaves fd closed when it took nothing.
  void Recycle(const fs::path& file, const std::string& pattern) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (file == target) return;
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return;
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(
        static_cast<std::minstd_rand::result_type>(std::random_device{}() ^ static_cast<unsigned>(::getpid())));
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string candidate = pattern;
      for (std::size_t i = candidate.size() - 6; i < candidate.size(); ++i)
        candidate[i] = kLetters[random() % (sizeof kLetters - 1)];
      if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) continue;
        return;  // not movable here (gone, or no such rename on this filesystem)
      }
      if (batch) batch->touched = true;
      fd = OpenRetrying(candidate.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
      if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
        temp = candidate;
        return;
      }
      if (fd >= 0) ::close(fd);
      fd = -1;
      ::unlink(candidate.c_str());  // it was to go anyway
      return;
    }
#else
    (void)file;
    (void)pattern;
#endif
  }

  // A failed directory sync after the rename must still leave the old content in place, so the
  // old target is kept under a hard link until the new one is durable. Where links are not
  // possible (no old file, or a filesystem without them) the write goes on without that safety.
  void KeepOldTarget() {
    if (!hadTarget) return;
    const std::string candidate = temp + ".old";
    if (::link(target.c_str(), candidate.c_str()) == 0) backup = candidate;
  }

  void DropBackup() {
    if (!backup.empty()) ::unlink(backup.c_str());
    backup.clear();
  }

  bool Fail(WriteStep step, int error) {
    failed = true;
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
    std::string note;
    if (renamed) {
      if (!backup.empty() && ::rename(backup.c_str(), target.c_str()) == 0) {
        backup.clear();
        note = "; the old file was put back";
      } else if (!hadTarget && ::unlink(target.c_str()) == 0) {
        note = "; the new file was removed again";
      } else {
        note = "; the new content stays in place";
      }
      SyncDirectory(directory);
    }
    DropBackup();
    Log::Error("Atomic write of " + target.string() + " failed at " + std::string(WriteStepName(step)) + ": " +
               ErrnoText(error) + note);
    return false;
  }

  fs::path target;
  fs::path directory;
  const std::function<bool(WriteStep)>& hook;
  DataStorage::Batch* batch;
  int fd = -1;
  std::string temp;
  std::string backup;
  bool hadTarget = false;
  bool synced = false;
  bool failed = false;
  bool renamed = false;
};

}  // namespace

// --- reading and naming --------------------------------------------------------------------------

std::string_view WriteStepName(WriteStep step) {
  switch (step) {
    case WriteStep::Open:
      return "Open";
    case WriteStep::Write:
      return "Write";
    case WriteStep::Flush:
      return "Flush";
    case WriteStep::Sync:
      return "Sync";
    case WriteStep::Close:
      return "Close";
    case WriteStep::Rename:
      return "Rename";
    case WriteStep::SyncDirectory:
      return "SyncDirectory";
  }
  return "?";
}

bool AtomicWriteFile(const fs::path& target, std::string_view content,
                     const std::function<bool(WriteStep)>& faultHook) {
  return AtomicWriter(target, faultHook).Run(content);
}

std::optional<std::string> ReadRegularFile(const fs::path& file, std::size_t maxBytes, std::string& why) {
  why.clear();
  // Non-blocking, so a pipe in the file's place cannot hang the game waiting for a writer.
  const int fd = OpenRetrying(file.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) why = ErrnoText(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> content;
  if (::fstat(fd, &info) != 0) {
    why = ErrnoText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    why = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
  } else {
    content.emplace();
    content->reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
      const ssize_t count = ::read(fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        why = ErrnoText(errno);
        content.reset();
        break;
      }
      if (count == 0) break;
      content->append(buffer, static_cast<std::size_t>(count));
      if (content->size() > maxBytes) {  // grew while read
        why = "more than the " + std::to_string(maxBytes) + " bytes allowed";
        content.reset();
        break;
      }
    }
  }
  ::close(fd);
  return content;
}

DataStorage& DataStorage::Instance() {
  static DataStorage instance;
  return instance;
}

void DataStorage::SetRoot(const fs::path& newRoot) {
  root = newRoot;
  if (root.empty()) return;
  std::error_code error;
  fs::create_directories(root, error);
  if (error) Log::Error("DataStorage: cannot create the data folder " + root.string() + ": " + error.message());
}

const fs::path& DataStorage::Root() const { return root; }

bool DataStorage::IsValidName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string_view::npos) return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool DataStorage::Resolve(std::string_view name, std::string_view operation, fs::path& out) const {
  if (!IsValidName(name)) {
    Log::Error("DataStorage: " + std::string(operation) + " refused the name \"" + std::string(name) + "\"");
    return false;
  }
  if (root.empty()) {
    Log::Error("DataStorage: " + std::string(operation) + " of " + std::string(name) + " with no data folder set");
    return false;
  }
  out = root / fs::path(std::string(name));
  return true;
}

fs::path DataStorage::PathOf(std::string_view name) const {
  fs::path path;
  Resolve(name, "PathOf", path);
  return path;
}

bool DataStorage::Exists(std::string_view name) const {
  fs::path path;
  if (!Resolve(name, "Exists", path)) return false;
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::optional<std::string> DataStorage::ReadAll(std::string_view name, std::size_t maxBytes) const {
  fs::path path;
  if (!Resolve(name, "ReadAll", path)) return std::nullopt;
  std::string why;
  std::optional<std::string> content = ReadRegularFile(path, maxBytes, why);
  if (!content && !why.empty()) Log::Error("DataStorage: cannot read " + path.string() + ": " + why);
  return content;
}

bool DataStorage::Occupied(std::string_view name) const {
  fs::path path;
  if (!Resolve(name, "Occupied", path)) return false;
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

int DataStorage::RemoveLeftovers() {
  if (root.empty()) return 0;
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    // ".<target>.tmp-XXXXXX" and ".<target>.tmp-XXXXXX.old", as AtomicWriter names them.
    const std::size_t mark = file.rfind(".tmp-");
    if (file.size() < 2 || file[0] != '.' || mark == std::string::npos || mark < 2) continue;
    const std::string rest = file.substr(mark + 5);
    const bool kept = rest.size() == 10 && rest.ends_with(".old");
    if (rest.size() != 6 && !kept) continue;
    const fs::path target = root / file.substr(1, mark - 1);
    if (kept && ::access(target.c_str(), F_OK) != 0 && ::rename(it->path().c_str(), target.c_str()) == 0) {
      Log::Warning("DataStorage: " + target.string() + " was put back from a write that was cut short");
      continue;
    }
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0) {
    SyncDirectory(root);
    Log::Info("DataStorage: removed " + std::to_string(removed) + " leftovers of writes cut short");
  }
  return removed;
}

DataStorage::FileIdentity DataStorage::Identity(std::string_view name) const {
  struct stat info {};
  if (root.empty() || !IsValidName(name) || ::stat((root / std::string(name)).c_str(), &info) != 0) return {};
  return {
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size),
      static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000u + static_cast<std::uint64_t>(info.st_mtim.tv_nsec)};
}

// --- writing and moving files --------------------------------------------------------------------

bool DataStorage::WriteAll(std::string_view name, std::string_view content) {
  fs::path path;
  if (!Resolve(name, "WriteAll", path)) return false;
  return AtomicWriter(path, faultHook, outermostBatch).Run(content);
}

struct DataStorage::StagedWrite::Writer : AtomicWriter {
  using AtomicWriter::AtomicWriter;
};

DataStorage::StagedWrite::StagedWrite(std::unique_ptr<Writer> writer) : writer(std::move(writer)) {}
DataStorage::StagedWrite::~StagedWrite() = default;
DataStorage::StagedWrite::StagedWrite(StagedWrite&&) noexcept = default;
DataStorage::StagedWrite& DataStorage::StagedWrite::operator=(StagedWrite&&) noexcept = default;

bool DataStorage::StagedWrite::Sync() { return writer && writer->Sync(); }

bool DataStorage::StagedWrite::Finish() {
  if (!writer) return false;
  const bool ok = writer->End();
  writer.reset();
  return ok;
}

std::optional<DataStorage::StagedWrite> DataStorage::Stage(std::string_view name, std::string_view content,
                                                           std::string_view recycle) {
  fs::path path;
  if (!Resolve(name, "WriteAll", path)) return std::nullopt;
  fs::path reused;
  if (!recycle.empty() && !Resolve(recycle, "Stage", reused)) return std::nullopt;
  auto writer = std::make_unique<StagedWrite::Writer>(path, faultHook, outermostBatch);
  if (!writer->Begin(content, reused)) return std::nullopt;
  return StagedWrite(std::move(writer));
}

bool DataStorage::Delete(std::string_view name) {
  fs::path path;
  if (!Resolve(name, "Delete", path)) return false;
  if (::unlink(path.c_str()) != 0) {
    if (errno != ENOENT) Log::Error("DataStorage: cannot delete " + path.string() + ": " + ErrnoText(errno));
    return false;
  }
  FolderChanged(root);
  return true;
}

bool DataStorage::Rename(std::string_view from, std::string_view to) {
  fs::path source;
  fs::path destination;
  if (!Resolve(from, "Rename", source) || !Resolve(to, "Rename", destination)) return false;
  const bool refused = faultHook && !faultHook(WriteStep::Rename);  // tests fail renames too
  if (refused) errno = EIO;
  if (refused || ::rename(source.c_str(), destination.c_str()) != 0) {
    Log::Error("DataStorage: cannot rename " + source.string() + " to " + destination.string() + ": " +
               ErrnoText(errno));
    return false;
  }
  FolderChanged(root);
  return true;
}

bool DataStorage::Link(std::string_view from, std::string_view to) {
  fs::path source;
  fs::path destination;
  if (!Resolve(from, "Link", source) || !Resolve(to, "Link", destination)) return false;
  if (::link(source.c_str(), destination.c_str()) == 0) {
    FolderChanged(root);
    return true;
  }
  const int error = errno;
  if (error == ENOENT || error == EEXIST) {
    Log::Error("DataStorage: cannot link " + source.string() + " as " + destination.string() + ": " + ErrnoText(error));
    return false;
  }
  // No links here (some filesystems, the browser's): a copy holds the same text.
  const std::optional<std::string> content = ReadAll(from);
  return content && WriteAll(to, *content);
}

// --- batches -------------------------------------------------------------------------------------

DataStorage::Batch::Batch(DataStorage& storage) : storage(storage) {
  if (openBatches++ == 0) outermostBatch = this;
}

DataStorage::Batch::~Batch() {
  if (!committed) Commit();
}

bool DataStorage::Batch::Commit() {
  if (committed) return true;
  committed = true;
  if (--openBatches > 0) return true;
  outermostBatch = nullptr;
  if (!touched && replaced.empty()) return true;  // nothing in the folder changed: nothing to sync
  const bool refused = storage.faultHook && !storage.faultHook(WriteStep::SyncDirectory);
  if (refused) errno = EIO;
  if (!refused && (storage.root.empty() || SyncDirectory(storage.root))) {
    for (const Replaced& file : replaced) {
      if (!file.kept.empty()) ::unlink(file.kept.c_str());
    }
    return true;
  }
  const int error = errno;
  // Undone newest first, so a file written twice ends with its oldest content.
  for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
    std::string note;
    if (!it->kept.empty() && ::rename(it->kept.c_str(), it->target.c_str()) == 0) {
      note = "; the old file was put back";
    } else if (!it->hadTarget && ::unlink(it->target.c_str()) == 0) {
      note = "; the new file was removed again";
    } else {
      note = "; the new content stays in place";
    }
    Log::Error("Atomic write of " + it->target.string() + " failed at " +
               std::string(WriteStepName(WriteStep::SyncDirectory)) + ": " + ErrnoText(error) + note);
  }
  if (!storage.root.empty()) SyncDirectory(storage.root);
  return false;
}

}  // namespace ash
