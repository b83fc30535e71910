/*
 * Takes typed fields out of parsed JSON and turns problems into messages that say where they are.
 * The field readers go through Scalar, which uses Member to look up the key and fails on a wrong
 * type; they then fit the value to the field. Scope objects keep the current path, which Fail and
 * Note read at the moment of the call. A failure does not stop later reads, so Ok must be checked
 * before the fields are used. JsonFloat serves the writing side.
 */
#include "persistence/SaveJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ash {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TypeName(const nlohmann::json& value) {
  if (value.is_number()) return "number";
  return value.type_name();
}

template <typename Number>
std::string NumberText(Number value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string_view SaveJsonReader::WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// The path keeps a view of the key, not a copy, so the key's text must outlive the scope.
SaveJsonReader::Scope::Scope(SaveJsonReader& reader, std::string_view key) : reader(reader) {
  reader.path.push_back({key, 0, false});
}

SaveJsonReader::Scope::Scope(SaveJsonReader& reader, std::size_t index) : reader(reader) {
  reader.path.push_back({{}, index, true});
}

// Drops the last segment, whichever it is, so scopes must end in the reverse order of their
// making, as nested locals do.
SaveJsonReader::Scope::~Scope() { reader.path.pop_back(); }

std::string SaveJsonReader::Path() const {
  std::string text;
  for (const Segment& segment : path) {
    // An index joins its key without a dot: kits, 2 and count give kits[2].count.
    if (segment.isIndex) {
      text += "[" + std::to_string(segment.index) + "]";
    } else {
      if (!text.empty()) text += ".";
      text += segment.key;
    }
  }
  return text.empty() ? std::string("(file)") : text;
}

void SaveJsonReader::Fail(std::string_view what) {
  if (error.empty()) error = Path() + ": " + std::string(what);
}

void SaveJsonReader::Note(std::string_view what) { notes.push_back(Path() + ": " + std::string(what)); }

const nlohmann::json* SaveJsonReader::Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool SaveJsonReader::IsRecord(const Json& node, std::string_view key) {
  if (node.is_object()) return true;
  if (node.is_null()) return false;
  const std::string what = "expected a record, found " + std::string(TypeName(node));
  if (key.empty()) {
    Fail(what);
  } else {
    Scope at(*this, key);
    Fail(what);
  }
  return false;
}

// Null means either missing or of the wrong type; only the second has called Fail, so callers can
// simply leave their field alone.
const nlohmann::json* SaveJsonReader::Scalar(const Json& object, std::string_view key,
                                             bool (Json::*isType)() const noexcept, std::string_view expected) {
  const Json* value = Member(object, key);
  if (!value) return nullptr;
  if (!(value->*isType)()) {
    Scope at(*this, key);
    Fail("expected " + std::string(expected) + ", found " + std::string(TypeName(*value)));
    return nullptr;
  }
  return value;
}

void SaveJsonReader::Int(const Json& object, std::string_view key, int& out) {
  const Json* value = Scalar(object, key, &Json::is_number, "a number");
  if (!value) return;
  constexpr auto lowest = std::numeric_limits<int>::min();
  constexpr auto highest = std::numeric_limits<int>::max();
  // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, and
  // is_number_integer is true for both. Each is compared in its own 64-bit type before narrowing,
  // so 3000000000 becomes 2147483647 with a note instead of wrapping. Whole numbers too large for
  // 64 bits arrive as doubles and take the last branch.
  if (value->is_number_integer() && !value->is_number_unsigned()) {
    const auto number = value->get<std::int64_t>();
    if (number >= lowest && number <= highest) {
      out = static_cast<int>(number);
      return;
    }
    out = number < 0 ? lowest : highest;
  } else if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(highest)) {
      out = static_cast<int>(number);
      return;
    }
    out = highest;
  } else {
    // 3.0 and 3e0 are the same whole number; a fraction is cut towards zero.
    const double number = std::trunc(value->get<double>());
    // Checked after the cut, so 2147483647.5 still fits; casting a double outside the range would
    // be undefined.
    if (number >= lowest && number <= highest) {
      out = static_cast<int>(number);
      if (number == value->get<double>()) return;
      Scope at(*this, key);
      Note(NumberText(value->get<double>()) + " is no whole number; read as " + std::to_string(out));
      return;
    }
    out = number < 0 ? lowest : highest;
  }
  Scope at(*this, key);
  Note(value->dump() + " is out of range; read as " + std::to_string(out));
}

void SaveJsonReader::Float(const Json& object, std::string_view key, float& out) {
  const Json* value = Scalar(object, key, &Json::is_number, "a number");
  if (!value) return;
  const double number = value->get<double>();
  // The parser gives finite doubles only. Those up to half a step past the largest float round
  // to it (the file's own "3.4028235e+38" is one); beyond, a conversion would give an infinity,
  // which the game's arithmetic would turn into NaN sooner or later.
  static const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  // Strictly below: the limit itself lies halfway between the largest float and 2^128, and the tie
  // would round to infinity.
  if (std::fabs(number) < limit) {
    out = static_cast<float>(number);
    return;
  }
  constexpr float highest = std::numeric_limits<float>::max();
  out = number < 0 ? -highest : highest;
  Scope at(*this, key);
  Note(value->dump() + " is out of range; read as " + NumberText(out));
}

void SaveJsonReader::Bool(const Json& object, std::string_view key, bool& out) {
  if (const Json* value = Scalar(object, key, &Json::is_boolean, "true or false")) out = value->get<bool>();
}

void SaveJsonReader::String(const Json& object, std::string_view key, std::string& out) {
  const Json* value = Scalar(object, key, &Json::is_string, "a string");
  if (!value) return;
  // Taken by reference, so an oversized text is refused without being copied.
  const auto& text = value->get_ref<const std::string&>();
  if (text.size() > kMaxTextBytes) {
    Scope at(*this, key);
    Fail("a text of " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxTextBytes) +
         " allowed");
    return;
  }
  out = text;
}

const nlohmann::json* SaveJsonReader::List(const Json& object, std::string_view key, std::size_t bound,
                                           std::size_t& count) {
  // Zero from the start, so a loop up to count does nothing whenever null is returned.
  count = 0;
  const Json* value = Scalar(object, key, &Json::is_array, "a list");
  if (!value) return nullptr;
  count = value->size();
  if (count > bound) {
    // Cutting would lose the entries past the bound for good at the next save.
    Scope at(*this, key);
    Fail(std::to_string(count) + " entries, more than the " + std::to_string(bound) + " allowed");
    count = 0;
    return nullptr;
  }
  return value;
}

double JsonFloat(float value) {
  if (std::isnan(value)) return 0.0;
  // The largest float ends up as 3.4028235e+38, a little above its exact value; the limit in
  // SaveJsonReader::Float lets it back in.
  if (std::isinf(value)) value = value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Starts as the plainly widened float (0.1f is 0.10000000149011612) and is replaced by the
  // decimal's own double, 0.1, which prints short.
  double shortest = value;
  if (ec == std::errc{}) std::from_chars(buffer, end, shortest);
  return shortest;
}

}  // namespace ash
