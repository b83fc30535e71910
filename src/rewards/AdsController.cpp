/*
 * Loads, shows and reloads rewarded ads through one shared path, with a Placement telling it which
 * unit, field and signal to use. Start initializes the ad service and then loads both placements;
 * a loaded ad gets handlers that load the next one when its showing closes or fails. The service's
 * callbacks capture a weak copy of `alive` instead of `this`, so one that arrives after OnDestroy
 * finds the token expired and leaves the controller alone.
 */
#include "rewards/AdsController.h"

#include "platform/io/Log.h"
#include "platform/scene/SingleInstance.h"
#include "platform/services/Reachability.h"

namespace ash {

// The placements are static, so callbacks can keep a plain pointer to one, and `reloads` can use
// its address as the key.
const AdsController::Placement AdsController::kX2Reward{&AdsController::_adUnitId_X2Reward,
                                                        &AdsController::_rewardedAd_X2Reward_LabX,
                                                        &AdsController::OnX2RewardEarned, "LoadRewardedAd_X2Reward"};
const AdsController::Placement AdsController::kArtifactRecovery{
    &AdsController::_adUnitId_ArtifactRecovery, &AdsController::_rewardedAd_ArtifactRecovery,
    &AdsController::OnArtifactRecoveryEarned, "LoadRewardedAd_ArtifactRecovery"};

void AdsController::Configure(const LayoutNode& node) {
  _adUnitId_X2Reward = layout::String(node, "adUnitIdX2Reward", _adUnitId_X2Reward);
  _adUnitId_ArtifactRecovery = layout::String(node, "adUnitIdArtifactRecovery", _adUnitId_ArtifactRecovery);
}

void AdsController::Awake() {
  // When the claim fails `alive` stays empty, and Start and most of OnDestroy are skipped as well.
  if (!ClaimSingleInstance(Instance, *this)) return;
  alive = std::make_shared<AdsController*>(this);
}

void AdsController::Start() {
  if (Instance != this) return;
  std::weak_ptr<AdsController*> token = alive;
  // The first loads wait for the service to report that it is initialized.
  RewardedAds().Initialize([token] {
    if (auto self = token.lock()) {
      (*self)->LoadRewardedAd_X2Reward();
      (*self)->LoadRewardedAd_ArtifactRecovery();
    }
  });
}

void AdsController::OnDestroy() {
  // The token goes before the ads do, so a callback set off by Destroy below can no longer reach
  // the controller or start a new load.
  alive.reset();
  if (Instance != this) return;
  for (auto* field : {&_rewardedAd_X2Reward_LabX, &_rewardedAd_ArtifactRecovery}) {
    if (*field) RewardedAds().Destroy(**field);
    field->reset();
  }
  ReleaseSingleInstance(Instance, *this);
}

void AdsController::Load(const Placement& placement) {
  // The held ad is given up before the new one is requested, so the placement is not ready until
  // the answer arrives.
  auto& held = this->*placement.ad;
  if (held) {
    RewardedAds().Destroy(*held);
    held.reset();
  }
  Log::Info(std::string("Loading the ") + placement.loadName);
  std::weak_ptr<AdsController*> token = alive;
  const Placement* which = &placement;
  RewardedAds().Load(this->*placement.unitId, [token, which](std::shared_ptr<RewardedAd> ad, std::string error) {
    auto self = token.lock();
    if (!self) return;
    // Either sign of failure ends the load with the field still empty; IsReady then stays false
    // until a later Load succeeds.
    if (!ad || !error.empty()) {
      Log::Error("Rewarded ad failed to load an ad with error: " + error);
      return;
    }
    AdsController& controller = **self;
    controller.*which->ad = ad;
    RewardedAds().SetServerSideVerificationOptions(*ad);
    // The handlers belong to this one ad, so they are connected anew after each successful load.
    controller.RegisterReloadHandler(*which, *ad);
  });
}

void AdsController::RegisterReloadHandler(const Placement& placement, RewardedAd& ad) {
  std::weak_ptr<AdsController*> token = alive;
  const Placement* which = &placement;
  auto& [closed, failed] = reloads[which];
  // A showing that closes and one that never opens both end in Load, which destroys the used ad
  // and asks for a fresh one.
  closed = ad.OnAdFullScreenContentClosed.Connect([token, which] {
    Log::Info("Rewarded Ad full screen content closed.");
    if (auto self = token.lock()) (*self)->Load(*which);
  });
  failed = ad.OnAdFullScreenContentFailed.Connect([token, which](const std::string& error) {
    Log::Error("Rewarded ad failed to open full screen content with error: " + error);
    if (auto self = token.lock()) (*self)->Load(*which);
  });
}

bool AdsController::IsReady(const Placement& placement) const {
  // Without a network no ad can be watched, whatever the service holds: none is offered or shown.
  if (!IsInternetReachable()) return false;
  const auto& held = this->*placement.ad;
  return held && RewardedAds().CanShow(*held);
}

void AdsController::Show(const Placement& placement) {
  // Readiness is tested again here, because the network or the ad may have gone since the button
  // was offered. If it has, the call ends without a signal.
  if (!IsReady(placement)) return;
  std::weak_ptr<AdsController*> token = alive;
  const Placement* which = &placement;
  // The flag is on the heap because the callback runs after Show has returned; copies of the
  // callback share the one flag.
  auto granted = std::make_shared<bool>(false);  // once per showing, whatever the service does
  RewardedAds().Show(this->*placement.ad, [token, which, granted] {
    if (*granted) return;
    *granted = true;
    if (auto self = token.lock()) ((*self)->*which->earned).Raise();
  });
}

void AdsController::LoadRewardedAd_X2Reward() { Load(kX2Reward); }
void AdsController::LoadRewardedAd_ArtifactRecovery() { Load(kArtifactRecovery); }
void AdsController::ShowRewardedAd_X2Reward() { Show(kX2Reward); }
void AdsController::ShowRewardedAd_ArtifactRecovery() { Show(kArtifactRecovery); }
void AdsController::RegisterReloadHandler_X2Reward(RewardedAd& ad) { RegisterReloadHandler(kX2Reward, ad); }
void AdsController::RegisterReloadHandler_ArtifactRecovery(RewardedAd& ad) {
  RegisterReloadHandler(kArtifactRecovery, ad);
}
// Null while no ad is held, such as during a load.
std::shared_ptr<RewardedAd> AdsController::InterstitialGetter_X2Reward() const { return _rewardedAd_X2Reward_LabX; }
std::shared_ptr<RewardedAd> AdsController::InterstitialGetter__ArtifactRecovery() const {
  return _rewardedAd_ArtifactRecovery;
}
bool AdsController::IsReady_X2Reward() const { return IsReady(kX2Reward); }
bool AdsController::IsReady_ArtifactRecovery() const { return IsReady(kArtifactRecovery); }

}  // namespace ash
