#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ash {

// Reads one authored JSON record field by field. A field that is absent keeps the default; a
// field of the wrong type marks the whole record bad (the first problem is kept for the log),
// since half a definition is worse than none. Fields nobody asked for are reported, so a
// misspelt field name in the data does not pass silently.
//
// Content files are plain JSON; layouts keep their keys in file order (ordered JSON). Both use
// the same reader so that a layout is held to the same rules as a content file.
template <typename Json>
class BasicRecordReader {
 public:
  explicit BasicRecordReader(const Json& node);

  [[nodiscard]] bool IsObject() const { return node.is_object(); }
  [[nodiscard]] bool Ok() const { return error.empty(); }
  [[nodiscard]] const std::string& Error() const { return error; }
  [[nodiscard]] const Json& Node() const { return node; }
  void Fail(std::string message);

  // The field, or null when it is absent (marks it as known).
  const Json* Find(std::string_view key);
  void String(std::string_view key, std::string& out);
  void Float(std::string_view key, float& out);
  void Int(std::string_view key, int& out);
  void Bool(std::string_view key, bool& out);
  // A list or a record (an object) of the field, or null when it is absent or (marked bad) has
  // another shape.
  const Json* List(std::string_view key);
  const Json* Record(std::string_view key);
  // A list of strings; left as it was when the field has another shape.
  void Strings(std::string_view key, std::vector<std::string>& out);
  // An enumeration written as its name.
  template <typename Enum, std::size_t N>
  void Name(std::string_view key, const std::array<std::string_view, N>& names, Enum& out);

  // Field names present in the record that no read asked for, in the record's order.
  [[nodiscard]] std::vector<std::string> UnknownFields() const;
  // Appends the unknown fields to a comma-separated list, each behind `prefix` (for nested
  // records: "tiers[2].").
  void AppendUnknownFields(std::string& list, std::string_view prefix = {}) const;

 private:
  const Json& node;
  std::set<std::string, std::less<>> known;
  std::string error;
};

using RecordReader = BasicRecordReader<nlohmann::json>;
using OrderedRecordReader = BasicRecordReader<nlohmann::ordered_json>;
extern template class BasicRecordReader<nlohmann::json>;
extern template class BasicRecordReader<nlohmann::ordered_json>;

template <typename Json>
template <typename Enum, std::size_t N>
void BasicRecordReader<Json>::Name(std::string_view key, const std::array<std::string_view, N>& names, Enum& out) {
  const Json* value = Find(key);
  if (!value) return;
  if (!value->is_string()) {
    Fail("field '" + std::string(key) + "' must be a name");
    return;
  }
  const auto& text = value->template get_ref<const std::string&>();
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) {
      out = static_cast<Enum>(i);
      return;
    }
  }
  Fail("field '" + std::string(key) + "' has the unknown value '" + text + "'");
}

}  // namespace ash
