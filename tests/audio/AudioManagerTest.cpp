/*
 * Runs AudioManager against a silent backend that keeps the state of its players and a list of
 * calls, so playback can be checked without a sound card. Results are read from the manager's
 * getters, from that backend and from the saved preferences. The manager takes its volumes from
 * the preferences when it is made, so a test stores them before MakeManager. Effects and
 * background have separate volumes, 0.5 and 0.2 by default. AudioManager::Instance is shared, so a
 * loop that makes a manager for each case destroys it before the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AudioTest.h"
#include "audio/SoundSynth.h"

namespace ash::test {
namespace {

using Kind = AudioCall::Kind;

class AudioManagerTest : public AudioTest {};

// Stored values are held to 0..1: 1.7 loads as 1, -3 as 0. A key missing from the file leaves that
// volume at its default without touching the other one.
TEST_F(AudioManagerTest, LoadsStoredVolumesClampedAndKeepsDefaultsForMissingKeys) {
  struct Case {
    const char* file;  // nullptr: no preferences file at all
    float master;
    float bg;
  };
  const Case cases[] = {
      {nullptr, 0.5f, 0.2f},
      {R"({"float":{"audio_master":1.7}})", 1.0f, 0.2f},
      {R"({"float":{"audio_master":-3,"audio_bg":0.6}})", 0.0f, 0.6f},
      {R"({"float":{"audio_master":0.25,"audio_bg":4}})", 0.25f, 1.0f},
      {R"({"float":{"audio_bg":0.35}})", 0.5f, 0.35f},
      // A value that is no number at all must not reach the players as one.
      {R"({"float":{"audio_master":"NaN"}})", 0.0f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    if (c.file) {
      StorePreferences(c.file);
    } else {
      // Preferences is one shared instance, so it is pointed at an absent file; otherwise it would
      // still hold whatever was opened before.
      Preferences::Instance().Open(dataDir / "absent.json");
    }
    AudioManager* manager = MakeManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FLOAT_EQ(manager->GetMasterVolume(), c.master);
    EXPECT_FLOAT_EQ(manager->GetMasterBGVolume(), c.bg);
    // The players are made with the loaded values, not the defaults.
    EXPECT_FLOAT_EQ(EffectVolume(*manager, "Click"), c.master);
    EXPECT_FLOAT_EQ(Audio().Volume(manager->bgSource), c.bg);
    // Destroying at once clears Instance before the next case. A manager still in charge would
    // make the next one a duplicate, which gives way.
    GetScene().DestroyImmediate(manager->gameObject);
    EXPECT_EQ(AudioManager::Instance, nullptr);
  }
}

// Follows each name from the table entry to its player and on to the clip, which must carry the
// same name and hold samples.
TEST_F(AudioManagerTest, EveryNameTheGamePlaysIsInTheTable) {
  AudioManager* manager = MakeManager();
  for (const char* name :
       {"Click", "Craft", "Charge", "Trade", "Heal", "Recycle", "Interact", "Search", "Heartbeat", "GrenadeBoom"}) {
    SCOPED_TRACE(name);
    manager->Play(name);
    const Sound* sound = manager->FindSound(name);
    ASSERT_NE(sound, nullptr);
    const SilentPlayerState* state = Audio().State(sound->source);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->playing);
    ASSERT_NE(state->clip, nullptr);
    EXPECT_EQ(state->clip->name, name);
    EXPECT_FALSE(state->clip->samples.empty());
  }
  EXPECT_EQ(log->Count(LogLevel::Warning), 0) << ::testing::PrintToString(log->Texts());
}

TEST_F(AudioManagerTest, PlayOfUnknownNameWarnsAndPlaysNothing) {
  AudioManager* manager = MakeManager();
  // Look-up is exact: a name that differs only in case is not in the table.
  for (const std::string name : {"Explosion", "click", ""}) {
    SCOPED_TRACE(name);
    // Making the manager already starts the background track, so the call list is not empty here.
    // Both records are cleared for each name, so the checks see this Play alone.
    Audio().ClearCalls();
    log->Clear();
    manager->Play(name);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Sound '" + name + "' не знайдено!"))
        << ::testing::PrintToString(log->Texts());
    EXPECT_TRUE(Audio().Calls().empty());
  }
}

TEST_F(AudioManagerTest, PlayRestartsAPlayingEffectAndStopStopsIt) {
  AudioManager* manager = MakeManager();
  const AudioPlayerId heartbeat = manager->FindSound("Heartbeat")->source;
  manager->Play("Heartbeat");
  // The clock has to move between the two plays; without this wait a restart would have the same
  // start time as the first play.
  Wait(0.2f);
  ASSERT_TRUE(Audio().IsPlaying(heartbeat));
  manager->Play("Heartbeat");
  EXPECT_EQ(Audio().State(heartbeat)->playCount, 2);
  EXPECT_DOUBLE_EQ(Audio().State(heartbeat)->startedAt, engine->clock.unscaledTime);

  manager->Stop("Heartbeat");
  EXPECT_FALSE(Audio().IsPlaying(heartbeat));

  Audio().ClearCalls();
  log->Clear();
  // Unlike Play, Stop takes an unknown name in silence: no call to the backend and no line in the
  // log.
  manager->Stop("NoSuchSound");
  EXPECT_TRUE(Audio().Calls().empty());
  EXPECT_TRUE(log->Lines().empty());
}

// With the effects volume at 0.8, Craft at its own 0.5 gives 0.4, while Click has no own volume
// set and gives the full 0.8. Lowering the effects volume to 0.5 then brings Craft to 0.25.
TEST_F(AudioManagerTest, EffectVolumeIsTheEffectsVolumeTimesItsOwn) {
  StorePreferences(R"({"float":{"audio_master":0.8}})");
  AudioManager* manager = MakeManager(R"({"sounds":{"Craft":{"volume":0.5}}})");
  manager->Play("Craft");
  manager->Play("Click");
  EXPECT_FLOAT_EQ(EffectVolume(*manager, "Craft"), 0.4f);
  EXPECT_FLOAT_EQ(EffectVolume(*manager, "Click"), 0.8f);

  manager->PlayOneShot(SoundSynth::Get("WeaponFire"), 0.5f);
  // The test finds the one-shot's player through the last recorded call, so the id must be taken
  // before ClearCalls below.
  const AudioPlayerId shot = Audio().Calls().back().player;
  EXPECT_FLOAT_EQ(Audio().Volume(shot), 0.4f);

  // A new effects volume reaches every effect at once, without playing it again; a one-shot
  // already sounding and the background keep theirs.
  Audio().ClearCalls();
  manager->SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(EffectVolume(*manager, "Craft"), 0.25f);
  EXPECT_FLOAT_EQ(EffectVolume(*manager, "Heal"), 0.5f);
  EXPECT_FLOAT_EQ(Audio().Volume(shot), 0.4f);
  EXPECT_FLOAT_EQ(Audio().Volume(manager->bgSource), 0.2f);
  for (const AudioCall& call : Audio().Calls()) EXPECT_NE(call.kind, Kind::Play);
}

// The own volume stays a factor after a change: a track at 0.5 starts at 0.4 * 0.5 = 0.2 and moves
// to 0.8 * 0.5 = 0.4.
TEST_F(AudioManagerTest, BackgroundTrackLoopsAtItsOwnVolumeTimesTheBackgroundVolume) {
  struct Case {
    float own;
    float expectedAtStart;  // with the background volume 0.4
    float expectedAfter;    // after SetMasterBGVolume(0.8)
  };
  // An own volume of 0 counts as 1: a track authored without one is not silent.
  const Case cases[] = {{0.0f, 0.4f, 0.8f}, {0.5f, 0.2f, 0.4f}, {1.0f, 0.4f, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    StorePreferences(R"({"float":{"audio_bg":0.4}})");
    AudioManager* manager = MakeManager(R"({"soundBG":{"volume":)" + std::to_string(c.own) + "}}");
    const SilentPlayerState* bg = Audio().State(manager->bgSource);
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->playing);
    EXPECT_TRUE(bg->loop);
    EXPECT_EQ(bg->clip->name, SoundSynth::kBackground);
    EXPECT_FLOAT_EQ(bg->volume, c.expectedAtStart);
    manager->SetMasterBGVolume(0.8f);
    EXPECT_FLOAT_EQ(Audio().Volume(manager->bgSource), c.expectedAfter);
    // The effects volume was not stored, so it is at its default and must not follow the
    // background volume.
    EXPECT_FLOAT_EQ(EffectVolume(*manager, "Click"), 0.5f);
    GetScene().DestroyImmediate(manager->gameObject);
  }
}

// With the track turned off there is no player to set, yet the setter still has to keep the value
// and save it, so that the player's choice is not lost.
TEST_F(AudioManagerTest, WithoutBackgroundTrackTheBackgroundVolumeIsStillKept) {
  AudioManager* manager = MakeManager(R"({"soundBG":false})");
  EXPECT_FALSE(manager->bgSource.Valid());
  EXPECT_EQ(Audio().CountCalls(Kind::Create, std::string(SoundSynth::kBackground)), 0);
  manager->SetMasterBGVolume(0.7f);
  EXPECT_FLOAT_EQ(manager->GetMasterBGVolume(), 0.7f);
  EXPECT_FLOAT_EQ(SavedFloat("audio_bg"), 0.7f);
}

TEST_F(AudioManagerTest, SettingVolumesClampsAppliesAndSavesBoth) {
  AudioManager* manager = MakeManager();
  struct Case {
    float value;
    float stored;
  };
  // The in-range value comes last on purpose: the second loop expects audio_master to be still at
  // the 0.35 the first loop ended with.
  const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.35f, 0.35f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    manager->SetMasterVolume(c.value);
    EXPECT_FLOAT_EQ(manager->GetMasterVolume(), c.stored);
    EXPECT_FLOAT_EQ(EffectVolume(*manager, "Search"), c.stored);
    EXPECT_FLOAT_EQ(SavedFloat("audio_master"), c.stored);
    EXPECT_FLOAT_EQ(SavedFloat("audio_bg"), 0.2f);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    manager->SetMasterBGVolume(c.value);
    EXPECT_FLOAT_EQ(manager->GetMasterBGVolume(), c.stored);
    EXPECT_FLOAT_EQ(Audio().Volume(manager->bgSource), c.stored);
    EXPECT_FLOAT_EQ(SavedFloat("audio_bg"), c.stored);
    EXPECT_FLOAT_EQ(SavedFloat("audio_master"), 0.35f);
  }
  // Each setter has saved its own change, so nothing is left waiting to be written.
  EXPECT_FALSE(Preferences::Instance().IsDirty());
}

TEST_F(AudioManagerTest, OneShotsPlayTogetherAndGoAwayWhenTheirClipHasEnded) {
  AudioManager* manager = MakeManager();  // effects volume 0.5
  const AudioClip shot = SoundSynth::Get("WeaponFire");
  const int before = Audio().PlayerCount();
  struct Case {
    float baseVolume;
    float volume;
  };
  // The base volume is clamped before it is multiplied by the effects volume: 3.0 counts as 1 and
  // gives 0.5, where clamping the product 1.5 would give 1. A negative base gives 0.
  const Case cases[] = {{1.0f, 0.5f}, {3.0f, 0.5f}, {0.5f, 0.25f}, {-1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseVolume);
    manager->PlayOneShot(shot, c.baseVolume);
    const AudioCall& play = Audio().Calls().back();
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.clip, "WeaponFire");
    EXPECT_FALSE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, c.volume);
  }
  EXPECT_EQ(Audio().PlayerCount(), before + 4);

  // The four shots started at the same clock time, so they end together. This stops 0.05 s short
  // of the end, with all players still there; the next wait goes 0.05 s past it and they are gone.
  Wait(shot->Length() - 0.05f);
  EXPECT_EQ(Audio().PlayerCount(), before + 4);
  Wait(0.1f);
  EXPECT_EQ(Audio().PlayerCount(), before);
  EXPECT_EQ(Audio().CountCalls(Kind::Destroy, "WeaponFire"), 4);

  Audio().ClearCalls();
  // A null clip is ignored before any player is made for it.
  manager->PlayOneShot(nullptr, 1.0f);
  EXPECT_TRUE(Audio().Calls().empty());
}

TEST_F(AudioManagerTest, SecondManagerRemovesItsOwnObjectAndLeavesTheFirstInCharge) {
  AudioManager* first = MakeManager();
  // 0.9 differs from the default 0.5, so a duplicate saving its own volumes on quit would show up
  // below.
  first->SetMasterVolume(0.9f);
  const int players = Audio().PlayerCount();

  AudioManager* second = MakeManager("{}", "LateAudio", false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(AudioManager::Instance, first);
  EXPECT_EQ(Audio().PlayerCount(), players);
  // The duplicate still exists until the end of the frame; closing the app now must not save its
  // default volumes over the real ones.
  engine->Quit();
  EXPECT_FLOAT_EQ(SavedFloat("audio_master"), 0.9f);
  // The duplicate's object is removed here, at the end of the frame. The first manager keeps its
  // players, and its background track goes on.
  GetScene().EndFrame();
  EXPECT_EQ(Find("LateAudio"), nullptr);
  EXPECT_NE(Find("Audio"), nullptr);
  EXPECT_EQ(AudioManager::Instance, first);
  EXPECT_EQ(Audio().PlayerCount(), players);
  EXPECT_TRUE(Audio().IsPlaying(first->bgSource));
}

// The stored file has no audio_bg, yet quitting writes it too, with the default the manager was
// using.
TEST_F(AudioManagerTest, QuittingSavesTheVolumes) {
  StorePreferences(R"({"float":{"audio_master":0.3}})");
  MakeManager();
  engine->Quit();
  EXPECT_FLOAT_EQ(SavedFloat("audio_master"), 0.3f);
  EXPECT_FLOAT_EQ(SavedFloat("audio_bg"), 0.2f);
}

// The title scene authors the manager inside its canvas; only the manager may outlive the scene.
TEST_F(AudioManagerTest, ManagerOfTheTitleSceneSurvivesSceneChangesAlone) {
  LoadScene("StartScene");
  Frames(2);
  AudioManager* manager = AudioManager::Instance;
  ASSERT_NE(manager, nullptr);
  // The player id is kept across the scene changes: if the same id is still playing, the music was
  // carried over and not started anew.
  const AudioPlayerId bg = manager->bgSource;
  ASSERT_TRUE(Audio().IsPlaying(bg));

  LoadScene("GameScene");
  Frames(2);
  EXPECT_EQ(AudioManager::Instance, manager);
  EXPECT_TRUE(Audio().IsPlaying(bg));
  // The manager now hangs directly under the scene root instead of inside the canvas it was
  // authored in.
  EXPECT_EQ(manager->gameObject->Parent(), &GetScene().Root());
  EXPECT_EQ(Find("Canvas/TitleMenu"), nullptr);  // the title screen did not come along

  // Back on the title screen its own manager arrives again and gives way.
  LoadScene("StartScene");
  Frames(2);
  EXPECT_EQ(AudioManager::Instance, manager);
  EXPECT_EQ(GetScene().FindObjectsOfType<AudioManager>(true).size(), 1u);
  // One background player is created over all three scene loads, so the manager that gave way
  // never made a second one.
  EXPECT_EQ(Audio().CountCalls(Kind::Create, std::string(SoundSynth::kBackground)), 1);
  EXPECT_TRUE(Audio().IsPlaying(bg));
}

}  // namespace
}  // namespace ash::test
