#include "platform/services/ServiceCommands.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/driver/ScriptDriver.h"
#include "platform/io/Preferences.h"
#include "platform/services/Reachability.h"
#include "platform/services/RewardedAds.h"

namespace ash {

namespace {

std::pair<std::string_view, std::string_view> Split(std::string_view s) {
  size_t space = s.find(' ');
  if (space == std::string_view::npos) return {s, {}};
  std::string_view rest = s.substr(space + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return {s.substr(0, space), rest};
}

bool NetworkCommand(std::string_view args, std::string& error) {
  if (args != "online" && args != "offline") {
    error = "network needs online or offline";
    return false;
  }
  Preferences::Instance().SetInt(kOfflinePreference, args == "offline" ? 1 : 0);
  return true;
}

bool AdsCommand(std::string_view args, std::string& error) {
  auto [what, value] = Split(args);
  if (what == "seconds") {
    float seconds = 0.0f;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (ec != std::errc{} || ptr != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0.0f) {
      error = "ads seconds needs a number of seconds";
      return false;
    }
    Preferences::Instance().SetFloat(kAdsSecondsPreference, seconds);
    return true;
  }
  if ((what != "fail-load" && what != "fail-show") || value.empty()) {
    error = "ads needs fail-load|fail-show none|all|UNIT or seconds N";
    return false;
  }
  std::string setting = value == "none" ? "" : value == "all" ? "*" : std::string(value);
  Preferences::Instance().SetString(what == "fail-load" ? kAdsFailLoadPreference : kAdsFailShowPreference, setting);
  return true;
}

}  // namespace

void RegisterServiceCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptDriver::AddCommand("network", NetworkCommand);
  ScriptDriver::AddCommand("ads", AdsCommand);
}

}  // namespace ash
