#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ash {

enum class PlayerClass { Stalker = 0, Scientist, Technician, Soldier, Medic, Trader, Hunter, PremiumClass };

inline constexpr std::array<std::string_view, 8> kPlayerClassNames{
    "Stalker", "Scientist", "Technician", "Soldier", "Medic", "Trader", "Hunter", "PremiumClass"};

inline std::string_view PlayerClassName(PlayerClass c) { return kPlayerClassNames[static_cast<size_t>(c)]; }

// By name, as saves store it; also accepts the number as text, as an enum parse does.
inline std::optional<PlayerClass> ParsePlayerClass(std::string_view name) {
  for (size_t i = 0; i < kPlayerClassNames.size(); ++i) {
    if (kPlayerClassNames[i] == name) return static_cast<PlayerClass>(i);
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '7') return static_cast<PlayerClass>(name[0] - '0');
  return std::nullopt;
}

}  // namespace ash
