#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "items/AffixDatabase.h"
#include "items/AffixLimitDatabase.h"
#include "items/ItemBase.h"
#include "items/ItemDatabase.h"
#include "platform/Random.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash::test {

// Spreads in one stat roll (two float draws each).
inline constexpr int kStatRollSpreads = 16;

// Prepared draws that also record every range asked for, so a test can check both the order
// and the kind of each draw. Out of script, a draw gives its lower bound.
class RecordingRandom final : public IRandomSource {
 public:
  struct Asked {
    bool isFloat;
    float lo;
    float hi;
  };

  RecordingRandom& Float(float value) {
    script.emplace_back(value);
    return *this;
  }
  RecordingRandom& Int(int value) {
    script.emplace_back(value);
    return *this;
  }
  // The two draws that make the skewed 0..1 value come out as exactly t.
  RecordingRandom& Segmented(float t) { return Float(0.9f).Float(t); }

  int Range(int lo, int hi) override {
    asked.push_back({false, static_cast<float>(lo), static_cast<float>(hi)});
    if (script.empty()) return lo;
    auto next = script.front();
    script.pop_front();
    if (const int* v = std::get_if<int>(&next)) return *v;
    ++mismatches;
    return lo;
  }
  float Range(float lo, float hi) override {
    asked.push_back({true, lo, hi});
    if (script.empty()) return lo;
    auto next = script.front();
    script.pop_front();
    if (const float* v = std::get_if<float>(&next)) return *v;
    ++mismatches;
    return lo;
  }

  [[nodiscard]] int Remaining() const { return static_cast<int>(script.size()); }
  [[nodiscard]] int IntDraws() const {
    int n = 0;
    for (const auto& a : asked) n += a.isFloat ? 0 : 1;
    return n;
  }

  std::vector<Asked> asked;
  int mismatches = 0;

 private:
  std::deque<std::variant<int, float>> script;
};

// Empty item and affix tables, a recording random source and a log capture; everything is put
// back afterwards so that tests do not see each other's definitions.
class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Assets::SetRoot(Assets::SourceDataDir());
    previous = Random::SetSource(random);
    ResetTables();
    log = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    log.reset();
    ResetTables();
    Random::SetSource(previous);
    Assets::SetRoot(Assets::SourceDataDir());
    Log::SetStderr(true);
  }
  static void ResetTables() {
    ItemDatabase::Clear();
    AffixDatabase::All.clear();
    AffixLimitDatabase::maxAffixesPerType.clear();
    AffixLimitDatabase::allowedAffixKeys.clear();
  }

  // A fresh draw script (the source keeps its identity, so code holding it sees the change).
  RecordingRandom& Draws() {
    *random = RecordingRandom();
    return *random;
  }

  static ItemBase Def(std::string id, ItemType type, int minLvl = 1) {
    ItemBase d;
    d.uniqueId = id;
    d.itemName = "_item_" + id;
    d.itemType = type;
    d.minLvl = minLvl;
    return d;
  }

  static AffixDefinition Affix(std::string key, std::vector<ItemType> types, std::vector<AffixTier> tiers) {
    AffixDefinition a;
    a.affixKey = std::move(key);
    a.applicableItemTypes = std::move(types);
    a.tiers = std::move(tiers);
    return a;
  }

  std::shared_ptr<RecordingRandom> random = std::make_shared<RecordingRandom>();
  std::unique_ptr<LogCapture> log;

 private:
  std::shared_ptr<IRandomSource> previous;
};

}  // namespace ash::test
