/*
 * Tests exploration events from their JSON records to what a player meets while walking. The first
 * tests read the shipped pools and then hand-made bad records, checking both what is kept and what
 * the log reports. The layout test covers how the event system takes its chances and pools from a
 * scene. The last one runs the shipped system for 20,000 steps, counts events through
 * OnEventHandled and compares the rates with set bounds.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ExplorationFixture.h"
#include "platform/io/Assets.h"
#include "world/ExplorationEventData.h"
#include "world/ExplorationEventSystem.h"

namespace ash::test {
namespace {

using Type = ExplorationEventType;

// True for an empty pool too, so callers that need entries check the size or presence separately.
bool AllOf(const std::vector<ExplorationEventDefinition>& pool, std::set<Type> types) {
  for (const auto& e : pool) {
    if (!types.contains(e.type)) return false;
  }
  return true;
}

TEST(ExplorationEventContent, TheShippedPoolsReadCleanlyAndHoldWhatEachPoolIsFor) {
  Assets::SetRoot(Assets::SourceDataDir());
  // Must exist before the first load, as the two counts below cover what the loaders log from here
  // on.
  LogCapture log;
  const auto atmosphere = ExplorationEventData::LoadEvents("Events/Atmosphere");
  const auto hints = ExplorationEventData::LoadEvents("Events/Hints");
  const auto loot = ExplorationEventData::LoadEvents("Events/Loot");
  const auto fights = ExplorationEventData::LoadEvents("Events/Fights");
  const auto kits = ExplorationEventData::LoadEvents("Events/UpgradeKits");
  const auto chains = ExplorationEventData::LoadChains("Events/HintChains");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << testing::PrintToString(log.Texts());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << testing::PrintToString(log.Texts());

  EXPECT_GE(atmosphere.size(), 25u);
  EXPECT_TRUE(AllOf(atmosphere, {Type::Atmosphere}));
  EXPECT_GE(hints.size(), 15u);
  EXPECT_TRUE(AllOf(hints, {Type::Hint}));
  EXPECT_TRUE(AllOf(loot, {Type::MicroLoot, Type::DevicePing, Type::SpecialLoot}));
  for (Type kind : {Type::MicroLoot, Type::DevicePing, Type::SpecialLoot}) {
    // AllOf has shown that no other type is in the loot pool; this shows that none of the three is
    // absent from it.
    EXPECT_TRUE(std::any_of(loot.begin(), loot.end(), [&](const auto& e) { return e.type == kind; }))
        << ExplorationEventTypeName(kind);
  }
  EXPECT_FALSE(fights.empty());
  EXPECT_TRUE(AllOf(fights, {Type::Fight}));
  EXPECT_FALSE(kits.empty());
  EXPECT_TRUE(AllOf(kits, {Type::UpgradeKitDrop}));

  // Every line is its own text.
  std::set<std::string> keys;
  // The key set is shared by the five pools and the chain entries below, so a text used once in a
  // pool and again in a chain also fails.
  auto keep = [&](const ExplorationEventDefinition& e) {
    EXPECT_FALSE(e.messageKey.empty());
    EXPECT_TRUE(keys.insert(e.messageKey).second) << e.messageKey << " is used twice";
  };
  for (const auto* pool : {&atmosphere, &hints, &loot, &fights, &kits}) {
    for (const auto& e : *pool) keep(e);
  }

  // Every chain can start, and every trigger leads somewhere.
  ASSERT_GE(chains.size(), 4u);
  std::set<std::string> hintTriggers;
  for (const auto& h : hints) {
    if (!h.triggerKey.empty()) hintTriggers.insert(h.triggerKey);
  }
  std::set<std::string> chainTriggers;
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.name);
    EXPECT_GE(chain.sequence.size(), 3u);
    EXPECT_LE(chain.sequence.size(), 5u);
    EXPECT_TRUE(hintTriggers.contains(chain.triggerKey));
    chainTriggers.insert(chain.triggerKey);
    for (const auto& e : chain.sequence) keep(e);
  }
  // The check in the loop goes one way, from chain to hint. Equality adds the other: a hint whose
  // trigger starts no chain fails here. Two chains may share a trigger, since these are sets.
  EXPECT_EQ(hintTriggers, chainTriggers);
}

TEST(ExplorationEventContent, ABadRecordIsLeftOutAndTheLogSaysWhere) {
  LogCapture log;
  // The log counts records from 0, so the first is #0. Records #1 to #4 each have one error and
  // are dropped; #5 only has a misspelt field, which costs a warning, and it stays.
  const auto events = ExplorationEventData::EventsFromJson(nlohmann::json::parse(R"([
      {"type": "Hint", "weight": 2, "messageKey": "_k", "trigger": "bell", "isHintChainOnly": true},
      {"weight": 1},
      {"type": "Ambush"},
      {"type": "Hint", "weight": "heavy"},
      {"type": "Hint", "isHintChainOnly": "yes"},
      {"type": "DevicePing", "messagekey": "_typo"}])"),
                                                           "Events/Test");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::Hint);
  EXPECT_FLOAT_EQ(events[0].weight, 2.0f);
  EXPECT_EQ(events[0].messageKey, "_k");
  EXPECT_EQ(events[0].triggerKey, "bell");
  EXPECT_TRUE(events[0].isHintChainOnly);
  // This is record #5: the survivors close up and keep their order.
  EXPECT_EQ(events[1].type, Type::DevicePing);
  for (const char* line :
       {"[ExplorationEventData] Events/Test #1: no type; event skipped.",
        "[ExplorationEventData] Events/Test #2: field 'type' has the unknown value 'Ambush'; event skipped.",
        "[ExplorationEventData] Events/Test #3: field 'weight' must be a number; event skipped.",
        "[ExplorationEventData] Events/Test #4: field 'isHintChainOnly' must be true or false; event skipped."}) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ExplorationEventData] Events/Test #5: unknown fields messagekey."));

  log.Clear();
  // A chain is kept or dropped as a whole. The last one has a good first entry, but its second
  // lacks a type, so nothing of it is loaded; the log gives both the chain's index and the
  // entry's, again from 0.
  const auto chains = ExplorationEventData::ChainsFromJson(nlohmann::json::parse(R"([
      {"name": "ok", "trigger": "bell", "sequence": [{"type": "Hint"}, {"type": "MicroLoot"}]},
      {"name": "silent", "sequence": [{"type": "Hint"}]},
      {"name": "empty", "trigger": "bell", "sequence": []},
      {"name": "broken", "trigger": "bell", "sequence": [{"type": "Hint"}, {"weight": 1}]}])"),
                                                           "Events/TestChains");
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].name, "ok");
  EXPECT_EQ(chains[0].sequence.size(), 2u);
  for (const char* line : {"[ExplorationEventData] Events/TestChains #1: no trigger; chain skipped.",
                           "[ExplorationEventData] Events/TestChains #2: no entries in 'sequence'; chain skipped.",
                           "[ExplorationEventData] Events/TestChains #3: sequence[1]: no type; chain skipped."}) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, line)) << line;
  }
}

class ExplorationEventLayoutTest : public ExplorationTest {};

TEST_F(ExplorationEventLayoutTest, ALayoutGivesItsChancesAndEachPoolAsAnAssetOrInPlace) {
  // A pool given as a string is loaded from that asset, and one given as an array is read in
  // place. The bad second hint shows that in-place records pass the same checks as those in a
  // file.
  auto* events = BuildLayout(GetScene(), R"({"name":"Events","ExplorationEventSystem":{
      "lootChance": 0.5, "fightChance": 0.2,
      "atmosphericEvents": "Events/Atmosphere",
      "hintEvents": [{"type": "Hint", "messageText": "here", "trigger": "bell"}, {"type": "Nope"}],
      "hintChains": [{"name": "bell", "trigger": "bell", "sequence": [{"type": "Hint"}]}]}})")
                     ->GetComponent<ExplorationEventSystem>();
  ASSERT_NE(events, nullptr);
  EXPECT_FLOAT_EQ(events->hintChance, 0.1f);  // untouched defaults
  EXPECT_FLOAT_EQ(events->lootChance, 0.5f);
  EXPECT_FLOAT_EQ(events->fightChance, 0.2f);
  EXPECT_FLOAT_EQ(events->upgradeKitChance, 0.06f);
  EXPECT_GE(events->atmosphericEvents.size(), 25u);
  ASSERT_EQ(events->hintEvents.size(), 1u);
  EXPECT_EQ(events->hintEvents[0].messageText, "here");
  // With no asset path to name, the message points to the layout and the field instead.
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "[ExplorationEventData] layout hintEvents #1: field 'type' has the unknown value 'Nope'; "
                            "event skipped."));
  ASSERT_EQ(events->hintChains.size(), 1u);
  // A pool the layout does not mention stays empty rather than falling back to a shipped one.
  EXPECT_TRUE(events->lootEvents.empty());
}

// The shipped event system, as the game scene configures it, over many seeded steps at a
// Neutral place: what a player meets in 100 steps (data/Events/README.md), within generous bounds.
class ExplorationEventMixTest : public ExplorationTest {};

TEST_F(ExplorationEventMixTest, AHundredStepsOfTheShippedEventsAreVaried) {
  const auto systems = Assets::LoadJson("ui/systems/Exploration");
  ASSERT_TRUE(systems.has_value());
  // Points into the JSON held by systems, which therefore has to stay alive until the node is
  // dumped below.
  const nlohmann::json* node = nullptr;
  for (const auto& child : (*systems)["children"]) {
    if (child.contains("ExplorationEventSystem")) node = &child;
  }
  ASSERT_NE(node, nullptr);
  auto* events = BuildLayout(GetScene(), node->dump())->GetComponent<ExplorationEventSystem>();
  ASSERT_NE(events, nullptr);
  here->safetyLevel = SafetyLevel::Neutral;

  // What the step told, by kind; chain entries apart, whatever their type.
  std::map<std::string, int> seen;
  std::set<std::string> kindsInWindow;
  std::set<std::string> linesInWindow;
  int fewestKinds = 99;
  int fewestLines = 99;
  // Atmosphere lines are counted apart and return early, because they come with the steps whether
  // or not something else happens and would otherwise add a kind to every window.
  events->OnEventHandled.Subscribe([&](const ExplorationEventDefinition& e) {
    if (e.type == Type::Atmosphere) {
      linesInWindow.insert(e.messageKey);
      ++seen["atmosphere"];
      return;
    }
    // The chain flag is tested before the type, so a Hint told as part of a chain counts as
    // "chain" and does not raise the Hint rate.
    const std::string kind = e.isHintChainOnly ? "chain" : std::string(ExplorationEventTypeName(e.type));
    ++seen[kind];
    // For variety the three loot types count as one kind, so a window can reach five kinds at
    // most; the rates in seen still keep them apart.
    kindsInWindow.insert(e.type == Type::DevicePing || e.type == Type::SpecialLoot ? "MicroLoot" : kind);
  });

  // A fixed seed gives the same rolls on each run, so the bounds below cannot fail by chance.
  Random::SetSource(std::make_shared<SeededRandom>(2024));
  Log::SetStderr(false);  // every fight here reports the missing battle
  constexpr int kWindows = 200;
  for (int w = 0; w < kWindows; ++w) {
    kindsInWindow.clear();
    linesInWindow.clear();
    for (int s = 0; s < 100; ++s) events->TryTriggerExplorationEvent();
    // Keeps the poorest window of the 200, since an average would hide a single dull stretch.
    fewestKinds = std::min(fewestKinds, static_cast<int>(kindsInWindow.size()));
    fewestLines = std::min(fewestLines, static_cast<int>(linesInWindow.size()));
  }
  Log::SetStderr(true);

  // Turns a total into a rate per 100 steps: 1,800 hints over 200 windows would be 9, inside the
  // bounds of 6 to 12.
  auto per100 = [&](const char* kind) { return seen[kind] / static_cast<double>(kWindows); };
  // Exact, not a range: 20,000 steps must tell 20,000 atmosphere lines, so the other events come
  // on top of them and do not replace them.
  EXPECT_EQ(per100("atmosphere"), 100.0);
  struct Bound {
    const char* kind;
    double low, high;
  };
  for (Bound b : {Bound{"Hint", 6, 12}, Bound{"chain", 7, 17}, Bound{"MicroLoot", 3, 10}, Bound{"DevicePing", 1.5, 6},
                  Bound{"SpecialLoot", 0.5, 3.5}, Bound{"Fight", 8, 16}, Bound{"UpgradeKitDrop", 2.5, 7.5}}) {
    EXPECT_GE(per100(b.kind), b.low) << b.kind;
    EXPECT_LE(per100(b.kind), b.high) << b.kind;
  }
  // No stretch of 100 steps is one-note: most kinds show up, and the air keeps changing.
  EXPECT_GE(fewestKinds, 3);  // of hint, chain, find, fight, kit
  // Even the poorest window must tell 20 different atmosphere lines among its 100.
  EXPECT_GE(fewestLines, 20);
}

}  // namespace
}  // namespace ash::test
