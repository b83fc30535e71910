/*
 * Takes the rewarded ads through their cycle: both placements load at the start, one is shown, its
 * reward is granted, and after closing a new ad is loaded in its place. The fixture counts the two
 * reward events apart, so a test sees which placement paid and how often. Failures are switched on
 * in the ad service by script commands or by putting in another service. Where this concerns the
 * first ads, it has to happen before Load, which starts the scene and with it the controller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io/Preferences.h"
#include "platform/services/Reachability.h"
#include "platform/services/RewardedAds.h"
#include "platform/ui/Widgets.h"
#include "rewards/AdsController.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

// The real game scene, driven through the stand-in ad service and the headless commands.
class AdsControllerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // An ad runs for 3 seconds. The waits in the tests are set around that: 2.0 and 2.5 fall short
    // of the end, 4.0 goes past it.
    Preferences::Instance().SetFloat(kAdsSecondsPreference, 3.0f);
  }
  // Kept out of SetUp so that a test can first change the service. The frames must run before
  // Instance is read, and the counters are subscribed before anything is shown.
  void Load() {
    LoadScene("GameScene");
    Frames(2);
    ads = AdsController::Instance;
    ASSERT_NE(ads, nullptr);
    ads->OnX2RewardEarned.Subscribe([this] { ++x2Rewards; });
    ads->OnArtifactRecoveryEarned.Subscribe([this] { ++recoveryRewards; });
  }
  // Null when no ad is on the screen, which the tests take as the sign that it has closed.
  GameObject* AdPanel() { return Find("**/RewardedAdPanel"); }

  AdsController* ads = nullptr;
  int x2Rewards = 0;
  int recoveryRewards = 0;
};

TEST_F(AdsControllerTest, StartLoadsBothPlacementsInOrder) {
  Load();
  EXPECT_TRUE(ads->IsReady_X2Reward());
  EXPECT_TRUE(ads->IsReady_ArtifactRecovery());
  EXPECT_EQ(ads->InterstitialGetter_X2Reward()->unitId, ads->_adUnitId_X2Reward);
  EXPECT_EQ(ads->InterstitialGetter__ArtifactRecovery()->unitId, ads->_adUnitId_ArtifactRecovery);
  EXPECT_TRUE(ads->InterstitialGetter__ArtifactRecovery()->verified);
  auto texts = log->Texts();
  auto first = std::find(texts.begin(), texts.end(), "Loading the LoadRewardedAd_X2Reward");
  auto second = std::find(texts.begin(), texts.end(), "Loading the LoadRewardedAd_ArtifactRecovery");
  ASSERT_NE(first, texts.end());
  ASSERT_NE(second, texts.end());
  // Both iterators point into the same list of log texts, so their order is the order of logging.
  EXPECT_LT(first, second);
}

TEST_F(AdsControllerTest, WatchedToTheEndGrantsItsOwnRewardOnceAndReloads) {
  Load();
  // Held past its showing, to read its destroyed flag and to see that the ad loaded afterwards is
  // another object.
  auto shownAd = ads->InterstitialGetter__ArtifactRecovery();
  ads->ShowRewardedAd_ArtifactRecovery();
  Frames(1);
  ASSERT_NE(AdPanel(), nullptr);
  EXPECT_FALSE(ads->IsReady_ArtifactRecovery());  // playing
  Script("expect **/RewardedAdPanel/**/CountdownText 3");
  Wait(2.0f);
  EXPECT_EQ(recoveryRewards, 0);
  Script("expect **/RewardedAdPanel/**/CountdownText 1");
  // Now 3.5 seconds in, past the end. The reward comes when the time is up, with the panel still
  // open, and not on closing.
  Wait(1.5f);
  EXPECT_EQ(recoveryRewards, 1);
  EXPECT_EQ(x2Rewards, 0);
  EXPECT_TRUE(Find("**/RewardedAdPanel/**/DoneHint")->ActiveInHierarchy());
  Wait(2.0f);
  EXPECT_EQ(recoveryRewards, 1);  // once per showing
  Script("click **/RewardedAdPanel/CloseButton\nframes 1");
  EXPECT_EQ(AdPanel(), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Rewarded Ad full screen content closed."));
  EXPECT_TRUE(shownAd->destroyed);
  ASSERT_TRUE(ads->IsReady_ArtifactRecovery());
  EXPECT_NE(ads->InterstitialGetter__ArtifactRecovery(), shownAd);
  EXPECT_EQ(recoveryRewards, 1);
}

TEST_F(AdsControllerTest, ClosingBeforeTheEndForfeitsTheReward) {
  Load();
  ads->ShowRewardedAd_X2Reward();
  // Half a second before the end. The longer wait after closing passes the moment of the reward,
  // so a countdown still running would be noticed.
  Wait(2.5f);
  Script("click **/RewardedAdPanel/CloseButton");
  Wait(3.0f);
  EXPECT_EQ(x2Rewards, 0);
  EXPECT_EQ(AdPanel(), nullptr);
  EXPECT_TRUE(ads->IsReady_X2Reward());  // a fresh one
}

TEST_F(AdsControllerTest, AFailedLoadLeavesOnlyThatPlacementEmptyForGood) {
  // Has to come before Load, because the ads are requested as the controller starts.
  Script("ads fail-load ashwalker-rewarded-x2reward");
  Load();
  EXPECT_FALSE(ads->IsReady_X2Reward());
  EXPECT_EQ(ads->InterstitialGetter_X2Reward(), nullptr);
  EXPECT_TRUE(ads->IsReady_ArtifactRecovery());
  // The ads' own errors: one failed load, the other placement's not among them. Errors of other
  // parts of the scene are not this test's business.
  std::vector<std::string> adErrors;
  for (const auto& line : log->Lines())
    if (line.level == LogLevel::Error && line.text.starts_with("Rewarded ad")) adErrors.push_back(line.text);
  ASSERT_EQ(adErrors.size(), 1u) << ::testing::PrintToString(adErrors);
  EXPECT_TRUE(adErrors[0].starts_with("Rewarded ad failed to load an ad with error: No fill"));
  EXPECT_NE(adErrors[0].find("ashwalker-rewarded-x2reward"), std::string::npos) << adErrors[0];
  // Loads can succeed again from here, so a placement that stays empty shows that no second
  // attempt was made, rather than one that failed.
  Script("ads fail-load none");
  Wait(5.0f);
  EXPECT_FALSE(ads->IsReady_X2Reward());  // not retried
  ads->ShowRewardedAd_X2Reward();         // nothing to show: nothing happens
  Frames(1);
  EXPECT_EQ(AdPanel(), nullptr);
}

TEST_F(AdsControllerTest, AShowThatFailsToOpenGrantsNothingAndReloads) {
  Load();
  // Set after Load, so the ads are loaded as usual and only the opening fails.
  Script("ads fail-show all");
  auto failing = ads->InterstitialGetter_X2Reward();
  ads->ShowRewardedAd_X2Reward();
  Wait(4.0f);
  EXPECT_EQ(AdPanel(), nullptr);
  EXPECT_EQ(x2Rewards, 0);
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "Rewarded ad failed to open full screen content with error: Full-screen content failed "
                            "(stand-in ad service set to fail showing)"));
  EXPECT_TRUE(ads->IsReady_X2Reward());
  EXPECT_NE(ads->InterstitialGetter_X2Reward(), failing);
}

TEST_F(AdsControllerTest, ASecondControllerRemovesItself) {
  Load();
  GameObject* second = BuildLayout(GetScene(), R"({"name": "MoreAds", "AdsController": {}})");
  Frames(2);
  EXPECT_EQ(AdsController::Instance, ads);
  // Looked up by name, since the pointer may no longer lead to a live object once the frames have
  // run.
  EXPECT_EQ(Find("MoreAds"), nullptr);
  (void)second;
  EXPECT_TRUE(ads->IsReady_X2Reward());
}

TEST_F(AdsControllerTest, AControllerGoneWhileItsAdPlaysIsNotCalled) {
  Load();
  ads->ShowRewardedAd_X2Reward();
  Frames(1);
  // The controller goes but the open ad stays. It still reaches its end and is closed by hand, and
  // neither may call into the destroyed controller.
  GetScene().Destroy(Find("**/Ads"));
  Frames(1);
  EXPECT_EQ(AdsController::Instance, nullptr);
  Wait(4.0f);
  Script("click **/RewardedAdPanel/CloseButton\nframes 1");
  EXPECT_EQ(AdPanel(), nullptr);
}

// A service that reports the reward twice for one showing: the game still grants it once.
class TwiceRewardingAds : public StandInRewardedAds {
 public:
  // Reward, reward and closing all happen inside this one call. That is why the test below can
  // check the counts straight after each show, with no frames between.
  void Show(const std::shared_ptr<RewardedAd>& ad, std::function<void()> onReward) override {
    ad->shown = true;
    onReward();
    onReward();
    ad->OnAdFullScreenContentClosed.Raise();
  }
};

TEST_F(AdsControllerTest, TheRewardCountsOncePerShowingWhateverTheService) {
  // Put in place before Load, so that the controller's first ads already come from this service.
  SetRewardedAdService(std::make_shared<TwiceRewardingAds>());
  Load();
  ads->ShowRewardedAd_X2Reward();
  EXPECT_EQ(x2Rewards, 1);
  ads->ShowRewardedAd_X2Reward();  // the reloaded ad
  EXPECT_EQ(x2Rewards, 2);
  EXPECT_EQ(recoveryRewards, 0);
}

TEST_F(AdsControllerTest, ReachabilityFollowsTheSetting) {
  EXPECT_TRUE(IsInternetReachable());
  Script("network offline");
  EXPECT_FALSE(IsInternetReachable());
  Script("network online");
  EXPECT_TRUE(IsInternetReachable());
  // The commands must refuse bad arguments: an unknown network state, a missing placement and a
  // negative length.
  EXPECT_FALSE(driver->Run("network maybe").ok);
  EXPECT_FALSE(driver->Run("ads fail-load").ok);
  EXPECT_FALSE(driver->Run("ads seconds -1").ok);
}

}  // namespace
}  // namespace ash::test
