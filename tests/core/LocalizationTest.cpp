/*
 * Follows a translated text from the bytes of Local.csv to what a lookup returns. Some tests hand
 * a CSVLoader its text directly and check header columns, cell cutting and repeated keys. Others
 * write a table under a temporary data root and go through the static state of Localization, which
 * is why the fixture resets it around them. In those the order of calls matters: what the first
 * lookup finds on the disk decides what later lookups return. The last test leaves the fixture
 * aside and checks the table in the source data directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CSVLoader.h"
#include "core/Localization.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

// A data root of its own holding one "Local" table, so the real asset loader is exercised.
class LocalTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Assets::Root();
    // The process id keeps concurrent runs apart and the test name keeps tests of one run apart,
    // so they don't overwrite each other's table.
    root = fs::temp_directory_path() / ("ash_local_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root);
    Assets::SetRoot(root);
    Localization::Reset();
  }
  // The static state and the root are put back before the directory goes, so Assets no longer
  // points at a deleted path. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    Localization::Reset();
    Assets::SetRoot(previousRoot);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // Replaces the whole table. The temporary stream closes at the end of the statement, so the text
  // is on the disk before the next call reads it.
  void WriteTable(const std::string& text) { std::ofstream(root / "Local.csv", std::ios::binary) << text; }
  // Fills csvFile in place of LoadCSV, so the parsing tests need no file.
  static CSVLoader LoaderFor(const std::string& text) {
    CSVLoader loader;
    loader.csvFile = text;
    return loader;
  }

  fs::path previousRoot;
  fs::path root;
};

// The second entry has empty UA and RU cells, which lets a test tell an empty text from an absent
// key.
const char* const kStandardTable =
    "\"Key\",\"UA\",\"RU\",\"ENG\"\n"
    "move_on,Далі,Дальше,Move on\n"
    "_only_en,,,Only English\n";

TEST_F(LocalTableTest, EachLanguageReadsItsOwnColumnInAnyHeaderOrder) {
  struct Case {
    const char* header;
    const char* line;
  };
  const Case cases[] = {
      {"\"Key\",\"UA\",\"RU\",\"ENG\"", "k,ua,ru,en"},
      {"\"Key\",\"ENG\",\"UA\",\"RU\"", "k,en,ua,ru"},
      {"\"RU\",\"Key\",\"ENG\",\"UA\"", "ru,k,en,ua"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    CSVLoader loader = LoaderFor(std::string(c.header) + "\n" + c.line);
    // The key is always cell 0, wherever the header names it.
    std::string key = std::string(c.line).substr(0, std::string(c.line).find(','));
    // In the third case the key is "ru", the cell before the first comma, although the header
    // names "Key" second. The RU dictionary then maps "ru" to itself.
    EXPECT_EQ(loader.GetDictonatyVelues("ENG").at(key), "en");
    EXPECT_EQ(loader.GetDictonatyVelues("RU").at(key), "ru");
    EXPECT_EQ(loader.GetDictonatyVelues("UA").at(key), "ua");
  }
}

TEST_F(LocalTableTest, ColumnMissingFromHeaderGivesEmptyDictionary) {
  CSVLoader loader = LoaderFor("\"Key\",\"UA\",\"ENG\"\nk,ua,en\n");
  EXPECT_TRUE(loader.GetDictonatyVelues("RU").empty());
  EXPECT_EQ(loader.GetDictonatyVelues("UA").size(), 1u);

  // An unquoted header is one single cell: the first language found in it owns column 0.
  CSVLoader unquoted = LoaderFor("Key,UA,RU,ENG\nk,ua,ru,en\n");
  // Column 0 is also the key's own cell, so "k" comes back as its own text in both languages, not
  // "en" or "ua".
  EXPECT_EQ(unquoted.GetDictonatyVelues("ENG").at("k"), "k");
  EXPECT_EQ(unquoted.GetDictonatyVelues("UA").at("k"), "k");

  // With no text given at all, the answer is an empty dictionary too, not an exception.
  CSVLoader none;
  EXPECT_TRUE(none.GetDictonatyVelues("ENG").empty());
}

TEST_F(LocalTableTest, HasEntriesAnswersAsTheDictionaryWouldWithoutBuildingIt) {
  struct Case {
    const char* table;
    const char* column;
  };
  const Case cases[] = {
      {"\"Key\",\"UA\",\"ENG\"\nk,ua,en\n", "ENG"},
      {"\"Key\",\"UA\",\"ENG\"\nk,ua,en\n", "RU"},         // no such column
      {"\"Key\",\"UA\",\"ENG\"\n", "UA"},                  // a header only
      {"\"Key\",\"UA\",\"ENG\"\nk,ua\nj\n", "ENG"},        // every line too short for the column
      {"\"Key\",\"UA\",\"ENG\"\nk,ua\nj,ua,en\n", "ENG"},  // a short line, then one that reaches it
      {"\"Key\",\"UA\",\"ENG\"\n,,\n", "ENG"},             // an empty key and text still count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " / " + c.column);
    CSVLoader loader = LoaderFor(c.table);
    EXPECT_EQ(loader.HasEntries(c.column), !loader.GetDictonatyVelues(c.column).empty());
  }
  // The comparison above would also hold if both methods were wrong in the same way, so these
  // lines pin the answers. ENG is column 2: "k,ua" has two cells and gives nothing, "j,ua,en" has
  // three and counts.
  EXPECT_TRUE(LoaderFor("\"Key\",\"UA\",\"ENG\"\nk,ua\nj,ua,en\n").HasEntries("ENG"));
  EXPECT_FALSE(LoaderFor("\"Key\",\"UA\",\"ENG\"\nk,ua\n").HasEntries("ENG"));
  EXPECT_FALSE(CSVLoader{}.HasEntries("UA"));
}

TEST_F(LocalTableTest, EntryCellsAreCutAndTrimmed) {
  struct Case {
    const char* line;
    std::vector<std::string> cells;
  };
  // The expected cells agree with two rules. A comma cuts when an even number of quotes follows
  // it: in the first case 2, 1 and 0 quotes follow the three commas, so the middle one stays in
  // the text. A cell then loses its leading spaces and quotes and its trailing quotes, while
  // trailing spaces and doubled quotes inside it stay.
  const Case cases[] = {
      {"k,\"Hello, wanderer\",x", {"k", "Hello, wanderer", "x"}},
      {"k,   leading,trailing   ", {"k", "leading", "trailing   "}},
      {"k, \" spaced quote\"", {"k", "spaced quote"}},
      {"k,say \"\"hi\"\",x", {"k", "say \"\"hi", "x"}},
      {"k,\"say \"\"hi, you\"\"\",x", {"k", "say \"\"hi, you", "x"}},
      {"k,,", {"k", "", ""}},
      {"", {""}},
      // An odd quote count shields only the commas before the quote.
      {"k,\"unclosed, text", {"k,\"unclosed", "text"}},
  };
  CSVLoader loader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string_view> cells = loader.SplitEntry(c.line);
    // A wrong count has to stop the test here, because the loop indexes the expected cells by the
    // actual count.
    ASSERT_EQ(cells.size(), c.cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i], c.cells[i]) << "cell " << i;
  }
}

TEST_F(LocalTableTest, FirstLineOfAKeyWinsAndShortLinesAddNothing) {
  CSVLoader loader = LoaderFor(
      "\"Key\",\"UA\",\"RU\",\"ENG\"\n"
      "\n"
      "short,ua only\n"
      "dup,first ua,first ru,first en\n"
      "dup,second ua,second ru,second en\n"
      "short,ua again,ru later,en later\n");
  LocalisedDictionary ua = loader.GetDictonatyVelues("UA");
  LocalisedDictionary en = loader.GetDictonatyVelues("ENG");
  EXPECT_EQ(ua.at("dup"), "first ua");
  EXPECT_EQ(en.at("dup"), "first en");
  EXPECT_EQ(ua.at("short"), "ua only");
  // The first "short" line had no English cell, so the later one is the first to give one.
  EXPECT_EQ(en.at("short"), "en later");
  // A blank line cuts into one empty cell, which does not reach column 3, so it leaves no empty
  // key behind.
  EXPECT_FALSE(en.contains(""));
}

TEST_F(LocalTableTest, LookUpReadsTheTableOnFirstUseOnly) {
  WriteTable(kStandardTable);
  EXPECT_FALSE(Localization::isInit);
  EXPECT_EQ(Localization::language, Localization::Language::Ukraine);
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Далі");
  EXPECT_TRUE(Localization::isInit);

  // The file changes after it was read; getting the old text back shows that the second lookup
  // used the dictionary in memory.
  WriteTable("\"Key\",\"UA\",\"RU\",\"ENG\"\nmove_on,Змінено,x,y\n");
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Далі");
}

TEST_F(LocalTableTest, MissingOrEmptyTextShowsHashAndKeyWithoutFallBack) {
  WriteTable(kStandardTable);
  struct Case {
    Localization::Language language;
    const char* key;
    const char* expected;
  };
  // An empty cell and an absent key read alike. "_only_en" gives "#_only_en" in Ukrainian although
  // an English text exists, and an empty key leaves the hash alone.
  const Case cases[] = {
      {Localization::Language::Ukraine, "move_on", "Далі"},
      {Localization::Language::Russ, "move_on", "Дальше"},
      {Localization::Language::English, "move_on", "Move on"},
      {Localization::Language::English, "_only_en", "Only English"},
      {Localization::Language::Ukraine, "_only_en", "#_only_en"},
      {Localization::Language::Russ, "_only_en", "#_only_en"},
      {Localization::Language::English, "_nowhere", "#_nowhere"},
      {Localization::Language::English, "", "#"},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Setting the field skips SetLanguage, so the lookup itself has to bring in the dictionary of
    // the language now set.
    Localization::language = c.language;
    EXPECT_EQ(Localization::GetLocalisedValue(c.key), c.expected);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalTableTest, MissingTableShowsEveryKeyAsMissing) {
  LogCapture log;
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "#move_on");
  // A failed read counts as done. Otherwise every lookup would go to the disk and log the error
  // again.
  EXPECT_TRUE(Localization::isInit);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // Read once per run: a table that appears later is not picked up, and not looked for again.
  WriteTable(kStandardTable);
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "#move_on");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LocalTableTest, SetLanguageSwitchesDictionaryAndRaisesEveryTime) {
  WriteTable(kStandardTable);
  int raised = 0;
  std::string seen;
  // The handler does a lookup of its own, so the text it sees proves that the new language is in
  // force before subscribers are told.
  Localization::OnLanguageChanged.Subscribe([&] {
    ++raised;
    seen = Localization::GetLocalisedValue("move_on");
  });
  Localization::SetLanguage(Localization::Language::English);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, "Move on");
  // Choosing the same language raises the event again, so a subscriber can't take it as proof of a
  // change.
  Localization::SetLanguage(Localization::Language::English);
  EXPECT_EQ(raised, 2);
  Localization::SetLanguage(Localization::Language::Russ);
  EXPECT_EQ(seen, "Дальше");
}

TEST_F(LocalTableTest, OnlyTheLanguageShownIsHeldAndASwitchReadsTheNewOne) {
  WriteTable(kStandardTable);
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Далі");
  EXPECT_FALSE(Localization::LocalisedUA.empty());
  EXPECT_TRUE(Localization::LocalisedRu.empty());
  EXPECT_TRUE(Localization::LocalisedENG.empty());

  // The table is read again for the new language, as it is on the disk then.
  WriteTable("\"Key\",\"UA\",\"RU\",\"ENG\"\nmove_on,Далі,Дальше,Go on\n");
  Localization::SetLanguage(Localization::Language::English);
  EXPECT_TRUE(Localization::LocalisedUA.empty());
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Go on");
  // The new file has no such line, so the hash shows that English came from this file and not from
  // the one read first.
  EXPECT_EQ(Localization::GetLocalisedValue("_only_en"), "#_only_en");

  // Choosing the language shown again keeps its dictionary (no second read).
  WriteTable(kStandardTable);
  Localization::SetLanguage(Localization::Language::English);
  // The disk says "Move on" again by now, so "Go on" can only come from the dictionary already
  // held.
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Go on");
  Localization::SetLanguage(Localization::Language::Ukraine);
  EXPECT_TRUE(Localization::LocalisedENG.empty());
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Далі");
}

TEST_F(LocalTableTest, AMissingTableIsLookedForOnceEvenAcrossASwitch) {
  LogCapture log;
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "#move_on");
  WriteTable(kStandardTable);
  // A switch reads the disk again only if the first read found a table; here it did not, so the
  // file written since is ignored.
  Localization::SetLanguage(Localization::Language::English);
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "#move_on");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LocalTableTest, InitFillsEveryLanguageForTheContentChecks) {
  WriteTable(kStandardTable);
  // Unlike a lookup, Init leaves all three dictionaries filled at once.
  Localization::Init();
  EXPECT_EQ(Localization::LocalisedUA.at("move_on"), "Далі");
  EXPECT_EQ(Localization::LocalisedRu.at("move_on"), "Дальше");
  EXPECT_EQ(Localization::LocalisedENG.at("move_on"), "Move on");
  // Looking up does not read the table again over what Init filled.
  WriteTable("\"Key\",\"UA\",\"RU\",\"ENG\"\nmove_on,x,y,z\n");
  Localization::language = Localization::Language::Russ;
  // A fresh read would give "y" here.
  EXPECT_EQ(Localization::GetLocalisedValue("move_on"), "Дальше");
}

// Guards the table we ship against edits that would lose text silently: a CR line ending sticks
// to the last column, and an unquoted comma in a text cuts it short.
TEST(ShippedLocalTable, EveryLineHasItsFourCellsAndEveryText) {
  fs::path previousRoot = Assets::Root();
  Assets::SetRoot(Assets::SourceDataDir());
  CSVLoader loader;
  loader.LoadCSV();
  // The root goes back before the first assertion, since a failed ASSERT leaves the test at once
  // and would leave the root changed for later tests.
  Assets::SetRoot(previousRoot);
  ASSERT_TRUE(loader.csvFile.has_value());
  const std::string& text = *loader.csvFile;
  EXPECT_EQ(text.find('\r'), std::string::npos);

  // The first line break ends the header, so the walk begins with the line after it.
  std::size_t lineStart = text.find('\n');
  ASSERT_NE(lineStart, std::string::npos);
  int lineNumber = 1;
  int blankLines = 0;
  // The second condition ends the walk at a final line break, which would otherwise count as one
  // more blank line. For "H\nab\n" the start goes from 1 to 4, and 4 + 1 is not below the size of
  // 5.
  while (lineStart != std::string::npos && lineStart + 1 < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart + 1);
    std::string_view line = std::string_view(text).substr(
        lineStart + 1, (lineEnd == std::string::npos ? text.size() : lineEnd) - lineStart - 1);
    ++lineNumber;
    // Moving on before the blank-line check matters: its "continue" would otherwise meet the same
    // line forever.
    lineStart = lineEnd;
    if (line.empty()) {
      ++blankLines;
      continue;
    }
    SCOPED_TRACE("line " + std::to_string(lineNumber) + ": " + std::string(line));
    std::vector<std::string_view> cells = loader.SplitEntry(line);
    ASSERT_EQ(cells.size(), 4u);
    for (std::string_view cell : cells) EXPECT_FALSE(cell.empty());
  }

  LocalisedDictionary ua = loader.GetDictonatyVelues("UA");
  LocalisedDictionary ru = loader.GetDictonatyVelues("RU");
  LocalisedDictionary en = loader.GetDictonatyVelues("ENG");
  // The header and blank lines are taken off the count. With a header, five entries and one blank
  // line, lineNumber ends at 7 and 7 - 1 - 1 = 5 keys are due; a repeated key would leave 4,
  // because the first line wins.
  EXPECT_EQ(ua.size(), static_cast<std::size_t>(lineNumber - 1 - blankLines)) << "a key is listed twice";
  EXPECT_EQ(ru.size(), ua.size());
  EXPECT_EQ(en.size(), ua.size());
}

}  // namespace
}  // namespace ash
