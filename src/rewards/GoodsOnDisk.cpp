#include "rewards/GoodsOnDisk.h"

#include "core/GameContext.h"
#include "platform/io/Log.h"

namespace ash {

namespace {

void Written() {
  if (GoodsOnDisk::onGoodsWritten) GoodsOnDisk::onGoodsWritten();
}

}  // namespace

void GoodsOnDisk::After(std::function<void()> then) {
  GameContext* game = GameContext::Current;
  const std::optional<std::uint64_t> before = game ? game->SavesHandedOn() : std::nullopt;
  if (!before) {
    then();
    return;
  }
  if (game->SaveNow()) {
    Written();
    then();
    return;
  }
  // A full disk, or the class still to be chosen: the goods stay in the running game, and their
  // mark waits for the first save that holds them.
  Log::Warning("[Goods] Нагороду ще не збережено на диск; позначку буде записано після збереження.");
  waiting.push_back({*before, std::move(then)});
}

std::optional<std::string> GoodsOnDisk::MarkOnDisk() {
  return GameContext::Current ? GameContext::Current->SaveMarkOnDisk() : std::nullopt;
}

void GoodsOnDisk::Poll() {
  const GameContext* game = GameContext::Current;
  if (waiting.empty() || !game) return;
  std::vector<Step> ready;
  std::erase_if(waiting, [&](Step& step) {
    if (!game->SavedSince(step.handedOn)) return false;
    ready.push_back(std::move(step));
    return true;
  });
  if (ready.empty()) return;
  Written();
  for (Step& step : ready) step.then();
}

}  // namespace ash
