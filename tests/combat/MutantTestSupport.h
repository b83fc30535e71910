/*
 * Gives the mutant tests a clean starting state and short builders for definitions and scaling
 * models. The fixture adds the mutant database to what ItemTest sets up, emptying it before and
 * after each test because it is shared by the whole process.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/ClusteredScalingModel.h"
#include "combat/MutantDatabase.h"
#include "combat/MutantDefinition.h"
#include "items/ItemTestSupport.h"

namespace ash::test {

// Item tables and the mutant database empty, recorded draws and a log capture, all put back
// afterwards.
class MutantTest : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    MutantDatabase::Clear();
  }
  // The reverse order of SetUp: the database is emptied while the ItemTest state is still in
  // place.
  void TearDown() override {
    MutantDatabase::Clear();
    ItemTest::TearDown();
  }

  static MutantDefinition Mutant(std::string id, int minLocationLevel = 1) {
    MutantDefinition d;
    // Built before id is moved from on the next line; swapped, the name could lose its suffix.
    d.displayName = "_mutant_" + id;
    d.id = std::move(id);
    d.minLocationLevel = minLocationLevel;
    return d;
  }

  static std::shared_ptr<ClusteredScalingModel> Model(std::vector<ClusteredScalingModel::Cluster> clusters,
                                                      int levelOffset = 0, std::string name = "curve") {
    auto model = std::make_shared<ClusteredScalingModel>();
    model->name = std::move(name);
    model->levelOffset = levelOffset;
    model->clusters = std::move(clusters);
    return model;
  }

  static std::vector<std::string> IdsOf(const std::vector<const MutantDefinition*>& list) {
    std::vector<std::string> ids;
    for (const auto* d : list) ids.push_back(d->id);
    return ids;
  }
};

}  // namespace ash::test
