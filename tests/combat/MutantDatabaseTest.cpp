#include <gtest/gtest.h>

#include "combat/MutantDatabase.h"
#include "combat/MutantTestSupport.h"

namespace ash::test {
namespace {

using Ids = std::vector<std::string>;
using MutantDatabaseTest = MutantTest;

TEST_F(MutantDatabaseTest, RegisterSkipsBlankIdsAndTheLastOfTwoEqualIdsWins) {
  const MutantDefinition hound = Mutant("hound");
  const MutantDefinition crow = Mutant("crow");
  MutantDefinition secondHound = Mutant("hound", 5);
  const MutantDefinition empty = Mutant("");
  const MutantDefinition blank = Mutant(" \t ");

  MutantDatabase::Register(&hound);
  MutantDatabase::Register(&crow);
  MutantDatabase::Register(nullptr);
  MutantDatabase::Register(&empty);
  MutantDatabase::Register(&blank);
  EXPECT_EQ(log->Count("[MutantDatabase] Skip register: null def або порожній id"), 3);
  EXPECT_EQ(log->Count(LogLevel::Warning), 3);

  MutantDatabase::Register(&secondHound);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[MutantDatabase] Duplicate id 'hound'. Перезапис."));
  EXPECT_EQ(MutantDatabase::GetById("hound"), &secondHound);
  // The replacement keeps the first one's place in the order.
  EXPECT_EQ(IdsOf(MutantDatabase::GetAll()), (Ids{"hound", "crow"}));

  // Any second registration warns, the very same definition included.
  log->Clear();
  MutantDatabase::Register(&secondHound);
  EXPECT_EQ(log->Count("[MutantDatabase] Duplicate id 'hound'. Перезапис."), 1);
  EXPECT_EQ(MutantDatabase::GetAll().size(), 2u);
}

TEST_F(MutantDatabaseTest, LookUpsAndUnregister) {
  const MutantDefinition hound = Mutant("hound");
  const MutantDefinition crow = Mutant("crow");
  MutantDatabase::Register(&hound);
  MutantDatabase::Register(&crow);

  EXPECT_EQ(MutantDatabase::GetById("crow"), &crow);
  EXPECT_EQ(MutantDatabase::GetById(""), nullptr);
  EXPECT_EQ(MutantDatabase::GetById("  "), nullptr);
  EXPECT_EQ(MutantDatabase::GetById("Crow"), nullptr);

  // Unregister goes by id: another definition with the id removes the entry too.
  const MutantDefinition otherCrow = Mutant("crow");
  MutantDatabase::Unregister(&otherCrow);
  MutantDatabase::Unregister(nullptr);
  const MutantDefinition blank = Mutant(" ");
  MutantDatabase::Unregister(&blank);
  EXPECT_EQ(IdsOf(MutantDatabase::GetAll()), (Ids{"hound"}));
  EXPECT_EQ(MutantDatabase::GetById("crow"), nullptr);
}

// minLocationLevel below 1 counts as 1; the order is the registration order.
TEST_F(MutantDatabaseTest, EligibilityByMinimumLevel) {
  const MutantDefinition late = Mutant("late", 6);
  const MutantDefinition zero = Mutant("zero", 0);
  const MutantDefinition negative = Mutant("negative", -4);
  const MutantDefinition three = Mutant("three", 3);
  for (const auto* d : {&late, &zero, &negative, &three}) MutantDatabase::Register(d);

  struct Case {
    int level;
    Ids eligible;
  };
  for (const Case& c : {Case{0, {}}, Case{1, {"zero", "negative"}}, Case{3, {"zero", "negative", "three"}},
                        Case{6, {"late", "zero", "negative", "three"}}}) {
    EXPECT_EQ(IdsOf(MutantDatabase::GetEligibleForLocation(c.level)), c.eligible) << "level " << c.level;
  }
}

TEST_F(MutantDatabaseTest, NothingEligibleWarnsWithoutDrawing) {
  const MutantDefinition late = Mutant("late", 6);
  MutantDatabase::Register(&late);
  Draws();
  EXPECT_EQ(MutantDatabase::GetRandomForLocation(5, nullptr, true), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[MutantDatabase] Немає кандидатів для рівня 5"));
  EXPECT_TRUE(random->asked.empty());
  EXPECT_TRUE(MutantDatabase::RecentPicks().empty());
}

// Every draw below is the index into the pool that is left after the exclusions, so the
// expected picks show which definitions each pool held.
class MutantPick : public MutantDatabaseTest {
 protected:
  void SetUp() override {
    MutantDatabaseTest::SetUp();
    for (const auto* d : {&a, &b, &c, &d4}) MutantDatabase::Register(d);
  }
  std::string Pick(int draw, const std::vector<std::string>* blacklist = nullptr, bool avoidRecent = true) {
    Draws().Int(draw);
    const MutantDefinition* pick = MutantDatabase::GetRandomForLocation(1, blacklist, avoidRecent);
    EXPECT_EQ(random->asked.size(), 1u);
    EXPECT_FALSE(random->asked.empty() || random->asked[0].isFloat);
    return pick ? pick->id : std::string("none");
  }
  static Ids Recent() { return Ids(MutantDatabase::RecentPicks().begin(), MutantDatabase::RecentPicks().end()); }

  MutantDefinition a = Mutant("a");
  MutantDefinition b = Mutant("b");
  MutantDefinition c = Mutant("c");
  MutantDefinition d4 = Mutant("d");
};

// With four candidates, four picks in a row differ, and the fifth can only be the first again:
// the window holds the last three.
TEST_F(MutantPick, TheLastThreePicksAreAvoided) {
  EXPECT_EQ(Pick(0), "a");  // pool a b c d
  EXPECT_EQ(Pick(0), "b");  // pool b c d
  EXPECT_EQ(Pick(1), "d");  // pool c d
  EXPECT_EQ(random->asked[0].hi, 2.0f);
  EXPECT_EQ(Pick(0), "c");  // pool c
  EXPECT_EQ(random->asked[0].hi, 1.0f);
  EXPECT_EQ(Recent(), (Ids{"b", "d", "c"}));
  EXPECT_EQ(Pick(0), "a");  // pool a: b, d and c are the last three
  EXPECT_EQ(random->asked[0].hi, 1.0f);
  EXPECT_EQ(Recent(), (Ids{"d", "c", "a"}));

  MutantDatabase::ResetRecentPicks();
  EXPECT_TRUE(Recent().empty());
  EXPECT_EQ(Pick(3), "d");
}

TEST_F(MutantPick, AnEmptyPoolFallsBackToEveryEligibleMutant) {
  const Ids blacklist{"a", "b"};
  EXPECT_EQ(Pick(1, &blacklist), "d");  // pool c d
  EXPECT_EQ(Pick(0, &blacklist), "c");  // pool c
  // Blacklist and recent picks leave nothing: both are ignored.
  EXPECT_EQ(Pick(1, &blacklist), "b");
  EXPECT_EQ(random->asked[0].hi, 4.0f);
  EXPECT_EQ(Recent(), (Ids{"d", "c", "b"}));

  // An empty blacklist excludes nothing.
  const Ids none;
  MutantDatabase::ResetRecentPicks();
  EXPECT_EQ(Pick(0, &none), "a");
}

TEST_F(MutantPick, PicksWithoutAvoidanceNeitherAvoidNorRecord) {
  EXPECT_EQ(Pick(2), "c");
  EXPECT_EQ(Pick(2, nullptr, false), "c");
  EXPECT_EQ(Pick(2, nullptr, false), "c");
  EXPECT_EQ(Recent(), (Ids{"c"}));
}

TEST_F(MutantDatabaseTest, ASingleEligibleMutantIsPickedEveryTime) {
  const MutantDefinition only = Mutant("only");
  const MutantDefinition late = Mutant("late", 9);
  MutantDatabase::Register(&only);
  MutantDatabase::Register(&late);
  for (int i = 0; i < 5; ++i) {
    Draws().Int(0);
    EXPECT_EQ(MutantDatabase::GetRandomForLocation(2, nullptr, true), &only) << "pick " << i;
  }
  EXPECT_EQ(MutantDatabase::RecentPicks().size(), 3u);
}

// A scripted or faulty source that answers outside the range never picks outside the list.
TEST_F(MutantPick, AnOutOfRangeDrawStaysInsideThePool) {
  EXPECT_EQ(Pick(17), "d");
  EXPECT_EQ(Pick(-3), "a");
}

}  // namespace
}  // namespace ash::test
