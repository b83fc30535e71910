#include "platform/services/ServiceCommands.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/Compat.h"
#include "platform/Engine.h"
#include "platform/driver/ScriptDriver.h"
#include "platform/io/Preferences.h"
#include "platform/services/Reachability.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/Store.h"

namespace ash {

namespace {

// Cuts at the first space and skips further spaces before the rest: "seconds  5" gives "seconds"
// and "5". Both views point into the caller's text, and trailing spaces stay in the second.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
  size_t space = s.find(' ');
  if (space == std::string_view::npos) return {s, {}};
  std::string_view rest = s.substr(space + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return {s.substr(0, space), rest};
}

bool NetworkCommand(std::string_view args, std::string& error) {
  // The match is exact, so even a trailing space is refused.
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
    const char* end = compat::ParseFloat(value.data(), value.data() + value.size(), seconds);
    // The number must use up the whole text, so "5s" is refused, as are negative, infinite and NaN
    // values.
    if (end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0.0f) {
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
  // The words none and all become the special values that StandInRewardedAds::Names understands.
  // Other text is stored as it is, so unit ids are not checked here.
  std::string setting = value == "none" ? "" : value == "all" ? "*" : std::string(value);
  Preferences::Instance().SetString(what == "fail-load" ? kAdsFailLoadPreference : kAdsFailShowPreference, setting);
  return true;
}

bool StoreCommand(std::string_view args, std::string& error) {
  auto [what, value] = Split(args);
  const std::pair<std::string_view, std::string_view> keys[] = {{"fail-connect", kStoreFailConnectPreference},
                                                                {"fail-fetch", kStoreFailFetchPreference},
                                                                {"fail-purchase", kStoreFailPurchasePreference},
                                                                {"fail-confirm", kStoreFailConfirmPreference}};
  for (const auto& [name, key] : keys) {
    // Both the name and the on/off value must match; otherwise the loop runs out and the error
    // below covers either mistake.
    if (what == name && (value == "on" || value == "off")) {
      Preferences::Instance().SetInt(key, value == "on" ? 1 : 0);
      return true;
    }
  }
  error = "store needs fail-connect|fail-fetch|fail-purchase|fail-confirm on|off";
  return false;
}

// `drop FILE`: as if the file had been dropped onto the window.
bool DropCommand(std::string_view args, std::string& error) {
  Engine* engine = Engine::Current();
  if (args.empty() || !engine) {
    error = "drop needs a file";
    return false;
  }
  // The path is handed on unchecked, and the command succeeds even when no handler is set.
  if (engine->onFileDropped) engine->onFileDropped(std::string(args));
  return true;
}

}  // namespace

void RegisterServiceCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptDriver::AddCommand("network", NetworkCommand);
  ScriptDriver::AddCommand("ads", AdsCommand);
  ScriptDriver::AddCommand("store", StoreCommand);
  ScriptDriver::AddCommand("drop", DropCommand);
}

}  // namespace ash
