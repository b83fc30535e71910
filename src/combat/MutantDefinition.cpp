/*
 * Turns one authored JSON record into a MutantDefinition, or into an error text that says where
 * the record went wrong. FromJson reads the plain fields first, then the stats, the scaling model
 * and the two loot lists, each nested object through its own RecordReader whose failure is passed
 * up to the outer one with its place in front. Unknown fields and unresolved item ids are gathered
 * on the side and do not fail the record. The outer reader's Finish decides at the end between the
 * definition and none.
 */
#include "combat/MutantDefinition.h"

#include <nlohmann/json.hpp>

#include "combat/ClusteredScalingModel.h"
#include "platform/io/RecordReader.h"

namespace ash {

namespace {

void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

void NoteUnknown(const RecordReader& r, const std::string& prefix, std::string& unknown) {
  r.AppendUnknownFields(unknown, prefix);
}

// Runs `read` on each element of the list field `key`; the first bad element marks the record.
// Unknown fields of the elements are noted as "<prefix><key>[i].<field>".
template <typename ReadOne>
void ReadList(RecordReader& r, std::string_view key, const std::string& prefix, std::string& unknown, ReadOne read) {
  // A missing list is no error: the caller's vector simply stays empty.
  const nlohmann::json* list = r.Find(key);
  if (!list) return;
  if (!list->is_array()) {
    r.Fail("field '" + std::string(key) + "' must be a list");
    return;
  }
  // The Ok() test also skips the whole list when an earlier part of the record has already failed.
  for (std::size_t i = 0; i < list->size() && r.Ok(); ++i) {
    RecordReader element((*list)[i]);
    read(element);
    // Names the element by its index from 0. A stray field "x" in the first cluster is noted as
    // "scalingModel.clusters[0].x".
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!element.Ok()) {
      r.Fail(where + ": " + element.Error());
      return;
    }
    NoteUnknown(element, prefix + where + ".", unknown);
  }
}

// Null has two meanings here: with r still Ok the record has no model and keeps its base values,
// otherwise the model was bad and r carries the reason.
std::shared_ptr<const MutantScalingModel> ReadModel(RecordReader& r, std::string& unknown) {
  const nlohmann::json* node = r.Find("scalingModel");
  if (!node || node->is_null()) return nullptr;
  RecordReader m(*node);
  std::string type = "Clustered";
  m.String("type", type);
  auto model = std::make_shared<ClusteredScalingModel>();
  m.String("name", model->name);
  m.Int("levelOffset", model->levelOffset);
  // Collected apart so that the model's own unknown fields are listed before those of its
  // clusters, which are read first.
  std::string clusterUnknown;
  ReadList(m, "clusters", "scalingModel.", clusterUnknown, [&](RecordReader& c) {
    ClusteredScalingModel::Cluster cluster;
    c.Int("startLevel", cluster.startLevel);
    c.Int("endLevel", cluster.endLevel);
    c.Float("hpIncreasePerLevel", cluster.hpIncreasePerLevel);
    c.Float("dmgIncreasePerLevel", cluster.dmgIncreasePerLevel);
    c.Float("armorIncreasePerLevel", cluster.armorIncreasePerLevel);
    model->clusters.push_back(cluster);
  });
  // Checked last and only while m is Ok, so a fault found earlier in the model is the one
  // reported.
  if (m.Ok() && type != "Clustered") m.Fail("type '" + type + "' is no scaling model");
  if (!m.Ok()) {
    r.Fail("scalingModel: " + m.Error());
    return nullptr;
  }
  NoteUnknown(m, "scalingModel.", unknown);
  if (!clusterUnknown.empty()) Append(unknown, clusterUnknown);
  return model;
}

}  // namespace

std::optional<MutantDefinition> MutantDefinition::FromJson(const nlohmann::json& node, const ItemResolver& resolve,
                                                           std::string& error, std::string* unknownFields,
                                                           std::string* unresolvedItems) {
  RecordReader r(node);
  MutantDefinition d;
  std::string unknown;
  std::string unresolved;
  r.String("id", d.id);
  r.String("displayName", d.displayName);
  r.Int("minLocationLevel", d.minLocationLevel);
  r.String("mutantSprite", d.mutantSprite);
  r.String("attackSound", d.attackSound);
  // Without a "stats" block the defaults of MutantStats stand: 10 health, 3 damage, 0 armour.
  if (const nlohmann::json* stats = r.Find("stats")) {
    RecordReader s(*stats);
    s.Float("maxHealth", d.stats.maxHealth);
    s.Float("damage", d.stats.damage);
    s.Float("armor", d.stats.armor);
    if (!s.Ok()) r.Fail("stats: " + s.Error());
    NoteUnknown(s, "stats.", unknown);
  }
  if (r.Ok()) d.scalingModel = ReadModel(r, unknown);
  ReadList(r, "guaranteedLoot", "", unknown, [&](RecordReader& e) {
    MutantGuaranteedLootEntry entry;
    const bool hasCategory = e.Find("category") != nullptr;
    e.Name("category", kDropCategoryNames, entry.category);
    e.Int("minLocationLevel", entry.minLocationLevel);
    e.Float("dropChance", entry.dropChance);
    // Without it the entry would quietly become an armour drop.
    if (e.Ok() && !hasCategory) e.Fail("no category");
    d.guaranteedLoot.push_back(entry);
  });
  ReadList(r, "specialLoot", "", unknown, [&](RecordReader& e) {
    MutantSpecialLootEntry entry;
    if (const nlohmann::json* ids = e.Find("specificItemBases")) {
      if (!ids->is_array()) {
        e.Fail("field 'specificItemBases' must be a list of item ids");
      } else {
        for (const auto& id : *ids) {
          if (!id.is_string()) {
            e.Fail("specificItemBases holds " + id.dump() + ", which is no item id");
            break;
          }
          const auto& text = id.get_ref<const std::string&>();
          const ItemBase* item = resolve ? resolve(text) : nullptr;
          // An empty resolver is allowed and leaves every id unresolved. An entry that loses all
          // its ids this way is still added, with no candidates, so users of specialLoot must
          // expect an empty list.
          if (item) {
            entry.specificItemBases.push_back(item);
          } else {
            Append(unresolved, text);
          }
        }
      }
    }
    e.Int("minLocationLevel", entry.minLocationLevel);
    e.Float("dropChance", entry.dropChance);
    d.specialLoot.push_back(std::move(entry));
  });
  // Set before Finish, so the caller gets the ids for a failed record as well, and any text it
  // passed in is replaced.
  if (unresolvedItems) *unresolvedItems = unresolved;
  return r.Finish(std::move(d), error, unknownFields, unknown);
}

}  // namespace ash
