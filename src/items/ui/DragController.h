#pragma once

#include "items/IItemContainer.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// The one drag of an item between cells, and the rules of where it may land. The drag icon (a
// child "DragIcon" image, not a pointer target, so the drop reaches the cell under the finger)
// follows the pointer while an item is held.
//
// A drop never loses an item and never puts one where its container refuses it: a refused
// drop moves nothing.
class DragController : public Component {
  ASH_COMPONENT(DragController)
 public:
  static inline DragController* Instance = nullptr;

  IItemContainer* fromContainer = nullptr;
  int fromIndex = -1;
  ItemInstance* draggingItem = nullptr;
  Image* dragIcon = nullptr;

  [[nodiscard]] bool IsDragging() const { return draggingItem != nullptr; }

  DragController() = default;
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void BeginDrag(IItemContainer* container, int index, ItemInstance* item);
  void TryDrop(IItemContainer* toContainer, int toIndex);
  void EndDrag();

 private:
  void PlaceIconAtPointer();
};

}  // namespace ash
