/*
 * Turns authored JSON records into PlayerClassInfo values. LoadFolder passes each file through
 * FromJson, drops the ones it rejects and sorts the rest. FromJson checks the whole record before
 * it looks up any item, so a malformed record fails as a unit, while an unknown item id costs only
 * that item.
 */
#include "player/PlayerClassData.h"

#include <algorithm>
#include <limits>

#include "items/ItemDatabase.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/RecordReader.h"

namespace ash {

std::optional<PlayerClassInfo> PlayerClassData::FromJson(const nlohmann::json& node, std::string_view source,
                                                         std::string& error) {
  RecordReader r(node);
  PlayerClassInfo info;
  // Remembered separately because info.playerClass starts as Stalker, so a missing field could not
  // be told from an authored "Stalker" later.
  const bool hasClass = r.Find("playerClass") != nullptr;
  r.Name("playerClass", kPlayerClassNames, info.playerClass);
  r.String("sprite", info.sprite);
  r.String("nameKey", info.className);
  r.String("descriptionKey", info.description);
  r.Bool("canDetectAnomaliesFaster", info.canDetectAnomaliesFaster);
  r.Float("rareArtifactBonus", info.rareArtifactBonus);
  r.Float("healEfficiencyBonus", info.healEfficiencyBonus);
  r.Float("craftingEfficiencyBonus", info.craftingEfficiencyBonus);
  r.Float("damageBonus", info.damageBonus);
  r.Bool("isRadiationResistant", info.isRadiationResistant);
  int order = 0;
  r.Int("order", order);  // read by LoadFolder; asked for here so that it is not reported

  std::vector<std::string> itemIds;
  // The list is optional: without it the class simply starts with no items and the record is still
  // good.
  if (const nlohmann::json* items = r.Find("startingItems")) {
    if (!items->is_array()) {
      r.Fail("field 'startingItems' must be a list of item ids");
    } else {
      for (const auto& id : *items) {
        if (!id.is_string()) {
          r.Fail("field 'startingItems' must be a list of item ids");
          // One entry of the wrong type rejects the whole record, so there is no point in reading
          // on.
          break;
        }
        itemIds.push_back(id.get<std::string>());
      }
    }
  }
  // Without the class the record has no key to be found by.
  if (r.Ok() && !hasClass) r.Fail("no playerClass");
  if (!r.Ok()) {
    error = r.Error();
    return std::nullopt;
  }
  // Reached only by accepted records. An unknown field is a warning, so a mistyped name shows in
  // the log without costing the class.
  for (const auto& field : r.UnknownFields()) {
    Log::Warning("[ClassManager] " + std::string(source) + ": невідоме поле '" + field + "'.");
  }
  for (const auto& id : itemIds) {
    if (const ItemBase* definition = ItemDatabase::GetById(id)) {
      info.startingItems.push_back(definition);
    } else {
      // One misspelt id should not cost the class its other items.
      Log::Warning("[ClassManager] " + std::string(source) + ": предмет '" + id + "' не знайдено, пропущено.");
    }
  }
  // The caller's string may still hold the reason of an earlier record.
  error.clear();
  return info;
}

std::vector<PlayerClassInfo> PlayerClassData::LoadFolder(std::string_view folder) {
  struct Loaded {
    int order;
    PlayerClassInfo info;
  };
  std::vector<Loaded> loaded;
  for (auto& [name, json] : Assets::LoadFolder(folder)) {
    const std::string where = std::string(folder) + "/" + name;
    std::string error;
    auto info = FromJson(json, where, error);
    if (!info) {
      Log::Error("[ClassManager] " + where + ": " + error + "; запис пропущено.");
      // A rejected file is skipped and the others still load.
      continue;
    }
    // A record without an order gets the largest int and so sorts last: a.json with none, b.json
    // with 2 and c.json with 1 come out as c, b, a. The value is read from the JSON again because
    // PlayerClassInfo does not carry it.
    int order = std::numeric_limits<int>::max();
    if (auto it = json.find("order"); it != json.end() && it->is_number_integer()) order = it->get<int>();
    loaded.push_back({order, std::move(*info)});
  }
  // Files come sorted by name; the stable sort keeps that order among equal "order" values.
  std::stable_sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) { return a.order < b.order; });
  std::vector<PlayerClassInfo> out;
  out.reserve(loaded.size());
  // The order has done its work in the sort, so just the records are moved out.
  for (auto& entry : loaded) out.push_back(std::move(entry.info));
  return out;
}

}  // namespace ash
