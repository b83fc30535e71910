#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "combat/MutantDefinition.h"

namespace ash {

// Every mutant definition the game knows, by id in registration order, and the choice of an
// enemy for a level. The database does not own the definitions (MutantRegistry keeps the ones
// read from data for the whole run).
class MutantDatabase {
 public:
  // The last picks never hold more ids than this.
  static constexpr int RecentWindow = 3;

  // Adds under the id; a second definition with a registered id replaces the first (warning)
  // and keeps its place in the order. Null or blank ids are skipped with a warning.
  static void Register(const MutantDefinition* def);
  // Removes the entry under the definition's id; ignored for null or a blank id.
  static void Unregister(const MutantDefinition* def);

  // Null for a blank id or one that is not registered.
  static const MutantDefinition* GetById(std::string_view id);
  static std::vector<const MutantDefinition*> GetAll();
  // Those of GetAll whose minimum level (at least 1) is at most the level.
  static std::vector<const MutantDefinition*> GetEligibleForLocation(int locationLevel);
  // A uniform pick among the eligible ones, without the blacklisted ids and (when `avoidRecent`)
  // the last RecentWindow picks; when that leaves nothing, among all eligible ones. One integer
  // draw. Null, with a warning, when nothing is eligible.
  static const MutantDefinition* GetRandomForLocation(int locationLevel, const std::vector<std::string>* blacklistIds,
                                                      bool avoidRecent);

  // Oldest first. Shared by every caller and never saved.
  static const std::deque<std::string>& RecentPicks();
  static void ResetRecentPicks();

  // The game never forgets a definition; tests start from an empty database with this.
  static void Clear();
};

}  // namespace ash
