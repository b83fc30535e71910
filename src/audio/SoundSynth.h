#pragma once

#include <string_view>
#include <vector>

#include "audio/AudioBackend.h"

namespace ash {

// Every sound of the game, made by code at first use: mono, 44.1 kHz, 16-bit. Each clip is
// computed from fixed seeds, so a run always hears the same samples, and starts and ends at
// silence so that it never clicks.
class SoundSynth {
 public:
  // The name of the looping background track.
  static constexpr std::string_view kBackground = "Background";

  // The effects the audio manager's table holds, in table order.
  static const std::vector<std::string_view>& EffectNames();
  // Loose clips that battle plays once: "WeaponFire", "MutantAttack".
  static const std::vector<std::string_view>& BattleNames();
  // Every name Get knows: effects, battle clips and the background track.
  static std::vector<std::string_view> AllNames();

  // The shared clip of that name, made once per run; null for an unknown name.
  static AudioClip Get(std::string_view name);
  // A fresh computation of the clip, bypassing the shared copy; null for an unknown name.
  static AudioClip Synthesise(std::string_view name);
};

}  // namespace ash
