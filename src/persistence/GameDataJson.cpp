#include "persistence/GameDataJson.h"

#include "persistence/SaveJsonReader.h"
#include "platform/io/JsonDepth.h"

namespace ash {

namespace {

using OJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// A record's JSON object built in field order. The keys of a record are distinct by
// construction, so each is appended without the look-up that operator[] makes for every key
// (a save holds thousands of them).
class Fields {
 public:
  explicit Fields(std::size_t count) : object(OJson::value_t::object) {
    object.get_ref<OJson::object_t&>().reserve(count);
  }
  template <typename Value>
  Fields& Add(const char* key, Value&& value) {
    object.get_ref<OJson::object_t&>().emplace_back(key, OJson(std::forward<Value>(value)));
    return *this;
  }
  OJson Done() { return std::move(object); }

 private:
  OJson object;
};

int Int(ItemRarity value) { return static_cast<int>(value); }
int Int(Faction value) { return static_cast<int>(value); }

// An item stat as the save file writes it: enums as integers, floats never as NaN or infinity.
int Saved(ItemRarity value) { return Int(value); }
int Saved(int value) { return value; }
bool Saved(bool value) { return value; }
auto Saved(float value) { return JsonFloat(value); }

OJson ToJson(const RolledAffixData& affix) {
  return Fields(3).Add("key", affix.key).Add("value", JsonFloat(affix.value)).Add("tierName", affix.tierName).Done();
}

OJson ToJson(const UpgradeKitStorageData& kits) {
  OJson list = OJson::array();
  if (kits.kits) {
    for (const UpgradeKitEntryData& entry : *kits.kits)
      list.push_back(Fields(2).Add("rarity", Int(entry.rarity)).Add("count", entry.count).Done());
  }
  return Fields(1).Add("kits", std::move(list)).Done();
}

OJson ItemList(const std::vector<ItemInstanceData>& items) {
  OJson list = OJson::array();
  for (const ItemInstanceData& item : items) list.push_back(GameDataJson::ToJson(item));
  return list;
}

// --- reading ------------------------------------------------------------------------------------

using Reader = SaveJsonReader;

void Read(Reader& r, const Json& node, RolledAffixData& out) {
  r.String(node, "key", out.key);
  r.Float(node, "value", out.value);
  r.String(node, "tierName", out.tierName);
}

void ReadStat(Reader& r, const Json& node, const char* key, ItemRarity& out) {
  r.EnumValue(node, key, out, kItemRarityCount);
}
void ReadStat(Reader& r, const Json& node, const char* key, int& out) { r.Int(node, key, out); }
void ReadStat(Reader& r, const Json& node, const char* key, float& out) { r.Float(node, key, out); }
void ReadStat(Reader& r, const Json& node, const char* key, bool& out) { r.Bool(node, key, out); }

void Read(Reader& r, const Json& node, ItemInstanceData& out) {
  r.String(node, "baseDataId", out.baseDataId);
#define ASH_READ_FIELD(type, name, onNewItem, inRecord) ReadStat(r, node, #name, out.name);
  ASH_ITEM_SAVED_FIELDS(ASH_READ_FIELD)
#undef ASH_READ_FIELD
  std::size_t count = 0;
  if (const Json* list = r.List(node, "affixes", GameDataJson::kMaxAffixes, count)) {
    Reader::Scope at(r, "affixes");
    out.affixes.resize(count);
    for (std::size_t i = 0; i < count && r.Ok(); ++i) {
      Reader::Scope entry(r, i);
      if (r.IsRecord((*list)[i], {})) Read(r, (*list)[i], out.affixes[i]);
    }
  }
}

// An item list: a null entry reads as an empty slot, like a default record.
void ReadItems(Reader& r, const Json& node, std::string_view key, std::size_t bound,
               std::vector<ItemInstanceData>& out) {
  std::size_t count = 0;
  const Json* list = r.List(node, key, bound, count);
  if (!list) return;
  Reader::Scope at(r, key);
  out.resize(count);
  for (std::size_t i = 0; i < count && r.Ok(); ++i) {
    Reader::Scope entry(r, i);
    if (r.IsRecord((*list)[i], {})) Read(r, (*list)[i], out[i]);
  }
}

void Read(Reader& r, const Json& node, UpgradeKitStorageData& out) {
  std::size_t count = 0;
  const Json* list = r.List(node, "kits", GameDataJson::kMaxKitEntries, count);
  if (!list) return;  // absent: the counts stay as they are
  Reader::Scope at(r, "kits");
  out.kits.emplace(count);
  for (std::size_t i = 0; i < count && r.Ok(); ++i) {
    Reader::Scope entry(r, i);
    const Json& record = (*list)[i];
    if (!r.IsRecord(record, {})) continue;
    // Any number: a rarity the storage has no stock for is ignored when the record is applied.
    r.EnumValue(record, "rarity", (*out.kits)[i].rarity);
    r.Int(record, "count", (*out.kits)[i].count);
  }
}

void Read(Reader& r, const Json& node, PlayerData& out) {
  r.String(node, "characterName", out.characterName);
  r.Float(node, "currentHealth", out.currentHealth);
  r.Float(node, "currentStamina", out.currentStamina);
  r.Float(node, "currentMoney", out.currentMoney);
  r.Float(node, "currentRadiation", out.currentRadiation);
  if (const Json* kits = Reader::Member(node, "upgradeKits"); kits && r.IsRecord(*kits, "upgradeKits")) {
    Reader::Scope at(r, "upgradeKits");
    Read(r, *kits, out.upgradeKits.emplace());
  }
  r.String(node, "playerClassKey", out.playerClassKey);
  r.Int(node, "currentLocationKey", out.currentLocationKey);
}

void Read(Reader& r, const Json& node, LocationData& out) {
  r.Int(node, "id", out.id);
  r.Int(node, "safetyRating", out.safetyRating);
  r.EnumValue(node, "faction", out.faction, static_cast<int>(kFactionNames.size()));
  r.Bool(node, "routeDiscovered", out.routeDiscovered);
  r.Int(node, "explorationLevel", out.explorationLevel);
  r.Int(node, "explorationSteps", out.explorationSteps);
}

void Read(Reader& r, const Json& node, MapData& out) {
  std::size_t count = 0;
  const Json* list = r.List(node, "locations", GameDataJson::kMaxLocations, count);
  if (!list) return;
  Reader::Scope at(r, "locations");
  out.locations.resize(count);
  for (std::size_t i = 0; i < count && r.Ok(); ++i) {
    Reader::Scope entry(r, i);
    if (r.IsRecord((*list)[i], {})) Read(r, (*list)[i], out.locations[i]);
  }
}

// A section of the file: absent when missing or null.
template <typename Record, typename ReadBody>
void Section(Reader& r, const Json& root, std::string_view key, std::optional<Record>& out, ReadBody body) {
  const Json* node = Reader::Member(root, key);
  if (!node || !r.IsRecord(*node, key)) return;
  Reader::Scope at(r, key);
  body(*node, out.emplace());
}

}  // namespace

OJson GameDataJson::ToJson(const ItemInstanceData& d) {
  Fields f(32);
  f.Add("baseDataId", d.baseDataId);
#define ASH_WRITE_FIELD(type, name, onNewItem, inRecord) f.Add(#name, Saved(d.name));
  ASH_ITEM_SAVED_FIELDS(ASH_WRITE_FIELD)
#undef ASH_WRITE_FIELD
  OJson affixes = OJson::array();
  for (const RolledAffixData& affix : d.affixes) affixes.push_back(ash::ToJson(affix));
  f.Add("affixes", std::move(affixes));
  return f.Done();
}

OJson GameDataJson::ToJson(const PlayerData& d) {
  Fields f(8);
  f.Add("characterName", d.characterName);
  f.Add("currentHealth", JsonFloat(d.currentHealth));
  f.Add("currentStamina", JsonFloat(d.currentStamina));
  f.Add("currentMoney", JsonFloat(d.currentMoney));
  f.Add("currentRadiation", JsonFloat(d.currentRadiation));
  f.Add("upgradeKits", ash::ToJson(d.upgradeKits.value_or(UpgradeKitStorageData{})));
  f.Add("playerClassKey", d.playerClassKey);
  f.Add("currentLocationKey", d.currentLocationKey);
  return f.Done();
}

OJson GameDataJson::ToJson(const LocationData& d) {
  Fields f(6);
  f.Add("id", d.id);
  f.Add("safetyRating", d.safetyRating);
  f.Add("faction", Int(d.faction));
  f.Add("routeDiscovered", d.routeDiscovered);
  f.Add("explorationLevel", d.explorationLevel);
  f.Add("explorationSteps", d.explorationSteps);
  return f.Done();
}

OJson GameDataJson::ToJson(const GameData& data) {
  OJson locations = OJson::array();
  if (data.mapData) {
    for (const LocationData& location : data.mapData->locations) locations.push_back(ToJson(location));
  }
  return Fields(4)
      .Add("playerData", ToJson(data.playerData.value_or(PlayerData{})))
      .Add("inventoryData", Fields(1).Add("items", ItemList(data.inventoryData.value_or(InventoryData{}).items)).Done())
      .Add("equipmentData", Fields(1).Add("slots", ItemList(data.equipmentData.value_or(EquipmentData{}).slots)).Done())
      .Add("mapData", Fields(1).Add("locations", std::move(locations)).Done())
      .Done();
}

std::string GameDataJson::Write(const GameData& data) {
  // Text that is no valid UTF-8 (a name typed on some keyboard) is replaced rather than failing
  // the whole save.
  return ToJson(data).dump(2, ' ', false, OJson::error_handler_t::replace);
}

GameDataJson::ReadResult GameDataJson::Read(std::string_view text) {
  ReadResult result;
  Json root;
  if (!JsonDepthWithin(text)) {
    result.outcome = ReadResult::Outcome::Unreadable;
    result.error = JsonTooDeepMessage();
    return result;
  }
  try {
    root = Json::parse(SaveJsonReader::WithoutByteOrderMark(text));
  } catch (const Json::exception& e) {
    result.outcome = ReadResult::Outcome::Unreadable;
    result.error = e.what();
    return result;
  }
  if (!root.is_object()) {
    result.outcome = ReadResult::Outcome::NoRecord;
    return result;
  }

  Reader r;
  GameData data;
  Section(r, root, "playerData", data.playerData, [&](const Json& n, PlayerData& out) { ash::Read(r, n, out); });
  Section(r, root, "inventoryData", data.inventoryData,
          [&](const Json& n, InventoryData& out) { ReadItems(r, n, "items", kMaxBackpackSlots, out.items); });
  Section(r, root, "equipmentData", data.equipmentData,
          [&](const Json& n, EquipmentData& out) { ReadItems(r, n, "slots", kMaxEquipmentSlots, out.slots); });
  Section(r, root, "mapData", data.mapData, [&](const Json& n, MapData& out) { ash::Read(r, n, out); });
  result.notes = r.Notes();
  if (!r.Ok()) {
    result.outcome = ReadResult::Outcome::Unreadable;
    result.error = r.Error();
    return result;
  }
  result.outcome = ReadResult::Outcome::Read;
  result.data = std::move(data);
  return result;
}

}  // namespace ash
