/*
 * Converts the exploration record to JSON text and back. Write builds one flat object in a fixed
 * key order. Read goes through gates, each of which returns with an error: nesting depth, JSON
 * syntax, the root being an object, then the fields. The result's state is set only after the last
 * gate, so its presence is the sign of success.
 */
#include "persistence/ExplorationStateJson.h"

#include <nlohmann/json.hpp>

#include "persistence/SaveJsonReader.h"
#include "platform/io/JsonDepth.h"

namespace ash {

std::string ExplorationStateJson::Write(const ExplorationManagerState& state, std::string_view saveMark) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["currentLocationId"] = state.currentLocationId;
  j["targetLocationId"] = state.targetLocationId;
  j["stepsToTarget"] = state.stepsToTarget;
  j["stepsTotalToTarget"] = state.stepsTotalToTarget;
  const ExplorationMode mode = state.mode == ExplorationMode::Exploring ? ExplorationMode::Idle : state.mode;
  j["mode"] = static_cast<int>(mode);
  j["safeStepCounter"] = state.safeStepCounter;
  if (!saveMark.empty()) j["saveMark"] = saveMark;
  // By default dump throws on text that is not valid UTF-8, which the mark could bring in;
  // ExplorationQuickSave::Prepare catches it.
  return "\xEF\xBB\xBF" + j.dump();
}

ExplorationStateJson::ReadResult ExplorationStateJson::Read(std::string_view text) {
  ReadResult result;
  nlohmann::json root;
  if (!JsonDepthWithin(text)) {
    result.error = JsonTooDeepMessage();
    return result;
  }
  try {
    root = nlohmann::json::parse(SaveJsonReader::WithoutByteOrderMark(text));
  } catch (const nlohmann::json::exception& e) {
    result.error = e.what();
    return result;
  }
  // Valid JSON can still be no record: "[]" parses, then fails here with "the file holds array,
  // not a record".
  if (!root.is_object()) {
    result.error = std::string("the file holds ") + root.type_name() + ", not a record";
    return result;
  }
  SaveJsonReader r;
  ExplorationManagerState state;
  r.Int(root, "currentLocationId", state.currentLocationId);
  r.Int(root, "targetLocationId", state.targetLocationId);
  r.Int(root, "stepsToTarget", state.stepsToTarget);
  r.Int(root, "stepsTotalToTarget", state.stepsTotalToTarget);
  // Any number: the restore decides the mode from the target, not from this field.
  r.EnumValue(root, "mode", state.mode);
  r.Int(root, "safeStepCounter", state.safeStepCounter);
  r.String(root, "saveMark", result.saveMark);
  // Taken before the Ok check, so the notes reach the caller even when a field fails.
  result.notes = r.Notes();
  if (!r.Ok()) {
    result.error = r.Error();
    return result;
  }
  result.state = state;
  return result;
}

}  // namespace ash
