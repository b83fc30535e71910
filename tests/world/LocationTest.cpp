/*
 * Checks how a Location keeps its safety rating, level, exploration progress and marker colour in
 * step. A one-marker scene with a player and a notifier is built afresh for each fixture test,
 * which then calls the Location directly and reads the result from its fields, the player, the
 * marker's widgets or the banner text. The rating thresholds are tested apart, without a scene.
 */
#include <gtest/gtest.h>

#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"
#include "world/Location.h"
#include "world/WorldComponents.h"

namespace ash::test {
namespace {

class LocationTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterWorldComponents();
    Localization::SetLanguage(Localization::Language::English);
    // Other tests lean on these values: id 7, a dose of 2.5 per step, and two modifiers for the
    // same category, 5 and -2, that have to be merged.
    BuildLayout(GetScene(), R"({"name":"World","children":[
      {"name":"Banner","GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Player","PlayerCharacter":{"currentHealth":100,"baseStats":{"maxHealth":100}}},
      {"name":"Marker","Image":{},"Location":{"id":7,"subLocationName":"_ui_hub_map","hasRadiation":true,
        "radiationPerStep":2.5,"dropModifiers":[{"category":"Weapon","weightBonus":5},
        {"category":"Weapon","weightBonus":-2}]},
       "children":[{"name":"IdLabel","Label":{}}]}]})");
    loc = Find("World/Marker")->GetComponent<Location>();
    player = GetScene().FindObjectOfType<PlayerCharacter>();
    Frames(1);
  }
  std::string Banner() { return Find("World/Banner/MessageText")->GetComponent<Label>()->text; }
  Location* loc = nullptr;
  PlayerCharacter* player = nullptr;
};

// Both sides of each threshold are tried: -751 and -750, -1 and 0, 749 and 750. The 2000 row lies
// beyond the 1500 bound and still has to give Safe, because a loaded rating can be that high.
TEST(SafetyLevels, ThresholdsSplitTheRatingIntoFourLevels) {
  struct Case {
    int rating;
    SafetyLevel level;
  };
  for (Case c :
       {Case{-1500, SafetyLevel::Aggressive}, Case{-751, SafetyLevel::Aggressive}, Case{-750, SafetyLevel::Dangerous},
        Case{-1, SafetyLevel::Dangerous}, Case{0, SafetyLevel::Neutral}, Case{749, SafetyLevel::Neutral},
        Case{750, SafetyLevel::Safe}, Case{1500, SafetyLevel::Safe}, Case{2000, SafetyLevel::Safe}}) {
    EXPECT_EQ(SafetyLevelFromRating(c.rating), c.level) << c.rating;
  }
}

TEST_F(LocationTest, TheMarkerShowsTheId) { EXPECT_EQ(Find("World/Marker/IdLabel")->GetComponent<Label>()->text, "7"); }

// A marker wider than the dot it shows (a tap area round it): the dot takes the colours and the
// label inside it the id.
TEST_F(LocationTest, AMarkerAroundADotColoursTheDot) {
  BuildLayout(GetScene(), R"({"name":"Wide","Button":{},"Location":{"id":9},"children":[
    {"name":"Dot","Image":{},"children":[{"name":"IdLabel","Label":{}}]}]})");
  Frames(1);
  auto* wide = Find("Wide")->GetComponent<Location>();
  const Color plain{0.25f, 0.5f, 0.75f, 1};
  // With both view flags off the fifth colour of the security list is used, so the faction list
  // may be empty here.
  wide->ApplyVisualStyle(false, false, {{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 1}, plain}, {});
  EXPECT_EQ(wide->MarkerImage(), Find("Wide/Dot")->GetComponent<Image>());
  EXPECT_EQ(Find("Wide/Dot")->GetComponent<Image>()->color, plain);
  EXPECT_EQ(Find("Wide/Dot/IdLabel")->GetComponent<Label>()->text, "9");
}

TEST_F(LocationTest, RatingChangesStayWithinBoundsAndMoveTheLevel) {
  struct Case {
    int start;
    int delta;
    int rating;
    SafetyLevel level;
  };
  // The change is added first and then held to the range: 1495 + 40 gives 1535, kept at 1500, and
  // -1490 - 30 gives -1520, kept at -1500. The last two rows cross a threshold by landing on 750
  // and -751. The level is not reset between rows, so each call has to work it out again.
  for (Case c : {Case{1495, 5, 1500, SafetyLevel::Safe}, Case{1495, 40, 1500, SafetyLevel::Safe},
                 Case{-1490, -30, -1500, SafetyLevel::Aggressive}, Case{745, 5, 750, SafetyLevel::Safe},
                 Case{-745, -6, -751, SafetyLevel::Aggressive}}) {
    loc->safetyRating = c.start;
    loc->ChangeSafetyRating(c.delta);
    EXPECT_EQ(loc->safetyRating, c.rating) << c.start << " + " << c.delta;
    EXPECT_EQ(loc->safetyLevel, c.level) << c.start << " + " << c.delta;
  }
}

TEST_F(LocationTest, ALoadedRatingIsKeptUnclampedUntilTheNextChange) {
  loc->ApplySaveData({99, 2000, Faction::Military, true, 4, 17});
  EXPECT_EQ(loc->id, 7);  // records are matched by id, not copied onto it
  EXPECT_EQ(loc->safetyRating, 2000);
  EXPECT_EQ(loc->safetyLevel, SafetyLevel::Safe);
  EXPECT_EQ(loc->faction, Faction::Military);
  EXPECT_TRUE(loc->routeDiscovered);
  EXPECT_EQ(loc->explorationLevel, 4);
  EXPECT_EQ(loc->explorationSteps, 17);
  const LocationData back = loc->GetSaveData();
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.safetyRating, 2000);
  // 2000 - 3 is 1997, which the bound cuts to 1500. A clamp made before the change would give 1497
  // instead.
  loc->ChangeSafetyRating(-3);
  EXPECT_EQ(loc->safetyRating, 1500);
}

TEST_F(LocationTest, TheHundredthStepGainsALevelRaisesSafetyAndSaysSo) {
  // Fixes the draw that decides the safety gain, so the rating goes from 100 to 103 and the banner
  // names 3. It has to be set before the step that completes the level.
  Draws().Int(3);
  loc->safetyRating = 100;
  // Starting at 98, the first call stops at 99 with no level and no message; the second completes
  // the hundred, and the counter starts again from 0.
  loc->explorationSteps = 98;
  loc->AddExplorationSteps();
  EXPECT_EQ(loc->explorationLevel, 0);
  EXPECT_EQ(loc->explorationSteps, 99);
  EXPECT_EQ(Banner(), "");
  loc->AddExplorationSteps();
  EXPECT_EQ(loc->explorationLevel, 1);
  EXPECT_EQ(loc->explorationSteps, 0);
  EXPECT_EQ(loc->safetyRating, 103);
  EXPECT_EQ(Banner(), FormatIndexed(Localization::GetLocalisedValue("_action_location_explored"),
                                    {loc->LocalisedPlaceName(), 1, 3}));
}

// The second step, with the flag off, leaves radiation at 2.5 although the dose per step is still
// set, yet it counts towards exploration like the first.
TEST_F(LocationTest, AStepIrradiatesOnlyAnIrradiatedPlace) {
  loc->MakeStep(*player);
  EXPECT_FLOAT_EQ(player->currentRadiation, 2.5f);
  EXPECT_EQ(loc->explorationSteps, 1);
  loc->hasRadiation = false;
  loc->MakeStep(*player);
  EXPECT_FLOAT_EQ(player->currentRadiation, 2.5f);
  EXPECT_EQ(loc->explorationSteps, 2);
}

// The two Weapon entries become a single one of 5 - 2 = 3.
TEST_F(LocationTest, DropModifiersAreSummedPerCategory) {
  const CategoryWeights sums = loc->GetDropModifiersAsDictionary();
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].first, DropCategory::Weapon);
  EXPECT_EQ(sums[0].second, 3);
}

TEST_F(LocationTest, TheMarkerIsColouredBySafetyByFactionOrPlain) {
  const std::vector<Color> security{{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
  std::vector<Color> factions;
  // Each faction gets its own shade of blue, so a colour taken from the wrong index fails the
  // comparison.
  for (int i = 0; i < 7; ++i) factions.push_back({0, 0, i / 10.0f, 1});
  // Writing the field does not move the level, so the update has to follow. -800 is below -750 and
  // gives Aggressive, the fourth security colour.
  loc->safetyRating = -800;
  loc->UpdateSafetyLevelFromRating();
  loc->ChangeFaction(Faction::Scientists);
  auto* image = Find("World/Marker")->GetComponent<Image>();
  struct Case {
    bool security;
    bool faction;
    Color color;
  };
  // When both views are asked for, safety wins over faction.
  for (Case c : {Case{true, false, security[3]}, Case{true, true, security[3]}, Case{false, true, factions[4]},
                 Case{false, false, security[4]}}) {
    loc->ApplyVisualStyle(c.security, c.faction, security, factions);
    EXPECT_EQ(image->color, c.color) << c.security << c.faction;
  }
}

}  // namespace
}  // namespace ash::test
