/*
 * Reads a table of step chances from JSON, checks it, keeps it per path, and works out the chance
 * of one step at a given rarity. Load fetches the asset and hands it to FromJson, which pulls the
 * fields through a RecordReader and rejects the table on the first failure. GetChanceForStep then
 * answers from the table without changing it.
 */
#include "items/ProgressiveChanceConfig.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/RecordReader.h"

namespace ash {

namespace {

// The numbers gather in a local list that replaces `out` at the end, so a bad entry leaves the old
// values standing, as does an absent key.
void ReadFloats(RecordReader& r, std::string_view key, std::vector<float>& out) {
  const nlohmann::json* value = r.Find(key);
  if (!value) return;
  if (!value->is_array()) {
    r.Fail("field '" + std::string(key) + "' must be a list of numbers");
    return;
  }
  std::vector<float> numbers;
  for (const auto& entry : *value) {
    if (!entry.is_number() || !std::isfinite(entry.get<double>())) {
      r.Fail("field '" + std::string(key) + "' holds " + entry.dump() + ", which is no number");
      return;
    }
    numbers.push_back(static_cast<float>(entry.get<double>()));
  }
  out = std::move(numbers);
}

}  // namespace

float ProgressiveChanceConfig::GetChanceForStep(int step, float effectiveRarity) const {
  if (step < 0 || step >= maxSteps) return 0.0f;
  const auto index = static_cast<std::size_t>(step);
  // A table built in code may be shorter than it claims; a missing entry is a step that never
  // succeeds rather than a read past the end.
  if (index >= thresholds.size() || index >= baseChances.size() || index >= gainPer5.size()) return 0.0f;
  const float threshold = thresholds[index];
  const float base = baseChances[index];
  if (effectiveRarity < threshold) return base;
  // Growth comes in whole fives: with base 0.1, threshold 20 and gain 0.05, rarity 32 gives
  // floor(12 / 5) = 2 gains, so 0.2.
  return base + std::floor((effectiveRarity - threshold) / 5.0f) * gainPer5[index];
}

std::optional<ProgressiveChanceConfig> ProgressiveChanceConfig::FromJson(const nlohmann::json& node,
                                                                         std::string& error) {
  RecordReader r(node);
  ProgressiveChanceConfig config;
  // An absent maxSteps stays 6 and absent arrays stay six zeros, so a record raising maxSteps to 8
  // must supply all three arrays.
  r.Int("maxSteps", config.maxSteps);
  ReadFloats(r, "thresholds", config.thresholds);
  ReadFloats(r, "baseChances", config.baseChances);
  ReadFloats(r, "gainPer5", config.gainPer5);
  if (r.Ok() && config.maxSteps < 0) r.Fail("maxSteps is negative");
  // Clamped before the cast, since a negative int would become a huge unsigned count.
  const auto steps = static_cast<std::size_t>(std::max(config.maxSteps, 0));
  for (const auto& [name, list] : {std::pair<const char*, const std::vector<float>*>{"thresholds", &config.thresholds},
                                   {"baseChances", &config.baseChances},
                                   {"gainPer5", &config.gainPer5}}) {
    // A longer list passes; its extra entries are never read, because lookups stop at maxSteps.
    if (r.Ok() && list->size() < steps) {
      r.Fail(std::string(name) + " has " + std::to_string(list->size()) + " entries for " + std::to_string(steps) +
             " steps");
    }
  }
  if (!r.Ok()) {
    error = r.Error();
    return std::nullopt;
  }
  error.clear();
  return config;
}

const ProgressiveChanceConfig& ProgressiveChanceConfig::Load(std::string_view path) {
  static std::map<std::string, ProgressiveChanceConfig, std::less<>> loaded;
  // The key includes the data root, so a changed root gets its own entry, and normalising lets
  // different spellings of one path share a table.
  const std::string key = (Assets::Root() / std::string(path)).lexically_normal().string();
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  ProgressiveChanceConfig config;
  if (auto json = Assets::LoadJson(path)) {  // a missing or unreadable file is logged there
    std::string error;
    if (auto read = FromJson(*json, error)) {
      config = std::move(*read);
    } else {
      Log::Error("[ProgressiveChanceConfig] " + std::string(path) + ": " + error + "; no step can succeed.");
    }
  }
  // A failed load is stored too, so it is not retried. Map entries do not move on insertion, which
  // keeps references handed out earlier valid.
  return loaded.emplace(key, std::move(config)).first->second;
}

}  // namespace ash
