/*
 * Drives small screen widgets and reads back the labels, active flags and stored preference they
 * leave. The help and money tests work on small inputs of their own, while the version and frame
 * counter tests load the game's scenes. Help clicks are checked at once; the counters depend on
 * time, so those tests change something, let Frames, Wait or a script run the engine, and then
 * read the label.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "platform/io/Preferences.h"
#include "player/PlayerCharacter.h"
#include "support/EngineFixture.h"
#include "support/GameSceneTest.h"
#include "support/SceneBuilder.h"
#include "widgets/FaqController.h"

namespace ash::test {
namespace {

class HelpTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The three questions cover three cases: Radiation has a button, a caption and an answer, and
    // its padded name must be trimmed to match; Orphan has a button but no answer; Bare has an
    // answer but no button. The content is 300 units taller than its viewport, which leaves room
    // to scroll.
    BuildLayout(GetScene(), R"({"name":"Help","FaqController":{},"children":[
      {"name":"TopTitle","Label":{"text":"Help"}},
      {"name":"Questions","children":[
         {"name":"  Radiation ","children":[{"name":"B","Button":{},"children":[{"name":"T","Label":{"text":"What is radiation?"}}]}]},
         {"name":"Orphan","children":[{"name":"B","Button":{}}]},
         {"name":"Bare"}]},
      {"name":"PanelAnswer","active":false,"children":[{"name":"Scroll","ScrollView":{},"children":[
         {"name":"Viewport","rect":[0,0,100,100],"children":[{"name":"Content","rect":[0,0,100,400],"children":[
           {"name":"Answers","children":[{"name":"Radiation"},{"name":"Bare"}]}]}]}]}]}]})");
    faq = GetScene().FindObjectOfType<FaqController>();
  }
  bool Shown(const char* answer) { return Find(std::string("Help/**/Answers/") + answer)->ActiveSelf(); }
  std::string Title() { return Find("Help/TopTitle")->GetComponent<Label>()->text; }
  FaqController* faq = nullptr;
};

TEST_F(HelpTest, QuestionsPairWithAnswersByTrimmedName) {
  // The layout marks neither answer inactive, so the controller must have hidden them before the
  // first click.
  EXPECT_FALSE(Shown("Radiation"));
  EXPECT_FALSE(Shown("Bare"));
  auto* scroll = Find("Help/**/Scroll")->GetComponent<ScrollView>();
  // The panel is opened just long enough to scroll it to 200; without that the offset would be 0
  // anyway and the last check would prove nothing.
  Find("Help/PanelAnswer")->SetActive(true);
  scroll->SetScrollOffset({0, 200});
  Find("Help/PanelAnswer")->SetActive(false);
  faq->_buttonsByKey.at("Radiation")->Click();
  EXPECT_TRUE(Find("Help/PanelAnswer")->ActiveSelf());
  EXPECT_TRUE(Shown("Radiation"));
  EXPECT_EQ(Title(), "What is radiation?");
  EXPECT_EQ(scroll->ScrollOffset().y, 0.0f);  // a new answer starts at its top
}

TEST_F(HelpTest, AQuestionWithoutAnAnswerHidesAllAndKeepsTheTitle) {
  // Radiation goes first so that there is an answer to hide and a title to keep when Orphan finds
  // none.
  faq->_buttonsByKey.at("Radiation")->Click();
  faq->_buttonsByKey.at("Orphan")->Click();
  EXPECT_FALSE(Shown("Radiation"));
  EXPECT_EQ(Title(), "What is radiation?");
}

TEST_F(HelpTest, AQuestionWithoutButtonGetsOneAndItsNameBecomesTheTitle) {
  ASSERT_TRUE(faq->_buttonsByKey.count("Bare"));
  EXPECT_NE(Find("Help/Questions/Bare")->GetComponent<Button>(), nullptr);
  faq->_buttonsByKey.at("Bare")->Click();
  EXPECT_TRUE(Shown("Bare"));
  EXPECT_EQ(Title(), "Bare");
}

TEST(MoneyFormat, WholeNumbersHalvesAwayFromZero) {
  struct Case {
    float money;
    const char* text;
  };
  // 12.5 rules out rounding halves to even, which would give 12, and -3.5 rules out floor(x +
  // 0.5), which would give -3.
  for (Case c : {Case{250, "250"}, Case{12.4f, "12"}, Case{12.5f, "13"}, Case{12.6f, "13"}, Case{0.2f, "0"},
                 Case{-3.5f, "-4"}}) {
    EXPECT_EQ(MoneyDisplayUI::Format(c.money), c.text) << c.money;
  }
}

class CountersTest : public EngineFixture {};

TEST_F(CountersTest, MoneyFollowsThePlayerAndFpsRefreshesEveryHalfSecond) {
  BuildLayout(GetScene(), R"({"name":"Hud","children":[
    {"name":"Hub","GameManager":{}},
    {"name":"Player","PlayerCharacter":{"currentMoney":99.6}},
    {"name":"Money","Label":{},"MoneyDisplayUI":{}},
    {"name":"Fps","Label":{},"FPSCounter":{}}]})");
  Preferences::Instance().SetInt(kShowFrameCounterPreference, 1);
  engine->clock.targetFrameRate = 120;
  Frames(1);
  EXPECT_EQ(Find("Hud/Money")->GetComponent<Label>()->text, "100");
  // From 99.6, shown as 100, the purse falls to 49.6, shown as 50.
  GetScene().FindObjectOfType<PlayerCharacter>()->AddMoney(-50);
  Frames(1);
  EXPECT_EQ(Find("Hud/Money")->GetComponent<Label>()->text, "50");
  // Two frames at 120 per second are about 0.017 s, well short of the first half-second refresh,
  // so the label is still empty.
  EXPECT_EQ(Find("Hud/Fps")->GetComponent<Label>()->text, "");
  Wait(0.5f);
  EXPECT_EQ(Find("Hud/Fps")->GetComponent<Label>()->text, "FPS: 120");
}

// The title shows the build's version, the one --version prints (three parts, from the build),
// not a number written into the layout.
TEST_F(CountersTest, TheTitleShowsTheBuildsVersion) {
  LoadScene("StartScene");
  Frames(1);
  GameObject* version = Find("**/TitleMenu/Version");
  ASSERT_NE(version, nullptr);
  const std::string built = ASH_VERSION;
  EXPECT_EQ(version->GetComponent<Label>()->text, "v" + built);
  EXPECT_EQ(std::count(built.begin(), built.end(), '.'), 2) << built;
}

// Players do not see the frame counter unless they turn it on in the settings; the button says
// which way it is, in their language.
class FrameCounterSettingTest : public QuietGameTest {};

TEST_F(FrameCounterSettingTest, TheCounterIsOffByDefaultAndTheSettingsTurnItOn) {
  LoadScene("GameScene");
  Frames(2);
  // The wait of one second outlasts a refresh of the counter, so an empty label means it is off
  // and not merely late.
  Script("click **/ClassButton_Scientist\nclick **/ClassSelectionPanel/**/ContinueButton\nwait 1");
  EXPECT_EQ(Find("**/FpsText")->GetComponent<Label>()->text, "");
  Script("click **/HubButtons/SettingsButton\nframes 1");
  for (auto language :
       {Localization::Language::Ukraine, Localization::Language::Russ, Localization::Language::English}) {
    // No frame runs between the switch and the check, so the caption has to change at once.
    // English comes last, which the literal caption further down relies on.
    Localization::SetLanguage(language);
    EXPECT_EQ(Find("**/FrameCounterButton/Caption")->GetComponent<Label>()->text,
              Localization::GetLocalisedValue("_ui_frame_counter_off"));
  }
  Script("click **/FrameCounterButton\nwait 1");
  EXPECT_EQ(Find("**/FrameCounterButton/Caption")->GetComponent<Label>()->text, "Frame counter: on");
  EXPECT_EQ(Preferences::Instance().GetInt(kShowFrameCounterPreference, 0), 1);
  // rfind from position 0 is a "starts with" test; the rate itself is left open here.
  EXPECT_EQ(Find("**/FpsText")->GetComponent<Label>()->text.rfind("FPS: ", 0), 0u);
  Script("click **/FrameCounterButton\nwait 1");
  EXPECT_EQ(Find("**/FpsText")->GetComponent<Label>()->text, "");
}

}  // namespace
}  // namespace ash::test
