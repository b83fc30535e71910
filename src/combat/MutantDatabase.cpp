/*
 * Keeps one process-wide list of enemy definitions keyed by id and draws a random enemy for a
 * level from it. Registration fills the list, GetAll drops unusable entries,
 * GetEligibleForLocation narrows that by level, and GetRandomForLocation narrows it again by
 * blacklist and pick history before it draws. The list and the history sit in one static behind
 * State(), so a pick made for one caller can change what the next one gets. The list holds bare
 * pointers, which must stay valid for as long as they are registered.
 */
#include "combat/MutantDatabase.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/Random.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

struct Tables {
  std::vector<std::pair<std::string, const MutantDefinition*>> mutants;  // registration order
  std::deque<std::string> recentPicks;
};

Tables& State() {
  static Tables tables;
  return tables;
}

// An empty id counts as blank too, since all_of is true for an empty range. The cast matters
// because isspace is undefined for negative values, which plain char can give for non-ASCII bytes.
bool IsBlank(std::string_view id) {
  return std::all_of(id.begin(), id.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Contains(const std::deque<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void MutantDatabase::Register(const MutantDefinition* def) {
  if (!def || IsBlank(def->id)) {
    Log::Warning("[MutantDatabase] Skip register: null def або порожній id");
    return;
  }
  auto& mutants = State().mutants;
  for (auto& [id, stored] : mutants) {
    if (id != def->id) continue;
    // Any second registration under an id is worth the warning, the very same definition
    // included: the registry does not hand over again what it has registered.
    Log::Warning("[MutantDatabase] Duplicate id '" + def->id + "'. Перезапис.");
    stored = def;
    return;
  }
  mutants.emplace_back(def->id, def);
}

void MutantDatabase::Unregister(const MutantDefinition* def) {
  if (!def || IsBlank(def->id)) return;
  auto& mutants = State().mutants;
  std::erase_if(mutants, [&](const auto& entry) { return entry.first == def->id; });
}

const MutantDefinition* MutantDatabase::GetById(std::string_view id) {
  if (IsBlank(id)) return nullptr;
  for (const auto& [key, def] : State().mutants) {
    if (key == id) return def;
  }
  return nullptr;
}

std::vector<const MutantDefinition*> MutantDatabase::GetAll() {
  std::vector<const MutantDefinition*> all;
  for (const auto& [id, def] : State().mutants) {
    if (def && !IsBlank(def->id)) all.push_back(def);
  }
  return all;
}

std::vector<const MutantDefinition*> MutantDatabase::GetEligibleForLocation(int locationLevel) {
  std::vector<const MutantDefinition*> eligible;
  for (const MutantDefinition* def : GetAll()) {
    if (def->EffectiveMinLevel() <= locationLevel) eligible.push_back(def);
  }
  return eligible;
}

const MutantDefinition* MutantDatabase::GetRandomForLocation(int locationLevel,
                                                             const std::vector<std::string>* blacklistIds,
                                                             bool avoidRecent) {
  const auto eligible = GetEligibleForLocation(locationLevel);
  if (eligible.empty()) {
    Log::Warning("[MutantDatabase] Немає кандидатів для рівня " + std::to_string(locationLevel));
    return nullptr;
  }
  auto& recent = State().recentPicks;
  // Filtered as a copy, because the untouched eligible list is still needed as the fallback below.
  std::vector<const MutantDefinition*> pool = eligible;
  if (blacklistIds && !blacklistIds->empty()) {
    std::erase_if(pool, [&](const MutantDefinition* d) { return Contains(*blacklistIds, d->id); });
  }
  if (avoidRecent && !recent.empty()) {
    std::erase_if(pool, [&](const MutantDefinition* d) { return Contains(recent, d->id); });
  }
  // The blacklist and the history give way together: with two eligible mutants that are both
  // recent picks, pool ends up empty and the draw runs over both again. Eligible is not empty
  // here, so count is at least 1 and the clamp bounds stay in order.
  const auto& from = pool.empty() ? eligible : pool;
  const int count = static_cast<int>(from.size());
  // A scripted or faulty source may hand back anything; never index outside the list.
  const int index = std::clamp(Random::Range(0, count), 0, count - 1);
  const MutantDefinition* pick = from[static_cast<std::size_t>(index)];
  if (avoidRecent) {
    // Only picks made with avoidRecent enter the history. After a, b, c and d it holds b, c, d, so
    // a can come up again.
    recent.push_back(pick->id);
    while (static_cast<int>(recent.size()) > RecentWindow) recent.pop_front();
  }
  return pick;
}

const std::deque<std::string>& MutantDatabase::RecentPicks() { return State().recentPicks; }

void MutantDatabase::ResetRecentPicks() { State().recentPicks.clear(); }

void MutantDatabase::Clear() {
  State().mutants.clear();
  State().recentPicks.clear();
}

}  // namespace ash
