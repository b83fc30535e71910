#pragma once

#include <string_view>

namespace ash {

// Whether the device can reach the internet. This machine has no reachability service, so the
// answer is "online" unless the preference below holds 1 (set by the headless command
// `network offline`, or by hand in preferences.json).
inline constexpr std::string_view kOfflinePreference = "service.offline";

bool IsInternetReachable();

}  // namespace ash
