#pragma once

#include <memory>

#include "items/ItemInstance.h"

namespace ash {

// The slot interface shared by the backpack and the equipment, so that moving items (drag and
// drop, traders, the workshop) need not know which container it talks to.
//
// Containers own their items. Moving an item moves ownership: take it out of one slot, put it
// into another. No operation here ever destroys an item it was handed: a refused item stays with
// the caller, and an item that a placement would overwrite is moved elsewhere by the container.
class IItemContainer {
 public:
  virtual ~IItemContainer() = default;

  // A slot is empty when it holds nothing or an item without a definition.
  [[nodiscard]] static bool IsEmptySlot(const ItemInstance* item) { return !item || !item->baseData; }

  [[nodiscard]] virtual int SlotCount() const = 0;
  // nullptr for an empty slot or an index outside 0..SlotCount()-1.
  [[nodiscard]] virtual ItemInstance* GetItem(int index) const = 0;
  // Takes the item out and leaves the slot empty; nullptr when there was nothing there. Dropping
  // the result destroys the item, which is what selling and dismantling mean.
  [[nodiscard]] virtual std::unique_ptr<ItemInstance> TakeItem(int index) = 0;
  // Stores the item at index, then raises the change notice. An item already there is not
  // destroyed but moved to another free place; see the containers.
  virtual void SetItem(int index, std::unique_ptr<ItemInstance> item) = 0;
  // Whether the item may be put at index. Whether the slot is occupied is not part of the test.
  [[nodiscard]] virtual bool CanAcceptItem(int index, const ItemInstance* item) const = 0;
  // Raises the container's change notice.
  virtual void OnChanged() = 0;
  // On success the item is moved into the container and `item` is left null; on failure the
  // caller keeps it.
  virtual bool TryAddItem(std::unique_ptr<ItemInstance>& item) = 0;
};

}  // namespace ash
