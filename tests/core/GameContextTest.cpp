/*
 * Checks the hub through which game systems fetch each other, and its counter of hot-key locks.
 * Take reads a member of the installed GameContext; when there is no context or the member is null
 * it returns null and, unless the need is optional, logs one error for each asker and piece. The
 * installed context is a process-wide pointer, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameContext.h"
#include "core/PanelHierarchyController.h"
#include "platform/io/Log.h"
#include "player/PlayerCharacter.h"
#include "world/MapManager.h"

namespace ash::test {
namespace {

class GameContextTest : public ::testing::Test {
 protected:
  void SetUp() override { GameContext::Install(nullptr); }
  // The tests install contexts that are locals of the test body, so the pointer must not be left
  // for the next test.
  void TearDown() override { GameContext::Install(nullptr); }
  LogCapture log;
};

// A missing piece names who missed what and why, once for each pair while one context lasts.
TEST_F(GameContextTest, AMissingPieceIsAnErrorNamingWhoAndWhatOnce) {
  EXPECT_EQ(GameContext::Take(&GameContext::Player, "BattleSystem"), nullptr);
  // The repeated pair adds no line; the same asker with another piece, next, does. Three calls
  // therefore leave two errors.
  EXPECT_EQ(GameContext::Take(&GameContext::Player, "BattleSystem"), nullptr);
  EXPECT_EQ(GameContext::Take(&GameContext::Map, "BattleSystem"), nullptr);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "[GameContext] BattleSystem: немає PlayerCharacter (гра не запущена: немає GameManager)",
                             "[GameContext] BattleSystem: немає MapManager (гра не запущена: немає GameManager)"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  log.Clear();
  GameContext game;  // a hub that found no panels in its scene: reported again, with the other cause
  GameContext::Install(&game);
  EXPECT_EQ(GameContext::Take(&GameContext::PanelHierarchyController, "LabXManager"), nullptr);
  // This pair was already reported before the install, yet it must be logged again under the new
  // context.
  EXPECT_EQ(GameContext::Take(&GameContext::Player, "BattleSystem"), nullptr);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "[GameContext] LabXManager: немає PanelHierarchyController (гра його не знайшла в сцені)",
                             "[GameContext] BattleSystem: немає PlayerCharacter (гра його не знайшла в сцені)"}));
}

TEST_F(GameContextTest, ThePieceTheHubFoundIsGivenAndAnOptionalOneIsQuiet) {
  EXPECT_EQ(GameContext::Take(&GameContext::Player, "LootGenerator", Need::Optional), nullptr);
  GameContext game;
  PlayerCharacter player;
  game.Player = &player;
  GameContext::Install(&game);
  EXPECT_EQ(GameContext::Take(&GameContext::Player, "BattleSystem"), &player);
  // Map is still null in the installed context, so this covers the quiet path with a hub present;
  // the first call covers it without one.
  EXPECT_EQ(GameContext::Take(&GameContext::Map, "LootGenerator", Need::Optional), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

// Locks are counted, not nested, and never below 0: two takers need two releases.
TEST_F(GameContextTest, HotKeyLocksAreCounted) {
  GameContext game;
  struct Step {
    bool locked;
    int count;
  };
  // The fifth step releases at 0 and the sixth takes again: a counter that had slipped to -1 would
  // then show 0 and leave the keys unlocked.
  for (const Step& step :
       {Step{true, 1}, Step{true, 2}, Step{false, 1}, Step{false, 0}, Step{false, 0}, Step{true, 1}}) {
    game.SetHotKeyLockState(step.locked);
    EXPECT_EQ(game.hotKeyLockCount, step.count);
    EXPECT_EQ(game.isLocked(), step.count > 0);
  }
}

}  // namespace
}  // namespace ash::test
