/*
 * Checks that a game can leave the data folder as an .ashsave file and come back, and that a
 * refused file leaves the stored game alone. The tests work at three depths: SaveExportFile for
 * the exact reason a text is refused, SaveTransfer for message keys and the effect on disk, and
 * scripted clicks and drops for the texts the title screen shows. Starting saves are planted
 * straight through DataStorage, so a backup that turns up afterwards comes from the import.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "persistence/SaveBackups.h"
#include "persistence/SaveExportFile.h"
#include "persistence/SaveTransfer.h"
#include "platform/io/DataStorage.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace ash::test {
namespace {

const std::string kSave = R"({"playerData": {"playerClassKey": "Scientist", "currentLocationKey": 3}})";
const std::string kSnapshot = R"({"currentLocationId": 3})";

class SaveTransferTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    documents = dataDir.Path() / "Documents";
    // Export has to land under the test's own data folder, not in the documents of whoever runs
    // the tests.
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_DOCUMENTS_DIR");
    EngineFixture::TearDown();
  }
  DataStorage& Storage() { return DataStorage::Instance(); }
  // The fallback is not valid JSON, so a missing file also fails the tests that parse the result.
  std::string Read(const std::string& name) { return Storage().ReadAll(name).value_or("<missing>"); }
  // Goes around DataStorage, as a file from outside would. The temporary stream closes at the end
  // of its statement, so the text is complete before the path is used; a file of the same name is
  // replaced.
  std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    auto path = dataDir.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<Label>()->text; }
  std::filesystem::path documents;
};

TEST_F(SaveTransferTest, AnExportedGameComesBackWholeAndTheReplacedOneIsKept) {
  ASSERT_TRUE(Storage().WriteAll("save.json", kSave));
  ASSERT_TRUE(Storage().WriteAll("exploration_state.json", kSnapshot));
  const auto exported = SaveTransfer::Export();
  ASSERT_TRUE(exported.ok) << exported.error;
  EXPECT_EQ(exported.path.parent_path(), documents);
  EXPECT_EQ(exported.path.extension(), ".ashsave");
  // A different class and no snapshot: the import must bring both files back, and the backup can
  // be told from the imported game by its class.
  ASSERT_TRUE(Storage().WriteAll("save.json", R"({"playerData": {"playerClassKey": "Stalker"}})"));
  Storage().Delete("exploration_state.json");
  const auto imported = SaveTransfer::Import(exported.path);
  ASSERT_TRUE(imported.ok) << imported.error;
  // Compared as parsed JSON, since spacing and key order may change on the way through the export.
  EXPECT_EQ(nlohmann::json::parse(Read("save.json")), nlohmann::json::parse(kSave));
  EXPECT_EQ(nlohmann::json::parse(Read("exploration_state.json")), nlohmann::json::parse(kSnapshot));
  auto backups = SaveBackups::List();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].playerClassKey, "Stalker");
}

TEST_F(SaveTransferTest, WrongOrDamagedFilesAreRefusedAndChangeNothing) {
  ASSERT_TRUE(Storage().WriteAll("save.json", kSave));
  const std::string good = *SaveExportFile::Write(kSave, kSnapshot);
  // A null error accepts any reason. "deep snapshot" is two levels over the bound: the file's
  // object, the snapshot's object and 64 arrays make 66.
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "not a JSON object"},
      {"text", "hello", "not a JSON object"},
      {"cut", good.substr(0, good.size() / 2), "not a JSON object"},
      {"plain save", kSave, "not an exported game (format)"},
      {"future", R"({"format": "ashwalker-save", "version": 2, "save": {}})", "version 2 is not supported"},
      {"no save", R"({"format": "ashwalker-save", "version": 1})", "no save"},
      {"bad save", R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": 7}})", nullptr},
      {"no player", R"({"format": "ashwalker-save", "version": 1, "save": {}})", "the save does not read: no player"},
      {"bad snapshot", R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": {}}, "snapshot": [1]})",
       "the snapshot is not an object"},
      // 66 KB of one nested array: printed back as a save it took 400 MB; deeper, all memory.
      {"deep",
       R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": {}, "x": )" + std::string(33000, '[') +
           std::string(33000, ']') + "}}",
       "arrays and objects nest deeper than 64 levels"},
      {"deep snapshot",
       R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": {}}, "snapshot": {"a": )" +
           std::string(64, '[') + std::string(64, ']') + "}}",
       "arrays and objects nest deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = SaveExportFile::Read(c.text);
    EXPECT_FALSE(read.ok);
    if (c.error) {
      EXPECT_EQ(read.error, c.error);
    }
    // The same text again through the whole import, where the precise reason gives way to one
    // message key.
    const auto outcome = SaveTransfer::Import(WriteFile("import.ashsave", c.text));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.messageKey, "_import_refused");
    // Compared byte by byte, so even rewriting the same save in another layout fails. "bad
    // snapshot" carries a readable save, which must not be stored before the snapshot is checked.
    EXPECT_EQ(Read("save.json"), kSave);
    EXPECT_FALSE(Storage().Exists("exploration_state.json"));
    EXPECT_TRUE(SaveBackups::List().empty());
  }
  // A missing file and a folder cannot be read at all, which is reported apart from content that
  // was refused.
  EXPECT_EQ(SaveTransfer::Import(dataDir.Path() / "nothing-here.ashsave").messageKey, "_import_unreadable");
  EXPECT_EQ(SaveTransfer::Import(dataDir.Path()).messageKey, "_import_unreadable");
}

// Nesting up to the bound reads; one level more is refused (the save's own records nest six deep).
TEST_F(SaveTransferTest, NestingIsBoundedExactlyAtTheLimit) {
  const auto nested = [](int depth) {  // the file's object, "save" and its record are three levels
    // "playerData" closes before "x" opens, so only two objects enclose the arrays: nested(64) has
    // 62 arrays and nested(65) has 63. Depth must be at least 3, or "x" has no value.
    return R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": {}, "x": )" +
           std::string(depth - 2, '[') + std::string(depth - 2, ']') + "}}";
  };
  EXPECT_TRUE(SaveExportFile::Read(nested(64)).ok) << SaveExportFile::Read(nested(64)).error;
  EXPECT_EQ(SaveExportFile::Read(nested(65)).error, "arrays and objects nest deeper than 64 levels");
  // Brackets inside strings are text, not nesting.
  const std::string inText =
      R"({"format": "ashwalker-save", "version": 1, "save": {"playerData": {"characterName": ")" +
      std::string(200, '[') + R"(\"["}}})";
  // The real nesting is three objects. The escaped quote after the 200 brackets must not end the
  // string, as one more bracket follows it.
  EXPECT_TRUE(SaveExportFile::Read(inText).ok) << SaveExportFile::Read(inText).error;
}

TEST_F(SaveTransferTest, TheTitleScreenExportsAndImportsADroppedFile) {
  LoadScene("StartScene");
  Frames(2);
  // Nothing is saved yet, so the export has to say so.
  Script("click **/TitleMenu/SettingsButton\nframes 1\nclick **/Backups/ExportButton\nframes 1");
  EXPECT_EQ(Text("**/Backups/Status"), "Немає збереженої гри для експорту.");
  // An export without a snapshot is valid too.
  const auto file = WriteFile("game.ashsave", *SaveExportFile::Write(kSave, std::nullopt));
  // SettingsButton is not clicked again after Escape, so the drop itself must leave the Backups
  // controls usable for the export below.
  Script("key Escape\nframes 1\ndrop " + file.string() + "\nframes 2");
  EXPECT_EQ(Text("**/Backups/Status"), "Гру імпортовано; попередню збережено як резервну копію.");
  // The caption now offers to continue, without the scene being loaded again.
  EXPECT_EQ(Text("**/PlayButton/Caption"), "Продовжити");
  EXPECT_EQ(nlohmann::json::parse(Read("save.json")), nlohmann::json::parse(kSave));
  Script("click **/Backups/ExportButton\nframes 1");
  // Only the folder and the start of the name are fixed here.
  EXPECT_TRUE(Text("**/Backups/Status").starts_with("Гру експортовано: " + documents.string() + "/ashwalker-"));
  // An empty object parses as JSON but lacks the format mark, so it is refused.
  Script("drop " + WriteFile("bad.ashsave", "{}").string() + "\nframes 1");
  EXPECT_EQ(Text("**/Backups/Status"), "Це не експортована гра Ashwalker або файл пошкоджено; нічого не змінено.");
}

}  // namespace
}  // namespace ash::test
