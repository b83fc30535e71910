#pragma once

#include <string>
#include <vector>

#include "persistence/SaveRecords.h"
#include "world/ExplorationManagerState.h"

namespace ash {

// Brings the numbers of a loaded record into the ranges the game's rules give them (radiation
// 0..100, a safety rating within +-1500, counts and charges not below 0) and into bounds far
// above anything play reaches (levels, steps, stats, money), so that no arithmetic on them can
// overflow, wrap or become infinite. Each value changed is described in `notes`, with its path.
class SaveRanges {
 public:
  static constexpr int kMaxLevel = 100000;          // item levels and exploration levels
  static constexpr int kMaxCount = 100000000;       // steps, kit counts, safe steps
  static constexpr float kMaxStat = 1.0e6f;         // any rolled item number, either sign
  static constexpr float kMaxMoney = 1.0e12f;       // well inside a float's whole numbers to show
  static constexpr float kMaxPlayerValue = 1.0e7f;  // health and stamina before the caps of play

  static void Bound(GameData& data, std::vector<std::string>& notes);
  static void Bound(ExplorationManagerState& state, std::vector<std::string>& notes);
};

}  // namespace ash
