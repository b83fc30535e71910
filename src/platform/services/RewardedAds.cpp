/*
 * Plays a pretend rewarded ad as a panel with a countdown. Load hands out an ad object at once;
 * Show marks it as used, builds the panel and attaches a StandInAdPanel, whose Update counts down
 * and grants the reward and whose Close removes the panel and raises the closed signal. The
 * failure preferences are read at each Load and Show, so a change applies from the next call.
 */
#include "platform/services/RewardedAds.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServicePanel.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

std::shared_ptr<IRewardedAdService>& Current() {
  static std::shared_ptr<IRewardedAdService> service;
  return service;
}

// Runs the countdown of one showing and ends it; added by code to the built panel.
class StandInAdPanel : public Component {
  ASH_COMPONENT(StandInAdPanel)
 public:
  // Keeps the ad alive while the panel is up, even if the game drops its own reference.
  std::shared_ptr<RewardedAd> ad;
  std::function<void()> onReward;
  float remaining = kAdsDefaultSeconds;
  bool earned = false;
  bool closed = false;
  Label* countdown = nullptr;
  GameObject* waitHint = nullptr;
  GameObject* doneHint = nullptr;

  // Must run after remaining is set, because it writes the first countdown text. Parts the layout
  // lacks stay null and are skipped.
  void Bind() {
    countdown = FindInChildren<Label>("CountdownText");
    waitHint = gameObject->Find("**/WaitHint");
    doneHint = gameObject->Find("**/DoneHint");
    if (doneHint) doneHint->SetActive(false);
    if (auto* close = FindInChildren<Button>("CloseButton")) close->onClick.Subscribe([this] { Close(); });
    ShowRemaining();
  }

  void Update() override {
    // Once the reward is earned the panel stays up without counting until it is closed, so
    // onReward runs at most once.
    if (earned || closed) return;
    remaining -= Time::UnscaledDeltaTime();
    if (remaining <= 0.0f) {
      remaining = 0.0f;
      earned = true;
      if (waitHint) waitHint->SetActive(false);
      if (doneHint) doneHint->SetActive(true);
      if (onReward) onReward();
    }
    ShowRemaining();
  }

  void ShowRemaining() {
    // Rounds up, so 4.2 shows as 5 and 0 appears only when the time is up.
    if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(remaining)));
  }

  void Close() {
    if (closed) return;
    // Set before the signal is raised: the panel lives on until the end of the frame, and a second
    // tap must not raise it again.
    closed = true;
    if (Scene* scene = GetScene()) scene->Destroy(gameObject);
    auto keep = ad;  // the handlers may drop the last other reference
    if (keep) keep->OnAdFullScreenContentClosed.Raise();
  }
};

}  // namespace

IRewardedAdService& RewardedAds() {
  if (!Current()) Current() = std::make_shared<StandInRewardedAds>();
  return *Current();
}

void SetRewardedAdService(std::shared_ptr<IRewardedAdService> service) { Current() = std::move(service); }

bool StandInRewardedAds::Names(std::string_view setting, std::string_view unitId) {
  if (setting == "*") return true;
  // With "u1,u2" and unit "u2", the first pass compares "u1" and drops it with its comma, and the
  // second pass matches. Spaces are not trimmed, so "u1, u2" does not name "u2".
  while (!setting.empty()) {
    size_t comma = setting.find(',');
    if (setting.substr(0, comma) == unitId) return true;
    if (comma == std::string_view::npos) break;
    setting.remove_prefix(comma + 1);
  }
  return false;
}

void StandInRewardedAds::Initialize(std::function<void()> done) {
  if (done) done();
}

void StandInRewardedAds::Load(const std::string& unitId, LoadCallback done) {
  if (!done) return;
  if (Names(Preferences::Instance().GetString(kAdsFailLoadPreference), unitId)) {
    done(nullptr, "No fill (stand-in ad service set to fail loading " + unitId + ")");
    return;
  }
  done(std::make_shared<RewardedAd>(unitId), {});
}

bool StandInRewardedAds::CanShow(const RewardedAd& ad) const { return !ad.shown && !ad.destroyed; }

void StandInRewardedAds::Show(const std::shared_ptr<RewardedAd>& ad, std::function<void()> onReward) {
  if (!ad || !CanShow(*ad)) return;
  // Set before the failure checks, so an ad that fails to show is used up as well and another must
  // be loaded.
  ad->shown = true;
  // The handlers may drop the last other reference.
  auto keep = ad;  // NOLINT(performance-unnecessary-copy-initialization)
  if (Names(Preferences::Instance().GetString(kAdsFailShowPreference), ad->unitId)) {
    keep->OnAdFullScreenContentFailed.Raise("Full-screen content failed (stand-in ad service set to fail showing)");
    return;
  }
  GameObject* panel = BuildServicePanel("panels/RewardedAdPanel");
  if (!panel) {
    keep->OnAdFullScreenContentFailed.Raise("The ad panel could not be built");
    return;
  }
  auto* runner = panel->AddComponent<StandInAdPanel>();
  runner->ad = ad;
  runner->onReward = std::move(onReward);
  runner->remaining = Preferences::Instance().ReadFloat(kAdsSecondsPreference, 0.0f, 600.0f, kAdsDefaultSeconds);
  runner->Bind();
}

}  // namespace ash
