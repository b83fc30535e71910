#include "platform/io/Preferences.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"

namespace ash {
namespace {

using nlohmann::json;

constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* StringSection = "string";

json FloatToJson(float value) {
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
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;

  std::ifstream stream(file, std::ios::binary);
  std::string text;
  if (stream) text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (!stream.is_open() || stream.bad()) {
    Log::Warning("Preferences: cannot read " + file.string() + "; starting empty");
    return;
  }

  const auto corrupt = [&](const std::string& reason) {
    values.clear();
    Log::Warning("Preferences: " + file.string() + " is corrupt (" + reason + "); starting empty");
  };

  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return corrupt("not valid JSON");
  if (!root.is_object()) return corrupt("not a JSON object");

  for (const auto& [section, entries] : root.items()) {
    if (section != IntSection && section != FloatSection && section != StringSection) {
      return corrupt("unknown section \"" + section + "\"");
    }
    if (!entries.is_object()) return corrupt("section \"" + section + "\" is not an object");
    for (const auto& [key, value] : entries.items()) {
      if (section == IntSection) {
        const auto number = IntFromJson(value);
        if (!number) return corrupt("\"" + key + "\" is not an int");
        values.insert_or_assign(key, Value(*number));
      } else if (section == FloatSection) {
        const auto number = FloatFromJson(value);
        if (!number) return corrupt("\"" + key + "\" is not a float");
        values.insert_or_assign(key, Value(*number));
      } else {
        if (!value.is_string()) return corrupt("\"" + key + "\" is not a string");
        values.insert_or_assign(key, Value(value.get<std::string>()));
      }
    }
  }
}

int Preferences::GetInt(std::string_view key, int fallback) const {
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
  dirty = false;
  return true;
}

bool Preferences::IsDirty() const { return dirty; }

}  // namespace ash
