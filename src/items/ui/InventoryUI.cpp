/*
 * Shows a backpack through a pool of reused cells and the equipment through a fixed list of cells,
 * one per container index. Awake resolves the objects named in the settings, OnEnable connects the
 * change signals and draws, and Start binds the equipment cells to their container. RefreshUI
 * sizes the pool to the visible window and rebinds each cell; LateUpdate calls it again when
 * scrolling or a changed entry count moves that window. The last drawn window, kept in `shown`, is
 * what LateUpdate compares against.
 */
#include "items/ui/InventoryUI.h"

#include "core/GameContext.h"
#include "items/EquipmentContainer.h"
#include "items/EquipmentSlotType.h"
#include "items/Inventory.h"
#include "items/ui/ItemSlotUI.h"
#include "items/ui/RarityProgressUI.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/PlayerCharacter.h"

namespace ash {

// Each present setting is passed as the fallback for its own key.
void InventoryUI::Configure(const LayoutNode& node) {
  settings.slotTemplateName = layout::String(node, "slotTemplate", settings.slotTemplateName);
  settings.slotParentName = layout::String(node, "slotParent", settings.slotParentName);
  settings.rarityButtonName = layout::String(node, "rarityButton", settings.rarityButtonName);
  settings.rarityPanelName = layout::String(node, "rarityProgressUI", settings.rarityPanelName);
  settings.equipmentSlotNames = layout::Strings(node, "equipmentSlots", settings.equipmentSlotNames);
}

void InventoryUI::Awake() {
  // References set beforehand are kept; only the unset ones are filled from the player.
  if (!character) character = GameContext::Take(&GameContext::Player, KindName());
  if (character) {
    if (!inventory) inventory = character->inventory;
    if (!equipmentContainer) equipmentContainer = character->equipment;
  }
  slotTemplate = gameObject->FindDescendant(settings.slotTemplateName);
  slotParent = gameObject->FindDescendant(settings.slotParentName);
  equipmentSlots.clear();
  for (const std::string& name : settings.equipmentSlotNames) {
    GameObject* cell = name.empty() ? nullptr : gameObject->FindDescendant(name);
    // A missing cell still takes its place as null, because the position in this list is the
    // equipment index: if the second of three names is not found, the third must stay at index 2.
    equipmentSlots.push_back(cell ? cell->GetComponent<ItemSlotUI>() : nullptr);
    if (!equipmentSlots.back()) Log::Error("[InventoryUI] Немає клітинки спорядження " + name);
  }
  if (static_cast<int>(equipmentSlots.size()) != EquipmentSlotIndexMap::SlotCount) {
    Log::Error(FormatIndexed("[InventoryUI] Клітинок спорядження {0}, а позицій {1}.",
                             {static_cast<int>(equipmentSlots.size()), EquipmentSlotIndexMap::SlotCount}));
  }
  // The panel is looked up from the scene root, so it may sit outside this screen, while the
  // button must be a descendant.
  if (GameObject* panel = GetScene()->Root().FindDescendant(settings.rarityPanelName)) {
    rarityProgressUI = panel->GetComponent<RarityProgressUI>();
  }
  if (GameObject* button = gameObject->FindDescendant(settings.rarityButtonName)) {
    if (auto* b = button->GetComponent<Button>()) rarityClick = b->onClick.Connect([this] { ShowRarityStatistics(); });
  }
}

void InventoryUI::OnEnable() {
  // Subscribed only while visible; a hidden screen does not redraw.
  if (inventory) inventoryChanged = inventory->OnInventoryChanged.Connect([this] { RefreshUI(); });
  if (equipmentContainer)
    equipmentChanged = equipmentContainer->OnEquipmentChanged.Connect([this] { RefreshEquipmentUI(); });
  // Changes made while hidden raised no redraw here, so the screen catches up as it is shown.
  RefreshUI();
}

void InventoryUI::OnDisable() {
  inventoryChanged.Disconnect();
  equipmentChanged.Disconnect();
}

void InventoryUI::Start() {
  for (int i = 0; i < static_cast<int>(equipmentSlots.size()); ++i) {
    ItemSlotUI* cell = equipmentSlots[static_cast<std::size_t>(i)];
    if (!cell) continue;
    // Equipment cells get their container and index just here; later refreshes only replace the
    // item shown.
    cell->Initialize(equipmentContainer, i);
    cell->Setup(equipmentContainer ? equipmentContainer->GetItem(i) : nullptr);
  }
}

GridLayoutGroup::Window InventoryUI::ShownWindow(int entries) const {
  // Only the rows the scroll view shows have cells: a backpack of thousands would otherwise lay
  // out, check and keep thousands of cells every frame.
  auto* grid = slotParent ? slotParent->GetComponent<GridLayoutGroup>() : nullptr;
  // Without a grid the window covers all entries, so each one gets a cell.
  return grid ? grid->ScrolledWindow(entries) : GridLayoutGroup::Window{0, entries};
}

void InventoryUI::RefreshUI() {
  // Cells are kept and rebound rather than made anew: every change (several per drop) would
  // otherwise rebuild the whole list, and the cell under a finger that is dragging would be
  // destroyed, taking the drag with it.
  Scene* scene = GetScene();
  // The loops below dereference the inventory, template and parent, so if one is missing the count
  // is zero.
  const int count = inventory && slotTemplate && slotParent ? inventory->SlotCount() : 0;
  const GridLayoutGroup::Window window = ShownWindow(count);
  if (auto* grid = slotParent ? slotParent->GetComponent<GridLayoutGroup>() : nullptr) {
    // The grid is given the full entry count and the first shown index, since its cells stand for
    // just part of the list.
    grid->virtualCount = count;
    grid->firstIndex = window.first;
  }
  // Surplus cells go from the back, leaving the earlier ones alive to be rebound.
  while (static_cast<int>(activeSlots.size()) > window.count) {
    ItemSlotUI* cell = activeSlots.back();
    activeSlots.pop_back();
    if (scene && cell && cell->gameObject) scene->Destroy(cell->gameObject);
  }
  while (static_cast<int>(activeSlots.size()) < window.count) {
    GameObject* copy = Layout::Instantiate(*slotTemplate, *slotParent);
    copy->SetActive(true);
    auto* cell = copy->GetComponent<ItemSlotUI>();
    if (!cell) {
      Log::Error("[InventoryUI] Шаблон клітинки без ItemSlotUI.");
      if (scene) scene->Destroy(copy);
      // The pool did not grow, so going on would repeat this loop forever.
      break;
    }
    activeSlots.push_back(cell);
  }
  const int capacity = inventory ? inventory->UpdateSlotCount() : 0;
  for (int i = 0; i < static_cast<int>(activeSlots.size()); ++i) {
    ItemSlotUI* cell = activeSlots[static_cast<std::size_t>(i)];
    // Cell i shows the entry i places into the window: with the window starting at 40, cell 3
    // shows entry 43.
    const int entry = window.first + i;
    // Named after the entry it shows, so a path names an entry whichever cell shows it.
    cell->gameObject->name = "Slot_" + std::to_string(entry);
    cell->Initialize(inventory, entry);
    cell->Setup(inventory->GetItem(entry));
    // Entries past the capacity are still listed but marked: with 23 entries and capacity 20,
    // those are 20, 21 and 22.
    cell->SetOverflow(entry >= capacity);
  }
  // Recorded even if the pool fell short, so LateUpdate does not redraw every frame over a bad
  // template.
  shown = window;
  RefreshEquipmentUI();
}

void InventoryUI::LateUpdate() {
  // A scroll moves the shown rows: the cells are bound to the entries that came into view.
  if (!inventory || !slotTemplate || !slotParent) return;
  const GridLayoutGroup::Window window = ShownWindow(inventory->SlotCount());
  // The count is compared as well as the start, since a resized view can show more rows from the
  // same first entry.
  if (window.first != shown.first || window.count != shown.count) RefreshUI();
}

// Relies on the index order built in Awake; without a container each cell is set up with a null
// item.
void InventoryUI::RefreshEquipmentUI() {
  for (int i = 0; i < static_cast<int>(equipmentSlots.size()); ++i) {
    if (ItemSlotUI* cell = equipmentSlots[static_cast<std::size_t>(i)])
      cell->Setup(equipmentContainer ? equipmentContainer->GetItem(i) : nullptr);
  }
}

void InventoryUI::ShowRarityStatistics() {
  if (!rarityProgressUI) {
    Log::Error("RarityProgressUI не призначено в інспекторі!");
    return;
  }
  // With no character the panel opens at rarity 0.
  rarityProgressUI->Open(character ? character->TotalStats().Rarity : 0.0f);
}

}  // namespace ash
