#include <gtest/gtest.h>

#include "MapFixture.h"

namespace ash::test {
namespace {

// Two locations share id 2: look-ups and save records must always reach the first of them.
class MapSaveTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    map = BareMap(R"({"id":1},{"id":2,"locationName":"first"},{"id":2,"locationName":"second"},{"id":4})");
    Frames(1);
    ASSERT_EQ(map->locations.size(), 4u);
  }
  Location* At(size_t i) { return map->locations[i]; }
  static bool Same(const LocationData& a, const LocationData& b) {
    return a.id == b.id && a.safetyRating == b.safetyRating && a.faction == b.faction &&
           a.routeDiscovered == b.routeDiscovered && a.explorationLevel == b.explorationLevel &&
           a.explorationSteps == b.explorationSteps;
  }
};

TEST_F(MapSaveTest, LookUpReachesTheFirstOfTwoSameIdsAndWarnsWhenNoneHasIt) {
  EXPECT_EQ(map->GetLocationById(2), At(1));
  EXPECT_EQ(map->GetLocationById(4), At(3));
  EXPECT_FALSE(log->Contains("Location with id 2 not found!"));
  EXPECT_EQ(map->GetLocationById(3), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Location with id 3 not found!"));
  EXPECT_EQ(map->StartingLocation(), At(0));
}

TEST_F(MapSaveTest, TheRecordRoundTripsInMapOrderAndLoadedRatingsAreNotClamped) {
  const LocationData states[] = {{1, 2000, Faction::Hunters, true, 3, 17},
                                 {2, -1200, Faction::Bandits, false, 0, 99},
                                 {2, 5, Faction::Military, true, 1, 1},
                                 {4, -1, Faction::Mercenaries, true, 12, 0}};
  for (size_t i = 0; i < 4; ++i) At(i)->ApplySaveData(states[i]);
  const MapData saved = map->GetSaveData();
  ASSERT_EQ(saved.locations.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Same(saved.locations[i], states[i])) << i;

  // Scramble everything, then load the record back.
  for (size_t i = 0; i < 4; ++i) At(i)->ApplySaveData({At(i)->id, 0, Faction::Neutral, false, 0, 0});
  map->ApplySaveData(&saved);
  EXPECT_TRUE(Same(At(0)->GetSaveData(), states[0]));
  EXPECT_EQ(At(0)->safetyLevel, SafetyLevel::Safe);
  EXPECT_TRUE(Same(At(3)->GetSaveData(), states[3]));
  // Both records with id 2 land on the first location with that id; the second keeps its own.
  EXPECT_TRUE(Same(At(1)->GetSaveData(), states[2]));
  EXPECT_TRUE(Same(At(2)->GetSaveData(), LocationData{2, 0, Faction::Neutral, false, 0, 0}));
}

TEST_F(MapSaveTest, UnmatchedRecordsAreSkippedWithTheWarningAndTheRestStillApply) {
  MapData data;
  data.locations = {{7, 100, Faction::Scientists, true, 1, 1}, {4, -900, Faction::Stalkers, true, 2, 3}};
  map->ApplySaveData(&data);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Location with id 7 not found!"));
  EXPECT_EQ(At(3)->safetyRating, -900);
  EXPECT_EQ(At(3)->safetyLevel, SafetyLevel::Aggressive);
  EXPECT_EQ(MarkerColour(4), Hex("#FF0000"));  // redrawn after loading
}

TEST_F(MapSaveTest, NoRecordChangesNothingNotEvenTheColours) {
  const Color before = MarkerColour(4);
  ASSERT_NE(before, Hex("#FF0000"));  // an early place never starts Aggressive
  At(3)->safetyRating = -1500;        // not yet drawn
  log->Clear();                       // what the scene logged before is not the map's record
  map->ApplySaveData(nullptr);
  EXPECT_EQ(MarkerColour(4), before);
  EXPECT_EQ(log->Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace ash::test
