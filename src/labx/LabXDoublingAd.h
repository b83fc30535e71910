#pragma once

namespace ash {

// The rewarded ad that doubles a run's documents, as the Lab X screens see it: offered only while
// the device is online and the ad is loaded; its earned reward reaches
// LabXManager::TryDoubleDocsOnceAndRefresh through the ads controller's signal.
namespace LabXDoublingAd {
[[nodiscard]] bool IsOnline();
[[nodiscard]] bool IsReady();
void Show();
// Subscribes `onEarned` to the earned-reward signal; returns a token for Unsubscribe (0: none).
int Subscribe(void (*onEarned)());
void Unsubscribe(int token);
}  // namespace LabXDoublingAd

}  // namespace ash
