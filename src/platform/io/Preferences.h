#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ash {

// Key-value store (int, float, string) kept in one JSON file, written only on an explicit Save()
// (atomic, through AtomicWriteFile). Keys can be any string. A key holds one type: setting it with
// another type replaces it, and reading it as another type gives the fallback.
//
// The file is one object with a section per type, so a reload gives every key its type back:
//   {"float": {"volume": 0.5}, "int": {"level": 3}, "string": {"name": "Ash"}}
// Floats are written as the exact double value of the float (non-finite ones as "NaN",
// "Infinity", "-Infinity"), so they come back bit for bit. Only a regular file of at most
// kMaxFileBytes is read. A file that cannot be read or is not valid JSON of this shape loads as
// empty; one with damaged entries (a wrong type, an unknown section, an overlong text) loses those
// entries alone. Either way the damaged file is kept aside (CorruptFileKeeper), with a warning.
class Preferences {
 public:
  static Preferences& Instance();
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  static constexpr std::size_t kMaxTextBytes = 4096;

  // Forgets the current values (unsaved changes included) and loads `file` if it exists; the game
  // passes <data>/preferences.json.
  void Open(const std::filesystem::path& file);
  void Reset();  // forget everything, no file (tests)
  const std::filesystem::path& File() const;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // Reads for the game's rules: the stored value when it is of that kind (a float finite) and
  // within [lo, hi]; otherwise `fallback`. A stored entry of another kind or out of range is
  // dropped from the store and logged with its key, so a damaged file cannot steer the game.
  int ReadInt(std::string_view key, int lo, int hi, int fallback);
  float ReadFloat(std::string_view key, float lo, float hi, float fallback);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // False (logged) when there is no file or the write failed; the values stay dirty then.
  // Text that is not valid UTF-8 is saved with U+FFFD in place of the bad bytes.
  bool Save();
  bool IsDirty() const;

  using Value = std::variant<int, float, std::string>;
  // What a file's text holds: the good entries, the damaged ones by name, and why the whole text
  // was refused (empty when it was not).
  struct Parsed {
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> dropped;
    std::string refused;
  };
  static Parsed Parse(std::string_view text);

 private:
  void Set(std::string_view key, Value value);
  void Load();
  void KeepAside();

  std::map<std::string, Value, std::less<>> values;
  std::filesystem::path file;
  bool dirty = false;
};

}  // namespace ash
