#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  // that is (Poll). Where nothing is ever saved (no hub, no save manager), `then` runs at once.
  void After(std::function<void()> then);
  // Runs what waited for a save that is now on disk.
  void Poll();

  // The marks a reward writes once its goods are on disk: preference keys with their int or
  // float values.
  struct Marks {
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, float>> floats;
  };
  // Exactly once, whatever the kill: before the goods are given, the marks are noted in a journal
  // in the preferences with the mark of the save then on disk; `give` runs; once the save holding
  // the goods is on disk the marks are written, the note struck and `then` runs (as After). A kill
  // in between is settled at the next load (Settle): a save other than the noted one holds the
  // goods, so the marks are written; the same save does not, and the note is dropped. `id` names
  // the note (the first mark's key will do).
  void GiveOnce(const std::string& id, Marks marks, const std::function<void()>& give, std::function<void()> then);
  // Right after the save is loaded, before anything saves: settles every note a kill left.
  static void Settle();
  static constexpr std::string_view kJournalKey = "goods.giving";
  [[nodiscard]] bool Waiting() const { return !waiting.empty(); }

  // The mark of the save on disk once every save handed on is written (empty when there is no
  // save file); none where nothing is saved. Something paid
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
