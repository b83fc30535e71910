/*
 * Pulls typed fields out of a JSON record while collecting two things: the first error and the set
 * of keys asked for. The typed reads go through Find, which notes the key, and write to the
 * caller's variable only after their checks pass. The unknown-field report compares the record
 * with those keys, so it belongs after the last read.
 */
#include "items/RecordReader.h"

#include <cmath>
#include <limits>

namespace ash {

// The record is held by reference and must outlive the reader.
RecordReader::RecordReader(const nlohmann::json& record) : node(record) {
  if (!node.is_object()) Fail("the record is not an object");
}

void RecordReader::Fail(std::string message) {
  // Ok() tests for an empty error, so a failure needs a non-empty message to count.
  if (error.empty()) error = std::move(message);
}

const nlohmann::json* RecordReader::Find(std::string_view key) {
  // Noted before the lookup, so an absent or badly typed field still counts as asked for.
  known.emplace(key);
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

void RecordReader::String(std::string_view key, std::string& out) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_string()) {
    Fail("field '" + std::string(key) + "' must be a string");
    return;
  }
  out = value->get<std::string>();
}

void RecordReader::Float(std::string_view key, float& out) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_number()) {
    Fail("field '" + std::string(key) + "' must be a number");
    return;
  }
  const double number = value->get<double>();
  // A double such as 1e39 is finite yet beyond float's range, so it is refused before the cast.
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
    Fail("field '" + std::string(key) + "' is out of range");
    return;
  }
  out = static_cast<float>(number);
}

void RecordReader::Int(std::string_view key, int& out) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_number_integer()) {
    Fail("field '" + std::string(key) + "' must be a whole number");
    return;
  }
  // Unsigned values are checked first: 18446744073709551615 read as signed would turn into -1 and
  // pass the range test below.
  if (value->is_number_unsigned() && value->get<unsigned long long>() > std::numeric_limits<int>::max()) {
    Fail("field '" + std::string(key) + "' is out of range");
    return;
  }
  const auto number = value->get<long long>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    Fail("field '" + std::string(key) + "' is out of range");
    return;
  }
  out = static_cast<int>(number);
}

std::vector<std::string> RecordReader::UnknownFields() const {
  std::vector<std::string> unknown;
  if (!node.is_object()) return unknown;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!known.contains(it.key())) unknown.push_back(it.key());
  }
  return unknown;
}

void RecordReader::AppendUnknownFields(std::string& list, std::string_view prefix) const {
  for (const auto& field : UnknownFields()) {
    // The separator depends on the list, not the loop, so several records can append to one
    // string.
    if (!list.empty()) list += ", ";
    list += prefix;
    list += field;
  }
}

}  // namespace ash
