// The save file of the running game: handing saves to the writer, loading them back.
// Sections: saving, loading.
#include "persistence/SaveAndLoadManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <system_error>

#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemUtils.h"
#include "persistence/ExplorationQuickSave.h"
#include "persistence/GameDataJson.h"
#include "persistence/PlayerSaveMapping.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveRanges.h"
#include "platform/io/CorruptFileKeeper.h"
#include "platform/io/DataStorage.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "player/ClassManager.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerClass.h"
#include "world/Location.h"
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

void SaveAndLoadManager::Update() { TakeOutcomes(); }

void SaveAndLoadManager::OnDestroy() {
  if (Instance != this) return;
  // Whatever was handed on is finished first; nobody is left to take in how it went.
  own.writer.reset();
  Instance = nullptr;
}

// --- saving -------------------------------------------------------------------------------------

GameData SaveAndLoadManager::GatherGameData() {
  GameData data;
  // Quiet: the save names a missing owner in lines of its own ("[Save] PlayerData is NULL").
  PlayerCharacter* player = GameContext::Take(&GameContext::Player, StaticKind, Need::Optional);
  if (player) {
    data.playerData = PlayerSaveMapping::GetSaveData(*player);
    if (player->equipment) data.equipmentData = player->equipment->GetSaveData();
    if (player->inventory) data.inventoryData = player->inventory->GetSaveData();
  }
  if (const MapManager* map = GameContext::Take(&GameContext::Map, StaticKind, Need::Optional))
    data.mapData = map->GetSaveData();
  return data;
}

bool SaveAndLoadManager::ClassStillToBeChosen() {
  const ClassManager* classes = ClassManager::Instance;
  return classes && classes->IsNewGame() && classes->selectionPanel && classes->selectionPanel->ActiveInHierarchy();
}

std::string SaveAndLoadManager::ContentMark(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

bool SaveAndLoadManager::Save(bool onlyIfChanged, bool wait, const ExplorationManagerState* exploration) {
  try {
    // A save written now would be loaded next time as a game under way: the class choice, and
    // the starting kit that comes with it, would be skipped for good.
    if (ClassStillToBeChosen()) {
      Log::Info(std::string(kLogTag) + "Гру не збережено: клас персонажа ще не обрано.");
      return false;
    }
    // The file in the way could be neither read nor moved: writing would destroy it.
    if (savesBlocked) return false;
    // A save that waits is compared with what is on disk, not with what is still on its way.
    if (wait) {
      Flush();
    } else {
      TakeOutcomes();
    }
    // The frame pays only for this copy of the records; the text, the comparison and the
    // writes are the writer's.
    SaveWrite write;
    write.data = GatherGameData();
    if (!write.data.playerData) Log::Error("[Save] PlayerData is NULL");
    if (!write.data.inventoryData) Log::Error("[Save] InventoryData is NULL");
    if (!write.data.equipmentData) Log::Error("[Save] EquipmentData is NULL");
    if (!write.data.mapData) Log::Error("[Save] MapData is NULL");
    PutBackUnresolved(write.data);
    write.onlyIfChanged = onlyIfChanged && !savesFailing;
    if (exploration) write.exploration = *exploration;
    handedOn = Writer().Submit(std::move(write));
    if (!wait) return true;
    Flush();
    return lastSaveOk;
  } catch (const std::exception& e) {
    Log::Error(FormatIndexed("[SaveAndLoadManager] Failed to save game: {0}", {std::string(e.what())}));
    ReportWrite(false);
    return false;
  }
}

void SaveAndLoadManager::Flush() {
  if (!own.writer) return;
  own.writer->Flush();
  TakeOutcomes();
}

void SaveAndLoadManager::FlushWrites() {
  if (Instance) Instance->Flush();
}

void SaveAndLoadManager::TakeOutcomes() {
  if (!own.writer) return;
  for (SaveWriteOutcome& outcome : own.writer->TakeOutcomes()) {
    Log::Replay(outcome.log);
    if (outcome.saveOk) {
      mark = outcome.saveMark;
      written = std::max(written, outcome.serial);
    }
    lastSaveOk = outcome.saveOk;
    ReportWrite(outcome.saveOk);
    if (outcome.saveWritten) SaveBackups::OnChanged.Raise();  // the write may have rotated the backups
  }
}

SaveWriter& SaveAndLoadManager::Writer() {
  if (!own.writer) own.writer = std::make_unique<SaveWriter>();
  return *own.writer;
}

// A failure is logged once however often it repeats; the warning stays until a write succeeds.
void SaveAndLoadManager::ReportWrite(bool ok) {
  if (ok == !savesFailing) return;
  savesFailing = !ok;
  if (ok) {
    Log::Info(std::string(kLogTag) + "Saving works again: " + savePath);
  } else {
    Log::Error(FormatIndexed("[SaveAndLoadManager] Failed to save game: {0}", {"could not write " + savePath}));
  }
  OnSaveStatusChanged.Raise();
}

void SaveAndLoadManager::KeepUnresolved(const GameData& data) {
  unresolvedBackpack.clear();
  unresolvedEquipment.clear();
  unresolvedLocations.clear();
  unresolvedClassKey.clear();
  const auto unknownItems = [](const std::vector<ItemInstanceData>& items, auto& out) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!items[i].baseDataId.empty() && !ItemDatabase::GetById(items[i].baseDataId)) out.emplace_back(i, items[i]);
    }
  };
  if (data.inventoryData) unknownItems(data.inventoryData->items, unresolvedBackpack);
  if (data.equipmentData) unknownItems(data.equipmentData->slots, unresolvedEquipment);
  // Looked up quietly: the map's own look-up warns, and it will when the records are applied.
  const MapManager* map = GameContext::Take(&GameContext::Map, StaticKind, Need::Optional);
  if (data.mapData && map) {
    for (const LocationData& location : data.mapData->locations) {
      const bool known = std::any_of(map->locations.begin(), map->locations.end(),
                                     [&](const Location* place) { return place && place->id == location.id; });
      if (!known) unresolvedLocations.push_back(location);
    }
  }
  if (data.playerData && !data.playerData->playerClassKey.empty() && !ParsePlayerClass(data.playerData->playerClassKey))
    unresolvedClassKey = data.playerData->playerClassKey;
  const std::size_t count = unresolvedBackpack.size() + unresolvedEquipment.size() + unresolvedLocations.size() +
                            (unresolvedClassKey.empty() ? 0 : 1);
  if (count > 0)
    Log::Warning(std::string(kLogTag) + std::to_string(count) +
                 " records of the save are unknown to this install; they are kept in the save unchanged");
}

// Each unresolved item goes back where it was when that place is still empty, else into the first
// empty backpack slot, else past the end of the backpack (which keeps items past its capacity).
void SaveAndLoadManager::PutBackUnresolved(GameData& data) const {
  if (!unresolvedBackpack.empty() || !unresolvedEquipment.empty()) {
    auto& backpack = data.inventoryData.emplace(data.inventoryData.value_or(InventoryData{})).items;
    auto& equipment = data.equipmentData.emplace(data.equipmentData.value_or(EquipmentData{})).slots;
    const auto intoBackpack = [&](const ItemInstanceData& record) {
      auto empty = std::find_if(backpack.begin(), backpack.end(),
                                [](const ItemInstanceData& item) { return item.baseDataId.empty(); });
      if (empty != backpack.end()) {
        *empty = record;
      } else {
        backpack.push_back(record);
      }
    };
    for (const auto& [index, record] : unresolvedEquipment) {
      if (index < equipment.size() && equipment[index].baseDataId.empty()) {
        equipment[index] = record;
      } else {
        intoBackpack(record);
      }
    }
    for (const auto& [index, record] : unresolvedBackpack) {
      if (index < backpack.size() && backpack[index].baseDataId.empty()) {
        backpack[index] = record;
      } else {
        intoBackpack(record);
      }
    }
  }
  if (!unresolvedLocations.empty()) {
    auto& locations = data.mapData.emplace(data.mapData.value_or(MapData{})).locations;
    for (const LocationData& record : unresolvedLocations) {
      const bool present = std::any_of(locations.begin(), locations.end(),
                                       [&](const LocationData& location) { return location.id == record.id; });
      if (!present) locations.push_back(record);
    }
  }
  if (!unresolvedClassKey.empty() && data.playerData) data.playerData->playerClassKey = unresolvedClassKey;
}

// --- loading ------------------------------------------------------------------------------------

void SaveAndLoadManager::BoundSlotBonuses(GameData& data) {
  if (data.inventoryData) BoundSlots(data.inventoryData->items, "inventoryData.items");
  if (data.equipmentData) BoundSlots(data.equipmentData->slots, "equipmentData.slots");
}

void SaveAndLoadManager::ApplyPlayerAndEquipment(const GameData& data) {
  // Quiet: each missing owner is warned about below.
  PlayerCharacter* player = GameContext::Take(&GameContext::Player, StaticKind, Need::Optional);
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
}

void SaveAndLoadManager::ApplyMap(const GameData& data) {
  if (MapManager* map = GameContext::Take(&GameContext::Map, StaticKind, Need::Optional)) {
    map->ApplySaveData(data.mapData ? &*data.mapData : nullptr);
  } else {
    Log::Warning("[SaveAndLoadManager] Map is null, cannot load map data.");
  }
}

SaveAndLoadManager::SaveRead SaveAndLoadManager::ReadSave() {
  SaveRead out;
  LogDeferral deferral;
  DataStorage& storage = DataStorage::Instance();
  out.identity = storage.Identity(kFileName);
  try {
    if (storage.Root().empty() || !storage.Occupied(kFileName)) {
      out.kind = SaveRead::Kind::NoFile;
    } else if (auto text = storage.ReadAll(kFileName, kMaxFileBytes); !text) {
      // Something is there: what cannot be read (a folder, a pipe, no permission, too large) is
      // treated like a damaged file, so that no save can replace it.
      out.kind = SaveRead::Kind::CouldNotRead;
    } else {
      out.read = GameDataJson::Read(*text);
      if (out.read.outcome == GameDataJson::ReadResult::Outcome::Read) {
        BoundSlotBonuses(*out.read.data);
        SaveRanges::Bound(*out.read.data, out.bounded);
        out.mark = ContentMark(*text);
      }
      out.text = std::move(*text);
      out.kind = SaveRead::Kind::Parsed;
    }
  } catch (const std::exception& e) {
    out.kind = SaveRead::Kind::Failed;
    out.error = e.what();
  }
  out.log = deferral.Take();
  return out;
}

void SaveAndLoadManager::ReadAhead() {
#ifndef ASH_WEB
  if (readAhead.valid()) return;
  try {
    readAhead = std::async(std::launch::async, [] { return ReadSave(); });
  } catch (const std::system_error&) {
    // No thread to be had: the game scene reads the file itself.
  }
#endif
}

void SaveAndLoadManager::DropReadAhead() {
#ifndef ASH_WEB
  if (readAhead.valid()) readAhead.get();
#endif
}

bool SaveAndLoadManager::TakeRead(SaveRead& read) {
  Log::Replay(read.log);
  switch (read.kind) {
    case SaveRead::Kind::NoFile:
      Log::Warning("[SaveAndLoadManager] No save file found!");
      return false;
    case SaveRead::Kind::CouldNotRead:
      Log::Error("[SaveAndLoadManager] Failed to load save: could not read " + savePath);
      KeepUnreadableFile();
      return false;
    case SaveRead::Kind::Failed:
      Log::Error("[SaveAndLoadManager] Failed to load save: " + read.error);
      return false;
    case SaveRead::Kind::Parsed:
      break;
  }
  for (const std::string& note : read.read.notes) Log::Warning(std::string(kLogTag) + note);
  switch (read.read.outcome) {
    case GameDataJson::ReadResult::Outcome::Unreadable:
      Log::Error("[SaveAndLoadManager] Failed to load save: " + read.read.error);
      KeepUnreadableFile();
      return false;
    case GameDataJson::ReadResult::Outcome::NoRecord:
      Log::Error("[SaveAndLoadManager] Failed to parse save file!");
      KeepUnreadableFile();
      return false;
    case GameDataJson::ReadResult::Outcome::Read:
      break;
  }
  for (const std::string& note : read.bounded) Log::Warning(std::string(kLogTag) + note);
  KeepUnresolved(*read.read.data);
  mark = read.mark;
  Writer().KnowLoaded(std::move(read.text), read.mark);
  saveLoaded = true;
  return true;
}

void SaveAndLoadManager::LoadGame() {
  StartLoading(false);
  while (!ContinueLoading(std::numeric_limits<std::size_t>::max())) {
  }
}

void SaveAndLoadManager::StartLoading(bool useReadAhead) {
  Flush();
  saveLoaded = false;
  loading = LoadState{};
  loading.active = true;
  // The read ahead began with the switch that loaded this scene and is done by now, unless the
  // parse took longer than the switch's cover: this frame waits for the rest.
#ifndef ASH_WEB
  if (useReadAhead && readAhead.valid()) {
    loading.read = readAhead.get();
    // Read ahead of a file that has changed since (or is gone): read it again, now.
    if (loading.read.identity != DataStorage::Instance().Identity(kFileName)) loading.read = ReadSave();
    return;
  }
#endif
  (void)useReadAhead;
  DropReadAhead();
  loading.read = ReadSave();
}

bool SaveAndLoadManager::ContinueLoading(std::size_t items) {
  if (!loading.active) return true;
  try {
    if (loading.step == LoadState::Step::Read) {
      if (!TakeRead(loading.read)) {
        loading.active = false;
        return true;
      }
      loading.step = LoadState::Step::Backpack;
      // The player first, so that its location is found among the scene's locations; the
      // equipment before the backpack, which sizes itself from the "Slot" total the equipment
      // gives.
      ApplyPlayerAndEquipment(*loading.read.read.data);
    }
    const GameData& data = *loading.read.read.data;
    if (loading.step == LoadState::Step::Backpack) {
      PlayerCharacter* player = GameContext::Take(&GameContext::Player, StaticKind, Need::Optional);
      const std::size_t total = data.inventoryData ? data.inventoryData->items.size() : 0;
      if (player && player->inventory && data.inventoryData) {
        loading.nextItem = player->inventory->ApplySaveDataPart(*data.inventoryData, loading.nextItem, items);
        if (loading.nextItem < total) return false;
      } else if (!player || !player->inventory) {
        Log::Warning("[SaveAndLoadManager] Inventory is null, cannot load inventory.");
      }
      loading.step = LoadState::Step::Map;
    }
    ApplyMap(data);
    Log::Info("[SaveAndLoadManager] Game loaded.");
  } catch (const std::exception& e) {
    Log::Error("[SaveAndLoadManager] Failed to load save: " + std::string(e.what()));
  }
  loading.active = false;
  loading.read = {};
  return true;
}

float SaveAndLoadManager::LoadProgress() const {
  if (!loading.active) return 1.0f;
  if (loading.step == LoadState::Step::Read) return 0.0f;
  const auto& inventory = loading.read.read.data->inventoryData;
  const std::size_t total = inventory ? inventory->items.size() : 0;
  // The items put back are what takes frames.
  return total == 0 ? 1.0f : static_cast<float>(loading.nextItem) / static_cast<float>(total);
}

void SaveAndLoadManager::KeepUnreadableFile() {
  const std::optional<std::string> aside = CorruptFileKeeper::MoveAside(kFileName);
  if (!aside) {
    savesBlocked = true;
    Log::Error(std::string(kLogTag) + "Не вдалося відкласти нечитабельний файл збереження " + savePath +
               "; цієї сесії гру не буде збережено.");
    GameNotifier::ShowMessage(LocalText::Of("_save_blocked"));
    OnSaveStatusChanged.Raise();
    return;
  }
  keptUnreadableSave = true;
  Log::Warning(std::string(kLogTag) +
               "Нечитабельний файл збереження відкладено: " + (DataStorage::Instance().Root() / *aside).string());
  GameNotifier::ShowMessage(LocalText::Of("_save_unreadable_kept"));
}

void SaveAndLoadManager::DeleteSave() {
  Flush();
  DataStorage& storage = DataStorage::Instance();
  if (storage.Root().empty() || !storage.Exists(kFileName)) return;
  if (storage.Delete(kFileName)) Log::Info("[SaveAndLoadManager] Save deleted.");
}

}  // namespace ash
