#include "traders/DealOnDisk.h"

#include <optional>
#include <utility>

#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"

namespace ash {

DealOnDisk* DealOnDisk::Of(Component& from, bool create) {
  Scene* scene = from.GetScene();
  if (!scene) return nullptr;
  GameObject* holder = scene->Root().FindChild(kObjectName);
  if (holder && holder->IsDestroyed()) holder = nullptr;
  if (!holder) {
    if (!create) return nullptr;
    holder = scene->Root().CreateChild(kObjectName);
  }
  auto* deals = holder->GetComponent<DealOnDisk>();
  return deals ? deals : holder->AddComponent<DealOnDisk>();
}

void DealOnDisk::Commit(Component& from, LocalText done) {
  GameContext* game = GameContext::Current;
  const std::uint64_t before = game ? game->SavesHandedOn() : 0;
  DealOnDisk* deals = game ? Of(from, true) : nullptr;
  // Nothing handed on: nothing in this game is saved now (the lasting warning says so when the
  // file is in the way), so there is nothing to wait for.
  if (!deals || !game->SaveInBackground()) {
    GameNotifier::ShowMessage(done);
    return;
  }
  deals->deals.push_back({before, std::move(done)});
  deals->Poll();  // a writer that is already done (or a hub that saves nothing) shows it now
}

bool DealOnDisk::Waiting(Component& from) {
  DealOnDisk* deals = Of(from, false);
  if (!deals) return false;
  deals->Poll();
  return !deals->deals.empty();
}

bool DealOnDisk::Ready(Component& from) {
  if (!Waiting(from)) return true;
  GameNotifier::ShowMessage(LocalText::Of("_action_deal_saving"));
  return false;
}

void DealOnDisk::Poll() {
  while (!deals.empty()) {
    const Deal& deal = deals.front();
    const std::optional<bool> saved = GameContext::SaveLanded(deal.handedOn);
    if (!saved) return;  // still on its way
    if (*saved) {
      GameNotifier::ShowMessage(deal.done);
    } else {
      // The deal stays made in the running game; the next save moment writes it.
      Log::Warning("[DealOnDisk] Угоду не збережено на диск; її буде збережено наступного разу.");
      GameNotifier::ShowMessage(LocalText::Of("_action_deal_not_saved", {deal.done}));
    }
    deals.pop_front();
  }
}

}  // namespace ash
