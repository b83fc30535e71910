#include "anomaly/ArtifactRecoveryAd.h"

namespace ash {

namespace {

// Until the game has an ad controller the extra life is never offered.
class NoArtifactRecoveryAd final : public ArtifactRecoveryAd {
 public:
  [[nodiscard]] bool IsOnline() const override { return false; }
  [[nodiscard]] bool IsReady() const override { return false; }
  void Show() override {}
  [[nodiscard]] std::shared_ptr<void> Subscribe(std::function<void()> /*onEarned*/) override {
    return std::make_shared<int>(0);
  }
};

std::shared_ptr<ArtifactRecoveryAd>& Current() {
  static std::shared_ptr<ArtifactRecoveryAd> source = std::make_shared<NoArtifactRecoveryAd>();
  return source;
}

}  // namespace

ArtifactRecoveryAd& ArtifactRecoveryAd::Source() { return *Current(); }

std::shared_ptr<ArtifactRecoveryAd> ArtifactRecoveryAd::SetSource(std::shared_ptr<ArtifactRecoveryAd> source) {
  auto previous = Current();
  Current() = source ? std::move(source) : std::make_shared<NoArtifactRecoveryAd>();
  return previous;
}

}  // namespace ash
