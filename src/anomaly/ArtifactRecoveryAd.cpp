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
    // Joined afresh at every showing; a connection to a controller already gone ends quietly.
    earned = controller->OnArtifactRecoveryEarned.Connect([this] { Earned(); });
    controller->ShowRewardedAd_ArtifactRecovery();
  }
  [[nodiscard]] Connection Connect(std::function<void()> onEarned) override {
    return listeners.Connect(std::move(onEarned));
  }

 private:
  void Earned() { listeners.Raise(); }
  Connection earned;
  Signal<> listeners;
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
