#include "rewards/GoodsOnDisk.h"

#include "core/GameManager.h"
#include "persistence/SaveAndLoadManager.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

void Written() {
  if (GoodsOnDisk::onGoodsWritten) GoodsOnDisk::onGoodsWritten();
}

}  // namespace

void GoodsOnDisk::After(std::function<void()> then) {
  SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  GameManager* game = GameManager::Instance;
  if (!saves || !game) {
    then();
    return;
  }
  const std::uint64_t before = saves->HandedOn();
  if (game->SaveNow()) {
    Written();
    then();
    return;
  }
  // A full disk, or the class still to be chosen: the goods stay in the running game, and their
  // mark waits for the first save that holds them.
  Log::Warning("[Goods] Нагороду ще не збережено на диск; позначку буде записано після збереження.");
  waiting.push_back({before, std::move(then)});
}

std::optional<std::string> GoodsOnDisk::MarkOnDisk() {
  SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (!saves || !GameManager::Instance) return std::nullopt;
  saves->Flush();
  return saves->SaveMark();
}

void GoodsOnDisk::Poll() {
  const SaveAndLoadManager* saves = SaveAndLoadManager::Instance;
  if (waiting.empty() || !saves) return;
  std::vector<Step> ready;
  std::erase_if(waiting, [&](Step& step) {
    if (!saves->WrittenSince(step.handedOn)) return false;
    ready.push_back(std::move(step));
    return true;
  });
  if (ready.empty()) return;
  Written();
  for (Step& step : ready) step.then();
}

}  // namespace ash
