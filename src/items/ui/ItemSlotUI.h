#pragma once

#include "items/IItemContainer.h"
#include "items/ItemTypes.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// One cell of the backpack or equipment screen, bound to a slot of a container. A tap opens the
// item panel; a drag from a filled cell moves the item through DragController.
//
// Widgets below the cell: "BgImage" (tinted by the item's rarity), "IconImage" (the item's
// picture), and optionally "SlotHint" (a faint picture of what the cell takes, shown while it is
// empty) and "OverflowMark" (shown on backpack entries past the capacity).
//
// The rarity tint is the rarity colour at 40% over the cell's face (the image on the cell's own
// object). Over an opaque face the mix is worked out once here and drawn opaque: a drag redraws
// the whole screen every frame, and blending sixty tints per frame was most of its cost.
class ItemSlotUI : public Component {
  ASH_COMPONENT(ItemSlotUI)
 public:
  static constexpr float kRarityTintAlpha = 0.4f;

  Image* bgImage = nullptr;
  Image* iconImage = nullptr;
  struct Settings {
    int slotIndex = 0;
  } settings;
  IItemContainer* container = nullptr;
  Component* containerMono = nullptr;  // the container's scene object; no rule reads it

  ItemSlotUI() = default;

  void Awake() override;

  void Initialize(IItemContainer* newContainer, int index);
  void SetIndex(int index) { settings.slotIndex = index; }
  // Shows the item (picture and rarity tint), or an empty cell for none.
  void Setup(const ItemInstance* item);
  // Marks a backpack entry that lies past the capacity; it still drags like any other.
  void SetOverflow(bool pastCapacity);
  // What the bound slot holds now; null for an empty or unbound cell.
  [[nodiscard]] ItemInstance* Item() const;
  // The colour the background shows for an item of that rarity.
  [[nodiscard]] Color RarityTint(ItemRarity rarity) const;

  [[nodiscard]] bool HandlesClick() const override { return true; }
  // Only a filled cell starts a drag, so a finger on an empty cell scrolls the list instead.
  [[nodiscard]] bool HandlesDrag() const override { return Item() != nullptr; }
  [[nodiscard]] bool HandlesDrop() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent&) override {}
  void OnEndDrag(const PointerEvent& e) override;
  void OnDrop(const PointerEvent& e) override;

 private:
  void FindWidgets();
  bool widgetsFound = false;
  GameObject* slotHint = nullptr;
  GameObject* overflowMark = nullptr;
  const Image* face = nullptr;
};

}  // namespace ash
