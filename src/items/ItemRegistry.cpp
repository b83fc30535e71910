/*
 * Reads item definitions from JSON files, keeps them for the run and registers them with
 * ItemDatabase. When a registry awakes, LoadAuthored returns the cached lists of its folder or has
 * ReadFolder parse them, and the pointers are appended to the registry's own lists. ReadFolder
 * matches files to lists by name, and ReadList checks each record and stores the good ones. The
 * cache owns the definitions, while the registry and the database only point to them.
 */
#include "items/ItemRegistry.h"

#include <map>
#include <memory>
#include <set>

#include "items/ItemDatabase.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

// Each definition has its own heap allocation, so the pointers in lists stay valid while storage
// grows.
struct AuthoredFolder {
  ItemRegistry::AuthoredLists lists;
  std::vector<std::unique_ptr<ItemBase>> storage;  // kept for the run: the database points here
};

std::map<std::string, std::unique_ptr<AuthoredFolder>>& Folders() {
  static std::map<std::string, std::unique_ptr<AuthoredFolder>> folders;
  return folders;
}

int ListIndex(std::string_view name) {
  for (int i = 0; i < ItemRegistry::kListCount; ++i) {
    if (ItemRegistry::kListNames[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

// A bad record costs only itself: it is logged by file and zero-based position, such as
// "Items/weapons #2", and reading goes on. The ids set is shared by all lists of the folder, so an
// id used in one file is refused in another.
void ReadList(std::string_view file, const nlohmann::json& json, std::set<std::string, std::less<>>& ids,
              AuthoredFolder& into, std::vector<const ItemBase*>& list) {
  if (!json.is_array()) {
    Log::Error("[ItemRegistry] " + std::string(file) + ": expected a list of item definitions; file skipped.");
    return;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const std::string where = std::string(file) + " #" + std::to_string(i);
    std::string error;
    std::string unknown;
    auto definition = ItemBase::FromJson(json[i], error, &unknown);
    if (!definition) {
      Log::Error("[ItemRegistry] " + where + ": " + error + "; definition skipped.");
      continue;
    }
    if (!unknown.empty()) {
      Log::Warning("[ItemRegistry] " + where + " (" + definition->uniqueId + "): unknown fields " + unknown + ".");
    }
    // Saves find definitions by id: a second one with the same id could never be loaded back.
    if (!ids.insert(definition->uniqueId).second) {
      Log::Error("[ItemRegistry] " + where + ": uniqueId '" + definition->uniqueId +
                 "' is already used; definition skipped.");
      continue;
    }
    // The definition is stored first, and the list then takes the address of the stored object,
    // not of the local one.
    auto& stored = into.storage.emplace_back(std::make_unique<ItemBase>(std::move(*definition)));
    list.push_back(stored.get());
  }
}

std::unique_ptr<AuthoredFolder> ReadFolder(std::string_view folder) {
  auto result = std::make_unique<AuthoredFolder>();
  // One slot per list, so the order in which the folder yields its files does not matter. The
  // pointers refer into loaded, which must outlive the second loop.
  std::array<const nlohmann::json*, ItemRegistry::kListCount> files{};
  const auto loaded = Assets::LoadFolder(folder);
  for (const auto& [name, json] : loaded) {
    const int list = ListIndex(name);
    if (list < 0) {
      Log::Warning("[ItemRegistry] " + std::string(folder) + "/" + name +
                   ": no item list has this name; file skipped.");
      continue;
    }
    files[static_cast<std::size_t>(list)] = &json;
  }
  // Lists are read in registration order, so of two definitions with one id the one that is
  // kept is the one the database would have found first.
  std::set<std::string, std::less<>> ids;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) continue;
    const std::string file = std::string(folder) + "/" + std::string(ItemRegistry::kListNames[i]);
    ReadList(file, *files[i], ids, *result, result->lists[i]);
  }
  return result;
}

}  // namespace

void ItemRegistry::Configure(const LayoutNode& node) { folder = layout::String(node, "folder", folder); }

// Position i here must be the list named by kListNames[i], because Awake copies authored slot i
// into it. Change both together.
std::array<std::vector<const ItemBase*>*, ItemRegistry::kListCount> ItemRegistry::Lists() {
  return {&weapons,   &secondaryWeapons, &bodyArmors, &helmets,  &pants,   &boots,    &tacticalVests, &amulets,
          &artifacts, &backpacks,        &detectors,  &grenades, &medkits, &upgrades, &craftItems,    &questItems};
}

const ItemRegistry::AuthoredLists& ItemRegistry::LoadAuthored(std::string_view folderName) {
  // The normalised full path is the key, so "Items" and "./Items" share one entry, while another
  // data root gets its own.
  const std::string key = (Assets::Root() / std::string(folderName)).lexically_normal().string();
  auto& folders = Folders();
  auto it = folders.find(key);
  if (it == folders.end()) it = folders.emplace(key, ReadFolder(folderName)).first;
  return it->second->lists;
}

void ItemRegistry::Awake() {
  auto lists = Lists();
  if (!folder.empty()) {
    const AuthoredLists& authored = LoadAuthored(folder);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      // Appends, so definitions set in code stay in front of the authored ones and are registered
      // before them within their list.
      lists[i]->insert(lists[i]->end(), authored[i].begin(), authored[i].end());
    }
  }
  for (auto* list : lists) RegisterItems(*list);
}

void ItemRegistry::RegisterItems(const std::vector<const ItemBase*>& list) {
  for (const ItemBase* item : list) {
    if (item) ItemDatabase::Register(item);
  }
}

}  // namespace ash
