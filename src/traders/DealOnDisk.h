#pragma once

#include <cstdint>
#include <deque>

#include "core/LocalText.h"
#include "platform/scene/Component.h"

namespace ash {

// What the player paid for or earned at the traders and the workshop reaches the disk before the
// player is told it is done. Right after a deal is made in the running game, Commit hands the game
// to the save writer (the frame only copies the records) and keeps the deal's notice; the notice
// shows once the writer reports a save holding the deal on disk, a few frames later. Until then a
// tap that would start another paid action is refused, saying why (Ready), so that nothing is
// given twice on a tap that seemed to do nothing. A save that fails leaves the deal made (the next
// save moment writes it): the notice says it is not saved yet and the lasting save warning why.
//
// One object of the running scene's root holds the deals on their way, so that a notice still
// shows when the screen that made the deal is closed meanwhile.
class DealOnDisk : public Component {
  ASH_COMPONENT(DealOnDisk)
 public:
  static constexpr const char* kObjectName = "DealsOnTheirWay";

  // Hands the game holding the deal just made to the writer; `done` shows once it is on disk, at
  // once where nothing is saved (no hub, no save manager, the class still to be chosen).
  static void Commit(Component& from, LocalText done);
  // Whether a paid action may start now: false while a deal's save is on its way, the tap then
  // told why on the banner.
  static bool Ready(Component& from);
  // Whether a deal's save is still on its way (its notice not shown yet).
  [[nodiscard]] static bool Waiting(Component& from);

  void Update() override { Poll(); }

 private:
  struct Deal {
    std::uint64_t handedOn = 0;  // the writer's count before the deal's save
    LocalText done;
  };
  static DealOnDisk* Of(Component& from, bool create);
  // Shows the notices of the deals now on disk (or whose save failed), in order.
  void Poll();
  std::deque<Deal> deals;
};

}  // namespace ash
