/*
 * Drives the shipped settings screen and the button click sound against the silent audio backend,
 * checking what reaches the audio manager, the backend's recorded calls and the preferences file.
 * A slider move is followed from the widget to the manager's volumes and on to disk, then into a
 * second engine run. Tests that need an AudioManager make it before opening the screen or building
 * the button; the others leave it out to check the quiet fallback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AudioTest.h"
#include "audio/AudioSettingsUI.h"
#include "audio/ButtonAutoSound.h"
#include "platform/ui/Widgets.h"

namespace ash::test {
namespace {

using Kind = AudioCall::Kind;

// The settings screen as shipped, under the scene root.
class AudioSettingsTest : public AudioTest {
 protected:
  // Runs one frame after loading so the screen's components have started before a test touches the
  // sliders.
  GameObject* OpenSettings() {
    GameObject* panel = Layout::Load("panels/SettingsPanel", GetScene().Root());
    Frames(1);
    return panel;
  }
  // Returns null both when the object is missing and when it has no Slider, so callers assert on
  // the result first.
  Slider* SliderNamed(const char* name) {
    GameObject* object = Find(std::string("SettingsPanel/AudioSettings/") + name);
    return object ? object->GetComponent<Slider>() : nullptr;
  }
  const std::string preferencesFile = "preferences.json";
};

TEST_F(AudioSettingsTest, ScreenHasTheNamedPartsAndBuildsCleanly) {
  MakeManager();
  GameObject* panel = OpenSettings();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "SettingsPanel");
  auto* ui = GetScene().FindObjectOfType<AudioSettingsUI>();
  ASSERT_NE(ui, nullptr);
  // Two null pointers would also compare equal, so the non-null checks below are needed as well.
  EXPECT_EQ(ui->masterSlider, SliderNamed("MasterSlider"));
  EXPECT_EQ(ui->bgSlider, SliderNamed("BgSlider"));
  EXPECT_NE(ui->masterSlider, nullptr);
  EXPECT_NE(ui->bgSlider, nullptr);
  GameObject* close = Find("SettingsPanel/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_NE(close->GetComponent<Button>(), nullptr);
  EXPECT_EQ(log->Count(LogLevel::Error), 0) << ::testing::PrintToString(log->Texts());
}

TEST_F(AudioSettingsTest, SlidersShowTheVolumesAndSaveOnlyWhenMoved) {
  const std::string stored = R"({"float":{"audio_master":0.7,"audio_bg":0.3}})";
  // Has to come before MakeManager, so that the manager starts from these stored volumes.
  StorePreferences(stored);
  AudioManager* manager = MakeManager();
  OpenSettings();
  Slider* master = SliderNamed("MasterSlider");
  Slider* bg = SliderNamed("BgSlider");
  ASSERT_NE(master, nullptr);
  ASSERT_NE(bg, nullptr);
  for (Slider* slider : {master, bg}) {
    EXPECT_FLOAT_EQ(slider->minValue, 0.0f);
    EXPECT_FLOAT_EQ(slider->maxValue, 1.0f);
  }
  EXPECT_FLOAT_EQ(master->Value(), 0.7f);
  EXPECT_FLOAT_EQ(bg->Value(), 0.3f);
  EXPECT_EQ(dataDir.Read(preferencesFile), stored);  // showing the values wrote nothing

  // Down to 0: the effects fall silent at once and the choice is on disk.
  master->SetValue(0.0f);
  EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.0f);
  // EffectVolume gives -1 for an unknown effect, so 0 also proves that Click exists.
  EXPECT_FLOAT_EQ(EffectVolume(*manager, "Click"), 0.0f);
  // SavedFloat parses the file itself and no frame has run since SetValue, so the save must happen
  // within that call. The untouched background value has to survive it.
  EXPECT_FLOAT_EQ(SavedFloat("audio_master"), 0.0f);
  EXPECT_FLOAT_EQ(SavedFloat("audio_bg"), 0.3f);

  bg->SetValue(0.9f);
  // The master volume is still 0 here, so 0.9 shows that the background track does not follow it.
  EXPECT_FLOAT_EQ(Audio().Volume(manager->bgSource), 0.9f);
  EXPECT_FLOAT_EQ(SavedFloat("audio_bg"), 0.9f);

  // The next run starts with what was chosen.
  driver.reset();
  // The driver was built on a reference to this engine, so it goes first. Pointers taken from the
  // old run must not be used from here on.
  engine.reset();
  Preferences::Instance().Open(dataDir / preferencesFile);
  engine = std::make_unique<Engine>();
  driver = std::make_unique<ScriptDriver>(*engine);
  AudioManager* next = MakeManager();
  EXPECT_FLOAT_EQ(next->GetMasterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(next->GetMasterBGVolume(), 0.9f);
  EXPECT_FLOAT_EQ(EffectVolume(*next, "Click"), 0.0f);
}

TEST_F(AudioSettingsTest, RemovedScreenNoLongerChangesTheVolumes) {
  AudioManager* manager = MakeManager();
  OpenSettings();
  Slider* master = SliderNamed("MasterSlider");
  // Destroys only the component; the slider stays and can still be moved. A listener left behind
  // would set the manager to 0.9 and create the preferences file.
  GetScene().Destroy(GetScene().FindObjectOfType<AudioSettingsUI>());
  Frames(1);
  master->SetValue(0.9f);
  EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.5f);
  EXPECT_FALSE(std::filesystem::exists(dataDir / preferencesFile));
}

TEST_F(AudioSettingsTest, WithoutManagerTheScreenWarnsAndSlidersDoNothing) {
  OpenSettings();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[AudioSettingsUI] AudioManager не знайдено у сцені."))
      << ::testing::PrintToString(log->Texts());
  SliderNamed("MasterSlider")->SetValue(0.3f);
  SliderNamed("BgSlider")->SetValue(0.3f);
  EXPECT_FALSE(std::filesystem::exists(dataDir / preferencesFile));
}

TEST_F(AudioSettingsTest, ButtonPlaysItsSoundOnClick) {
  struct Case {
    const char* settings;
    const char* sound;
  };
  const Case cases[] = {{"{}", "Click"}, {R"({"soundName":"Trade"})", "Trade"}};
  MakeManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    // The settings become the value of ButtonAutoSound: the first case ends in
    // "ButtonAutoSound":{}} and so tests the default sound.
    GameObject* button = BuildLayout(GetScene(), std::string(R"({"name":"Sell","rect":[0,0,300,120],"Button":{},)") +
                                                     R"("ButtonAutoSound":)" + c.settings + "}");
    Frames(1);
    // Drops the calls made while the manager and button started, so the counts below cover the
    // click alone.
    Audio().ClearCalls();
    Script("click Sell");
    EXPECT_EQ(Audio().CountCalls(Kind::Play, c.sound), 1);
    EXPECT_EQ(Audio().Calls().size(), 2u);  // its volume, then the play
    // Removed at once, because the next pass builds another object named Sell for the script to
    // click.
    GetScene().DestroyImmediate(button);
  }
}

TEST_F(AudioSettingsTest, ButtonWithoutManagerClicksSilently) {
  BuildLayout(GetScene(), R"({"name":"Sell","rect":[0,0,300,120],"Button":{},"ButtonAutoSound":{}})");
  Frames(1);
  Script("click Sell");
  EXPECT_TRUE(Audio().Calls().empty());
  // Unlike the settings screen, a button without a manager logs no warning.
  EXPECT_EQ(log->Count(LogLevel::Warning), 0) << ::testing::PrintToString(log->Texts());
}

}  // namespace
}  // namespace ash::test
