/*
 * Loads the class records, indexes them by class and hands a chosen class with its starting items
 * to the player. Awake reads the settings, so Configure has to run before it to have an effect.
 * From then on lookups go through the map, and the game-loaded signal decides whether the
 * selection screen opens. Applying a class also ends the "new game" state that the signal handler
 * tests.
 */
#include "player/ClassManager.h"

#include "core/ExecutionOrder.h"
#include "core/GameContext.h"
#include "items/Inventory.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCharacter.h"

namespace ash {

void ClassManager::Configure(const LayoutNode& node) {
  settings.folder = layout::String(node, "folder", settings.folder);
  settings.selectionPanelName = layout::String(node, "selectionPanel", settings.selectionPanelName);
}

int ClassManager::ExecutionOrder() const { return ExecutionOrder::Default + 10; }

void ClassManager::Awake() {
  // A second manager destroys its own object and returns before it loads or connects anything, so
  // the first one keeps its place and its subscription.
  if (Instance && Instance != this) {
    GetScene()->Destroy(gameObject);
    return;
  }
  Instance = this;
  if (!settings.folder.empty()) classDefinitions = PlayerClassData::LoadFolder(settings.folder);
  BuildClassInfoDict();
  // A panel that code has already assigned wins over the lookup by name.
  if (!selectionPanel && !settings.selectionPanelName.empty())
    selectionPanel = gameObject->FindDescendant(settings.selectionPanelName);
  gameLoaded = GameContext::OnGameLoaded.Connect([this] { OnGameLoaded(); });
}

void ClassManager::OnDestroy() {
  gameLoaded.Disconnect();  // the signal is static and outlives the scene
  // A destroyed duplicate must not clear the pointer, which still belongs to the first manager.
  if (Instance == this) Instance = nullptr;
}

void ClassManager::BuildClassInfoDict() {
  classInfoDict.clear();
  for (const auto& info : classDefinitions) classInfoDict[info.playerClass] = info;
}

// The pointer leads into the map's own storage: BuildClassInfoDict clears the map and so
// invalidates it.
const PlayerClassInfo* ClassManager::GetClassInfo(PlayerClass cls) const {
  auto it = classInfoDict.find(cls);
  return it == classInfoDict.end() ? nullptr : &it->second;
}

void ClassManager::ApplyClassToPlayer(PlayerCharacter* player, PlayerClass selectedClass) {
  const PlayerClassInfo* info = GetClassInfo(selectedClass);
  if (!info || !player) return;
  player->playerClass = selectedClass;
  // Set before the backpack check: a player without a backpack has still chosen, and IsNewGame
  // turns false.
  classChosen = true;
  if (!player->inventory) {
    Log::Warning("[ClassManager] У гравця немає рюкзака: стартові предмети класу " +
                 std::string(PlayerClassName(selectedClass)) + " не видано.");
    return;
  }
  for (const ItemBase* definition : info->startingItems) {
    if (!definition) continue;
    auto item = std::make_unique<ItemInstance>(definition);
    if (!player->inventory->TryAddItem(item) && item) {
      Log::Warning("[ClassManager] Рюкзак не прийняв стартовий предмет " + definition->uniqueId +
                   "; він чекає на місце.");
      undeliveredItems.push_back(std::move(item));
    }
  }
}

bool ClassManager::IsNewGame() const {
  const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  // Without a save manager nothing can have been loaded, so classChosen alone decides.
  return !classChosen && !(saves && saves->IsSaveLoaded());
}

void ClassManager::ShowClassSelection() {
  if (!selectionPanel) {
    Log::Warning("[ClassManager] Немає екрана вибору класу: " + settings.selectionPanelName);
    return;
  }
  selectionPanel->SetActive(true);
}

void ClassManager::OnGameLoaded() {
  if (IsNewGame()) ShowClassSelection();
}

}  // namespace ash
