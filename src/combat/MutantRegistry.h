#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combat/MutantDefinition.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// The scene object that hands the authored mutant definitions to MutantDatabase when it is
// created. `mutants` is filled from the data folder (layout setting "folder", default "Mutants"):
// every .json file there holds one definition or a list of them; files are read in name order,
// which is the registration order (Lab X falls back to the first one).
//
// Special loot names item definitions by uniqueId, resolved through ItemDatabase, so this
// object wakes after ItemRegistry. Definitions read from a folder are parsed once per run and
// kept for the whole run, so loading the scene again registers the very same objects.
class MutantRegistry : public Component {
  ASH_COMPONENT(MutantRegistry)
 public:
  std::vector<const MutantDefinition*> mutants;

  // Data folder the list comes from; empty leaves the list as it was set in code.
  std::string folder = "Mutants";

  void Configure(const LayoutNode& node);
  [[nodiscard]] int ExecutionOrder() const override;
  // Fills the list from the folder, then registers each entry in list order.
  void Awake() override;

  // The definitions of a data folder, read and checked on the first call for that folder (under
  // the current data root) and kept for the run. Bad records and item ids that name no
  // definition are logged; a bad record is left out.
  static const std::vector<const MutantDefinition*>& LoadAuthored(std::string_view folder);
};

}  // namespace ash
