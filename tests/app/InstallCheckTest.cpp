/*
 * Damages copies of the shipped data folder in one way at a time and compares the answer of
 * FindInstallDamage with the exact text for that damage. The untouched folder must give no value
 * at all. Each case works on its own copy in its own TempDir, so the cases do not depend on their
 * order and the shipped folder is just read. The second test covers the telling: when
 * TellsInAWindow asks for a window, and how InstallDamageMessage wraps a found line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/InstallCheck.h"
#include "support/TempDir.h"

namespace ash::test {
namespace {

namespace fs = std::filesystem;

// The shipped data passes; each kind of damage is found and named, before anything is loaded.
TEST(InstallCheck, ADamagedInstallIsFoundAndTheFileNamed) {
  EXPECT_EQ(FindInstallDamage(ASH_SOURCE_DATA_DIR), std::nullopt);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string found;
  };
  // Half the bytes drop the closing bracket, so the JSON can no longer parse. Both calls throw if
  // the file is missing, so a renamed data file fails the test instead of passing unnoticed.
  const auto cut = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
  // The stream is a temporary: it closes at the end of the statement, so the text is on disk
  // before the check reads it.
  const auto write = [](const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
  };
  const Case cases[] = {
      {"an item file cut short", [&](const fs::path& d) { cut(d / "Items" / "helmets.json"); },
       "Items/helmets.json: not valid JSON (cut short or damaged)"},
      {"the locations cut short", [&](const fs::path& d) { cut(d / "World" / "Locations.json"); },
       "World/Locations.json: not valid JSON (cut short or damaged)"},
      {"a layout cut in half", [&](const fs::path& d) { cut(d / "ui" / "scenes" / "GameScene.json"); },
       "ui/scenes/GameScene.json: not valid JSON (cut short or damaged)"},
      {"an empty table", [&](const fs::path& d) { write(d / "Items" / "boots.json", "[]"); },
       "Items/boots.json: holds nothing"},
      {"no item files", [](const fs::path& d) { fs::remove_all(d / "Items"); }, "Items: no data files"},
      {"an empty Local.csv", [&](const fs::path& d) { write(d / "Local.csv", ""); },
       "Local.csv: no texts in the UA column"},
      {"Local.csv without English",
       [&](const fs::path& d) { write(d / "Local.csv", "\"Key\",\"UA\",\"RU\"\nk,\"а\",\"б\"\n"); },
       "Local.csv: no texts in the ENG column"},
      {"a layout nested past the bound",
       [&](const fs::path& d) {
         // The outer object is one level and the 64 arrays make it 65, one past the bound. The
         // brackets match, so depth is the sole reason to refuse it.
         write(d / "ui" / "panels" / "HelpPanel.json",
               R"({"name": "A", "x": )" + std::string(64, '[') + std::string(64, ']') + "}");
       },
       "ui/panels/HelpPanel.json: arrays and objects nest deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    TempDir folder;
    const fs::path data = folder / "data";
    fs::copy(ASH_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    c.damage(data);
    // An undetected damage compares as "nothing found", which reads better in the failure than an
    // empty optional.
    EXPECT_EQ(FindInstallDamage(data).value_or("nothing found"), c.found) << c.what;
  }
}

// Started from a desktop menu nobody reads stderr: the message shows in a window whenever the game
// would have opened one, and never in headless or scripted runs or without a display.
TEST(InstallCheck, TheDamageIsToldInAWindowOnlyWhereAWindowWouldOpen) {
  const struct {
    bool headless, scripted, display, window;
  } cases[] = {
      {false, false, true, true}, {false, false, false, false}, {true, false, true, false},
      {false, true, true, false}, {true, true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TellsInAWindow(c.headless, c.scripted, c.display), c.window)
        << c.headless << " " << c.scripted << " " << c.display;
  }
  const std::string message = InstallDamageMessage("Items/boots.json: holds nothing");
  EXPECT_NE(message.find("перевстановіть гру"), std::string::npos);
  EXPECT_NE(message.find("переустановите игру"), std::string::npos);
  EXPECT_NE(message.find("reinstall the game"), std::string::npos);
  // The damage line must come last, after an empty line, below the advice in all three languages.
  EXPECT_TRUE(message.ends_with("\n\nItems/boots.json: holds nothing"));
}

}  // namespace
}  // namespace ash::test
