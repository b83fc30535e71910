#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ash {

// Reads save records out of parsed JSON, for the save file and the exploration snapshot alike.
//
// Keys a record does not have are ignored; a missing key, or null, leaves the field at its
// default. A value of the wrong type makes the whole file unreadable: the first such problem is
// kept, with where it was ("playerData.upgradeKits.kits[2].count: expected a number, found
// string"), and the caller reads nothing of the file. Numbers are taken in any JSON form and
// brought into the field's range (an int field holding 1e20 reads as the largest int, one holding
// 2.5 reads as 2); each such adjustment is noted for the log. A list longer than its bound, or a
// text longer than kMaxTextBytes, makes the file unreadable: cutting it would lose data at the
// next save, and a damaged file must not be able to ask the game for billions of slots.
class SaveJsonReader {
 public:
  using Json = nlohmann::json;
  static constexpr std::size_t kMaxTextBytes = 4096;

  // Strips a UTF-8 byte-order mark from the front, when there is one.
  static std::string_view WithoutByteOrderMark(std::string_view text);

  [[nodiscard]] bool Ok() const { return error.empty(); }
  [[nodiscard]] const std::string& Error() const { return error; }
  [[nodiscard]] const std::vector<std::string>& Notes() const { return notes; }

  // Where the reader is in the file; the path of every message.
  class Scope {
   public:
    Scope(SaveJsonReader& reader, std::string_view key);
    Scope(SaveJsonReader& reader, std::size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SaveJsonReader& reader;
  };

  // The member, or null when it is missing or null (or the node is no object).
  static const Json* Member(const Json& object, std::string_view key);

  // True when the node is an object; anything else but null is a wrong shape. `key` names the
  // node in the message (empty: the current place is the node, as for list entries).
  bool IsRecord(const Json& node, std::string_view key);
  void Int(const Json& object, std::string_view key, int& out);
  void Float(const Json& object, std::string_view key, float& out);
  void Bool(const Json& object, std::string_view key, bool& out);
  void String(const Json& object, std::string_view key, std::string& out);
  // An enumeration stored as its integer. With a count, a value outside 0..count-1 keeps the
  // default (noted): no field may carry a value the enumeration does not have.
  template <typename Enum>
  void EnumValue(const Json& object, std::string_view key, Enum& out, int count = 0) {
    int value = static_cast<int>(out);
    const int before = value;
    Int(object, key, value);
    if (value == before) return;
    if (count > 0 && (value < 0 || value >= count)) {
      Scope at(*this, key);
      Note(std::to_string(value) + " is no value of its kind; the default " + std::to_string(before) + " is kept");
      return;
    }
    out = static_cast<Enum>(value);
  }
  // The list at the key, or null when it is missing or null. A wrong type, or more entries than
  // `bound`, fails. `count` is how many entries to read.
  const Json* List(const Json& object, std::string_view key, std::size_t bound, std::size_t& count);

  void Fail(std::string_view what);
  void Note(std::string_view what);

  // The path of the current place: "playerData.upgradeKits.kits[2]".
  [[nodiscard]] std::string Path() const;

 private:
  struct Segment {
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
  };
  const Json* Scalar(const Json& object, std::string_view key, bool (Json::*isType)() const noexcept,
                     std::string_view expected);

  std::vector<Segment> path;
  std::string error;
  std::vector<std::string> notes;
};

// A float as the save file writes it: the shortest decimal that reads back as the same float
// (0.1f is written 0.1, not 0.10000000149011612). A value that is no finite number is written as
// 0 (NaN) or as the largest float of its sign, so the file always holds numbers.
double JsonFloat(float value);

}  // namespace ash
