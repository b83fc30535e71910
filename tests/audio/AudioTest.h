#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "audio/AudioBackend.h"
#include "audio/AudioComponents.h"
#include "audio/AudioManager.h"
#include "platform/io/Preferences.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {

// A running engine on the silent backend, with the audio kinds registered.
class AudioTest : public EngineFixture {
 protected:
  void SetUp() override {
    AudioBackend::UseSilent();
    EngineFixture::SetUp();
    RegisterAudioComponents();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    AudioBackend::UseSilent();
  }

  static SilentAudioBackend& Audio() { return *AudioBackend::Silent(); }

  // A manager on a top-level object of its own, built the way a scene file builds it.
  AudioManager* MakeManager(const std::string& settings = "{}", const std::string& objectName = "Audio",
                            bool runFrames = true) {
    GameObject* object = BuildLayout(GetScene(), R"({"name":")" + objectName + R"(","AudioManager":)" + settings + "}");
    if (runFrames) Frames(2);  // the background track starts after the first frame
    return object ? object->GetComponent<AudioManager>() : nullptr;
  }

  // Puts a preferences file in place and opens it, as a new run of the game would.
  void StorePreferences(const std::string& text) {
    dataDir.Write("preferences.json", text);
    Preferences::Instance().Open(dataDir / "preferences.json");
  }
  [[nodiscard]] nlohmann::json SavedPreferences() const {
    return nlohmann::json::parse(dataDir.Read("preferences.json"));
  }
  [[nodiscard]] float SavedFloat(const char* key) const {
    return static_cast<float>(SavedPreferences().at("float").at(key).get<double>());
  }

  // The volume the effect's player has now.
  static float EffectVolume(const AudioManager& manager, const std::string& name) {
    const Sound* sound = manager.FindSound(name);
    return sound ? Audio().Volume(sound->source) : -1.0f;
  }
};

}  // namespace ash::test
