#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ash {

// What an exploration event does. The type alone decides; the pool an event sits in decides
// only when it can be rolled.
enum class ExplorationEventType {
  Hint = 0,
  MicroLoot = 1,
  DevicePing = 2,
  Atmosphere = 3,
  SpecialLoot = 4,
  Fight = 5,
  UpgradeKitDrop = 6,
};
inline constexpr std::array<std::string_view, 7> kExplorationEventTypeNames{
    "Hint", "MicroLoot", "DevicePing", "Atmosphere", "SpecialLoot", "Fight", "UpgradeKitDrop"};
std::string_view ExplorationEventTypeName(ExplorationEventType type);
std::optional<ExplorationEventType> ParseExplorationEventType(std::string_view name);

// One authored event.
struct ExplorationEventDefinition {
  ExplorationEventType type = ExplorationEventType::Hint;
  float weight = 1.0f;
  bool isHintChainOnly = false;  // authoring mark only
  std::string messageText;       // shown as is when there is no key
  std::string messageKey;        // localisation key; wins over messageText
  std::string triggerKey;        // for hints: the chain this hint starts
};

// A short story told one entry per step, started by a hint whose trigger matches.
struct HintChain {
  std::string name;
  ExplorationEventType triggerType = ExplorationEventType::Hint;  // authoring only
  std::string triggerKey;
  std::vector<ExplorationEventDefinition> sequence;
};

// Reads the authored event records (data/Events). Field names in the files are the code's,
// except that a trigger is written "trigger": it names a chain, not a text, and must not be
// taken for a localisation key. A bad record is logged with where it came from and left out.
class ExplorationEventData {
 public:
  // One event: {"type": "Atmosphere", "weight": 2, "messageKey": "...", "trigger": "..."}.
  // None with the reason in `error`; `unknownFields` gets misspelt field names.
  static std::optional<ExplorationEventDefinition> EventFromJson(const nlohmann::json& node, std::string& error,
                                                                 std::string* unknownFields = nullptr);
  // One chain: {"name": "...", "trigger": "...", "triggerType": "Hint", "sequence": [events]}.
  // A chain without a trigger or without entries is refused: it could never start, or would
  // have nothing to tell.
  static std::optional<HintChain> ChainFromJson(const nlohmann::json& node, std::string& error,
                                                std::string* unknownFields = nullptr);

  // A list of events (a JSON array); `where` names the source in log lines.
  static std::vector<ExplorationEventDefinition> EventsFromJson(const nlohmann::json& list, std::string_view where);
  static std::vector<HintChain> ChainsFromJson(const nlohmann::json& list, std::string_view where);

  // The same read from a data asset ("Events/Atmosphere"); an unreadable file gives an empty list
  // (the asset loader logs it).
  static std::vector<ExplorationEventDefinition> LoadEvents(std::string_view asset);
  static std::vector<HintChain> LoadChains(std::string_view asset);
};

}  // namespace ash
