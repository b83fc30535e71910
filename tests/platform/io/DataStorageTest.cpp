/*
 * Checks that a file in the data folder is replaced whole or not at all, and that names which are
 * not plain file names are refused. Tests steer a write through faultHook, which sees its steps
 * and makes one fail by returning false, and then compare the bytes, the listing of the folder and
 * the log. A Batch puts the folder sync off until Commit, and a staged write splits one write into
 * preparing and finishing. The storage is a single global object, so the fixture gives it a new
 * folder for each test and restores root and hook afterwards.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Assets.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

// Gives each test its own data folder and puts every global the io layer keeps back afterwards.
class DataStorageTest : public ::testing::Test {
 protected:
  // Process id and counter together make the folder name unique among tests running at the same
  // time. Anything an earlier process with the same id left there is removed first, since many
  // tests compare the complete listing.
  void SetUp() override {
    static std::atomic<int> counter{0};
    savedAssetsRoot = Assets::Root();
    savedDataRoot = DataStorage::Instance().Root();
    folder = fs::temp_directory_path() /
             ("ashwalker-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    DataStorage::Instance().SetRoot(folder);
  }

  void TearDown() override {
    // The hook goes first. Hooks set by the tests refer to their local variables, and a test that
    // ended early at an ASSERT has left one behind whose variables are gone.
    DataStorage::Instance().faultHook = {};
    DataStorage::Instance().SetRoot(savedDataRoot);
    Assets::SetRoot(savedAssetsRoot);
    Preferences::Instance().Reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Reads past the storage, so that a check of WriteAll does not depend on ReadAll.
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  }

  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << bytes;
  }

  // Lists hidden files as well, so a forgotten temp file shows up. The names are sorted because a
  // directory is read in no fixed order.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  DataStorage& Storage() { return DataStorage::Instance(); }

  fs::path folder;
  fs::path savedAssetsRoot;
  fs::path savedDataRoot;
};

// The zero byte, the 0xff and the line end would expose a write or read that treats the content as
// a C string or as text. The length is passed because the string would otherwise end at the zero
// byte.
const std::string OldContent = std::string("old save\n\0\xff binary tail", 22);

TEST_F(DataStorageTest, WriteAllCreatesFileAndLeavesNoTempBehind) {
  LogCapture log;
  ASSERT_TRUE(Storage().WriteAll("save.json", "{\"level\": 3}"));
  EXPECT_EQ(ReadBytes(folder / "save.json"), "{\"level\": 3}");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"});
  EXPECT_TRUE(log.Lines().empty());
}

// The new content is 12 bytes with a zero among them, followed by 100000 more, so it is both
// binary and far longer than what it replaces.
TEST_F(DataStorageTest, WriteAllReplacesExistingFileWithExactBytes) {
  WriteBytes(folder / "save.json", OldContent);
  const std::string content = std::string("new\0content\n", 12) + std::string(100000, 'x');
  ASSERT_TRUE(Storage().WriteAll("save.json", content));
  EXPECT_EQ(ReadBytes(folder / "save.json"), content);
  EXPECT_EQ(Storage().ReadAll("save.json"), content);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"});
}

// An empty file must read back as an empty string, which differs from the nullopt of a missing
// file.
TEST_F(DataStorageTest, WriteAllOfEmptyContentGivesEmptyFile) {
  WriteBytes(folder / "save.json", OldContent);
  ASSERT_TRUE(Storage().WriteAll("save.json", ""));
  EXPECT_EQ(Storage().ReadAll("save.json"), std::string());
}

// The order is what makes the write atomic. The content is synced before the rename, so the name
// never points to bytes that are not on the disk yet, and the folder is synced after it, so that
// the rename itself lasts.
TEST_F(DataStorageTest, AtomicWriteRunsEveryStepInOrder) {
  std::vector<WriteStep> steps;
  ASSERT_TRUE(AtomicWriteFile(folder / "a.txt", "abc", [&](WriteStep step) {
    steps.push_back(step);
    return true;
  }));
  const std::vector<WriteStep> expected{WriteStep::Open,  WriteStep::Write,  WriteStep::Flush,        WriteStep::Sync,
                                        WriteStep::Close, WriteStep::Rename, WriteStep::SyncDirectory};
  EXPECT_EQ(steps, expected);
}

// The new content arrives in another file that takes over the name, so the mode has to be carried
// across. The mask 07777 cuts the file type out of st_mode and leaves the permission bits.
TEST_F(DataStorageTest, AtomicWriteKeepsPermissionsOfReplacedFile) {
  WriteBytes(folder / "a.txt", "old");
  ASSERT_EQ(::chmod((folder / "a.txt").c_str(), 0640), 0);
  ASSERT_TRUE(AtomicWriteFile(folder / "a.txt", "new"));
  struct stat info {};
  ASSERT_EQ(::stat((folder / "a.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The missing folder is not created. The write ends at its first step with the reason the system
// gave.
TEST_F(DataStorageTest, AtomicWriteIntoMissingFolderFailsAndLogs) {
  LogCapture log;
  const fs::path target = folder / "missing" / "a.txt";
  EXPECT_FALSE(AtomicWriteFile(target, "abc"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Atomic write of " + target.string() + " failed at Open: No such file or directory"));
  EXPECT_FALSE(fs::exists(target));
}

// The injected faults only pretend that a step failed. Here the system itself refuses, because a
// file cannot be renamed over a folder, and the temp file must still go and the folder keep its
// content.
TEST_F(DataStorageTest, RealRenameFailureCleansUpLikeInjectedOne) {
  // A folder in the target's place makes the OS refuse the rename itself.
  fs::create_directories(folder / "save.json" / "inside");
  LogCapture log;
  EXPECT_FALSE(Storage().WriteAll("save.json", "content"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"});
  EXPECT_TRUE(fs::is_directory(folder / "save.json" / "inside"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Atomic write of " + (folder / "save.json").string() + " failed at Rename: Is a directory"));
}

class AtomicWriteFaultTest : public DataStorageTest, public ::testing::WithParamInterface<WriteStep> {};

// Runs once for each step of a write. Whichever one fails, the old bytes must be there in full,
// the listing must show the one file and the log one line.
TEST_P(AtomicWriteFaultTest, FaultLeavesOldFileWholeAndNoTempFile) {
  const WriteStep failing = GetParam();
  WriteBytes(folder / "save.json", OldContent);
  std::vector<WriteStep> seen;
  Storage().faultHook = [&](WriteStep step) {
    seen.push_back(step);
    return step != failing;
  };
  LogCapture log;

  EXPECT_FALSE(Storage().WriteAll("save.json", "brand new content that must not appear"));

  EXPECT_EQ(ReadBytes(folder / "save.json"), OldContent);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), failing);  // nothing runs after the failed step
  // The folder sync comes after the rename, when the new file already has the name. This failure
  // alone therefore needs an undo, and the message says so.
  const std::string suffix = failing == WriteStep::SyncDirectory ? "; the old file was put back" : "";
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Atomic write of " + (folder / "save.json").string() + " failed at " +
                                     std::string(WriteStepName(failing)) + ": Input/output error" + suffix});
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  // The folder still works once the fault is gone.
  Storage().faultHook = {};
  EXPECT_TRUE(Storage().WriteAll("save.json", "later"));
  EXPECT_EQ(ReadBytes(folder / "save.json"), "later");
}

// The same faults with nothing to go back to. After a failed folder sync the file that was just
// put in place has to be taken away again, so that a failed write does not leave a new save
// behind.
TEST_P(AtomicWriteFaultTest, FaultWithoutOldFileLeavesNoFileAtAll) {
  const WriteStep failing = GetParam();
  Storage().faultHook = [&](WriteStep step) { return step != failing; };
  LogCapture log;
  EXPECT_FALSE(Storage().WriteAll("fresh.json", "content"));
  EXPECT_FALSE(Storage().Exists("fresh.json"));
  EXPECT_TRUE(FolderEntries().empty());
  const std::string suffix = failing == WriteStep::SyncDirectory ? "; the new file was removed again" : "";
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Atomic write of " + (folder / "fresh.json").string() + " failed at " +
                                     std::string(WriteStepName(failing)) + ": Input/output error" + suffix});
}

INSTANTIATE_TEST_SUITE_P(EveryStep, AtomicWriteFaultTest,
                         ::testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Sync,
                                           WriteStep::Close, WriteStep::Rename, WriteStep::SyncDirectory),
                         [](const ::testing::TestParamInfo<WriteStep>& param) {
                           // The step's name becomes the end of the test's name, so a failing run
                           // tells at once which step it was.
                           return std::string(WriteStepName(param.param));
                         });

class BadNameTest : public DataStorageTest, public ::testing::WithParamInterface<std::string> {};

// Each operation that takes a name has to check it, and Rename has to check both. A name refused
// in one place and let through in another would still lead out of the folder.
TEST_P(BadNameTest, EveryOperationRefusesAndLogs) {
  const std::string& name = GetParam();
  // A file just outside the data folder that a path escape would reach.
  WriteBytes(folder.parent_path() / (folder.filename().string() + "-outside"), "secret");
  WriteBytes(folder / "good.json", "good");
  const std::string refusal = "\"" + name + "\"";

  // Takes the operation's name because the message carries it, which proves that the called
  // operation refused and not a different one.
  const auto expectRefused = [&](const LogCapture& log, const std::string& operation) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DataStorage: " + operation + " refused the name " + refusal))
        << operation << " for [" << name << "]";
  };

  {
    LogCapture log;
    EXPECT_FALSE(Storage().WriteAll(name, "x"));
    expectRefused(log, "WriteAll");
  }
  {
    LogCapture log;
    EXPECT_EQ(Storage().ReadAll(name), std::nullopt);
    expectRefused(log, "ReadAll");
  }
  {
    LogCapture log;
    EXPECT_FALSE(Storage().Exists(name));
    expectRefused(log, "Exists");
  }
  {
    LogCapture log;
    EXPECT_FALSE(Storage().Delete(name));
    expectRefused(log, "Delete");
  }
  {
    LogCapture log;
    EXPECT_FALSE(Storage().Rename("good.json", name));
    expectRefused(log, "Rename");
  }
  {
    // The bad name now stands first. The fresh capture matters here: the line expected is the same
    // as in the block before.
    LogCapture log;
    EXPECT_FALSE(Storage().Rename(name, "good.json"));
    expectRefused(log, "Rename");
  }
  {
    LogCapture log;
    EXPECT_TRUE(Storage().PathOf(name).empty());
    expectRefused(log, "PathOf");
  }
  EXPECT_FALSE(DataStorage::IsValidName(name));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"good.json"});
  EXPECT_EQ(ReadBytes(folder.parent_path() / (folder.filename().string() + "-outside")), "secret");
  // The file lies beside the test's folder, where TearDown does not reach it.
  fs::remove(folder.parent_path() / (folder.filename().string() + "-outside"));
}

// The rule is stricter than the one for assets: a name is one plain file name, so a slash or
// backslash is refused anywhere, and so are two dots in a row, even in "save..json". The length of
// 8 keeps the part after the zero byte, which a C string would lose.
INSTANTIATE_TEST_SUITE_P(Table, BadNameTest,
                         ::testing::Values(std::string(), std::string("."), std::string(".."),
                                           std::string("../outside"), std::string("sub/save.json"),
                                           std::string("/etc/passwd"), std::string("save.json/"),
                                           std::string("..\\outside"), std::string("a\\b"), std::string("save..json"),
                                           std::string("..hidden"), std::string("...x"), std::string("nul\0byte", 8)));

// A single leading dot, spaces, letters outside ASCII and several separate dots are all fine. Each
// name goes through a whole write and read, with the name itself as the content.
TEST_F(DataStorageTest, PlainNamesAreAccepted) {
  for (const std::string name : {"save.json", ".hidden", "Збереження гравця.json", "a b-c_d.txt", "x.y.z"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(DataStorage::IsValidName(name));
    EXPECT_EQ(Storage().PathOf(name), folder / name);
    ASSERT_TRUE(Storage().WriteAll(name, name));
    EXPECT_TRUE(Storage().Exists(name));
    EXPECT_EQ(Storage().ReadAll(name), name);
  }
}

// A missing save is the normal state of a first start, so neither asking, reading nor deleting
// reports it as an error.
TEST_F(DataStorageTest, MissingFileReadsAsNulloptWithoutLogging) {
  LogCapture log;
  EXPECT_FALSE(Storage().Exists("save.json"));
  EXPECT_EQ(Storage().ReadAll("save.json"), std::nullopt);
  EXPECT_FALSE(Storage().Delete("save.json"));
  EXPECT_TRUE(log.Lines().empty());
}

// What is in the way of a file is refused with its reason, and a pipe does not hang the read.
TEST_F(DataStorageTest, WhatIsNoReadableFileIsLoggedAsError) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string reason;
    bool regular;
  };
  // The limit of 4 bytes is the same for all three, but only the five-byte file is refused for its
  // size; folder and pipe are turned away for what they are. Nobody writes to the pipe, so a plain
  // blocking open for reading would wait forever.
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file", false},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file", false},
      {"too large", [](const fs::path& p) { WriteBytes(p, "12345"); }, "5 bytes, more than the 4 allowed", true},
  };
  for (const Case& c : cases) {
    // The object of the round before may be a folder, which a plain remove could refuse.
    fs::remove_all(folder / "save.json");
    c.make(folder / "save.json");
    LogCapture log;
    // Exists is true only for a regular file, Occupied for whatever has the name. The difference
    // tells a free name from one that is blocked.
    EXPECT_EQ(Storage().Exists("save.json"), c.regular) << c.what;
    EXPECT_TRUE(Storage().Occupied("save.json")) << c.what;
    EXPECT_EQ(Storage().ReadAll("save.json", 4), std::nullopt) << c.what;
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "DataStorage: cannot read " + (folder / "save.json").string() + ": " + c.reason))
        << c.what;
  }
  EXPECT_FALSE(Storage().Occupied("missing.json"));
}

// A kill at any point of an atomic write leaves a temp file or a kept link; the next start
// removes them, and a kept link whose target is gone goes back in its place.
TEST_F(DataStorageTest, LeftoversOfKilledWritesAreRemoved) {
  WriteBytes(folder / "save.json", "new");
  WriteBytes(folder / ".save.json.tmp-Ab12Cd", "half");
  WriteBytes(folder / ".save.json.tmp-Xy34Zw.old", "old");
  WriteBytes(folder / ".prefs.json.tmp-Qq11Rr.old", "only copy");
  WriteBytes(folder / ".hidden-but-ours-not", "stay");
  WriteBytes(folder / "notes.tmp-123456", "stay");
  // The two removed are the half-written temp file and the old save, whose target is still there.
  // The old preferences are not counted, because their target is gone and they get its name back.
  // The last two files stay: one has no ".tmp-" part, the other no leading dot.
  EXPECT_EQ(Storage().RemoveLeftovers(), 2);
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{".hidden-but-ours-not", "notes.tmp-123456", "prefs.json", "save.json"}));
  EXPECT_EQ(ReadBytes(folder / "prefs.json"), "only copy");
  EXPECT_EQ(ReadBytes(folder / "save.json"), "new");
}

// A batch's writes share one folder sync; when it fails, every file the batch replaced gets its old
// bytes back and the files it created are removed, with no temp or kept link left behind.
TEST_F(DataStorageTest, ABatchSyncsOnceAndUndoesItsWritesWhenThatFails) {
  DataStorage& storage = DataStorage::Instance();
  ASSERT_TRUE(storage.WriteAll("a.json", "old a"));
  // The first round succeeds and the second fails at its sync. In the second, "a.json" is written
  // twice in the batch, and the undo has to go back to "before", the bytes from ahead of the
  // batch, and not to "new a" in between.
  for (const bool syncFails : {false, true}) {
    SCOPED_TRACE(syncFails);
    std::vector<WriteStep> steps;
    storage.faultHook = [&](WriteStep step) {
      steps.push_back(step);
      return !(syncFails && step == WriteStep::SyncDirectory);
    };
    DataStorage::Batch batch(storage);
    // A link is never made over an existing name, and "link.json" stays from the first round, so
    // the second needs another name.
    ASSERT_TRUE(storage.Link("a.json", syncFails ? "link2.json" : "link.json"));
    ASSERT_TRUE(storage.WriteAll("a.json", "new a"));
    ASSERT_TRUE(storage.WriteAll("b.json", "new b"));
    {
      DataStorage::Batch inner(storage);  // nested: the outer one syncs
      ASSERT_TRUE(storage.WriteAll("a.json", "newer a"));
      // Succeeds in both rounds, as the sync that may fail is left to the outer batch.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_EQ(std::count(steps.begin(), steps.end(), WriteStep::SyncDirectory), 0);
    EXPECT_EQ(batch.Commit(), !syncFails);
    storage.faultHook = {};
    // One attempt in both rounds: undoing a failed batch does not pass through this step again.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), WriteStep::SyncDirectory), 1);
    EXPECT_EQ(storage.ReadAll("a.json").value_or("-"), syncFails ? "before" : "newer a");
    EXPECT_EQ(storage.ReadAll("b.json").value_or("-"), syncFails ? "-" : "new b");
    // The link keeps the bytes it was made with, whatever replaced the file since.
    EXPECT_EQ(storage.ReadAll("link.json").value_or("-"), "old a");
    for (const std::string& name : FolderEntries()) EXPECT_NE(name[0], '.') << name;
    // Prepares the second round. "before" differs from all that the batch writes, and without
    // "b.json" the batch creates that file anew, so the undo has one file to restore and one to
    // remove.
    if (!syncFails) {
      ASSERT_TRUE(storage.WriteAll("a.json", "before"));
      storage.Delete("b.json");
    }
  }
  EXPECT_FALSE(storage.Link("missing.json", "other.json"));
  EXPECT_FALSE(storage.Link("a.json", "link.json"));  // never replaces
  EXPECT_EQ(storage.ReadAll("link.json").value_or("-"), "old a");
}

// A write in two halves: nothing shows under the name until Finish; one dropped unfinished, or
// failing in its second half, leaves the old file whole and no temp file; finished ones in a
// batch take the steps of a whole write and share its one folder sync.
TEST_F(DataStorageTest, AStagedWriteShowsOnlyOnceFinished) {
  DataStorage& storage = DataStorage::Instance();
  struct Case {
    const char* what;
    std::optional<WriteStep> failing;
    bool finish;
    const char* after;  // the file's content afterwards
  };
  const Case cases[] = {
      {"finished", std::nullopt, true, "new"},
      {"dropped unfinished", std::nullopt, false, "old"},
      {"failing at the sync", WriteStep::Sync, true, "old"},
      {"failing at the rename", WriteStep::Rename, true, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(storage.WriteAll("a.json", "old"));
    std::vector<WriteStep> steps;
    storage.faultHook = [&](WriteStep step) {
      steps.push_back(step);
      // An empty optional equals no step, so without a fault chosen the hook lets all of them
      // pass.
      return step != c.failing;
    };
    LogCapture log;
    {
      DataStorage::Batch batch(storage);
      auto staged = storage.Stage("a.json", "new");
      ASSERT_TRUE(staged);
      EXPECT_EQ(storage.ReadAll("a.json").value_or("-"), "old");
      // Staging has done the part up to the flush, all of it in the temp file, while the name
      // still shows the old bytes. Sync, close and rename are left for Finish.
      EXPECT_EQ(steps, (std::vector<WriteStep>{WriteStep::Open, WriteStep::Write, WriteStep::Flush}));
      if (c.finish) {
        EXPECT_EQ(staged->Finish(), !c.failing);
      }
      if (c.finish && !c.failing) {
        EXPECT_EQ(std::count(steps.begin(), steps.end(), WriteStep::SyncDirectory), 0);
      }
      // Dropping the staged write before the commit is what cleans up an unfinished one. The
      // commit then succeeds in all four cases, because a write that never took the name leaves
      // the batch nothing to undo.
      staged.reset();
      EXPECT_TRUE(batch.Commit());
    }
    storage.faultHook = {};
    EXPECT_EQ(storage.ReadAll("a.json").value_or("-"), c.after);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a.json"});
    EXPECT_EQ(log.Count(LogLevel::Error), c.failing ? 1 : 0);
  }
}

// A staged write may take the file of something that goes anyway: only a file nothing else names
// is written over (cut to the new length); a file of two names, the target itself or a write that
// fails leaves every other file whole, and no temp file stays.
TEST_F(DataStorageTest, AStagedWriteRecyclesOnlyAFileNothingElseNames) {
  DataStorage& storage = DataStorage::Instance();
  const std::string longer = "a much longer old text";
  struct Case {
    const char* what;
    const char* recycle;
    bool secondName;  // "keep.json" is another name of "gone.json"
    std::optional<WriteStep> failing;
    const char* after;  // "a.json" afterwards
    bool taken;         // "a.json" is the file "gone.json" was
    bool goneStays;     // "gone.json" is still there, whole
  };
  // With one name the file of "gone.json" becomes the new "a.json", and 22 bytes must shrink to 3.
  // If it has a second name, writing into it would ruin "keep.json", so it is left alone. A fault
  // at the open comes before the file is taken, so it stays; at the rename it has already been
  // used up, and it is gone although "a.json" keeps its old text. The target is never recycled,
  // since a later failure would have destroyed it.
  const Case cases[] = {
      {"a file of one name", "gone.json", false, std::nullopt, "new", true, false},
      {"a file of two names", "gone.json", true, std::nullopt, "new", false, true},
      {"a missing file", "missing.json", false, std::nullopt, "new", false, true},
      {"failing at the open", "gone.json", false, WriteStep::Open, "old", false, true},
      {"failing at the rename", "gone.json", false, WriteStep::Rename, "old", false, false},
      {"the target itself, failing at the rename", "a.json", false, WriteStep::Rename, "old", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The listing is a copy made before the loop, so removing files while going through it does no
    // harm.
    for (const std::string& name : FolderEntries()) fs::remove(folder / name);
    ASSERT_TRUE(storage.WriteAll("a.json", "old"));
    ASSERT_TRUE(storage.WriteAll("gone.json", longer));
    if (c.secondName) {
      ASSERT_TRUE(storage.Link("gone.json", "keep.json"));
    }
    // Taken before the write, because afterwards the name may no longer exist.
    const auto gone = storage.Identity("gone.json");
    storage.faultHook = [&](WriteStep step) { return step != c.failing; };
    {
      DataStorage::Batch batch(storage);
      auto staged = storage.Stage("a.json", "new", c.recycle);
      ASSERT_EQ(staged.has_value(), c.failing != WriteStep::Open);
      if (staged) {
        // Sync may be called ahead of Finish, which then completes the write. A failure in either
        // makes the whole expression false.
        EXPECT_EQ(staged->Sync() && staged->Finish(), !c.failing);
      }
      EXPECT_TRUE(batch.Commit());
    }
    storage.faultHook = {};
    EXPECT_EQ(storage.ReadAll("a.json").value_or("-"), c.after);
    // Equal content would not show whether the file was reused, so the identity from before is
    // compared with that of "a.json" now.
    EXPECT_EQ(storage.Identity("a.json")[1] == gone[1], c.taken);
    EXPECT_EQ(storage.ReadAll("gone.json").value_or("-"), c.goneStays ? longer : "-");
    if (c.secondName) {
      EXPECT_EQ(storage.ReadAll("keep.json").value_or("-"), longer);
    }
    for (const std::string& name : FolderEntries()) {
      EXPECT_NE(name[0], '.') << name;
    }
  }
}

// A batch syncs the folder only when something in it changed under the batch.
TEST_F(DataStorageTest, ABatchThatChangesNothingSyncsNothing) {
  DataStorage& storage = DataStorage::Instance();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool synced;
  };
  // A deletion counts only if there was a file to delete. The folder is emptied before each case,
  // so "b.json" is free for the link and the rename.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a deletion of a missing file", [&] { storage.Delete("missing.json"); }, false},
      {"a deletion", [&] { storage.Delete("a.json"); }, true},
      {"a link", [&] { storage.Link("a.json", "b.json"); }, true},
      {"a rename", [&] { storage.Rename("a.json", "b.json"); }, true},
      {"a write", [&] { storage.WriteAll("b.json", "b"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FolderEntries()) fs::remove(folder / name);
    ASSERT_TRUE(storage.WriteAll("a.json", "a"));
    int syncs = 0;
    storage.faultHook = [&](WriteStep step) {
      syncs += step == WriteStep::SyncDirectory;
      return true;
    };
    {
      DataStorage::Batch batch(storage);
      c.change();
      // The change itself has not synced the folder yet; that is left to the commit.
      EXPECT_EQ(syncs, 0);
      EXPECT_TRUE(batch.Commit());
    }
    storage.faultHook = {};
    EXPECT_EQ(syncs, c.synced ? 1 : 0);
  }
}

TEST_F(DataStorageTest, DeleteRemovesFile) {
  ASSERT_TRUE(Storage().WriteAll("save.json", "x"));
  EXPECT_TRUE(Storage().Delete("save.json"));
  EXPECT_FALSE(Storage().Exists("save.json"));
}

// Unlike Link, which refuses a name in use, Rename takes the place of the file that has it.
TEST_F(DataStorageTest, RenameReplacesTarget) {
  ASSERT_TRUE(Storage().WriteAll("new.json", "new"));
  ASSERT_TRUE(Storage().WriteAll("save.json", "old"));
  EXPECT_TRUE(Storage().Rename("new.json", "save.json"));
  EXPECT_EQ(Storage().ReadAll("save.json"), "new");
  EXPECT_FALSE(Storage().Exists("new.json"));
}

// A rename needs its source, so a missing one is an error here, while deleting a missing file
// passes silently.
TEST_F(DataStorageTest, RenameOfMissingFileFailsAndLogs) {
  LogCapture log;
  EXPECT_FALSE(Storage().Rename("missing.json", "save.json"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Both levels are missing at first, and the folder can be written to straight away.
TEST_F(DataStorageTest, SetRootCreatesNestedFolder) {
  const fs::path nested = folder / "a" / "b";
  Storage().SetRoot(nested);
  EXPECT_EQ(Storage().Root(), nested);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(Storage().WriteAll("save.json", "x"));
  EXPECT_TRUE(fs::exists(nested / "save.json"));
}

// Joined to an empty root, the name alone would be a path relative to the working directory, and
// the save would land wherever the program was started. The second check looks there to see that
// it did not.
TEST_F(DataStorageTest, NoRootRefusesInsteadOfUsingWorkingDirectory) {
  Storage().SetRoot({});
  LogCapture log;
  EXPECT_FALSE(Storage().WriteAll("ashwalker-should-not-exist.json", "x"));
  EXPECT_FALSE(fs::exists("ashwalker-should-not-exist.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "DataStorage: WriteAll of ashwalker-should-not-exist.json with no data folder set"));
}

}  // namespace
}  // namespace ash
