/*
 * Reads fields of a JSON object into the caller's variables, checking type and range on the way.
 * Every typed read goes through Find, which notes the name as known and returns null for an absent
 * field, leaving the output untouched. Problems go to Fail, and reading carries on after one, so
 * the caller has to check Ok at the end. UnknownFields compares the record with the noted names,
 * so it is meaningful only after all reads are done.
 */
#include "platform/io/RecordReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ash {

// Only a reference to the record is kept, so the record must outlive the reader and the pointers
// that Find, List and Record return.
template <typename Json>
BasicRecordReader<Json>::BasicRecordReader(const Json& record) : node(record) {
  if (!node.is_object()) Fail("the record is not an object");
}

template <typename Json>
void BasicRecordReader<Json>::Fail(std::string message) {
  if (error.empty()) error = std::move(message);
}

template <typename Json>
const Json* BasicRecordReader<Json>::Find(std::string_view key) {
  // Noted even when the field is absent or of the wrong type: known means asked for, not found.
  known.emplace(key);
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

template <typename Json>
void BasicRecordReader<Json>::String(std::string_view key, std::string& out) {
  const Json* value = Find(key);
  if (!value) return;
  if (!value->is_string()) {
    Fail("field '" + std::string(key) + "' must be a string");
    return;
  }
  out = value->template get<std::string>();
}

template <typename Json>
void BasicRecordReader<Json>::Float(std::string_view key, float& out) {
  const Json* value = Find(key);
  if (!value) return;
  if (!value->is_number()) {
    Fail("field '" + std::string(key) + "' must be a number");
    return;
  }
  const double number = value->template get<double>();
  // Tested as a double before the cast: 1e39 is a valid double but lies beyond the largest float,
  // about 3.4e38.
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
    Fail("field '" + std::string(key) + "' is out of range");
    return;
  }
  out = static_cast<float>(number);
}

template <typename Json>
void BasicRecordReader<Json>::Int(std::string_view key, int& out) {
  const Json* value = Find(key);
  if (!value) return;
  if (!value->is_number_integer()) {
    Fail("field '" + std::string(key) + "' must be a whole number");
    return;
  }
  // Large unsigned values must be caught before the signed read below, where 18446744073709551615
  // would turn into -1 and pass.
  if (value->is_number_unsigned() && value->template get<unsigned long long>() > std::numeric_limits<int>::max()) {
    Fail("field '" + std::string(key) + "' is out of range");
    return;
  }
  const auto number = value->template get<long long>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    Fail("field '" + std::string(key) + "' is out of range");
    return;
  }
  out = static_cast<int>(number);
}

template <typename Json>
void BasicRecordReader<Json>::Bool(std::string_view key, bool& out) {
  const Json* value = Find(key);
  if (!value) return;
  if (!value->is_boolean()) {
    Fail("field '" + std::string(key) + "' must be true or false");
    return;
  }
  out = value->template get<bool>();
}

template <typename Json>
const Json* BasicRecordReader<Json>::List(std::string_view key) {
  const Json* value = Find(key);
  if (!value || value->is_array()) return value;
  Fail("field '" + std::string(key) + "' must be a list");
  return nullptr;
}

template <typename Json>
const Json* BasicRecordReader<Json>::Record(std::string_view key) {
  const Json* value = Find(key);
  if (!value || value->is_object()) return value;
  Fail("field '" + std::string(key) + "' must be an object");
  return nullptr;
}

template <typename Json>
void BasicRecordReader<Json>::Strings(std::string_view key, std::vector<std::string>& out) {
  const Json* value = Find(key);
  if (!value) return;
  const bool allStrings = value->is_array() && std::all_of(value->begin(), value->end(),
                                                           [](const Json& entry) { return entry.is_string(); });
  if (!allStrings) {
    Fail("field '" + std::string(key) + "' must be a list of strings");
    return;
  }
  // Cleared only after every entry has been checked, so a bad list leaves the old contents. An
  // empty list is valid and empties the output.
  out.clear();
  for (const auto& entry : *value) out.push_back(entry.template get<std::string>());
}

template <typename Json>
std::vector<std::string> BasicRecordReader<Json>::UnknownFields() const {
  std::vector<std::string> unknown;
  if (!node.is_object()) return unknown;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!known.contains(it.key())) unknown.push_back(it.key());
  }
  return unknown;
}

template <typename Json>
void BasicRecordReader<Json>::AppendUnknownFields(std::string& list, std::string_view prefix) const {
  // With the prefix "tiers[2]." an unknown field "cost" is added as "tiers[2].cost".
  for (const auto& field : UnknownFields()) {
    if (!list.empty()) list += ", ";
    list += prefix;
    list += field;
  }
}

// The member bodies above are visible only here, so another JSON type needs its own line to link.
template class BasicRecordReader<nlohmann::json>;
template class BasicRecordReader<nlohmann::ordered_json>;

}  // namespace ash
