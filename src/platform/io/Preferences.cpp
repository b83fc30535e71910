/*
 * Keeps typed key-value settings in memory and moves them to and from one JSON file. Open clears
 * the store and runs Load, which reads the text, has Parse sort it into good and damaged entries,
 * and moves a bad file aside. The setters all go through Set, which raises the dirty flag only on
 * a real change; the Read functions and deletions raise it when they remove something. Save uses
 * that flag to decide whether to write, and clears it only once the write has succeeded. Open has
 * to come before Save, which refuses to run without a path.
 */
#include "platform/io/Preferences.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/io/CorruptFileKeeper.h"
#include "platform/io/DataStorage.h"
#include "platform/io/JsonDepth.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

using nlohmann::json;

// These names are part of the file format, shared by Parse and Save. With one renamed, existing
// files would have that section dropped as unknown.
constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* StringSection = "string";

json FloatToJson(float value) {
  // JSON has no literal for NaN or infinity, and the library would write null for them, so they
  // travel as strings that FloatFromJson turns back.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // float -> double is exact, and the JSON writer prints doubles in round-trip form.
  return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

// The parser stores whole numbers without a minus sign as unsigned and negative ones as signed, so
// each kind gets its own range check before the cast. 3000000000 is refused as too large for an
// int, and 3.0 because it was parsed as a floating-point number.
std::optional<int> IntFromJson(const json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return static_cast<int>(number);
    }
  }
  return std::nullopt;
}

}  // namespace

Preferences& Preferences::Instance() {
  static Preferences instance;
  return instance;
}

void Preferences::Open(const std::filesystem::path& path) {
  // Cleared before Load, which leaves the values alone when the file is missing or refused. The
  // flag too must be reset first, since Load may raise it through KeepAside.
  values.clear();
  dirty = false;
  file = path;
  Load();
}

void Preferences::Reset() {
  values.clear();
  file.clear();
  dirty = false;
}

const std::filesystem::path& Preferences::File() const { return file; }

void Preferences::Load() {
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file, kMaxFileBytes, why);
  if (!text) {
    if (why.empty()) return;  // no file yet
    Log::Warning("Preferences: cannot read " + file.string() + " (" + why + "); using the defaults");
    // An unreadable file is moved away as well, so that a later Save does not write over it.
    KeepAside();
    return;
  }

  Parsed parsed = Parse(*text);
  if (!parsed.refused.empty()) {
    Log::Warning("Preferences: " + file.string() + " is corrupt (" + parsed.refused + "); using the defaults");
    KeepAside();
    return;
  }
  // The good entries are taken before the file is moved aside; KeepAside then marks the store
  // dirty, so the next Save writes them to a new file.
  values = std::move(parsed.values);
  if (parsed.dropped.empty()) return;
  std::string list;
  for (const std::string& entry : parsed.dropped) list += (list.empty() ? "" : ", ") + entry;
  Log::Warning("Preferences: " + file.string() + " has damaged entries, dropped: " + list);
  KeepAside();
}

// A damaged entry costs that entry alone.
Preferences::Parsed Preferences::Parse(std::string_view text) {
  Parsed parsed;
  // Checked on the raw text, so that too deeply nested input is refused before a tree is built
  // from it.
  if (!JsonDepthWithin(text)) {
    parsed.refused = JsonTooDeepMessage();
    return parsed;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which the next test
  // catches.
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    parsed.refused = root.is_discarded() ? "not valid JSON" : "not a JSON object";
    return parsed;
  }
  for (const auto& [section, entries] : root.items()) {
    if ((section != IntSection && section != FloatSection && section != StringSection) || !entries.is_object()) {
      parsed.dropped.push_back("section \"" + section + "\"");
      continue;
    }
    // The sections are visited in sorted order: float, int, string. A key present in several ends
    // up with the last one's value: "a" as float 1 and int 2 loads as int 2.
    for (const auto& [key, value] : entries.items()) {
      if (section == IntSection) {
        if (const auto number = IntFromJson(value)) {
          parsed.values.insert_or_assign(key, Value(*number));
          continue;
        }
      } else if (section == FloatSection) {
        if (const auto number = FloatFromJson(value)) {
          parsed.values.insert_or_assign(key, Value(*number));
          continue;
        }
      } else if (value.is_string() && value.get_ref<const std::string&>().size() <= kMaxTextBytes) {
        parsed.values.insert_or_assign(key, Value(value.get<std::string>()));
        continue;
      }
      // Reached only when no branch above accepted the value, for example a text in the int
      // section or a string of 4097 bytes; one of 4096 is still kept.
      parsed.dropped.push_back(section + " \"" + key + "\"");
    }
  }
  return parsed;
}

void Preferences::KeepAside() {
  // If the move fails, the flag stays as it was, so an unchanged store does not make Save write
  // over the damaged file.
  if (const auto aside = CorruptFileKeeper::MoveAside(file)) {
    Log::Warning("Preferences: the damaged file is kept as " + aside->string());
    // Written again at the next save, with what could be read.
    dirty = true;
  }
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  const auto found = values.find(key);
  if (found == values.end()) return fallback;
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const auto found = values.find(key);
  if (found == values.end()) return fallback;
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(fallback);
}

void Preferences::Set(std::string_view key, Value value) {
  const auto found = values.find(key);
  if (found == values.end()) {
    values.emplace(std::string(key), std::move(value));
    dirty = true;
    return;
  }
  // Compared by bits for floats, so storing the same NaN twice is not a change, and -0 vs 0 is.
  bool same = found->second.index() == value.index();
  // The held types are compared first, which is what lets std::get<float> below run without
  // throwing.
  if (same) {
    if (const float* stored = std::get_if<float>(&found->second)) {
      const float incoming = std::get<float>(value);
      same = std::memcmp(stored, &incoming, sizeof(float)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
    } else {
      same = found->second == value;
    }
  }
  if (!same) {
    found->second = std::move(value);
    dirty = true;
  }
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

namespace {

// Text is printed as a JSON string, so line breaks and quotes come out escaped in the log; the
// replace handler keeps invalid UTF-8 from throwing.
std::string Describe(const Preferences::Value& value) {
  if (const int* number = std::get_if<int>(&value)) return "int " + std::to_string(*number);
  if (const float* real = std::get_if<float>(&value)) return "float " + FloatToJson(*real).dump();
  return "text " + json(std::get<std::string>(value)).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// Unlike GetInt this can change the store. With limits 0..10 and a stored 42, it logs, erases the
// key and returns the fallback; the next call finds no key and returns the fallback without a
// warning.
int Preferences::ReadInt(std::string_view key, int lo, int hi, int fallback) {
  const auto found = values.find(key);
  if (found == values.end()) return fallback;
  if (const int* value = std::get_if<int>(&found->second); value && *value >= lo && *value <= hi) return *value;
  // Logged before the erase, because the message reads the entry that the erase destroys.
  Log::Warning("Preferences: \"" + std::string(key) + "\" holds " + Describe(found->second) + ", not an int in " +
               std::to_string(lo) + ".." + std::to_string(hi) + "; dropped");
  values.erase(found);
  dirty = true;
  return fallback;
}

// Works like ReadInt. The finite test matters when a limit is itself infinite, since an infinite
// value would then pass the range test. A stored int is not converted: it is dropped as the wrong
// kind.
float Preferences::ReadFloat(std::string_view key, float lo, float hi, float fallback) {
  const auto found = values.find(key);
  if (found == values.end()) return fallback;
  if (const float* value = std::get_if<float>(&found->second);
      value && std::isfinite(*value) && *value >= lo && *value <= hi)
    return *value;
  Log::Warning("Preferences: \"" + std::string(key) + "\" holds " + Describe(found->second) + ", not a number in " +
               FloatToJson(lo).dump() + ".." + FloatToJson(hi).dump() + "; dropped");
  values.erase(found);
  dirty = true;
  return fallback;
}

bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void Preferences::DeleteKey(std::string_view key) {
  const auto found = values.find(key);
  if (found == values.end()) return;
  values.erase(found);
  dirty = true;
}

void Preferences::DeleteAll() {
  if (values.empty()) return;
  values.clear();
  dirty = true;
}

bool Preferences::Save() {
  if (file.empty()) {
    Log::Error("Preferences: Save with no file opened");
    return false;
  }
  // Nothing changed since the file was read or written: skip the write and its fsync, which
  // would otherwise cost every start and close of the game.
  std::error_code ec;
  // A clean store is still written when the file does not exist, so a first Save creates it even
  // with no values. The error_code overload does not throw; a failed check counts as "not there"
  // and leads to a write.
  if (!dirty && std::filesystem::exists(file, ec)) return true;
  json root = json::object();
  root[IntSection] = json::object();
  root[FloatSection] = json::object();
  root[StringSection] = json::object();
  for (const auto& [key, value] : values) {
    if (const int* number = std::get_if<int>(&value)) {
      root[IntSection][key] = *number;
    } else if (const float* real = std::get_if<float>(&value)) {
      root[FloatSection][key] = FloatToJson(*real);
    } else {
      root[StringSection][key] = std::get<std::string>(value);
    }
  }
  std::string text = root.dump(2, ' ', false, json::error_handler_t::replace);
  text += '\n';
  if (!AtomicWriteFile(file, text)) {
    Log::Error("Preferences: cannot save " + file.string());
    return false;
  }
  // Cleared only after the write, so that a Save after a failure tries again.
  dirty = false;
  return true;
}

bool Preferences::IsDirty() const { return dirty; }

}  // namespace ash
