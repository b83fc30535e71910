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
class RecordReader {
 public:
  explicit RecordReader(const nlohmann::json& node);

  [[nodiscard]] bool IsObject() const { return node.is_object(); }
  [[nodiscard]] bool Ok() const { return error.empty(); }
  [[nodiscard]] const std::string& Error() const { return error; }
  void Fail(std::string message);

  // The field, or null when it is absent (marks it as known).
  const nlohmann::json* Find(std::string_view key);
  void String(std::string_view key, std::string& out);
  void Float(std::string_view key, float& out);
  void Int(std::string_view key, int& out);
  // An enumeration written as its name.
  template <typename Enum, std::size_t N>
  void Name(std::string_view key, const std::array<std::string_view, N>& names, Enum& out);

  // Field names present in the record that no read asked for, in the record's order.
  [[nodiscard]] std::vector<std::string> UnknownFields() const;
  // Appends the unknown fields to a comma-separated list, each behind `prefix` (for nested
  // records: "tiers[2].").
  void AppendUnknownFields(std::string& list, std::string_view prefix = {}) const;

 private:
  const nlohmann::json& node;
  std::set<std::string, std::less<>> known;
  std::string error;
};

template <typename Enum, std::size_t N>
void RecordReader::Name(std::string_view key, const std::array<std::string_view, N>& names, Enum& out) {
  const nlohmann::json* value = Find(key);
  if (!value) return;
  if (!value->is_string()) {
    Fail("field '" + std::string(key) + "' must be a name");
    return;
  }
  const auto& text = value->get_ref<const std::string&>();
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) {
      out = static_cast<Enum>(i);
      return;
    }
  }
  Fail("field '" + std::string(key) + "' has the unknown value '" + text + "'");
}

}  // namespace ash
