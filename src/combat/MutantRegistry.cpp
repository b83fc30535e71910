/*
 * Loads authored mutant definitions from a data folder, keeps them for the run and hands them to
 * MutantDatabase. Awake asks LoadAuthored for the folder's list, which is parsed on the first
 * request and served from a static cache afterwards, and then registers each entry. Because the
 * cache owns the objects, the pointers in the database outlive the component that registered them.
 * Item definitions must already be in ItemDatabase when a folder is first read, since ids are
 * resolved only during that parse.
 */
#include "combat/MutantRegistry.h"

#include <map>
#include <memory>

#include "combat/MutantDatabase.h"
#include "core/ExecutionOrder.h"
#include "items/ItemDatabase.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

// Each definition has its own allocation, so the pointers in list stay valid while storage grows.
// Both vectors keep the same order.
struct AuthoredFolder {
  std::vector<const MutantDefinition*> list;
  std::vector<std::unique_ptr<MutantDefinition>> storage;  // kept for the run: the database points here
};

std::map<std::string, std::unique_ptr<AuthoredFolder>>& Folders() {
  static std::map<std::string, std::unique_ptr<AuthoredFolder>> folders;
  return folders;
}

void ReadRecord(const std::string& where, const nlohmann::json& record, AuthoredFolder& into) {
  std::string error;
  std::string unknown;
  std::string unresolved;
  auto definition = MutantDefinition::FromJson(
      record, [](std::string_view id) { return ItemDatabase::GetById(id); }, error, &unknown, &unresolved);
  if (!definition) {
    Log::Error("[MutantRegistry] " + where + ": " + error + "; definition skipped.");
    return;
  }
  if (!unknown.empty())
    Log::Warning("[MutantRegistry] " + where + " (" + definition->id + "): unknown fields " + unknown + ".");
  if (!unresolved.empty()) {
    Log::Error("[MutantRegistry] " + where + " (" + definition->id + "): no item definition for " + unresolved +
               "; left out of its special loot.");
  }
  auto& stored = into.storage.emplace_back(std::make_unique<MutantDefinition>(std::move(*definition)));
  into.list.push_back(stored.get());
}

std::unique_ptr<AuthoredFolder> ReadFolder(std::string_view folder) {
  auto result = std::make_unique<AuthoredFolder>();
  for (const auto& [name, json] : Assets::LoadFolder(folder)) {
    const std::string file = std::string(folder) + "/" + name;
    if (json.is_array()) {
      // Numbered from 0 for the log, so the first record of a list file shows as "Mutants/name
      // #0".
      for (std::size_t i = 0; i < json.size(); ++i) ReadRecord(file + " #" + std::to_string(i), json[i], *result);
    } else {
      ReadRecord(file, json, *result);
    }
  }
  return result;
}

}  // namespace

void MutantRegistry::Configure(const LayoutNode& node) { folder = layout::String(node, "folder", folder); }

// After ItemRegistry (default order), whose definitions special loot names.
int MutantRegistry::ExecutionOrder() const { return ExecutionOrder::Default + 1; }

const std::vector<const MutantDefinition*>& MutantRegistry::LoadAuthored(std::string_view folderName) {
  // The data root is part of the key, so the same folder name under another root is read
  // separately. Normalising makes "./Mutants" and "Mutants" share one entry.
  const std::string key = (Assets::Root() / std::string(folderName)).lexically_normal().string();
  auto& folders = Folders();
  auto it = folders.find(key);
  // A folder that yielded no definitions is cached as well and not read again. The returned list
  // lives behind a unique_ptr in the map, so references to it survive later insertions.
  if (it == folders.end()) it = folders.emplace(key, ReadFolder(folderName)).first;
  return it->second->list;
}

void MutantRegistry::Awake() {
  if (!folder.empty()) {
    const auto& authored = LoadAuthored(folder);
    mutants.insert(mutants.end(), authored.begin(), authored.end());
  }
  // A game scene loaded anew brings the same shared definitions again: those already in the
  // database are no second definition.
  for (const MutantDefinition* def : mutants) {
    // Compares pointers, not just ids: another object under a known id still goes to Register and
    // replaces the entry with a warning. A null entry goes there too and is skipped with a
    // warning.
    if (def && MutantDatabase::GetById(def->id) == def) continue;
    MutantDatabase::Register(def);
  }
}

}  // namespace ash
