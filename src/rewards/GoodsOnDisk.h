#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ash {

// Goods first, then the mark that they were given. The save ("save.json") and the preferences
// are two files, so what a reward gives reaches the disk with the save before its mark (a
// promo code's "used", a store order's "granted", a Lab X run's record) is written to the
// preferences, and only then is anyone told (the player's notice, the store's confirmation).
// A kill between the two writes finds the goods on disk and no mark: the reward may be given
// again, never lost. Each owner keeps one and calls Poll every frame.
class GoodsOnDisk {
 public:
  // Call right after the goods are in the running game: saves it now and runs `then` once a save
  // holding them is on disk, at once when this save is written, else on the first later save
  // that is (Poll). Without a game manager and a save manager nothing is ever saved, and `then`
  // runs at once.
  void After(std::function<void()> then);
  // Runs what waited for a save that is now on disk.
  void Poll();
  [[nodiscard]] bool Waiting() const { return !waiting.empty(); }

  // The mark of the save on disk once every save handed on is written (empty when there is no
  // save file); none when the game has no game manager and save manager to save it. Something paid
  // for in the running game is on disk once the mark differs from the one read before paying.
  [[nodiscard]] static std::optional<std::string> MarkOnDisk();

  // Tests stand a kill here: called once the goods are on disk, before any mark is written.
  static inline std::function<void()> onGoodsWritten;

 private:
  struct Step {
    std::uint64_t handedOn = 0;  // the save count when the goods were given
    std::function<void()> then;
  };
  std::vector<Step> waiting;
};

}  // namespace ash
