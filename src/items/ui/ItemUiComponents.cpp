/*
 * Registers the item screens' components, the padlock picture and the "spawn" script command, all
 * from one function that does its work once per process. The command runs in two passes: it first
 * resolves every id in its arguments to a definition, then hands the whole list to a temporary
 * InventorySpawnerButton aimed at the player's backpack. Its failures come back as false with a
 * message in `error`.
 */
#include "items/ui/ItemUiComponents.h"

#include <algorithm>
#include <string>

#include "core/GameContext.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ui/BackpackUI.h"
#include "items/ui/DragController.h"
#include "items/ui/InventorySpawnerButton.h"
#include "items/ui/InventoryUI.h"
#include "items/ui/ItemInfoPanelController.h"
#include "items/ui/ItemSlotUI.h"
#include "items/ui/RarityEntry.h"
#include "items/ui/RarityProgressUI.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/ComponentFactory.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

// A padlock: the shackle, the body and a keyhole cut out of it.
void PaintLock(SDL_Surface* surface, SDL_Rect rect, Color tint) {
  const float side = static_cast<float>(std::min(rect.w, rect.h)) * 0.9f;
  // Centres a square in the rect, so the lock keeps its proportions in a wide or tall one: 100 by
  // 60 gives a side of 54, inset 23 across and 3 down.
  const Rect box{static_cast<float>(rect.x) + (static_cast<float>(rect.w) - side) * 0.5f,
                 static_cast<float>(rect.y) + (static_cast<float>(rect.h) - side) * 0.5f, side, side};
  auto at = [&](float u, float v) { return Vec2{box.x + u * box.w, box.y + v * box.h}; };
  constexpr float kPi = 3.14159265f;
  // The straight legs continue the half ring: its radii 0.17 and 0.26 average 0.215, which puts
  // the legs at 0.5 ± 0.215, and their width 0.09 is the ring's thickness. They run down to 0.50,
  // past the body's top at 0.48, so no gap shows.
  Raster::FillPath(surface,
                   {Raster::Sector(at(0.5f, 0.42f), side * 0.17f, side * 0.26f, kPi, 2 * kPi),
                    Raster::Bar(at(0.285f, 0.42f), at(0.285f, 0.50f), side * 0.09f),
                    Raster::Bar(at(0.715f, 0.42f), at(0.715f, 0.50f), side * 0.09f)},
                   tint);
  const Vec2 topLeft = at(0.16f, 0.48f), bottomRight = at(0.84f, 0.94f);
  Raster::FillPath(
      surface,
      {Raster::RoundedRect({topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}, side * 0.08f),
       Raster::Circle(at(0.5f, 0.66f), side * 0.07f, true),
       Raster::Bar(at(0.5f, 0.68f), at(0.5f, 0.82f), side * 0.06f, true)},
      tint);
}

// "spawn ID [ID ...]": one fresh item per id into the player's backpack.
bool SpawnCommand(std::string_view args, std::string& error) {
  PlayerCharacter* player = GameContext::Take(&GameContext::Player, "spawn", Need::Optional);
  if (!player || !player->inventory) {
    error = "no player backpack";
    return false;
  }
  InventorySpawnerButton spawner;
  spawner.settings.targetInventory = player->inventory;
  std::size_t start = 0;
  // Repeated blanks give empty ids, which are skipped: in "a  b" the starts are 0, 2 and 3, and
  // only the middle one is empty.
  while (start < args.size()) {
    std::size_t end = args.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = args.size();
    const std::string_view id = args.substr(start, end - start);
    if (!id.empty()) {
      const ItemBase* definition = ItemDatabase::GetById(id);
      // One unknown id stops the command before anything is added, so a mistyped list leaves the
      // backpack as it was.
      if (!definition) {
        error = "unknown item: " + std::string(id);
        return false;
      }
      spawner.settings.itemsToSpawn.push_back(definition);
    }
    start = end + 1;
  }
  if (spawner.settings.itemsToSpawn.empty()) {
    error = "needs item ids";
    return false;
  }
  const int added = spawner.AddItemsToInventory();
  // Items that did fit are not taken out again here; only the result reports the shortfall. An id
  // given twice counts as two items.
  if (added < static_cast<int>(spawner.settings.itemsToSpawn.size())) {
    error = FormatIndexed("the backpack took {0} of {1}: it holds at most {2} items",
                          {added, static_cast<int>(spawner.settings.itemsToSpawn.size()), Inventory::kMaxSlots});
    return false;
  }
  return true;
}

}  // namespace

void RegisterItemUiComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<ItemInfoPanelController>();
  ComponentFactory::Register<ItemSlotUI>();
  ComponentFactory::Register<InventoryUI>();
  ComponentFactory::Register<DragController>();
  ComponentFactory::Register<BackpackUI>();
  ComponentFactory::Register<RarityProgressUI>();
  ComponentFactory::Register<RarityEntry>();
  SpritePainter::Register("ui_lock", PaintLock);
  ScriptDriver::AddCommand("spawn", SpawnCommand);
}

}  // namespace ash
