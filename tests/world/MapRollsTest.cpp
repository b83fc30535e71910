#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "MapFixture.h"

namespace ash::test {
namespace {

std::string Records(int count) {
  std::string out;
  for (int id = 1; id <= count; ++id) out += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + "}";
  return out;
}

// Hands out the given rolls for 0..99 draws and one end of every other range, and writes down
// every range it was asked for.
class RangeRecorder final : public IRandomSource {
 public:
  RangeRecorder(int roll, bool highEnd) : roll(roll), highEnd(highEnd) {}
  int Range(int lo, int hi) override {
    calls.emplace_back(lo, hi);
    if (lo == 0 && hi == 100) return roll;
    return highEnd ? hi - 1 : lo;
  }
  float Range(float lo, float) override { return lo; }
  std::vector<std::pair<int, int>> calls;

 private:
  int roll;
  bool highEnd;
};

class MapRollsTest : public MapFixture {};

TEST(MapFactionTable, EveryRollBandByPosition) {
  struct Case {
    int position, r;
    Faction faction;
  };
  for (Case c : {Case{0, 0, Faction::Neutral}, Case{0, 59, Faction::Neutral}, Case{0, 60, Faction::Bandits},
                 Case{9, 89, Faction::Bandits}, Case{9, 90, Faction::Stalkers}, Case{9, 99, Faction::Stalkers},
                 Case{10, 19, Faction::Neutral}, Case{10, 20, Faction::Bandits}, Case{10, 39, Faction::Bandits},
                 Case{10, 40, Faction::Stalkers}, Case{10, 54, Faction::Stalkers}, Case{10, 55, Faction::Military},
                 Case{10, 69, Faction::Military}, Case{10, 70, Faction::Scientists}, Case{11, 84, Faction::Scientists},
                 Case{11, 85, Faction::Hunters}, Case{11, 94, Faction::Hunters}, Case{30, 95, Faction::Mercenaries},
                 Case{30, 99, Faction::Mercenaries}}) {
    EXPECT_EQ(MapManager::FactionForRoll(c.position, c.r), c.faction) << c.position << " r=" << c.r;
  }
}

// Twelve locations: twelve faction draws, then one rating draw for position 0 and a band draw
// plus a rating draw for each of the other eleven, in exactly that order.
TEST_F(MapRollsTest, AllFactionDrawsComeBeforeTheRatingDrawsAndEachBandGivesItsLevel) {
  ScriptedRandom& draws = Draws();
  for (int r : {0, 60, 90, 59, 89, 99, 10, 70, 95, 30, 55, 95}) draws.Int(r);
  draws.Int(1500);          // position 0: the rating alone
  draws.Int(74).Int(749);   // 1: r <= 74 -> 0..749
  draws.Int(75).Int(-1);    // 2: otherwise -749..-1
  draws.Int(0).Int(0);      // 3
  draws.Int(99).Int(-749);  // 4
  for (int i = 5; i <= 9; ++i) draws.Int(10).Int(100 * i);
  draws.Int(60).Int(-1500);  // 10: r >= 60 -> -1500..-751
  draws.Int(19).Int(0);      // 11: r <= 19 -> 0..749
  MapManager* map = BareMap(Records(12));
  Frames(1);

  EXPECT_EQ(draws.Remaining(), 0);
  EXPECT_EQ(draws.mismatches, 0);
  const std::vector<Faction> factions{Faction::Neutral,  Faction::Bandits,  Faction::Stalkers, Faction::Neutral,
                                      Faction::Bandits,  Faction::Stalkers, Faction::Neutral,  Faction::Bandits,
                                      Faction::Stalkers, Faction::Neutral,  Faction::Military, Faction::Mercenaries};
  const std::vector<int> ratings{1500, 749, -1, 0, -749, 500, 600, 700, 800, 900, -1500, 0};
  const std::vector<SafetyLevel> levels{SafetyLevel::Safe,    SafetyLevel::Neutral,    SafetyLevel::Dangerous,
                                        SafetyLevel::Neutral, SafetyLevel::Dangerous,  SafetyLevel::Neutral,
                                        SafetyLevel::Neutral, SafetyLevel::Neutral,    SafetyLevel::Safe,
                                        SafetyLevel::Safe,    SafetyLevel::Aggressive, SafetyLevel::Neutral};
  ASSERT_EQ(map->locations.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map->locations[i]->faction, factions[i]);
    EXPECT_EQ(map->locations[i]->safetyRating, ratings[i]);
    EXPECT_EQ(map->locations[i]->safetyLevel, levels[i]);
  }
}

// The ranges themselves, at both of their ends: position 0 is always Safe, positions 1 to 9 at
// worst Dangerous, and only position 10 onwards can start Aggressive.
TEST_F(MapRollsTest, RatingRangesKeepTheStartSafeAndTheEarlyRouteShortOfAggressive) {
  MapManager* map = BareMap(Records(12));
  Frames(1);
  struct Case {
    int roll;
    bool highEnd;
    int first, early, late;
  };
  for (Case c : {Case{99, false, 750, -749, -1500}, Case{99, true, 1500, -1, -751}, Case{0, false, 750, 0, 0},
                 Case{0, true, 1500, 749, 749}, Case{59, true, 1500, 749, -1}, Case{60, false, 750, 0, -1500}}) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << (c.highEnd ? " high" : " low"));
    auto recorder = std::make_shared<RangeRecorder>(c.roll, c.highEnd);
    Random::SetSource(recorder);
    map->InitializeLocationRatings();
    EXPECT_EQ(recorder->calls.size(), 23u);  // one for position 0, two for each other
    EXPECT_EQ(map->locations[0]->safetyRating, c.first);
    EXPECT_EQ(map->locations[0]->safetyLevel, SafetyLevel::Safe);
    for (size_t i = 1; i < 10; ++i) {
      EXPECT_EQ(map->locations[i]->safetyRating, c.early) << i;
      EXPECT_NE(map->locations[i]->safetyLevel, SafetyLevel::Aggressive) << i;
    }
    for (size_t i = 10; i < 12; ++i) EXPECT_EQ(map->locations[i]->safetyRating, c.late) << i;
  }
}

}  // namespace
}  // namespace ash::test
