#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MapFixture.h"
#include "combat/DropCategory.h"
#include "platform/io/Assets.h"

namespace ash::test {
namespace {

// The shipped route of the zone, as authored in World/Locations.
class MapContentTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    auto file = Assets::LoadJson("World/Locations");
    ASSERT_TRUE(file.has_value());
    data = *file;
    ASSERT_TRUE(data["locations"].is_array());
    records = data["locations"];
  }
  nlohmann::json data;
  nlohmann::json records;
};

TEST_F(MapContentTest, IdsRunFromOneWithoutGapsInRouteOrder) {
  ASSERT_GE(records.size(), 20u);
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].value("id", -1), static_cast<int>(i) + 1) << i;
}

TEST_F(MapContentTest, MarkersLieOnTheMapApartFromEachOther) {
  const float w = data["mapSize"][0].get<float>(), h = data["mapSize"][1].get<float>();
  std::vector<Vec2> points;
  for (const auto& r : records) {
    const Vec2 p{r["position"][0].get<float>(), r["position"][1].get<float>()};
    EXPECT_TRUE(p.x >= 60 && p.y >= 60 && p.x <= w - 60 && p.y <= h - 60) << r["id"];
    for (const Vec2& q : points) EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 150.0f) << r["id"];
    points.push_back(p);
  }
}

TEST_F(MapContentTest, RadiationIsAbsentAtTheStartAndNeverFallsAlongTheLaterRoute) {
  const size_t n = records.size();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(records[i]["hasRadiation"].get<bool>()) << i + 1;
    EXPECT_EQ(records[i]["radiationPerStep"].get<float>(), 0.0f) << i + 1;
  }
  for (size_t i = 0; i < n; ++i) {
    const float rad = records[i]["radiationPerStep"].get<float>();
    EXPECT_EQ(records[i]["hasRadiation"].get<bool>(), rad > 0.0f) << i + 1;  // a flag without a dose is a mistake
    if (i > n / 3) {
      EXPECT_GE(rad, records[i - 1]["radiationPerStep"].get<float>()) << i + 1;
    }
  }
  EXPECT_GT(records[n - 1]["radiationPerStep"].get<float>(), records[n / 3]["radiationPerStep"].get<float>());
}

TEST_F(MapContentTest, EveryPlaceHasItsTextsCostsAndItsOwnLoot) {
  Localization::Init();
  std::set<std::string> names, lootTables;
  for (const auto& r : records) {
    SCOPED_TRACE(r["id"].dump());
    for (const char* field : {"locationName", "subLocationName"}) {
      const std::string key = r[field].get<std::string>();
      for (const auto* column : {&Localization::LocalisedUA, &Localization::LocalisedRu, &Localization::LocalisedENG}) {
        auto it = column->find(key);
        EXPECT_TRUE(it != column->end() && !it->second.empty()) << key;
      }
      names.insert(Localization::LocalisedENG[key]);
    }
    EXPECT_GT(r["baseStepsCost"].get<int>(), 0);
    EXPECT_GE(r["requiredStepsForLevel"].get<int>(), 1);
    // Places differ in loot through their modifiers alone; the base table is the default one.
    EXPECT_FALSE(r.contains("dropChances"));
    for (const auto& m : r["dropModifiers"])
      EXPECT_TRUE(ParseDropCategory(m["category"].get<std::string>()).has_value());
    lootTables.insert(r["dropModifiers"].dump());
    const std::string terrain = r["terrain"].get<std::string>();
    EXPECT_TRUE(std::set<std::string>({"plain", "forest", "ruins", "craters", "water"}).count(terrain)) << terrain;
  }
  EXPECT_EQ(names.size(), 2 * records.size());  // no two places share a name
  EXPECT_EQ(lootTables.size(), records.size());
}

TEST_F(MapContentTest, TripsGrowLongerWithThePlacesOrderAfterTheShortFirstOne) {
  // The trip to place 2 is kept short for a new player; from there on a deeper place is a longer way.
  ASSERT_GE(records.size(), 4u);
  for (std::size_t i = 2; i < records.size(); ++i) {
    SCOPED_TRACE(records[i]["id"].dump());
    EXPECT_GT(records[i]["baseStepsCost"].get<int>(), records[i - 1]["baseStepsCost"].get<int>());
  }
}

TEST_F(MapContentTest, EveryPlaceLoadsTheDefaultDropTable) {
  WorldWith(R"("locationsFile":"World/Locations")");
  Frames(1);
  const DropCategoryChanceTable defaults;
  ASSERT_EQ(map->locations.size(), records.size());
  for (Location* loc : map->locations) {
    SCOPED_TRACE(loc->id);
    EXPECT_EQ(loc->dropChances.categoryChances, defaults.categoryChances);
    // No modifier may push a category below zero: the weight would silently count as nothing.
    const auto modifiers = loc->GetDropModifiersAsDictionary();
    const CategoryWeights effective = loc->dropChances.GetEffectiveChances(&modifiers);
    for (const auto& [category, weight] : effective)
      EXPECT_GE(weight, 0) << kDropCategoryNames[static_cast<size_t>(category)];
  }
}

// Walks the route with the real panel: from the start, each next place must offer travel once
// the one before it has been reached, until every place has been reached.
TEST_F(MapContentTest, EveryPlaceCanBeReachedAlongTheRoute) {
  WorldWith(R"("locationsFile":"World/Locations")");
  Frames(1);
  ASSERT_EQ(map->locations.size(), records.size());
  Location* start = map->StartingLocation();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->id, 1);
  StandAt(start);
  for (Location* loc : map->locations) {
    if (loc == start) continue;
    SCOPED_TRACE(loc->id);
    panel->ShowLocationInfo(*loc);
    EXPECT_TRUE(TravelButton()->interactable);
    EXPECT_EQ(TravelCaption(), L("discover"));
    loc->routeDiscovered = true;  // as arrival does
    StandAt(loc);
  }
}

}  // namespace
}  // namespace ash::test
