#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/Signal.h"
#include "platform/services/RewardedAds.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// Keeps one loaded rewarded ad per placement and shows it on request. The rewards go out
// through the two signals, at most once per showing and only when the ad service reports the
// reward earned: Lab X doubles its documents on OnX2RewardEarned, the anomaly field revives the
// player on OnArtifactRecoveryEarned (they subscribe; this folder includes neither of them).
// Callers check readiness before they offer an ad; without internet reachability no placement is
// ready, so none is offered or shown.
class AdsController : public Component {
  ASH_COMPONENT(AdsController)
 public:
  static inline AdsController* Instance = nullptr;

  std::string _adUnitId_X2Reward = "ashwalker-rewarded-x2reward";
  std::string _adUnitId_ArtifactRecovery = "ashwalker-rewarded-artifact-recovery";
  std::shared_ptr<RewardedAd> _rewardedAd_X2Reward_LabX;
  std::shared_ptr<RewardedAd> _rewardedAd_ArtifactRecovery;

  Signal<> OnX2RewardEarned;
  Signal<> OnArtifactRecoveryEarned;

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadRewardedAd_X2Reward();
  void LoadRewardedAd_ArtifactRecovery();
  void ShowRewardedAd_X2Reward();
  void ShowRewardedAd_ArtifactRecovery();
  void RegisterReloadHandler_X2Reward(RewardedAd& ad);
  void RegisterReloadHandler_ArtifactRecovery(RewardedAd& ad);
  [[nodiscard]] std::shared_ptr<RewardedAd> InterstitialGetter_X2Reward() const;
  // The name is frozen (two underscores), so the reserved-identifier check is silenced here.
  // NOLINTNEXTLINE(bugprone-reserved-identifier)
  [[nodiscard]] std::shared_ptr<RewardedAd> InterstitialGetter__ArtifactRecovery() const;
  [[nodiscard]] bool IsReady_X2Reward() const;
  [[nodiscard]] bool IsReady_ArtifactRecovery() const;

 private:
  // The two placements differ only in their unit, their field, their log name and their signal.
  struct Placement {
    std::string AdsController::*unitId;
    std::shared_ptr<RewardedAd> AdsController::*ad;
    Signal<> AdsController::*earned;
    const char* loadName;
  };
  static const Placement kX2Reward;
  static const Placement kArtifactRecovery;

  void Load(const Placement& placement);
  void Show(const Placement& placement);
  void RegisterReloadHandler(const Placement& placement, RewardedAd& ad);
  [[nodiscard]] bool IsReady(const Placement& placement) const;

  // Callbacks held by the ad service outlive nothing: they check this token first.
  std::shared_ptr<AdsController*> alive;
  // Each placement's reload on the ad it holds now; a new ad replaces the old one's.
  std::map<const Placement*, std::pair<Connection, Connection>> reloads;
};

}  // namespace ash
