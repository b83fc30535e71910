/*
 * Registers the reward components once with the component factory and adds a script command that
 * shows a rewarded ad through the scene's AdsController.
 */
#include "rewards/RewardsComponents.h"

#include <string>
#include <string_view>

#include "platform/driver/ScriptDriver.h"
#include "platform/ui/ComponentFactory.h"
#include "rewards/AdsController.h"
#include "rewards/InAppPurchaser.h"
#include "rewards/PromoCodeManager.h"

namespace ash {

namespace {

// `showad X2Reward|ArtifactRecovery`: what the offering buttons do, for headless runs.
bool ShowAdCommand(std::string_view args, std::string& error) {
  AdsController* ads = AdsController::Instance;
  if (!ads) {
    error = "no ads controller in the scene";
    return false;
  }
  const bool x2 = args == "X2Reward";
  // The argument must match a name whole and in the same case; anything else is reported through
  // `error`.
  if (!x2 && args != "ArtifactRecovery") {
    error = "showad needs X2Reward or ArtifactRecovery";
    return false;
  }
  if (!(x2 ? ads->IsReady_X2Reward() : ads->IsReady_ArtifactRecovery())) {
    error = "that ad is not ready";
    return false;
  }
  // Success means that the ad was asked for, not that it was watched or its reward given.
  x2 ? ads->ShowRewardedAd_X2Reward() : ads->ShowRewardedAd_ArtifactRecovery();
  return true;
}

}  // namespace

void RegisterRewardsComponents() {
  // Repeated calls return early, so each component and the command are registered once.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<AdsController>();
  ComponentFactory::Register<PromoCodeManager>();
  ComponentFactory::Register<InAppPurchaser>();
  ComponentFactory::Register<ShowNewPrices>();
  ComponentFactory::Register<ShopButton>();
  ScriptDriver::AddCommand("showad", ShowAdCommand);
}

}  // namespace ash
