#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/SaveRecords.h"

namespace ash {

// The text of "save.json": the GameData record as indented JSON, keys in field order, every
// field always written, enumerations as integers, an absent record written as a record of
// defaults. Reading accepts the text with or without a UTF-8 byte-order mark.
class GameDataJson {
 public:
  // Bounds of the lists read from a file, far above anything the game writes (a backpack of a
  // few dozen slots, plus loot kept past its capacity; 15 positions, at most 6 affixes, 7 kit
  // stocks, a route of a few dozen places). A longer list makes the file unreadable (it is kept
  // aside): it is refused whole rather than cut.
  static constexpr std::size_t kMaxBackpackSlots = InventoryData::kMaxSlots;  // the backpack's own bound
  static constexpr std::size_t kMaxEquipmentSlots = 64;
  static constexpr std::size_t kMaxAffixes = 32;
  static constexpr std::size_t kMaxKitEntries = 64;
  static constexpr std::size_t kMaxLocations = 1024;

  static nlohmann::ordered_json ToJson(const GameData& data);
  // The texts of the items last written, by list and position: a save writes again only the items
  // that changed since (a backpack of 20,000 items is most of a save's text). One per writer.
  struct TextCache {
    struct Item {
      ItemInstanceData record;
      std::string text;
    };
    std::vector<Item> backpack;
    std::vector<Item> equipment;
    std::size_t lastSize = 0;
  };
  static std::string Write(const GameData& data, TextCache* cache = nullptr);

  struct ReadResult {
    enum class Outcome {
      Read,        // `data` holds the file
      NoRecord,    // valid JSON that holds no record (null, a list, a number)
      Unreadable,  // not JSON at all, or a value of the wrong type; `error` says what and where
    };
    Outcome outcome = Outcome::NoRecord;
    std::optional<GameData> data;
    std::string error;
    std::vector<std::string> notes;  // values brought into range
  };
  // Never throws.
  static ReadResult Read(std::string_view text);

  // The records one by one, for tests and tools.
  static nlohmann::ordered_json ToJson(const ItemInstanceData& item);
  static nlohmann::ordered_json ToJson(const PlayerData& player);
  static nlohmann::ordered_json ToJson(const LocationData& location);
};

}  // namespace ash
