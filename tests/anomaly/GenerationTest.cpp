/*
 * Checks how GridManager fills a field, in two ways. Seeded runs build many fields and test the
 * rules that hold whatever the draws are: one revealed player on the border, artifacts inside and
 * far from the entry, anomalies apart from one another. Scripted runs feed the draws one by one,
 * which fixes their order and shows refused candidates and the point of giving up. The log is
 * cleared before a generation whose messages are checked, so that a message belongs to that field.
 */
#include <gtest/gtest.h>

#include <string>

#include "anomaly/AnomalyFixture.h"
#include "platform/Random.h"

namespace ash::test {
namespace {

// Number of cells holding a property, or revealed, in one field.
struct Census {
  int players = 0, artifacts = 0, anomalies = 0, bolts = 0, revealed = 0;
};

// The bools add as 0 or 1; a cell with two properties counts under both.
Census Count(const GridManager& grid) {
  Census c;
  for (const auto& column : grid.grid) {
    for (const Cell* cell : column) {
      c.players += cell->HasProperty(CellProperty::Player);
      c.artifacts += cell->HasProperty(CellProperty::Artifact);
      c.anomalies += cell->HasProperty(CellProperty::Anomaly);
      c.bolts += cell->HasProperty(CellProperty::Bolt);
      c.revealed += cell->IsRevealed;
    }
  }
  return c;
}

bool OnBorder(GridPosition p, int size) { return p.x == 0 || p.y == 0 || p.x == size - 1 || p.y == size - 1; }

// Every placement rule, checked on many seeded fields of every authored size and beyond.
TEST_F(AnomalyTest, EveryGeneratedFieldKeepsThePlacementRules) {
  // Sizes 3 to 12 with 30 seeds give 300 fields. The seed joins both numbers, as 1005 for seed 1
  // and size 5, so a failure's text is enough to build the same field again.
  for (int size = 3; size <= 12; ++size) {
    for (int seed = 1; seed <= 30; ++seed) {
      Random::Seed(static_cast<std::uint64_t>(seed * 1000 + size));
      log->Clear();
      grid->GenerateGrid(size, 3);
      const std::string where = "size " + std::to_string(size) + " seed " + std::to_string(seed);
      ASSERT_EQ(grid->gridSizeX, size) << where;
      ASSERT_EQ(static_cast<int>(grid->grid.size()), size) << where;
      const Census c = Count(*grid);
      EXPECT_EQ(c.players, 1) << where;
      EXPECT_EQ(c.revealed, 1) << where;
      EXPECT_TRUE(OnBorder(grid->playerPosition, size)) << where;
      EXPECT_TRUE(At(grid->playerPosition.x, grid->playerPosition.y)->HasProperty(CellProperty::Player)) << where;
      // Extra artifacts each bring size / 2 more anomalies and steps.
      const int extra = (grid->maxSteps - size - 2) / std::max(1, size / 2);
      // For size 5 an extra artifact adds 5 / 2 = 2 steps: 7 steps mean none extra, 9 mean one.
      // The division above drops a remainder, so this check fails on a limit such as 8.
      EXPECT_EQ(grid->maxSteps, size + 2 + extra * (size / 2)) << where;
      EXPECT_LE(c.artifacts, 1 + extra) << where;
      // Fewer artifacts than planned are accepted only when the placement gave up and logged it.
      if (c.artifacts < 1 + extra) {
        EXPECT_TRUE(log->Contains(LogLevel::Error, "Зациклення при генерації PlaceArtifact!")) << where;
      }
      EXPECT_GE(c.artifacts, 1) << where;
      // Only an upper bound, since anomalies must keep apart and some may find no place.
      EXPECT_LE(c.anomalies, size + extra * (size / 2)) << where;
      EXPECT_GE(c.bolts, 1) << where;
      // Bolts may fall on the same cell and merge, so there can be fewer cells than bolts placed.
      EXPECT_LE(c.bolts, size) << where;
      EXPECT_EQ(grid->playerBolts, size) << where;
      EXPECT_EQ(grid->playerHealth, 1) << where;
      EXPECT_EQ(grid->currentSteps, 0) << where;
      for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
          const Cell* cell = At(x, y);
          ASSERT_EQ(cell->position, (GridPosition{x, y})) << where;
          if (cell->HasProperty(CellProperty::Artifact)) {
            EXPECT_FALSE(OnBorder({x, y}, size)) << where << " artifact " << x << "," << y;
            // For size 5 the artifact is at least 3 cells from the entry.
            EXPECT_GE(GetChebyshevDistance({x, y}, grid->playerPosition), size - 2) << where;
            EXPECT_EQ(cell->properties.size(), 1u) << where;
          }
          if (cell->HasProperty(CellProperty::Anomaly)) {
            EXPECT_TRUE(cell->anomaly.has_value()) << where;
            EXPECT_EQ(cell->properties.size(), 1u) << where;
            for (int dx = -1; dx <= 1; ++dx) {
              for (int dy = -1; dy <= 1; ++dy) {
                const Cell* next = grid->CellAt({x + dx, y + dy});
                // Skips the cell itself and neighbours beyond the edge, where there is no cell.
                if ((dx || dy) && next) {
                  EXPECT_FALSE(next->HasProperty(CellProperty::Anomaly)) << where << " at " << x << "," << y;
                }
              }
            }
          }
          if (cell->HasProperty(CellProperty::Bolt)) {
            EXPECT_EQ(cell->properties.size(), 1u) << where;
          }
        }
      }
    }
  }
}

TEST_F(AnomalyTest, AFieldOfFiveHasOneArtifactSevenStepsAndFiveBolts) {
  for (int seed = 1; seed <= 20; ++seed) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    Open(5);
    const Census c = Count(*grid);
    EXPECT_EQ(c.artifacts, 1);
    EXPECT_LE(c.anomalies, 5);
    EXPECT_EQ(grid->maxSteps, 7);
    EXPECT_EQ(grid->playerBolts, 5);
  }
  // The labels are read once, after the loop, and show the last field opened.
  Script("expect **/AnomalyPanel/**/StepText 0/7");
  Script("expect **/AnomalyPanel/**/BoltText 5");
  Script("expect **/AnomalyPanel/**/LifeText 1");
}

TEST_F(AnomalyTest, OnAFieldOfThreeTheArtifactTakesTheOnlyInteriorCell) {
  for (int seed = 1; seed <= 20; ++seed) {
    Random::Seed(static_cast<std::uint64_t>(seed));
    grid->GenerateGrid(3, 3);
    // On size 3 the centre is 1 away from any border cell, just the required 3 - 2, so the entry
    // side does not matter.
    EXPECT_TRUE(At(1, 1)->HasProperty(CellProperty::Artifact)) << "seed " << seed;
  }
}

TEST_F(AnomalyTest, SizesOutsideThreeToThirtyAreBoundedWithAWarning) {
  struct Case {
    int asked, made;
  };
  // Sizes below 3 become 3 and sizes above 30 become 30; 2 and 31 lie right outside the limits.
  for (Case c : {Case{2, 3}, Case{0, 3}, Case{-4, 3}, Case{31, 30}, Case{5000, 30}}) {
    log->Clear();
    grid->GenerateGrid(c.asked, 3);
    EXPECT_EQ(grid->gridSizeX, c.made) << c.asked;
    EXPECT_EQ(static_cast<int>(grid->grid.size()), c.made) << c.asked;
    EXPECT_TRUE(At(1, 1) != nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[GridManager] Розмір поля " + std::to_string(c.asked) +
                                                     " замінено на " + std::to_string(c.made) + "."));
  }
  // Without clearing, the warnings of the cases above would still be found.
  log->Clear();
  grid->GenerateGrid(7, 3);
  EXPECT_FALSE(log->Contains(LogLevel::Warning, "[GridManager] Розмір поля"));
}

// A scripted generation: the entry side and cell, the artifact's tries, the anomalies' tries and
// types, the bolts; a taken or too-near candidate is tried again.
TEST_F(AnomalyTest, GenerationDrawsInTheOrderOfItsRules) {
  // The draws must stand in the order the generator asks for them. A refused anomaly uses up its
  // two coordinates only; the type, 0 for radiation and 1 for magnetic, is drawn after a place is
  // accepted.
  ScriptedRandom& d = Draws();
  d.Int(2).Int(3);                              // side 2: the left edge, y = 3 -> player (0, 3)
  d.Int(1).Int(2);                              // artifact candidate (1, 2): distance 1 < 3, refused
  d.Int(3).Int(1);                              // (3, 1): distance 3, accepted
  d.Int(3).Int(1);                              // anomaly on the artifact: refused
  d.Int(0).Int(0).Int(1);                       // (0, 0), magnetic
  d.Int(1).Int(1);                              // next to (0, 0): refused
  d.Int(4).Int(4).Int(0);                       // (4, 4), radiation
  d.Int(2).Int(0).Int(0);                       // (2, 0), radiation
  d.Int(0).Int(2).Int(1);                       // (0, 2): no anomaly around it, magnetic
  d.Int(4).Int(0).Int(0);                       // (4, 0), radiation
  d.Int(0).Int(3).Int(2).Int(2);                // bolt on the player: refused, then (2, 2)
  for (int i = 0; i < 4; ++i) d.Int(4).Int(2);  // the other four bolts merge on (4, 2)
  grid->GenerateGrid(5, 3);
  EXPECT_EQ(grid->playerPosition, (GridPosition{0, 3}));
  EXPECT_TRUE(At(3, 1)->HasProperty(CellProperty::Artifact));
  EXPECT_EQ(At(0, 0)->anomaly->type, AnomalyType::Magnetic);
  EXPECT_EQ(At(4, 4)->anomaly->type, AnomalyType::Radiation);
  EXPECT_EQ(At(0, 2)->anomaly->type, AnomalyType::Magnetic);
  EXPECT_TRUE(At(4, 0)->HasProperty(CellProperty::Anomaly));
  EXPECT_FALSE(At(1, 1)->HasProperty(CellProperty::Anomaly));
  EXPECT_TRUE(At(2, 2)->HasProperty(CellProperty::Bolt));
  EXPECT_TRUE(At(4, 2)->HasProperty(CellProperty::Bolt));
  EXPECT_FALSE(At(0, 3)->HasProperty(CellProperty::Bolt));
  // Five bolts were placed, one on (2, 2) and four on (4, 2), which leaves two cells with a bolt.
  EXPECT_EQ(Count(*grid).bolts, 2);
  // Together with the next check this shows that generation took just the scripted draws, none of
  // another kind and none left over.
  EXPECT_EQ(d.mismatches, 0);
  EXPECT_TRUE(d.Exhausted());
}

TEST_F(AnomalyTest, APlacementThatCannotSucceedGivesUpAfterNinetyNineTriesWithItsError) {
  // Every artifact candidate lands next to the entry, and every bolt on the player.
  ScriptedRandom& d = Draws();
  d.Int(0).Int(1);  // top edge, x = 1 -> (1, 0)
  // A try draws x and y, so the script holds one pair for each allowed try. (1, 1) is 1 away from
  // (1, 0), less than the 3 needed.
  for (int i = 0; i < GridManager::kMaxPlacementTries; ++i) d.Int(1).Int(1);
  grid->GenerateGrid(5, 3);
  // Giving up does not stop the generation: the field is there, only without its artifact.
  EXPECT_EQ(Count(*grid).artifacts, 0);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Зациклення при генерації PlaceArtifact!"));
}

}  // namespace
}  // namespace ash::test
