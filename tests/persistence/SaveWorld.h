#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "persistence/ExplorationQuickSave.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/DataStorage.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/GameReset.h"
#include "support/SceneBuilder.h"
#include "world/ExplorationManager.h"
#include "world/Location.h"
#include "world/MapComponents.h"
#include "world/MapManager.h"
#include "world/WorldComponents.h"

namespace ash::test {

// A small game with everything the save file holds: the hub, the save manager, the banner, the
// shipped item definitions, a player with a backpack of four base slots and the equipment, a map
// of three places and the exploration manager. Objects can be left out to see what a missing
// owner does.
struct WorldParts {
  bool player = true;
  bool backpack = true;
  bool equipment = true;
  bool map = true;
  bool saveManager = true;
};

class SaveWorld : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterWorldComponents();
    RegisterMapComponents();
  }

  // Builds the world and runs its first frame, in which the game manager loads the save.
  void Build(WorldParts parts = {}) {
    std::string children = R"({"name":"Hub","GameManager":{}},
      {"name":"Banner","FadeGroup":{"alpha":0},"GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Items","ItemRegistry":{}},
      {"name":"Exploration","ExplorationManager":{}})";
    if (parts.saveManager) children += R"(,{"name":"Saves","SaveAndLoadManager":{}})";
    if (parts.player) {
      std::string below;
      if (parts.backpack) below += R"({"name":"Backpack","Inventory":{"baseSlotCount":4}})";
      if (parts.equipment)
        below += std::string(below.empty() ? "" : ",") + R"({"name":"Equipment","EquipmentContainer":{}})";
      children += R"(,{"name":"Player","PlayerCharacter":{"characterName":"Scene Walker","playerClass":"Stalker",
        "currentHealth":90,"currentStamina":40,"currentMoney":100,"currentRadiation":0,
        "baseStats":{"maxHealth":100,"maxStamina":50,"damage":4},"startingLocation":1},"children":[)" +
                  below + "]}";
    }
    if (parts.map) {
      children += R"(,{"name":"Map","MapManager":{"locations":[
        {"id":1,"locationName":"_ui_hub_map","subLocationName":"_ui_hub_map"},
        {"name":"Second","id":2,"subLocationName":"_ui_hub_map"},
        {"name":"Third","id":3,"subLocationName":"_ui_hub_map"}]}})";
    }
    BuildLayout(GetScene(), R"({"name":"World","children":[)" + children + "]}");
    Frames(1);
    gm = GameManager::Instance;
    player = gm ? gm->Player : nullptr;
    map = gm ? gm->Map : nullptr;
    exploration = gm ? gm->Exploration : nullptr;
  }

  // Ends this run of the game the way the app does (no save), and starts a new engine on the
  // same data folder.
  void Restart(WorldParts parts = {}) {
    driver.reset();
    engine.reset();
    ResetGameState();
    log->Clear();
    engine = std::make_unique<Engine>();
    driver = std::make_unique<ScriptDriver>(*engine);
    driver->outputFolder = dataDir.Path().string();
    Build(parts);
  }

  // An item of a shipped definition with every field from the record.
  static std::unique_ptr<ItemInstance> Item(const ItemInstanceData& record) {
    const ItemBase* definition = ItemDatabase::GetById(record.baseDataId);
    EXPECT_NE(definition, nullptr) << record.baseDataId;
    auto item = std::make_unique<ItemInstance>(definition);
    item->ApplySaveData(record);
    return item;
  }
  static ItemInstanceData Record(const std::string& id, int level) {
    ItemInstanceData d;
    d.baseDataId = id;
    d.itemLvl = level;
    return d;
  }

  Location* At(int id) const {
    for (Location* loc : map->locations) {
      if (loc && loc->id == id) return loc;
    }
    return nullptr;
  }

  // The definition ids of the backpack, slot by slot; "_" for an empty slot.
  std::vector<std::string> Backpack() const {
    std::vector<std::string> out;
    for (const auto& slot : player->inventory->items)
      out.push_back(slot && slot->baseData ? slot->baseData->uniqueId : "_");
    return out;
  }
  std::vector<std::string> Worn() const {
    std::vector<std::string> out;
    for (const auto& slot : player->equipment->slots)
      out.push_back(slot && slot->baseData ? slot->baseData->uniqueId : "_");
    return out;
  }

  // Each look at the files waits for the save writer first, as the game does before it reads them.
  [[nodiscard]] bool SaveExists() const {
    SaveAndLoadManager::FlushWrites();
    return std::filesystem::exists(dataDir / "save.json");
  }
  [[nodiscard]] bool SnapshotExists() const {
    SaveAndLoadManager::FlushWrites();
    return std::filesystem::exists(dataDir / "exploration_state.json");
  }
  [[nodiscard]] std::string SaveText() const {
    SaveAndLoadManager::FlushWrites();
    return dataDir.Read("save.json");
  }
  // Files of the data folder whose names start with the prefix, sorted.
  [[nodiscard]] std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    SaveAndLoadManager::FlushWrites();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  GameManager* gm = nullptr;
  PlayerCharacter* player = nullptr;
  MapManager* map = nullptr;
  ExplorationManager* exploration = nullptr;
};

}  // namespace ash::test
