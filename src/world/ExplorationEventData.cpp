/*
 * Turns JSON records into exploration events and hint chains. The Load methods fetch an asset and
 * pass it to the list readers, which call EventFromJson or ChainFromJson for each element;
 * ChainFromJson in turn uses EventFromJson for its sequence. The single-record readers log
 * nothing: they hand back a reason or a list of unknown fields, and the list readers put the
 * source and position in front and log it. A bad element costs a list only that element, while a
 * bad sequence entry costs the whole chain.
 */
#include "world/ExplorationEventData.h"

#include "items/ItemTypes.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/RecordReader.h"

namespace ash {

namespace {

void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

void NoteUnknown(const RecordReader& r, const std::string& prefix, std::string* unknown) {
  if (!unknown) return;
  r.AppendUnknownFields(*unknown, prefix);
}

}  // namespace

std::string_view ExplorationEventTypeName(ExplorationEventType type) {
  return detail::EnumName(kExplorationEventTypeNames, type);
}

std::optional<ExplorationEventType> ParseExplorationEventType(std::string_view name) {
  return detail::ParseEnum<ExplorationEventType>(kExplorationEventTypeNames, name);
}

std::optional<ExplorationEventDefinition> ExplorationEventData::EventFromJson(const nlohmann::json& node,
                                                                              std::string& error,
                                                                              std::string* unknownFields) {
  RecordReader r(node);
  ExplorationEventDefinition e;
  // Without a type the record would quietly become a hint.
  if (r.IsObject() && !r.Find("type")) r.Fail("no type");
  r.Name("type", kExplorationEventTypeNames, e.type);
  r.Float("weight", e.weight);
  r.Bool("isHintChainOnly", e.isHintChainOnly);
  r.String("messageText", e.messageText);
  r.String("messageKey", e.messageKey);
  r.String("trigger", e.triggerKey);
  // The reader remembers a failure, so one check after all the fields covers every read above.
  if (!r.Ok()) {
    error = r.Error();
    return std::nullopt;
  }
  NoteUnknown(r, "", unknownFields);
  return e;
}

std::optional<HintChain> ExplorationEventData::ChainFromJson(const nlohmann::json& node, std::string& error,
                                                             std::string* unknownFields) {
  RecordReader r(node);
  HintChain chain;
  r.String("name", chain.name);
  r.String("trigger", chain.triggerKey);
  r.Name("triggerType", kExplorationEventTypeNames, chain.triggerType);
  // A missing 'sequence' is not reported here; it leaves the chain empty and is caught by the
  // entry check below.
  if (const nlohmann::json* list = r.Find("sequence")) {
    if (!list->is_array()) {
      r.Fail("field 'sequence' must be a list of events");
    } else {
      // The Ok test skips the entries when a field above has already failed.
      for (std::size_t i = 0; i < list->size() && r.Ok(); ++i) {
        std::string entryError;
        std::string entryUnknown;
        auto entry = EventFromJson((*list)[i], entryError, &entryUnknown);
        // An entry is never dropped on its own, as the story would then be told with a gap. A
        // third entry without a type refuses the chain with "sequence[2]: no type".
        if (!entry) {
          r.Fail("sequence[" + std::to_string(i) + "]: " + entryError);
          break;
        }
        if (unknownFields && !entryUnknown.empty()) {
          // The path tells the entry's fields from the chain's own: a misspelt "wieght" in the
          // second entry is listed as "sequence[1].wieght".
          Append(*unknownFields, "sequence[" + std::to_string(i) + "]." + entryUnknown);
        }
        chain.sequence.push_back(std::move(*entry));
      }
    }
  }
  // Both checks run only while nothing has failed, so an earlier failure keeps its own reason.
  if (r.Ok() && chain.triggerKey.empty()) r.Fail("no trigger");
  if (r.Ok() && chain.sequence.empty()) r.Fail("no entries in 'sequence'");
  if (!r.Ok()) {
    error = r.Error();
    return std::nullopt;
  }
  NoteUnknown(r, "", unknownFields);
  return chain;
}

std::vector<ExplorationEventDefinition> ExplorationEventData::EventsFromJson(const nlohmann::json& list,
                                                                             std::string_view where) {
  std::vector<ExplorationEventDefinition> events;
  if (!list.is_array()) {
    Log::Error("[ExplorationEventData] " + std::string(where) + ": a list of events was expected.");
    return events;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Counts from zero over the source list, skipped records included, so the number in the log
    // matches the place in the file: the fourth record is "#3" even if the second was left out.
    const std::string at = std::string(where) + " #" + std::to_string(i);
    std::string error;
    std::string unknown;
    auto event = EventFromJson(list[i], error, &unknown);
    if (!event) {
      Log::Error("[ExplorationEventData] " + at + ": " + error + "; event skipped.");
      continue;
    }
    // A misspelt field is only a warning: the event is kept with whatever was read.
    if (!unknown.empty()) Log::Warning("[ExplorationEventData] " + at + ": unknown fields " + unknown + ".");
    events.push_back(std::move(*event));
  }
  return events;
}

std::vector<HintChain> ExplorationEventData::ChainsFromJson(const nlohmann::json& list, std::string_view where) {
  std::vector<HintChain> chains;
  if (!list.is_array()) {
    Log::Error("[ExplorationEventData] " + std::string(where) + ": a list of hint chains was expected.");
    return chains;
  }
  // Works as the event list does: a refused chain is logged and the ones after it are still read.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = std::string(where) + " #" + std::to_string(i);
    std::string error;
    std::string unknown;
    auto chain = ChainFromJson(list[i], error, &unknown);
    if (!chain) {
      Log::Error("[ExplorationEventData] " + at + ": " + error + "; chain skipped.");
      continue;
    }
    if (!unknown.empty()) Log::Warning("[ExplorationEventData] " + at + ": unknown fields " + unknown + ".");
    chains.push_back(std::move(*chain));
  }
  return chains;
}

std::vector<ExplorationEventDefinition> ExplorationEventData::LoadEvents(std::string_view asset) {
  auto json = Assets::LoadJson(asset);
  return json ? EventsFromJson(*json, asset) : std::vector<ExplorationEventDefinition>{};
}

std::vector<HintChain> ExplorationEventData::LoadChains(std::string_view asset) {
  auto json = Assets::LoadJson(asset);
  return json ? ChainsFromJson(*json, asset) : std::vector<HintChain>{};
}

}  // namespace ash
