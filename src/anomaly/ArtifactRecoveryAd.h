#pragma once

#include <functional>
#include <memory>

#include "platform/Signal.h"

namespace ash {

// What the field asks of the artifact-recovery rewarded ad and of the network: whether to offer
// the extra life, how to show the ad, and who to tell when the reward is earned. The game's own
// source talks to the ad controller (rewards/AdsController) and the reachability service; tests
// put a stand-in in its place.
class ArtifactRecoveryAd {
 public:
  virtual ~ArtifactRecoveryAd() = default;
  [[nodiscard]] virtual bool IsOnline() const = 0;
  [[nodiscard]] virtual bool IsReady() const = 0;
  virtual void Show() = 0;
  // Calls `onEarned` once per earned reward while the returned connection lives.
  [[nodiscard]] virtual Connection Connect(std::function<void()> onEarned) = 0;

  // The source the game uses; SetSource replaces it (tests) and returns the previous one.
  static ArtifactRecoveryAd& Source();
  static std::shared_ptr<ArtifactRecoveryAd> SetSource(std::shared_ptr<ArtifactRecoveryAd> source);
};

}  // namespace ash
