#include "items/ui/DragController.h"

#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "items/EquipmentContainer.h"
#include "items/Inventory.h"
#include "platform/Engine.h"
#include "platform/Invariant.h"
#include "platform/io/Log.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFormat.h"

namespace ash {

namespace {

std::string ItemText(const ItemInstance* item) {
  if (!item) return "null";
  return item->baseData ? item->baseData->uniqueId : std::string("?");
}

std::string ContainerText(const IItemContainer* container) {
  if (!container) return "null";
  const auto* component = dynamic_cast<const Component*>(container);
  if (component && component->gameObject) return component->gameObject->name;
  return component ? std::string(component->KindName()) : std::string("?");
}

void PlayInteract() {
  if (AudioManager::Instance) AudioManager::Instance->Play("Interact");
}

bool Within(const IItemContainer& container, int index) { return index >= 0 && index < container.SlotCount(); }

// Into `to`'s first free place. Every move below hands a container no more items than it gave,
// or fills a slot that held nothing, so a backpack at its bound always has that place; were it
// refused all the same, the item goes back to the other side rather than being lost.
void AddBack(IItemContainer& to, std::unique_ptr<ItemInstance> item, IItemContainer& other) {
  if (!item || to.TryAddItem(item)) return;
  ASH_INVARIANT(!item, "a drop never hands a container more items than it has room for");
  if (other.TryAddItem(item)) return;
  Log::Error("[TryDrop] Немає місця для предмета " + ItemText(item.get()) + "; предмет втрачено.");
}

// The move of a dropped item whose every placement has been allowed. Each take and put raises
// the container's change notice, so views, totals and the backpack size follow at once.
void Equip(Inventory& from, int fi, IItemContainer& to, int ti) {
  std::unique_ptr<ItemInstance> dragged = from.TakeItem(fi);
  std::unique_ptr<ItemInstance> worn = to.TakeItem(ti);
  to.SetItem(ti, std::move(dragged));
  if (!worn) return;
  // Taking the worn item off may have resized the backpack, so its slot is looked at now.
  if (Within(from, fi) && !from.GetItem(fi)) {
    from.SetItem(fi, std::move(worn));
  } else {
    AddBack(from, std::move(worn), to);
  }
}

void Unequip(IItemContainer& from, int fi, Inventory& to, int ti) {
  std::unique_ptr<ItemInstance> waiting;
  if (Within(to, ti)) waiting = to.TakeItem(ti);
  std::unique_ptr<ItemInstance> dragged = from.TakeItem(fi);
  if (waiting) from.SetItem(fi, std::move(waiting));
  // The equipment change may have shrunk the backpack; the target slot is looked at afterwards.
  if (Within(to, ti) && !to.GetItem(ti)) {
    to.SetItem(ti, std::move(dragged));
  } else {
    AddBack(to, std::move(dragged), from);
  }
}

void Swap(IItemContainer& from, int fi, IItemContainer& to, int ti) {
  std::unique_ptr<ItemInstance> a = from.TakeItem(fi);
  std::unique_ptr<ItemInstance> b = to.TakeItem(ti);
  if (b) from.SetItem(fi, std::move(b));
  if (a) to.SetItem(ti, std::move(a));
}

void MoveBetweenOthers(IItemContainer& from, int fi, IItemContainer& to, int ti) {
  std::unique_ptr<ItemInstance> dragged = from.TakeItem(fi);
  std::unique_ptr<ItemInstance> displaced = to.TakeItem(ti);
  to.SetItem(ti, std::move(dragged));
  if (!displaced) return;
  if (dynamic_cast<Inventory*>(&from) && !Within(from, fi)) {
    AddBack(from, std::move(displaced), to);
  } else {
    from.SetItem(fi, std::move(displaced));
  }
}

}  // namespace

void DragController::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  Bind(dragIcon, "DragIcon");
  if (dragIcon) dragIcon->gameObject->SetActive(false);
}

void DragController::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void DragController::Update() {
  if (!IsDragging()) return;
  // The cell a drag began on goes away when the backpack shrinks under the finger; a cell that is
  // gone never hears the end of the drag, so the release is noticed here.
  if (Engine* engine = Engine::Current(); engine && !engine->Dragging()) {
    EndDrag();
    return;
  }
  PlaceIconAtPointer();
}

void DragController::PlaceIconAtPointer() {
  Engine* engine = Engine::Current();
  if (!dragIcon || !engine) return;
  GameObject* icon = dragIcon->gameObject;
  const Vec2 size = icon->rect.FixedSize();
  const Rect parent = icon->Parent() ? icon->Parent()->WorldRect() : Rect{};
  const Vec2 pointer = engine->PointerPosition();
  icon->rect.SetFixed(pointer.x - parent.x - size.x * 0.5f, pointer.y - parent.y - size.y * 0.5f, size.x, size.y);
}

void DragController::BeginDrag(IItemContainer* container, int index, ItemInstance* item) {
  Log::Info(FormatIndexed("[BeginDrag] container = {0}, index = {1}, item = {2}",
                          {ContainerText(container), index, ItemText(item)}));
  PlayInteract();
  fromContainer = container;
  fromIndex = index;
  draggingItem = item;
  if (dragIcon && item && item->baseData && !item->baseData->icon.empty()) {
    dragIcon->sprite = item->baseData->icon;
    dragIcon->color = {1, 1, 1, 1};
    dragIcon->gameObject->SetActive(true);
    PlaceIconAtPointer();
  }
}

void DragController::TryDrop(IItemContainer* toContainer, int toIndex) {
  IItemContainer* from = fromContainer;
  const int fi = fromIndex;
  ItemInstance* dragged = draggingItem;
  if (!dragged || (toContainer == from && toIndex == fi)) {
    EndDrag();
    return;
  }
  PlayInteract();
  Log::Info(
      FormatIndexed("[TryDrop] to={0}, idx={1}, item={2}", {ContainerText(toContainer), toIndex, ItemText(dragged)}));
  // The drag holds only a pointer; if the slot changed while the finger was down (the backpack
  // refitted to a new size, the item taken elsewhere), moving "its" item now would move another.
  if (!from || !toContainer || from->GetItem(fi) != dragged) {
    Log::Warning("[TryDrop] Drop cancelled: the dragged item is no longer in its slot");
    EndDrag();
    return;
  }
  ItemInstance* target = toContainer->GetItem(toIndex);
  const bool allowed = toContainer->CanAcceptItem(toIndex, dragged) && (!target || from->CanAcceptItem(fi, target));
  if (!allowed) {
    Log::Warning("[TryDrop] Swap blocked: one side does not accept item");
    EndDrag();
    return;
  }

  auto* fromBackpack = dynamic_cast<Inventory*>(from);
  auto* toBackpack = dynamic_cast<Inventory*>(toContainer);
  const bool fromEquipment = dynamic_cast<EquipmentContainer*>(from) != nullptr;
  const bool toEquipment = dynamic_cast<EquipmentContainer*>(toContainer) != nullptr;
  if (fromBackpack && toEquipment) {
    Equip(*fromBackpack, fi, *toContainer, toIndex);
  } else if (fromEquipment && toBackpack) {
    Unequip(*from, fi, *toBackpack, toIndex);
  } else if ((fromBackpack && toBackpack) || (fromEquipment && toEquipment)) {
    Swap(*from, fi, *toContainer, toIndex);
  } else {
    MoveBetweenOthers(*from, fi, *toContainer, toIndex);
  }
  EndDrag();
}

void DragController::EndDrag() {
  Log::Info("[EndDrag] Clearing drag state");
  draggingItem = nullptr;
  fromContainer = nullptr;
  if (dragIcon) dragIcon->gameObject->SetActive(false);
}

}  // namespace ash
