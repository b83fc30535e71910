#include "anomaly/ArtifactRecoveryAd.h"

#include <optional>
#include <vector>

#include "platform/services/Reachability.h"
#include "rewards/AdsController.h"

namespace ash {

namespace {

// The game's ad controller and the device's network. The controller may come and go with
// scenes, so the field's listeners stay here and the controller's signal is joined afresh
// whenever another controller is in charge.
class ControllerArtifactRecoveryAd final : public ArtifactRecoveryAd {
 public:
  [[nodiscard]] bool IsOnline() const override { return IsInternetReachable(); }
  [[nodiscard]] bool IsReady() const override {
    return AdsController::Instance && AdsController::Instance->IsReady_ArtifactRecovery();
  }
  void Show() override {
    AdsController* controller = AdsController::Instance;
    if (!controller) return;
    // Joined afresh at every showing. A controller other than the last one means the last one
    // is gone (only one is ever in charge) and its signal with it; the same address may be a new
    // controller, where dropping an unknown token does nothing.
    if (joined == controller && token) controller->OnArtifactRecoveryEarned.Unsubscribe(*token);
    joined = controller;
    token = controller->OnArtifactRecoveryEarned.Subscribe([this] { Earned(); });
    controller->ShowRewardedAd_ArtifactRecovery();
  }
  [[nodiscard]] std::shared_ptr<void> Subscribe(std::function<void()> onEarned) override {
    auto handle = std::make_shared<std::function<void()>>(std::move(onEarned));
    std::erase_if(listeners, [](const auto& weak) { return weak.expired(); });
    listeners.push_back(handle);
    return handle;
  }

 private:
  void Earned() {
    const auto now = listeners;
    for (const auto& weak : now) {
      if (auto listener = weak.lock()) (*listener)();
    }
  }
  const AdsController* joined = nullptr;
  std::optional<Signal<>::Token> token;
  std::vector<std::weak_ptr<std::function<void()>>> listeners;
};

std::shared_ptr<ArtifactRecoveryAd>& Current() {
  static std::shared_ptr<ArtifactRecoveryAd> source = std::make_shared<ControllerArtifactRecoveryAd>();
  return source;
}

}  // namespace

ArtifactRecoveryAd& ArtifactRecoveryAd::Source() { return *Current(); }

std::shared_ptr<ArtifactRecoveryAd> ArtifactRecoveryAd::SetSource(std::shared_ptr<ArtifactRecoveryAd> source) {
  auto previous = Current();
  Current() = source ? std::move(source) : std::make_shared<ControllerArtifactRecoveryAd>();
  return previous;
}

}  // namespace ash
