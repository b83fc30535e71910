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
  const auto cut = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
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
  };
  for (const Case& c : cases) {
    TempDir folder;
    const fs::path data = folder / "data";
    fs::copy(ASH_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    c.damage(data);
    EXPECT_EQ(FindInstallDamage(data).value_or("nothing found"), c.found) << c.what;
  }
}

}  // namespace
}  // namespace ash::test
