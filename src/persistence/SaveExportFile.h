#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ash {

// An exported game: one JSON file with the save and its exploration snapshot,
//   {"format": "ashwalker-save", "version": 1, "save": {...}, "snapshot": {...} | null}
// so that a save travels with the snapshot that belongs to it.
class SaveExportFile {
 public:
  static constexpr std::string_view kFormat = "ashwalker-save";
  static constexpr int kVersion = 1;
  static constexpr std::string_view kExtension = ".ashsave";
  static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

  // The texts must be the game's own files; false when they are not JSON.
  static std::optional<std::string> Write(std::string_view saveText, std::optional<std::string_view> snapshotText);

  struct ReadResult {
    bool ok = false;
    std::string save;                     // the save's text, as "save.json" holds it
    std::optional<std::string> snapshot;  // the snapshot's text
    std::string error;                    // for the log: what is wrong and where
  };
  // Checks everything before anything is used: the format and version, and that the save and
  // the snapshot read as the game's records. Never throws.
  // The save is given back as the game writes "save.json", so an exported save comes back byte
  // for byte and its snapshot, marked with it, still belongs to it.
  static ReadResult Read(std::string_view text);
  // As SaveAndLoadManager::kMaxFileBytes: no import writes a save the game would not read.
  static constexpr std::size_t kMaxSaveBytes = std::size_t{64} << 20;

 private:
  static ReadResult ReadChecked(std::string_view text);
};

}  // namespace ash
