/*
 * Drives two on-screen notices through stepped frames in a small scene: a banner that fades one
 * message in and out, and a text line that gathers a main message with its remarks and writes them
 * at the next frame. Both are called statically but need their component in the scene, so two
 * tests remove it and expect a warning instead of a text.
 */
#include <gtest/gtest.h>

#include "core/ExplorationNotifier.h"
#include "core/GameNotifier.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

class NoticeTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The banner is laid out with alpha 1, so the 0 the first test finds has to come from
    // GameNotifier during the frame run below.
    BuildLayout(GetScene(), R"({"name":"Hud","children":[
      {"name":"Banner","FadeGroup":{"alpha":1},"GameNotifier":{},"children":[{"name":"MessageText","Label":{}}]},
      {"name":"Notice","Label":{},"ExplorationNotifier":{}}]})");
    Frames(1);
  }
  float Alpha() { return Find("Hud/Banner")->GetComponent<FadeGroup>()->alpha; }
  std::string BannerText() { return Find("Hud/Banner/MessageText")->GetComponent<Label>()->text; }
  std::string Line() { return Find("Hud/Notice")->GetComponent<Label>()->text; }
};

TEST_F(NoticeTest, BannerStartsInvisibleFadesInHoldsAndFadesOut) {
  EXPECT_EQ(Alpha(), 0.0f);
  GameNotifier::ShowMessage("Level up");
  EXPECT_EQ(BannerText(), "Level up");
  // The checks fall at 0.31 s, just past the fade-in, at 1.21 s, still inside the hold that ends
  // at 1.3 s, and at 1.71 s, past the end at 1.6 s.
  Wait(0.31f);
  EXPECT_EQ(Alpha(), 1.0f);
  Wait(0.9f);
  EXPECT_EQ(Alpha(), 1.0f);
  Wait(0.5f);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(BannerText(), "");
}

TEST_F(NoticeTest, ASecondMessageReplacesTheFirstAtOnceAndShowsItsFullTime) {
  GameNotifier::ShowMessage("first");
  Wait(0.5f);
  GameNotifier::ShowMessage("second");
  EXPECT_EQ(BannerText(), "second");
  EXPECT_LT(Alpha(), 0.1f);  // starts again from transparent, no fade-out of the old text
  int visibleFrames = 0;
  // The banner clears its text when it is done, which ends the count; the cap keeps a banner that
  // never clears from hanging the test.
  while (BannerText() == "second" && visibleFrames < 1000) {
    Frames(1);
    ++visibleFrames;
  }
  // 0.3 s in, 1 s shown, 0.3 s out.
  EXPECT_NEAR(visibleFrames * engine->VirtualStep(), 1.6f, 3 * engine->VirtualStep());
}

TEST_F(NoticeTest, BannerWithoutInstanceWarnsAndShowsNothing) {
  GetScene().DestroyImmediate(Find("Hud/Banner"));
  GameNotifier::ShowMessage("lost");
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[GameNotifier] Не знайдено в сцені."));
}

TEST_F(NoticeTest, RemarksJoinTheMainMessageForOneRefreshOnly) {
  ExplorationNotifier::Show(LocalText::Plain("You search the ruins."));
  ExplorationNotifier::Append(LocalText::Plain("A"));
  ExplorationNotifier::Append(LocalText::Plain("B"));
  EXPECT_EQ(Line(), "");  // nothing shows before the frame's refresh
  Frames(1);
  EXPECT_EQ(Line(), "You search the ruins. A B");
  Frames(1);
  EXPECT_EQ(Line(), "You search the ruins. A B");  // no new call, no refresh
  // The refresh emptied the queue but kept the main message, so "C" follows it without "A B".
  ExplorationNotifier::Append(LocalText::Plain("C"));
  Frames(1);
  EXPECT_EQ(Line(), "You search the ruins. C");
  ExplorationNotifier::Show(LocalText::Plain("Quiet."));
  Frames(1);
  EXPECT_EQ(Line(), "Quiet.");  // no trailing space with an empty queue
  ExplorationNotifier::Show(LocalText::Plain(""));
  Frames(1);
  EXPECT_EQ(Line(), "");
  EXPECT_TRUE(log->Contains("[ExplorationNotifier.Show] Основне: 'Quiet.'"));
  EXPECT_TRUE(log->Contains("[ExplorationNotifier.AppendQueue] Додано: 'B', всього: 2"));
}

// A remark that opens with its own ". " (the radiation one) never reads ". ." after a full stop.
TEST(NoticeRemark, JoinsWithOneSpaceAndNoDoubledStop) {
  struct Case {
    const char* line;
    const char* remark;
    const char* joined;
  };
  // The remark's own stop is kept only where the line has text without end punctuation: "Ash
  // falls" takes it, while "Run!" and an empty line drop it.
  for (Case c :
       {Case{"Ash falls.", "A.", "Ash falls. A."}, Case{"Ash falls.", ". Radiation +4", "Ash falls. Radiation +4"},
        Case{"Run!", ". Radiation +4", "Run! Radiation +4"},
        Case{"Ash falls", ". Radiation +4", "Ash falls. Radiation +4"}, Case{"", ". Radiation +4", "Radiation +4"},
        Case{"", "A.", "A."}, Case{"Ash.", "", "Ash."}}) {
    std::string line = c.line;
    ExplorationNotifier::AppendRemark(line, c.remark);
    EXPECT_EQ(line, c.joined) << c.line << " + " << c.remark;
  }
}

TEST_F(NoticeTest, NoticeWithoutInstanceWarnsAndQueuesNothing) {
  GetScene().DestroyImmediate(Find("Hud/Notice"));
  ExplorationNotifier::Show(LocalText::Plain("x"));
  ExplorationNotifier::Append(LocalText::Plain("y"));
  EXPECT_EQ(log->Count("[ExplorationNotifier] Не знайдено в сцені."), 2);
  // Both fields are static, so text stored without a notice in the scene could turn up in a later
  // one.
  EXPECT_TRUE(ExplorationNotifier::appendQueue.empty());
  EXPECT_EQ(ExplorationNotifier::mainMessage.Render(), "");
}

}  // namespace
}  // namespace ash::test
