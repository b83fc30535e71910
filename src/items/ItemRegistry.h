#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemBase.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// The scene object that hands the authored item definitions to ItemDatabase when it is created.
// The sixteen lists are filled from the data folder (layout setting "folder", default "Items"):
// one file per list, named after it ("Items/weapons.json", ...), each a JSON array of
// definitions. Lists without a file stay empty. The grouping is for authors only.
//
// Definitions read from a folder are parsed once per run and kept for the whole run, so a
// registry in every scene, or one created again after a scene change, registers the very same
// objects and the database ignores them the second time.
class ItemRegistry : public Component {
  ASH_COMPONENT(ItemRegistry)
 public:
  static constexpr int kListCount = 16;
  static constexpr std::array<std::string_view, kListCount> kListNames{
      "weapons",   "secondaryWeapons", "bodyArmors", "helmets",  "pants",   "boots",    "tacticalVests", "amulets",
      "artifacts", "backpacks",        "detectors",  "grenades", "medkits", "upgrades", "craftItems",    "questItems"};

  std::vector<const ItemBase*> weapons;
  std::vector<const ItemBase*> secondaryWeapons;
  std::vector<const ItemBase*> bodyArmors;
  std::vector<const ItemBase*> helmets;
  std::vector<const ItemBase*> pants;
  std::vector<const ItemBase*> boots;
  std::vector<const ItemBase*> tacticalVests;
  std::vector<const ItemBase*> amulets;
  std::vector<const ItemBase*> artifacts;
  std::vector<const ItemBase*> backpacks;
  std::vector<const ItemBase*> detectors;
  std::vector<const ItemBase*> grenades;
  std::vector<const ItemBase*> medkits;
  std::vector<const ItemBase*> upgrades;
  std::vector<const ItemBase*> craftItems;
  std::vector<const ItemBase*> questItems;

  // Data folder the lists come from; empty leaves the lists as they were set in code.
  std::string folder = "Items";

  void Configure(const LayoutNode& node);
  // Fills the lists from the folder, then registers every list in the order above.
  void Awake() override;

  // Passes every non-null entry, in order, to ItemDatabase::Register.
  static void RegisterItems(const std::vector<const ItemBase*>& list);

  // The sixteen lists in registration order.
  std::array<std::vector<const ItemBase*>*, kListCount> Lists();

  // The definitions of a data folder, list by list; read and checked on the first call for that
  // folder (under the current data root) and kept for the run. Bad records, later records that
  // repeat a uniqueId, and files that name no list are logged and left out.
  using AuthoredLists = std::array<std::vector<const ItemBase*>, kListCount>;
  static const AuthoredLists& LoadAuthored(std::string_view folder);
};

}  // namespace ash
