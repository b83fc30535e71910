// The text of "save.json": the records as a JSON tree, the same text written straight, reading.
// Sections: the record tree, the text written straight, reading.
#include "persistence/GameDataJson.h"

#include "persistence/SaveJsonReader.h"
#include "platform/io/JsonDepth.h"

namespace ash {

namespace {

// --- the record tree ------------------------------------------------------------------------------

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

// The player's and a location's saved fields, each written down once: the key and the member, in
// the file's order. Writing and reading both walk the table (the item's stats have theirs in
// ASH_ITEM_SAVED_FIELDS).
template <typename Record, typename Field>
void PlayerFields(Record& d, Field&& field) {
  field("characterName", d.characterName);
  field("currentHealth", d.currentHealth);
  field("currentStamina", d.currentStamina);
  field("currentMoney", d.currentMoney);
  field("currentRadiation", d.currentRadiation);
  field("upgradeKits", d.upgradeKits);
  field("playerClassKey", d.playerClassKey);
  field("currentLocationKey", d.currentLocationKey);
}

template <typename Record, typename Field>
void LocationFields(Record& d, Field&& field) {
  field("id", d.id);
  field("safetyRating", d.safetyRating);
  field("faction", d.faction);
  field("routeDiscovered", d.routeDiscovered);
  field("explorationLevel", d.explorationLevel);
  field("explorationSteps", d.explorationSteps);
}

OJson ToJson(const UpgradeKitStorageData& kits);

// A field as the save file writes it: enums as integers, floats never as NaN or infinity, the
// kit stock always (a record of no kits when there is none).
int Saved(ItemRarity value) { return Int(value); }
int Saved(Faction value) { return Int(value); }
int Saved(int value) { return value; }
bool Saved(bool value) { return value; }
auto Saved(float value) { return JsonFloat(value); }
const std::string& Saved(const std::string& value) { return value; }
OJson Saved(const std::optional<UpgradeKitStorageData>& kits) { return ToJson(kits.value_or(UpgradeKitStorageData{})); }

// A record written from its table.
template <typename Record, typename Table>
OJson Written(const Record& d, Table table) {
  std::size_t count = 0;
  table(d, [&count](const char*, const auto&) { ++count; });
  Fields f(count);
  table(d, [&f](const char* key, const auto& value) { f.Add(key, Saved(value)); });
  return f.Done();
}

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

// --- the text written straight ----------------------------------------------------------------

// The indented text that ToJson(data).dump(2, ' ', false, replace) gives, written field by field
// without building the tree first: a save of 20,000 items is hundreds of thousands of values, and
// the tree cost more than the writing. Scalars go through the library's own serializer, so that
// numbers and escapes come out exactly as before.
class TextWriter {
 public:
  explicit TextWriter(std::string& out)
      : out(out),
        scalars(nlohmann::detail::output_adapter<char, std::string>(out), ' ', OJson::error_handler_t::replace) {}

  void Open(char bracket) {
    out += bracket;
    empty.push_back(true);
  }
  void Close(char bracket) {
    const bool wasEmpty = empty.back();
    empty.pop_back();
    if (!wasEmpty) NewLine();
    out += bracket;
  }
  // The next entry of the open list or record.
  void Entry() {
    if (!empty.back()) out += ',';
    empty.back() = false;
    NewLine();
  }
  void Key(const char* key) {
    Entry();
    out += '"';
    out += key;
    out += "\": ";
  }
  template <typename Value>
  void Scalar(const Value& value) {
    scalars.dump(OJson(value), false, false, 0);
  }
  [[nodiscard]] std::size_t Size() const { return out.size(); }
  [[nodiscard]] std::string Tail(std::size_t from) const { return out.substr(from); }
  // Text made before at the same depth.
  void Append(const std::string& text) { out += text; }
  template <typename Value>
  void Field(const char* key, const Value& value) {
    Key(key);
    Scalar(value);
  }

 private:
  void NewLine() {
    out += '\n';
    out.append(2 * empty.size(), ' ');
  }

  std::string& out;
  nlohmann::detail::serializer<OJson> scalars;
  std::vector<bool> empty;  // per open bracket: nothing in it yet
};

void WriteText(TextWriter& w, const UpgradeKitStorageData& kits) {
  w.Open('{');
  w.Key("kits");
  w.Open('[');
  if (kits.kits) {
    for (const UpgradeKitEntryData& entry : *kits.kits) {
      w.Entry();
      w.Open('{');
      w.Field("rarity", Int(entry.rarity));
      w.Field("count", entry.count);
      w.Close('}');
    }
  }
  w.Close(']');
  w.Close('}');
}

template <typename Value>
void WriteSaved(TextWriter& w, const char* key, const Value& value) {
  w.Field(key, Saved(value));
}
void WriteSaved(TextWriter& w, const char* key, const std::optional<UpgradeKitStorageData>& kits) {
  w.Key(key);
  WriteText(w, kits.value_or(UpgradeKitStorageData{}));
}

void WriteText(TextWriter& w, const ItemInstanceData& d) {
  w.Open('{');
  w.Field("baseDataId", d.baseDataId);
#define ASH_TEXT_FIELD(type, name, onNewItem, inRecord) w.Field(#name, Saved(d.name));
  ASH_ITEM_SAVED_FIELDS(ASH_TEXT_FIELD)
#undef ASH_TEXT_FIELD
  w.Key("affixes");
  w.Open('[');
  for (const RolledAffixData& affix : d.affixes) {
    w.Entry();
    w.Open('{');
    w.Field("key", affix.key);
    w.Field("value", JsonFloat(affix.value));
    w.Field("tierName", affix.tierName);
    w.Close('}');
  }
  w.Close(']');
  w.Close('}');
}

// Items are written at one depth in both lists, so an item's text, once made, is good wherever
// the same record comes again.
void WriteItems(TextWriter& w, const char* key, const std::vector<ItemInstanceData>& items,
                std::vector<GameDataJson::TextCache::Item>* cache) {
  w.Open('{');
  w.Key(key);
  w.Open('[');
  if (cache) cache->resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    w.Entry();
    if (!cache) {
      WriteText(w, items[i]);
      continue;
    }
    GameDataJson::TextCache::Item& known = (*cache)[i];
    if (known.text.empty() || !(known.record == items[i])) {
      const std::size_t from = w.Size();
      WriteText(w, items[i]);
      known.record = items[i];
      known.text = w.Tail(from);
    } else {
      w.Append(known.text);
    }
  }
  w.Close(']');
  w.Close('}');
}

template <typename Record, typename Table>
void WriteRecord(TextWriter& w, const Record& d, Table table) {
  w.Open('{');
  table(d, [&w](const char* key, const auto& value) { WriteSaved(w, key, value); });
  w.Close('}');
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
void ReadStat(Reader& r, const Json& node, const char* key, std::string& out) { r.String(node, key, out); }
void ReadStat(Reader& r, const Json& node, const char* key, Faction& out) {
  r.EnumValue(node, key, out, static_cast<int>(kFactionNames.size()));
}
void Read(Reader& r, const Json& node, UpgradeKitStorageData& out);
void ReadStat(Reader& r, const Json& node, const char* key, std::optional<UpgradeKitStorageData>& out) {
  if (const Json* kits = Reader::Member(node, key); kits && r.IsRecord(*kits, key)) {
    Reader::Scope at(r, key);
    Read(r, *kits, out.emplace());
  }
}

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
  PlayerFields(out, [&](const char* key, auto& value) { ReadStat(r, node, key, value); });
}

void Read(Reader& r, const Json& node, LocationData& out) {
  LocationFields(out, [&](const char* key, auto& value) { ReadStat(r, node, key, value); });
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
  return Written(d, [](const PlayerData& record, auto&& field) { PlayerFields(record, field); });
}

OJson GameDataJson::ToJson(const LocationData& d) {
  return Written(d, [](const LocationData& record, auto&& field) { LocationFields(record, field); });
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

std::string GameDataJson::Write(const GameData& data, TextCache* cache) {
  // Text that is no valid UTF-8 (a name typed on some keyboard) is replaced rather than failing
  // the whole save.
  std::string text;
  if (cache) text.reserve(cache->lastSize);
  TextWriter w(text);
  w.Open('{');
  w.Key("playerData");
  WriteRecord(w, data.playerData.value_or(PlayerData{}),
              [](const PlayerData& record, auto&& field) { PlayerFields(record, field); });
  w.Key("inventoryData");
  WriteItems(w, "items", data.inventoryData ? data.inventoryData->items : std::vector<ItemInstanceData>{},
             cache ? &cache->backpack : nullptr);
  w.Key("equipmentData");
  WriteItems(w, "slots", data.equipmentData ? data.equipmentData->slots : std::vector<ItemInstanceData>{},
             cache ? &cache->equipment : nullptr);
  w.Key("mapData");
  w.Open('{');
  w.Key("locations");
  w.Open('[');
  if (data.mapData) {
    for (const LocationData& location : data.mapData->locations) {
      w.Entry();
      WriteRecord(w, location, [](const LocationData& record, auto&& field) { LocationFields(record, field); });
    }
  }
  w.Close(']');
  w.Close('}');
  w.Close('}');
  if (cache) cache->lastSize = text.size();
  return text;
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
