#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Signal.h"

namespace ash {

// One loaded rewarded ad. The service raises the two signals when its full-screen content
// closes (watched to the end or not) or fails to open.
class RewardedAd {
 public:
  explicit RewardedAd(std::string unit) : unitId(std::move(unit)) {}
  std::string unitId;
  Signal<> OnAdFullScreenContentClosed;
  Signal<std::string> OnAdFullScreenContentFailed;

  bool shown = false;      // an ad plays once
  bool destroyed = false;  // Destroy was called
  bool verified = false;   // server-side verification options attached
};

// What the game asks of a rewarded-video ad service.
class IRewardedAdService {
 public:
  virtual ~IRewardedAdService() = default;
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::string error)>;

  virtual void Initialize(std::function<void()> done) = 0;
  // Calls `done` with the ad, or with no ad and the error text.
  virtual void Load(const std::string& unitId, LoadCallback done) = 0;
  // Default options, no custom data.
  virtual void SetServerSideVerificationOptions(RewardedAd& ad) = 0;
  [[nodiscard]] virtual bool CanShow(const RewardedAd& ad) const = 0;
  // `onReward` runs when the user has earned the reward; the ad's signals report the end.
  virtual void Show(const std::shared_ptr<RewardedAd>& ad, std::function<void()> onReward) = 0;
  virtual void Destroy(RewardedAd& ad) = 0;
};

// The service the game uses: the stand-in below unless a test put another in place.
IRewardedAdService& RewardedAds();
// nullptr puts the stand-in back.
void SetRewardedAdService(std::shared_ptr<IRewardedAdService> service);

// Preferences that make the stand-in fail, for tests and headless runs (`ads fail-load ...`):
// "" fails nothing, "*" every unit, otherwise the comma-separated unit ids named.
inline constexpr std::string_view kAdsFailLoadPreference = "service.ads.fail_load";
inline constexpr std::string_view kAdsFailShowPreference = "service.ads.fail_show";
// Length of the stand-in's countdown in real seconds.
inline constexpr std::string_view kAdsSecondsPreference = "service.ads.seconds";
inline constexpr float kAdsDefaultSeconds = 5.0f;

// This machine has no ad service: the stand-in loads at once and shows the layout
// "panels/RewardedAdPanel" over the scene's canvas. Its "CountdownText" counts down the real
// seconds left; at zero the reward is earned, "WaitHint" hides and "DoneHint" shows. The
// "CloseButton" closes the ad at any time; before the end that forfeits the reward.
class StandInRewardedAds : public IRewardedAdService {
 public:
  void Initialize(std::function<void()> done) override;
  void Load(const std::string& unitId, LoadCallback done) override;
  void SetServerSideVerificationOptions(RewardedAd& ad) override { ad.verified = true; }
  [[nodiscard]] bool CanShow(const RewardedAd& ad) const override;
  void Show(const std::shared_ptr<RewardedAd>& ad, std::function<void()> onReward) override;
  void Destroy(RewardedAd& ad) override { ad.destroyed = true; }

  // True when the preference value (see above) names this unit.
  static bool Names(std::string_view setting, std::string_view unitId);
};

}  // namespace ash
