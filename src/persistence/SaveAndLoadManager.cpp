#include "persistence/SaveAndLoadManager.h"

#include <algorithm>
#include <exception>

#include "core/GameManager.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemUtils.h"
#include "persistence/CorruptFileKeeper.h"
#include "persistence/GameDataJson.h"
#include "persistence/PlayerSaveMapping.h"
#include "persistence/SaveBackups.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"
#include "world/MapManager.h"

namespace ash {

namespace {

constexpr std::string_view kLogTag = "[SaveAndLoadManager] ";

void BoundSlots(std::vector<ItemInstanceData>& items, std::string_view listPath) {
  const StatDescriptor* slot = ItemUtils::FindStat("Slot");
  auto bound = [&](auto& value, std::size_t index, std::string_view field) {
    const auto limited = std::clamp<std::decay_t<decltype(value)>>(value, -SaveAndLoadManager::kMaxSlotBonus,
                                                                   SaveAndLoadManager::kMaxSlotBonus);
    if (limited == value) return;
    Log::Warning(std::string(kLogTag) + std::string(listPath) + "[" + std::to_string(index) + "]." +
                 std::string(field) + ": " + FormatIndexed("{0}", {value}) + " is out of range; read as " +
                 FormatIndexed("{0}", {limited}));
    value = limited;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    ItemInstanceData& item = items[i];
    bound(item.rolledSlots, i, "rolledSlots");
    if (!slot) continue;
    for (RolledAffixData& affix : item.affixes) {
      const bool addsSlots = std::find(slot->AdditiveAffixKeys.begin(), slot->AdditiveAffixKeys.end(), affix.key) !=
                                 slot->AdditiveAffixKeys.end() ||
                             std::find(slot->MultiplicativeAffixKeys.begin(), slot->MultiplicativeAffixKeys.end(),
                                       affix.key) != slot->MultiplicativeAffixKeys.end();
      if (addsSlots) bound(affix.value, i, "affixes." + affix.key);
    }
  }
}

}  // namespace

void SaveAndLoadManager::Awake() {
  if (Instance && Instance != this) {
    GetScene()->Destroy(gameObject);
    return;
  }
  Instance = this;
  // Only this object survives a scene change, not the screen it was authored under.
  Scene* scene = GetScene();
  if (gameObject->Parent() != &scene->Root()) gameObject->SetParent(&scene->Root());
  gameObject->dontDestroyOnLoad = true;
  const DataStorage& storage = DataStorage::Instance();
  savePath = storage.Root().empty() ? std::string(kFileName) : (storage.Root() / std::string(kFileName)).string();
}

void SaveAndLoadManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// --- saving -------------------------------------------------------------------------------------

GameData SaveAndLoadManager::GatherGameData() {
  GameData data;
  GameManager* gm = GameManager::Instance;
  PlayerCharacter* player = gm ? gm->Player : nullptr;
  if (player) {
    data.playerData = PlayerSaveMapping::GetSaveData(*player);
    if (player->equipment) data.equipmentData = player->equipment->GetSaveData();
    if (player->inventory) data.inventoryData = player->inventory->GetSaveData();
  }
  if (gm && gm->Map) data.mapData = gm->Map->GetSaveData();
  return data;
}

bool SaveAndLoadManager::ClassStillToBeChosen() {
  const ClassManager* classes = ClassManager::Instance;
  return classes && classes->IsNewGame() && classes->selectionPanel && classes->selectionPanel->ActiveInHierarchy();
}

void SaveAndLoadManager::SaveGame() {
  try {
    // A save written now would be loaded next time as a game under way: the class choice, and
    // the starting kit that comes with it, would be skipped for good.
    if (ClassStillToBeChosen()) {
      Log::Info(std::string(kLogTag) + "Гру не збережено: клас персонажа ще не обрано.");
      return;
    }
    const GameData data = GatherGameData();
    if (!data.playerData) Log::Error("[Save] PlayerData is NULL");
    if (!data.inventoryData) Log::Error("[Save] InventoryData is NULL");
    if (!data.equipmentData) Log::Error("[Save] EquipmentData is NULL");
    if (!data.mapData) Log::Error("[Save] MapData is NULL");
    const std::string text = GameDataJson::Write(data);
    // The save it replaces (with its snapshot, not yet rewritten) joins the rotating backups.
    if (const auto previous = DataStorage::Instance().ReadAll(kFileName); previous && *previous != text)
      SaveBackups::KeepCurrent();
    // Atomic: on any failure the previous file stays whole (the storage logs the cause).
    if (!DataStorage::Instance().WriteAll(kFileName, text)) {
      Log::Error(FormatIndexed("[SaveAndLoadManager] Failed to save game: {0}", {"could not write " + savePath}));
    }
  } catch (const std::exception& e) {
    Log::Error(FormatIndexed("[SaveAndLoadManager] Failed to save game: {0}", {std::string(e.what())}));
  }
}

// --- loading ------------------------------------------------------------------------------------

void SaveAndLoadManager::BoundSlotBonuses(GameData& data) {
  if (data.inventoryData) BoundSlots(data.inventoryData->items, "inventoryData.items");
  if (data.equipmentData) BoundSlots(data.equipmentData->slots, "equipmentData.slots");
}

void SaveAndLoadManager::ApplyGameData(const GameData& data) {
  GameManager* gm = GameManager::Instance;
  PlayerCharacter* player = gm ? gm->Player : nullptr;
  // The player first, so that its location is found among the scene's locations; the equipment
  // before the backpack, which sizes itself from the "Slot" total the equipment gives.
  if (player) {
    PlayerSaveMapping::ApplySaveData(*player, data.playerData ? &*data.playerData : nullptr);
  } else {
    Log::Warning("[SaveAndLoadManager] Player is null, cannot load player data.");
  }
  if (player && player->equipment) {
    player->equipment->ApplySaveData(data.equipmentData ? &*data.equipmentData : nullptr);
  } else {
    Log::Warning("[SaveAndLoadManager] Equipment is null, cannot load equipment.");
  }
  if (player && player->inventory) {
    player->inventory->ApplySaveData(data.inventoryData ? &*data.inventoryData : nullptr);
  } else {
    Log::Warning("[SaveAndLoadManager] Inventory is null, cannot load inventory.");
  }
  if (gm && gm->Map) {
    gm->Map->ApplySaveData(data.mapData ? &*data.mapData : nullptr);
  } else {
    Log::Warning("[SaveAndLoadManager] Map is null, cannot load map data.");
  }
}

void SaveAndLoadManager::LoadGame() {
  saveLoaded = false;
  DataStorage& storage = DataStorage::Instance();
  if (storage.Root().empty() || !storage.Exists(kFileName)) {
    Log::Warning("[SaveAndLoadManager] No save file found!");
    return;
  }
  try {
    const std::optional<std::string> text = storage.ReadAll(kFileName);
    if (!text) {
      // The storage has logged why; the content may be fine, so it is left where it is.
      Log::Error("[SaveAndLoadManager] Failed to load save: could not read " + savePath);
      return;
    }
    GameDataJson::ReadResult read = GameDataJson::Read(*text);
    for (const std::string& note : read.notes) Log::Warning(std::string(kLogTag) + note);
    switch (read.outcome) {
      case GameDataJson::ReadResult::Outcome::Unreadable:
        Log::Error("[SaveAndLoadManager] Failed to load save: " + read.error);
        KeepUnreadableFile();
        return;
      case GameDataJson::ReadResult::Outcome::NoRecord:
        Log::Error("[SaveAndLoadManager] Failed to parse save file!");
        KeepUnreadableFile();
        return;
      case GameDataJson::ReadResult::Outcome::Read:
        break;
    }
    BoundSlotBonuses(*read.data);
    saveLoaded = true;
    ApplyGameData(*read.data);
    Log::Info("[SaveAndLoadManager] Game loaded.");
  } catch (const std::exception& e) {
    Log::Error("[SaveAndLoadManager] Failed to load save: " + std::string(e.what()));
  }
}

void SaveAndLoadManager::KeepUnreadableFile() {
  const std::optional<std::string> aside = CorruptFileKeeper::MoveAside(kFileName);
  if (!aside) {
    Log::Error(std::string(kLogTag) + "Не вдалося відкласти нечитабельний файл збереження " + savePath +
               "; наступне збереження його замінить.");
    return;
  }
  keptUnreadableSave = true;
  Log::Warning(std::string(kLogTag) +
               "Нечитабельний файл збереження відкладено: " + (DataStorage::Instance().Root() / *aside).string());
  GameNotifier::ShowMessage(Localization::GetLocalisedValue("_save_unreadable_kept"));
}

void SaveAndLoadManager::DeleteSave() {
  DataStorage& storage = DataStorage::Instance();
  if (storage.Root().empty() || !storage.Exists(kFileName)) return;
  if (storage.Delete(kFileName)) Log::Info("[SaveAndLoadManager] Save deleted.");
}

}  // namespace ash
