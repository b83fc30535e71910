/*
 * Draws one inventory cell and turns pointer events on it into calls to the drag controller or the
 * item panel. Initialize ties the cell to a container and an index, and the event handlers read
 * the item through that pair. Setup paints whatever item it is handed and does not consult the
 * container, so the caller must pass the item that belongs to the bound slot.
 */
#include "items/ui/ItemSlotUI.h"

#include <string>

#include "items/ItemUtils.h"
#include "items/ui/DragController.h"
#include "items/ui/ItemInfoPanelController.h"
#include "platform/io/Log.h"
#include "platform/text/TextFormat.h"

namespace ash {

namespace {

std::string ItemText(const ItemInstance* item) {
  if (!item) return "null";
  return item->baseData ? item->baseData->uniqueId : std::string("?");
}

}  // namespace

void ItemSlotUI::Awake() { FindWidgets(); }

// Called from Awake, Setup and SetOverflow, so a cell can be painted before its Awake has run. The
// flag is set only once there is an object to search, and later calls return at once.
void ItemSlotUI::FindWidgets() {
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  Bind(bgImage, "BgImage");
  Bind(iconImage, "IconImage");
  slotHint = gameObject->FindDescendant("SlotHint");
  overflowMark = gameObject->FindDescendant("OverflowMark");
  face = gameObject->GetComponent<Image>();
}

Color ItemSlotUI::RarityTint(ItemRarity rarity) const {
  const Color tint = ItemUtils::GetRarityColor(rarity);
  // The premixed colour needs an opaque face that is a separate image. If the face were bgImage
  // itself, Setup would mix each new tint into the previous one, so that case returns a
  // translucent tint instead.
  if (!face || face == bgImage || face->color.a < 1.0f) return tint.WithAlpha(kRarityTintAlpha);
  const Color& under = face->color;
  // A face channel of 0.2 under a tint channel of 1.0 gives 0.2 + 0.8 * 0.4 = 0.52.
  auto mix = [](float below, float above) { return below + (above - below) * kRarityTintAlpha; };
  return {mix(under.r, tint.r), mix(under.g, tint.g), mix(under.b, tint.b), 1.0f};
}

void ItemSlotUI::Initialize(IItemContainer* newContainer, int index) {
  container = newContainer;
  // Null when the container is not a scene component.
  containerMono = dynamic_cast<Component*>(newContainer);
  settings.slotIndex = index;
}

ItemInstance* ItemSlotUI::Item() const { return container ? container->GetItem(settings.slotIndex) : nullptr; }

void ItemSlotUI::Setup(const ItemInstance* item) {
  FindWidgets();
  const bool shown = item && item->baseData;
  if (shown) {
    if (iconImage) {
      iconImage->sprite = item->baseData->icon;
      iconImage->SetEnabled(!item->baseData->icon.empty());
      // Undoes the zero alpha that an empty cell leaves on the icon.
      iconImage->color = iconImage->color.WithAlpha(1.0f);
    }
    if (bgImage) bgImage->color = RarityTint(item->rarity);
  } else {
    if (iconImage) {
      iconImage->sprite.clear();
      iconImage->color = iconImage->color.WithAlpha(0.0f);
    }
    // Only the alpha drops to zero, and the next item overwrites the whole colour.
    if (bgImage) bgImage->color = bgImage->color.WithAlpha(0.0f);
  }
  if (slotHint) slotHint->SetActive(!shown);
}

void ItemSlotUI::SetOverflow(bool pastCapacity) {
  FindWidgets();
  if (overflowMark) overflowMark->SetActive(pastCapacity);
}

void ItemSlotUI::OnBeginDrag(const PointerEvent&) {
  ItemInstance* item = Item();
  Log::Info(FormatIndexed("[ItemSlotUI] OnBeginDrag: slotIndex={0}, item={1}", {settings.slotIndex, ItemText(item)}));
  if (!item) return;
  if (!DragController::Instance) {
    Log::Warning("[ItemSlotUI] OnBeginDrag: DragController відсутній у сцені.");
    return;
  }
  DragController::Instance->BeginDrag(container, settings.slotIndex, item);
}

// Runs on the cell under the pointer, so container and index here name the target of the move. The
// source was given to BeginDrag.
void ItemSlotUI::OnDrop(const PointerEvent&) {
  Log::Info(FormatIndexed("[ItemSlotUI] OnDrop: slotIndex={0}", {settings.slotIndex}));
  if (DragController::Instance) DragController::Instance->TryDrop(container, settings.slotIndex);
}

void ItemSlotUI::OnEndDrag(const PointerEvent&) {
  Log::Info("[ItemSlotUI] OnEndDrag");
  if (DragController::Instance) DragController::Instance->EndDrag();
}

void ItemSlotUI::OnPointerClick(const PointerEvent&) {
  ItemInstance* item = Item();
  if (!item || !item->baseData) {
    Log::Info(FormatIndexed("[ItemSlotUI] OnPointerClick: slotIndex={0}, item is empty", {settings.slotIndex}));
    return;
  }
  Log::Info(
      FormatIndexed("[ItemSlotUI] OnPointerClick: slotIndex={0}, item={1}", {settings.slotIndex, ItemText(item)}));
  // Passing false keeps the lock button usable.
  ItemInfoPanelController::ShowItem(item, false);
}

}  // namespace ash
