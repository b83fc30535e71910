/*
 * Checks how asset names are turned into files under one data root, and which names are turned
 * away. The fixture makes a base folder with the root "data" inside it, so a test can also put
 * files just outside the root and show that they stay out of reach. Assets, DataStorage and
 * Preferences are process-wide, so SetUp remembers the two roots and TearDown puts them back.
 * Failed reads are judged twice, by the empty result and by the logged error.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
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

// Gives each test its own data root and puts every global the io layer keeps back afterwards.
class AssetsTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side apart, and the counter does the same
  // for tests within one process. The folder is removed first in case an earlier process with the
  // same id left one behind.
  void SetUp() override {
    static std::atomic<int> counter{0};
    savedAssetsRoot = Assets::Root();
    savedDataRoot = DataStorage::Instance().Root();
    base = fs::temp_directory_path() /
           ("ashwalker-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(base);
    root = base / "data";
    fs::create_directories(root);
    Assets::SetRoot(root);
  }

  void TearDown() override {
    Assets::SetRoot(savedAssetsRoot);
    DataStorage::Instance().faultHook = {};
    DataStorage::Instance().SetRoot(savedDataRoot);
    Preferences::Instance().Reset();
    // The error code overload does not throw, so a folder that cannot be removed does not fail a
    // test that has already passed.
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }

  // Makes the parent folders as needed. The stream closes when the method returns, so the content
  // is in the file before the test reads it.
  void Write(const fs::path& relative, const std::string& content) {
    const fs::path path = root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << content;
  }

  // Compares only the beginning, for messages that end in the JSON parser's own wording.
  static bool HasLineStartingWith(const LogCapture& log, LogLevel level, const std::string& prefix) {
    for (const auto& line : log.Lines()) {
      if (line.level == level && line.text.starts_with(prefix)) return true;
    }
    return false;
  }

  fs::path base;
  fs::path root;
  fs::path savedAssetsRoot;
  fs::path savedDataRoot;
};

TEST_F(AssetsTest, RootIsWhatWasSet) { EXPECT_EQ(Assets::Root(), root); }

TEST_F(AssetsTest, ReadTextFindsCsvByBareName) {
  Write("Local.csv", "Key,Ukrainian\nStart,Почати\n");
  EXPECT_EQ(Assets::ReadText("Local"), "Key,Ukrainian\nStart,Почати\n");
}

// The files come in competing pairs, and the expected value tells which one won: the exact name
// beats ".csv", ".csv" beats ".txt" and ".txt" beats ".json". A name that already has its
// extension is found as it stands, and a subfolder in the name changes nothing about the search.
TEST_F(AssetsTest, ReadTextTriesExactNameThenCsvTxtJson) {
  Write("Exact", "exact");
  Write("Exact.csv", "csv");
  Write("Both.csv", "csv");
  Write("Both.txt", "txt");
  Write("Story.txt", "txt");
  Write("Story.json", "{}");
  Write("Config.json", "{\"a\": 1}");
  Write("notes.txt", "named with extension");
  Write("Texts/Intro.txt", "nested");

  EXPECT_EQ(Assets::ReadText("Exact"), "exact");
  EXPECT_EQ(Assets::ReadText("Both"), "csv");
  EXPECT_EQ(Assets::ReadText("Story"), "txt");
  EXPECT_EQ(Assets::ReadText("Config"), "{\"a\": 1}");
  EXPECT_EQ(Assets::ReadText("notes.txt"), "named with extension");
  EXPECT_EQ(Assets::ReadText("Texts/Intro"), "nested");
}

// The folder matches the exact name, which is tried first. The search has to pass over it and go
// on to the ".csv" file instead of stopping there.
TEST_F(AssetsTest, ReadTextSkipsFolderWithResourceName) {
  fs::create_directories(root / "Local");
  Write("Local.csv", "csv");
  EXPECT_EQ(Assets::ReadText("Local"), "csv");
}

TEST_F(AssetsTest, MissingTextIsLoggedAndNullopt) {
  LogCapture log;
  EXPECT_EQ(Assets::ReadText("Missing"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: no text resource \"Missing\" under " + root.string()));
}

// The name works with and without ".json": the extension is added only where it is missing, and
// both calls give equal values. The Ukrainian names check that UTF-8 text comes through unchanged.
TEST_F(AssetsTest, LoadJsonAddsExtension) {
  Write("Configs/AffixChanceConfig.json", R"({"common": 0.6, "names": ["Іржавий", "Міцний"]})");
  const auto json = Assets::LoadJson("Configs/AffixChanceConfig");
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["common"].get<double>(), 0.6);
  EXPECT_EQ((*json)["names"][0].get<std::string>(), "Іржавий");
  EXPECT_EQ(Assets::LoadJson("Configs/AffixChanceConfig.json"), json);
}

// The three bytes EF BB BF are the UTF-8 byte order mark some editors put in front of a text. The
// brace after them is no hex digit, so it ends the last escape in the literal.
TEST_F(AssetsTest, LoadJsonSkipsByteOrderMark) {
  Write("Bom.json", "\xEF\xBB\xBF{\"a\": 1}");
  const auto json = Assets::LoadJson("Bom");
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["a"], 1);
}

TEST_F(AssetsTest, JsonParseErrorIsLoggedWithFileNameAndNullopt) {
  Write("Configs/Broken.json", R"({"a": 1,, })");
  LogCapture log;
  EXPECT_EQ(Assets::LoadJson("Configs/Broken"), std::nullopt);
  // One broken file gives exactly one log line. It is also checked to be there before its text is
  // used in the message below.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(HasLineStartingWith(log, LogLevel::Error,
                                  "Assets: cannot parse " + (root / "Configs/Broken.json").string() + ": "))
      << log.Lines()[0].text;
}

TEST_F(AssetsTest, MissingJsonIsLoggedAndNullopt) {
  LogCapture log;
  EXPECT_EQ(Assets::LoadJson("Configs/Missing"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: no JSON asset " + (root / "Configs/Missing.json").string()));
}

// Takes the path literally, adds no extension and does not count a folder. The last path would
// lead back to the very file that exists, since the root is called "data", yet it is refused for
// its "..". None of these answers is logged.
TEST_F(AssetsTest, ExistsIsQuiet) {
  Write("Configs/A.json", "{}");
  LogCapture log;
  EXPECT_TRUE(Assets::Exists("Configs/A.json"));
  EXPECT_FALSE(Assets::Exists("Configs/A"));
  EXPECT_FALSE(Assets::Exists("Configs"));
  EXPECT_FALSE(Assets::Exists("../data/Configs/A.json"));
  EXPECT_TRUE(log.Lines().empty());
}

// Names are ordered by byte value, so the capital "Zed" comes before "armor". Left out are the
// text file, the file in a nested folder and a folder whose own name ends in ".json". The ids show
// that each value stayed with its name through the sorting.
TEST_F(AssetsTest, LoadFolderListsJsonSortedByFileName) {
  Write("Items/sword.json", R"({"id": 2})");
  Write("Items/armor.json", R"({"id": 1})");
  Write("Items/Zed.json", R"({"id": 0})");
  Write("Items/medkit.json", R"({"id": 3})");
  Write("Items/readme.txt", "not json");
  Write("Items/Nested/deep.json", R"({"id": 9})");
  fs::create_directories(root / "Items/folder.json");

  const auto items = Assets::LoadFolder("Items");
  std::vector<std::string> names;
  std::vector<int> ids;
  for (const auto& [name, json] : items) {
    names.push_back(name);
    ids.push_back(json["id"].get<int>());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "armor", "medkit", "sword"}));
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 3, 2}));
}

// One unreadable file costs only its own entry: "a" and "c" still load. An array at the top level
// is as good as an object.
TEST_F(AssetsTest, LoadFolderSkipsBrokenFilesAndLogs) {
  Write("Items/a.json", "{}");
  Write("Items/b.json", "{");
  Write("Items/c.json", "[]");
  LogCapture log;
  const auto items = Assets::LoadFolder("Items");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].first, "a");
  EXPECT_EQ(items[1].first, "c");
  EXPECT_TRUE(HasLineStartingWith(log, LogLevel::Error, "Assets: cannot parse " + (root / "Items/b.json").string()));
}

// The empty name stands for the root itself here, although ReadText and LoadJson refuse it.
// Subfolders are not entered, so only "top" is listed.
TEST_F(AssetsTest, LoadFolderOfRootAndMissingFolder) {
  Write("top.json", "{}");
  Write("Sub/inner.json", "{}");
  const auto top = Assets::LoadFolder("");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].first, "top");

  LogCapture log;
  EXPECT_TRUE(Assets::LoadFolder("Nowhere").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: no asset folder " + (root / "Nowhere").string()));
}

class AssetsEscapeTest : public AssetsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AssetsEscapeTest, PathsLeavingRootAreRefused) {
  const std::string& path = GetParam();
  // Files the escape would reach if it were followed.
  std::ofstream(base / "secret.json") << R"({"secret": true})";
  // ReadText would find this one by its exact name and LoadJson the one with the extension, so
  // neither can pass merely because its file is missing.
  std::ofstream(base / "secret") << "secret";
  Write("Configs/x.json", "{}");
  const std::string refusal = " refused the path \"" + path + "\"";

  {
    // Each call gets a capture of its own, so the line it must log cannot come from the call
    // before.
    LogCapture log;
    EXPECT_EQ(Assets::ReadText(path), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: ReadText" + refusal));
  }
  {
    LogCapture log;
    EXPECT_EQ(Assets::LoadJson(path), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: LoadJson" + refusal));
  }
  {
    LogCapture log;
    EXPECT_TRUE(Assets::LoadFolder(path).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: LoadFolder" + refusal));
  }
  EXPECT_FALSE(Assets::IsValidPath(path));
  EXPECT_FALSE(Assets::Exists(path));
}

// "Configs/.." would end at the root and not above it, but a ".." part is refused wherever it
// leads. Backslashes are refused as well. The last string needs its length of 8, because without
// it the text would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(Table, AssetsEscapeTest,
                         ::testing::Values(std::string(".."), std::string("../secret"),
                                           std::string("Configs/../../secret"), std::string("Configs/.."),
                                           std::string("/etc/passwd"), std::string("..\\secret"),
                                           std::string("Configs\\x"), std::string("nul\0byte", 8)));

// Only a part that is exactly ".." is an escape; two dots inside a longer name are ordinary, and
// so is a leading "./". For "v1..2" the extension is appended, it does not replace the ".2".
TEST_F(AssetsTest, DotsInsideNamesAreNotEscapes) {
  Write("Configs/v1..2.json", R"({"ok": true})");
  Write("..hidden.json", R"({"ok": true})");
  EXPECT_TRUE(Assets::LoadJson("Configs/v1..2").has_value());
  EXPECT_TRUE(Assets::LoadJson("..hidden").has_value());
  EXPECT_TRUE(Assets::IsValidPath("./Configs/x"));
}

TEST_F(AssetsTest, EmptyNameIsRefused) {
  LogCapture log;
  EXPECT_EQ(Assets::ReadText(""), std::nullopt);
  EXPECT_EQ(Assets::LoadJson(""), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// An empty root means that none is set. The read is refused then, with a message of its own.
TEST_F(AssetsTest, NoRootRefusesReads) {
  Assets::SetRoot({});
  LogCapture log;
  EXPECT_EQ(Assets::ReadText("Local"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Assets: ReadText of \"Local\" with no data root set"));
}

// The program file itself does not exist here; only the folder part of its path matters, and
// "data" lies in that folder.
TEST_F(AssetsTest, FindDefaultRootPrefersDataBesideExecutable) {
  const std::string executable = (base / "ashwalker").string();
  EXPECT_EQ(Assets::FindDefaultRoot(executable.c_str()), root);
}

// "bin" has no "data" of its own, and the one a level higher must not be taken. What remains is
// the source folder compiled into the test. Where the test runs without that folder, the answer is
// an empty path and one error.
TEST_F(AssetsTest, FindDefaultRootFallsBackToSourceData) {
  const fs::path bin = base / "bin";
  fs::create_directories(bin);
  const std::string executable = (bin / "ashwalker").string();
  LogCapture log;
  const fs::path found = Assets::FindDefaultRoot(executable.c_str());
  if (fs::is_directory(ASH_SOURCE_DATA_DIR)) {
    EXPECT_EQ(found, fs::absolute(ASH_SOURCE_DATA_DIR).lexically_normal());
  } else {
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

}  // namespace
}  // namespace ash
