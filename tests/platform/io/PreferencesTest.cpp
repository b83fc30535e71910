/*
 * Checks a preferences store that keeps int, float and string values under string keys, saves them
 * as JSON and reads them back. Many tests set values, save, forget everything and open the file
 * again, so what they compare has come from disk. Others put damaged or odd things in the file's
 * place and check what survives, what is logged and what is kept aside. The store is one
 * process-wide instance, so the fixture resets it around each of its tests, and the last test,
 * which has no fixture, resets it at its end.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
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

// Gives each test its own folder and puts every global the io layer keeps back afterwards.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so it goes on counting across fixture objects: together with the process id it gives
    // each test in a run a different folder.
    static std::atomic<int> counter{0};
    savedAssetsRoot = Assets::Root();
    savedDataRoot = DataStorage::Instance().Root();
    folder = fs::temp_directory_path() /
             ("ashwalker-preferences-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Only the path is set here; no file exists until a test writes or saves one.
    file = folder / "preferences.json";
    Preferences::Instance().Reset();
  }

  // Runs after a failed assertion too, so a test that stops early does not pass its store, roots
  // or hook on to the next one.
  void TearDown() override {
    DataStorage::Instance().faultHook = {};
    DataStorage::Instance().SetRoot(savedDataRoot);
    Assets::SetRoot(savedAssetsRoot);
    Preferences::Instance().Reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Binary mode keeps the bytes exact for comparison with what was written. A file that cannot be
  // opened gives an empty string.
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  }

  // Writes by the string's length, so a zero byte inside the content does not cut it short.
  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << bytes;
  }

  // Saves, forgets everything, and loads the file again.
  void Reload() {
    // A failed save leaves this helper only; the calling test is marked failed but goes on. Reset
    // drops the path along with the values, so Open has to name the file again.
    ASSERT_TRUE(Prefs().Save());
    Prefs().Reset();
    Prefs().Open(file);
  }

  static Preferences& Prefs() { return Preferences::Instance(); }

  fs::path folder;
  fs::path file;
  fs::path savedAssetsRoot;
  fs::path savedDataRoot;
};

TEST_F(PreferencesTest, OpenWithoutFileStartsEmptyAndClean) {
  LogCapture log;
  Prefs().Open(file);
  EXPECT_FALSE(Prefs().HasKey("anything"));
  EXPECT_FALSE(Prefs().IsDirty());
  // A missing file is an ordinary first start: opening neither creates it nor logs anything.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesTest, ValuesSurviveSaveAndLoad) {
  Prefs().Open(file);
  Prefs().SetInt("level", 7);
  // The two ends of the int range must be neither clipped nor refused as too big on the way back.
  Prefs().SetInt("min", std::numeric_limits<int>::min());
  Prefs().SetInt("max", std::numeric_limits<int>::max());
  Prefs().SetFloat("volume", 0.35f);
  Prefs().SetString("name", "Попелястий мандрівник");
  Prefs().SetString("empty", "");
  EXPECT_TRUE(Prefs().IsDirty());

  Reload();

  EXPECT_FALSE(Prefs().IsDirty());
  EXPECT_EQ(Prefs().GetInt("level"), 7);
  EXPECT_EQ(Prefs().GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(Prefs().GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs().GetFloat("volume"), 0.35f);
  EXPECT_EQ(Prefs().GetString("name"), "Попелястий мандрівник");
  EXPECT_TRUE(Prefs().HasKey("empty"));
  // A stored empty string is a value, so the fallback must not replace it.
  EXPECT_EQ(Prefs().GetString("empty", "fallback"), "");
}

TEST_F(PreferencesTest, MissingKeyGivesFallback) {
  Prefs().Open(file);
  EXPECT_EQ(Prefs().GetInt("missing"), 0);
  EXPECT_EQ(Prefs().GetInt("missing", 5), 5);
  EXPECT_EQ(Prefs().GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(Prefs().GetString("missing", "none"), "none");
}

TEST_F(PreferencesTest, ReadingAsOtherTypeGivesFallback) {
  Prefs().Open(file);
  Prefs().SetInt("i", 5);
  Prefs().SetFloat("f", 1.5f);
  Prefs().SetString("s", "12");

  // Reads never convert between types: the int 5 is not given as 5.0, and the text "12" is not
  // parsed as a number.
  EXPECT_EQ(Prefs().GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(Prefs().GetString("i", "x"), "x");
  EXPECT_EQ(Prefs().GetInt("f", -1), -1);
  EXPECT_EQ(Prefs().GetString("f", "x"), "x");
  EXPECT_EQ(Prefs().GetInt("s", -1), -1);
  EXPECT_EQ(Prefs().GetFloat("s", -1.0f), -1.0f);

  Reload();  // the types come back from the file too
  EXPECT_EQ(Prefs().GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(Prefs().GetInt("f", -1), -1);
  EXPECT_EQ(Prefs().GetInt("s", -1), -1);
  EXPECT_EQ(Prefs().GetInt("i"), 5);
}

TEST_F(PreferencesTest, SettingOtherTypeReplacesValue) {
  Prefs().Open(file);
  Prefs().SetInt("k", 5);
  // A key holds one value whatever its type. Had the int stayed beside the string, GetInt would
  // still give 5.
  Prefs().SetString("k", "five");
  EXPECT_EQ(Prefs().GetInt("k", -1), -1);
  EXPECT_EQ(Prefs().GetString("k"), "five");
}

TEST_F(PreferencesTest, KeysCanBeAnyString) {
  // These keys could clash with the JSON around them: the quote and the tab need escaping, and
  // "int" is also the name of a section in the file.
  const std::vector<std::string> keys{"", "a.b/c", "ключ гравця", "quote\"key", "tab\tkey", "{}", "int"};
  Prefs().Open(file);
  // Values start at 1 because GetInt gives 0 for a missing key; a lost first key would otherwise
  // go unnoticed.
  for (std::size_t i = 0; i < keys.size(); ++i) Prefs().SetInt(keys[i], static_cast<int>(i) + 1);
  Reload();
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Prefs().GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
}

TEST_F(PreferencesTest, FloatsKeepEveryBit) {
  // Chosen to break a careless text form: fractions with no exact short decimal, negative zero,
  // the smallest subnormal, the neighbour of 1, and infinities, for which JSON has no number.
  const std::vector<float> values{0.1f,
                                  1.0f / 3.0f,
                                  -0.0f,
                                  123456.789f,
                                  16777215.0f,
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::epsilon(),
                                  std::nextafter(1.0f, 2.0f),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
  Prefs().Open(file);
  for (std::size_t i = 0; i < values.size(); ++i) Prefs().SetFloat("f" + std::to_string(i), values[i]);
  // Kept out of the list because a NaN is only required to come back as some NaN, not with the
  // same bits.
  Prefs().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Reload();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // 42 is not among the values, so a key lost on the way shows up as a mismatch.
    const float loaded = Prefs().GetFloat("f" + std::to_string(i), 42.0f);
    // Compares the bits, since == would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::memcmp(&loaded, &values[i], sizeof(float)), 0) << values[i] << " came back as " << loaded;
  }
  EXPECT_TRUE(std::isnan(Prefs().GetFloat("nan")));
}

TEST_F(PreferencesTest, DirtyTracksRealChangesOnly) {
  Prefs().Open(file);
  EXPECT_FALSE(Prefs().IsDirty());
  Prefs().SetInt("a", 1);
  EXPECT_TRUE(Prefs().IsDirty());
  ASSERT_TRUE(Prefs().Save());
  EXPECT_FALSE(Prefs().IsDirty());
  // Storing the value already there, or deleting a key that is not there, changes nothing and must
  // not ask for a save.
  Prefs().SetInt("a", 1);
  EXPECT_FALSE(Prefs().IsDirty());
  Prefs().DeleteKey("missing");
  EXPECT_FALSE(Prefs().IsDirty());
  Prefs().SetFloat("a", 1.0f);  // another type is a change
  EXPECT_TRUE(Prefs().IsDirty());
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  Prefs().Open(file);
  Prefs().SetInt("a", 1);
  Prefs().SetString("b", "2");
  Prefs().DeleteKey("a");
  EXPECT_FALSE(Prefs().HasKey("a"));
  EXPECT_TRUE(Prefs().HasKey("b"));
  Reload();
  EXPECT_FALSE(Prefs().HasKey("a"));
  Prefs().DeleteAll();
  EXPECT_FALSE(Prefs().HasKey("b"));
  // An emptied store still differs from the file, so it must count as dirty; the reload then shows
  // that the old "b" was really overwritten.
  EXPECT_TRUE(Prefs().IsDirty());
  Reload();
  EXPECT_FALSE(Prefs().HasKey("b"));
}

TEST_F(PreferencesTest, ChangesAreNotWrittenWithoutSave) {
  Prefs().Open(file);
  Prefs().SetInt("a", 1);
  EXPECT_FALSE(fs::exists(file));
  Prefs().Open(file);  // reopening drops unsaved changes
  EXPECT_FALSE(Prefs().HasKey("a"));
}

TEST_F(PreferencesTest, SaveWithoutOpenFails) {
  LogCapture log;
  // Values can be set with no file opened. The failed save must leave them in memory and dirty.
  Prefs().SetInt("a", 1);
  EXPECT_FALSE(Prefs().Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences: Save with no file opened"));
  EXPECT_TRUE(Prefs().IsDirty());
}

TEST_F(PreferencesTest, FailedWriteKeepsValuesDirty) {
  // Save does not create the missing parent folder, so the write fails. The store stays dirty,
  // which leaves the change marked as unsaved.
  const fs::path unreachable = folder / "missing" / "preferences.json";
  Prefs().Open(unreachable);
  Prefs().SetInt("a", 1);
  LogCapture log;
  EXPECT_FALSE(Prefs().Save());
  EXPECT_TRUE(Prefs().IsDirty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences: cannot save " + unreachable.string()));
}

TEST_F(PreferencesTest, ResetForgetsFile) {
  Prefs().Open(file);
  Prefs().SetInt("a", 1);
  Prefs().Reset();
  EXPECT_FALSE(Prefs().HasKey("a"));
  EXPECT_FALSE(Prefs().IsDirty());
  EXPECT_TRUE(Prefs().File().empty());
  // The path is forgotten too, so this fails just as a save before any Open does.
  EXPECT_FALSE(Prefs().Save());
}

// What is in the way of the file, and what survives of it. Damage costs the damaged entries alone;
// the damaged file is kept aside byte for byte (never rewritten in place), and the next save
// writes what could be read.
TEST_F(PreferencesTest, DamagedFilesLoseOnlyTheBadEntriesAndAreKeptAside) {
  struct Case {
    const char* label;
    std::string content;
    bool goodKept;  // the entry "good" (an int, 1) comes through
    // The complete log line, because Contains matches whole texts only.
    std::string warning;
  };
  const std::string at = "Preferences: " + file.string();
  // The cases fall into two groups. Text that is not JSON, or not an object, gives nothing at all:
  // the truncated file loses "good" although that entry is intact. A readable object loses only
  // the named sections or entries, such as 3000000000, which is above the int maximum of
  // 2147483647. The garbage string passes its length of 3 because it starts with a zero byte,
  // which would otherwise end it at once.
  const Case cases[] = {
      {"empty", "", false, at + " is corrupt (not valid JSON); using the defaults"},
      {"truncated", R"({"int": {"good": 1)", false, at + " is corrupt (not valid JSON); using the defaults"},
      {"garbage", std::string("\x00\xff\xfe", 3), false, at + " is corrupt (not valid JSON); using the defaults"},
      {"array", "[1, 2]", false, at + " is corrupt (not a JSON object); using the defaults"},
      {"unknown section", R"({"int": {"good": 1}, "bool": {}})", true,
       at + " has damaged entries, dropped: section \"bool\""},
      {"section not an object", R"({"int": 3, "float": {"f": 0.5}})", false,
       at + " has damaged entries, dropped: section \"int\""},
      {"int as text", R"({"int": {"good": 1, "a": "x"}})", true, at + " has damaged entries, dropped: int \"a\""},
      {"int with a fraction", R"({"int": {"a": 1.5, "good": 1}})", true,
       at + " has damaged entries, dropped: int \"a\""},
      {"int too big", R"({"int": {"good": 1, "a": 3000000000}})", true,
       at + " has damaged entries, dropped: int \"a\""},
      {"float as bool", R"({"int": {"good": 1}, "float": {"a": true}})", true,
       at + " has damaged entries, dropped: float \"a\""},
      {"string as number", R"({"int": {"good": 1}, "string": {"a": 5, "b": 6}})", true,
       at + " has damaged entries, dropped: string \"a\", string \"b\""},
      {"overlong text", R"({"int": {"good": 1}, "string": {"a": ")" + std::string(5000, 'x') + R"("}})", true,
       at + " has damaged entries, dropped: string \"a\""},
  };
  for (const Case& c : cases) {
    // Also removes the copy kept aside by the previous case, so that exactly one file can be
    // expected below.
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    WriteBytes(file, c.content);
    LogCapture log;
    Prefs().Open(file);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.label;
    // 0 is what GetInt gives for a missing key.
    EXPECT_EQ(Prefs().GetInt("good"), c.goodKept ? 1 : 0) << c.label;
    EXPECT_FALSE(Prefs().HasKey("a")) << c.label;
    // Kept aside as it was; the next save writes a new file with what was read.
    EXPECT_FALSE(fs::exists(file)) << c.label;
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << c.label;
    // Only the start of the name is fixed; what follows the dash is left open.
    EXPECT_TRUE(aside[0].filename().string().starts_with("preferences.corrupt-")) << c.label;
    EXPECT_EQ(ReadBytes(aside[0]), c.content) << c.label;
    // Nothing was set since Open, yet this save must still write the file: the old one has been
    // moved away, so "good" can only come back from the new one.
    ASSERT_TRUE(Prefs().Save()) << c.label;
    Prefs().Open(file);
    EXPECT_EQ(Prefs().GetInt("good"), c.goodKept ? 1 : 0) << c.label;
  }
}

// A folder, a pipe or a device in the file's place neither stops nor hangs the game.
TEST_F(PreferencesTest, SomethingOtherThanAFileIsKeptAsideAndTheDefaultsUsed) {
  const auto makeFolder = [](const fs::path& path) { fs::create_directory(path); };
  // Opening a pipe for reading normally blocks until a writer appears, and there is none here, so
  // a plain open would hang the test.
  const auto makePipe = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
  // One byte over the size limit.
  const auto makeHuge = [](const fs::path& path) {
    std::ofstream(path) << std::string(Preferences::kMaxFileBytes + 1, ' ');
  };
  // The lambdas have different types; wrapping each in std::function gives the list a single
  // element type.
  for (const auto& make :
       {std::function<void(const fs::path&)>(makeFolder), std::function<void(const fs::path&)>(makePipe),
        std::function<void(const fs::path&)>(makeHuge)}) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    make(file);
    LogCapture log;
    Prefs().Open(file);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // what was wrong, and where it was kept
    EXPECT_FALSE(fs::exists(file));
    // With the obstacle moved away, the same path must be free for an ordinary file.
    Prefs().SetInt("a", 3);
    ASSERT_TRUE(Prefs().Save());
    Prefs().Open(file);
    EXPECT_EQ(Prefs().GetInt("a"), 3);
  }
}

}  // namespace
}  // namespace ash

namespace ash {
namespace {

// Reads for the game's rules take a value of their kind within its range; anything else is
// dropped from the store (and written so at the next save) with a line naming the key.
TEST(PreferencesRead, OnlyAValueOfItsKindInItsRangeIsTakenTheRestIsDropped) {
  struct Case {
    const char* stored;  // the file's text
    int asInt;           // ReadInt("k", 0, 10, -7)
    float asFloat;       // ReadFloat("k", 0, 10, -7)
  };
  // The fallback -7 lies outside the range 0 to 10, so it cannot be mistaken for a value that was
  // taken.
  const Case cases[] = {
      {R"({"int": {"k": 10}})", 10, -7.0f},            // the upper bound itself; an int is no float
      {R"({"int": {"k": 0}})", 0, -7.0f},              // the lower bound itself
      {R"({"int": {"k": 11}})", -7, -7.0f},            // above
      {R"({"int": {"k": -1}})", -7, -7.0f},            // below
      {R"({"int": {"k": 2147483647}})", -7, -7.0f},    // the int limit
      {R"({"float": {"k": 1.0}})", -7, 1.0f},          // a float is no int
      {R"({"float": {"k": 10.5}})", -7, -7.0f},        // above
      {R"({"float": {"k": "NaN"}})", -7, -7.0f},       // not finite
      {R"({"float": {"k": "Infinity"}})", -7, -7.0f},  // not finite
      {R"({"string": {"k": "1"}})", -7, -7.0f},        // text is neither
      {R"({"int": {}})", -7, -7.0f},                   // absent: the fallback, nothing logged
  };
  // This test runs without the fixture, so it makes and removes a folder of its own.
  struct {
    fs::path folder = fs::temp_directory_path() / ("ashwalker-prefs-read-" + std::to_string(::getpid()));
    fs::path file = folder / "preferences.json";
    void Write(const std::string& text) const {
      fs::create_directories(folder);
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
  } dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The file is written and opened again for each kind of read, because a refused read drops the
    // key and the second read would find nothing.
    for (const bool asInt : {true, false}) {
      dir.Write(c.stored);
      Preferences& prefs = Preferences::Instance();
      prefs.Open(dir.file);
      // Noted before the read, which may drop the key; it tells a refused value from one that was
      // never there.
      const bool present = prefs.HasKey("k");
      // Created after Open, so only lines logged by the read are counted.
      LogCapture log;
      if (asInt) {
        EXPECT_EQ(prefs.ReadInt("k", 0, 10, -7), c.asInt);
      } else {
        EXPECT_FLOAT_EQ(prefs.ReadFloat("k", 0.0f, 10.0f, -7.0f), c.asFloat);
      }
      // For a stored int 10, ReadInt returns 10: taken, so the key stays, nothing is logged and
      // the store stays clean. ReadFloat returns -7 for the same file: present but not taken, so
      // the key is gone, one warning is logged and the store is dirty. An absent key also gives
      // -7, but with no warning and no change.
      const bool taken = asInt ? c.asInt != -7 : c.asFloat != -7.0f;
      EXPECT_EQ(prefs.HasKey("k"), present && taken);
      EXPECT_EQ(log.Count(LogLevel::Warning), present && !taken ? 1 : 0);
      EXPECT_EQ(prefs.IsDirty(), present && !taken);
    }
  }
  // Leaves the shared instance without a path into the folder about to be deleted.
  Preferences::Instance().Reset();
  std::error_code ignored;
  fs::remove_all(dir.folder, ignored);
}

}  // namespace
}  // namespace ash
