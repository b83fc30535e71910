/*
 * Checks the trader settings as shipped and as read from deliberately odd JSON. Tests point the
 * global asset root at a data directory, reload the shared TraderConfig and read it back through
 * Get(), while the log capture holds what the load reported. Root and config are process-wide, so
 * teardown has to put both back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "support/TempDir.h"
#include "traders/TraderPrices.h"

namespace ash::test {
namespace {

class TraderConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override {
    // The root goes back before the reload; the other way round, the reload would read the test's
    // temporary file again.
    Assets::SetRoot(Assets::SourceDataDir());
    TraderConfig::Reload();
    Log::SetStderr(true);
  }
  void Write(const std::string& json) {
    std::filesystem::create_directories(dir / "Configs");
    // The stream is a temporary, closed and flushed when this statement ends, so the reload below
    // finds the whole file.
    std::ofstream(dir / "Configs/TraderConfig.json") << json;
    Assets::SetRoot(dir.Path());
    TraderConfig::Reload();
  }
  // Whether a line of that level mentions the text.
  bool Logged(LogLevel level, const std::string& part) const {
    for (const LogLine& line : log.Lines())
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
  }
  TempDir dir;
  LogCapture log;
};

TEST_F(TraderConfigTest, TheShippedSettingsAreTheRulesDefaultsAndReadCleanly) {
  Assets::SetRoot(Assets::SourceDataDir());
  TraderConfig::Reload();
  const TraderConfig& c = TraderConfig::Get();
  EXPECT_FLOAT_EQ(c.levelFactorPerLevel, 0.1f);
  EXPECT_FLOAT_EQ(c.buybackPremium, 1.5f);
  EXPECT_EQ(c.maxBuybackSlots, 8);
  EXPECT_EQ(c.itemsPerPage, 8);
  EXPECT_FLOAT_EQ(c.medkitPriceToCharge, 1.0f);
  EXPECT_FLOAT_EQ(c.healCostPerHP, 1.5f);
  EXPECT_FLOAT_EQ(c.chanceGetJunk, 0.4f);
  EXPECT_EQ(c.dismantleKits, 2);
  EXPECT_EQ(c.rerollBaseCost, 2);
  EXPECT_FALSE(Logged(LogLevel::Warning, "[TraderConfig]"));
  EXPECT_FALSE(Logged(LogLevel::Error, "[TraderConfig]"));
}

TEST_F(TraderConfigTest, ABadFileKeepsTheDefaultsAndSaysWhy) {
  struct Case {
    const char* json;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"buybackPremium": "lots"})", "buybackPremium"},
      {R"({"itemsPerPage": 0})", "must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Without this, a message from the previous case could satisfy this one's check.
    log.Clear();
    Write(c.json);
    EXPECT_FLOAT_EQ(TraderConfig::Get().buybackPremium, 1.5f);
    EXPECT_EQ(TraderConfig::Get().itemsPerPage, 8);
    EXPECT_TRUE(Logged(LogLevel::Error, c.logged)) << c.logged;
  }
  log.Clear();
  // The keys differ only in the case of one letter: the exact one sets 2, the other's 3 is not
  // applied and is named in a warning.
  Write(R"({"buybackPremium": 2, "buyBackPremium": 3})");
  EXPECT_FLOAT_EQ(TraderConfig::Get().buybackPremium, 2.0f);
  EXPECT_TRUE(Logged(LogLevel::Warning, "buyBackPremium"));
}

}  // namespace
}  // namespace ash::test
