/*
 * Reads the preference afresh on each call; a missing key means online.
 */
#include "platform/services/Reachability.h"

#include "platform/io/Preferences.h"

namespace ash {

bool IsInternetReachable() { return Preferences::Instance().GetInt(kOfflinePreference, 0) != 1; }

}  // namespace ash
