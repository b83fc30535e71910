/*
 * Feeds the script driver one text line at a time against a small menu and checks both the answer
 * it gives and what the line did to the scene. SetUp builds the menu, ErrorOf runs a line and
 * folds the result into one string, and a counter on the Start button shows whether a click
 * arrived. No test runs a frame by itself: time moves only through script lines, so a test can
 * change the scene and question it within the same frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/driver/ScriptDriver.h"
#include "platform/scene/Input.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace ash {
namespace {

// Notes on every Update whether Space counts as newly pressed, so the length of the list is also
// the number of frames that ran.
class KeyWatcher : public Component {
  ASH_COMPONENT(KeyWatcher)
 public:
  void Update() override { spaceDown.push_back(Input::GetKeyDown(Key::Space)); }
  std::vector<bool> spaceDown;
};

class ScriptDriverTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The children differ in what a click meets: a working button, a button that is not
    // interactable, an inactive one and an object without a button. Their order matters too,
    // because the dump test reaches them by index.
    Layout::Build(LayoutNode::parse(R"({"name": "Menu", "stretch": true, "children": [
      {"name": "Title", "rect": [0, 0, 400, 50], "Label": {"text": "<color=#FF8000>Ash</color> camp"}},
      {"name": "Start", "rect": [0, 100, 200, 80], "Button": {},
       "children": [{"name": "Caption", "stretch": true, "Label": {"text": "Go"}}]},
      {"name": "Locked", "rect": [0, 200, 200, 80], "Button": {"interactable": false}},
      {"name": "Hidden", "active": false, "rect": [0, 300, 200, 80], "Button": {}},
      {"name": "Plain", "rect": [0, 400, 10, 10]}]})"),
                  GetScene().Root());
    Find("Menu/Start")->GetComponent<Button>()->onClick.Subscribe([this] { ++startClicks; });
  }
  // Gives "ok" or the error text, so a test compares a single string for success and failure
  // alike.
  std::string ErrorOf(const std::string& line) {
    auto result = driver->Run(line);
    return result.ok ? "ok" : result.error;
  }
  int startClicks = 0;
};

TEST_F(ScriptDriverTest, ClickReportsWhyItCouldNotClick) {
  struct Case {
    const char* line;
    const char* result;
  };
  // An error is the line as it was given, a colon and the reason. With a bare "click" the line is
  // just that word, hence "click: needs a path".
  const Case cases[] = {
      {"click Menu/Start", "ok"},
      {"click Menu/Nowhere", "click Menu/Nowhere: no such object"},
      {"click Menu/Locked", "click Menu/Locked: not clickable"},
      {"click Menu/Hidden", "click Menu/Hidden: not visible"},
      {"click Menu/Plain", "click Menu/Plain: not a button"},
      {"click", "click: needs a path"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.line), c.result);
  // Of the six lines only the first may reach the button.
  EXPECT_EQ(startClicks, 1);
}

// What follows the path, spaces included, is the expected text. It is compared with the whole text
// after the colour tags are taken out, so "Ash" does not match "Ash camp".
TEST_F(ScriptDriverTest, ExpectComparesTheTextAReaderSees) {
  EXPECT_EQ(ErrorOf("expect Menu/Title Ash camp"), "ok");
  EXPECT_EQ(ErrorOf("expect Menu/Start Go"), "ok");  // a button shows its caption's text
  EXPECT_EQ(ErrorOf("expect Menu/Title Ash"), "expect Menu/Title Ash: expected 'Ash' but it shows 'Ash camp'");
  EXPECT_EQ(ErrorOf("expect Menu/Gone x"), "expect Menu/Gone x: no such object");

  // A caption replaced in this frame: the new one is what the player will see.
  GameObject* start = Find("Menu/Start");
  // No frame runs between this and the expect, so the text has to come from the new label and not
  // from the one being destroyed.
  GetScene().Destroy(start->FindChild("Caption"));
  start->CreateChild("NewCaption")->AddComponent<Label>()->text = "Run";
  EXPECT_EQ(ErrorOf("expect Menu/Start Run"), "ok");
}

TEST_F(ScriptDriverTest, CanvasChangesTheScreensShapeOrSaysWhyNot) {
  // The three numbers are height, top and bottom. The usable part starts at 130 and is 2340 - 130
  // - 94 = 2116 high, while the width stays 1080.
  EXPECT_EQ(ErrorOf("canvas 2340 130 94"), "ok");
  EXPECT_EQ(GetScene().canvas, (Rect{0, 0, 1080, 2340}));
  EXPECT_EQ(GetScene().SafeRect(), (Rect{0, 130, 1080, 2116}));
  EXPECT_EQ(Find("Menu")->WorldRect().h, 2340);  // what stretches follows at once
  EXPECT_EQ(ErrorOf("canvas 5"), "canvas 5: the height must be 960 to 4800");
  EXPECT_EQ(ErrorOf("canvas"), "canvas: needs HEIGHT, HEIGHT TOP BOTTOM or HEIGHT TOP BOTTOM LEFT RIGHT");
  EXPECT_EQ(GetScene().canvas.h, 2340);  // a refused shape changes nothing
}

TEST_F(ScriptDriverTest, DumpWritesTheTreeWithEveryNodeField) {
  // Five children were laid out and no frame runs before the dump, so the count of four shows that
  // an object waiting for its destruction is skipped.
  GetScene().Destroy(Find("Menu/Plain"));
  ASSERT_EQ(ErrorOf("dump tree.json"), "ok");
  auto tree = nlohmann::json::parse(dataDir.Read("tree.json"));
  const auto& menu = tree["children"][0];
  ASSERT_EQ(menu["children"].size(), 4u);  // the object being destroyed is left out

  const auto& start = menu["children"][1];
  std::vector<std::string> keys;
  for (auto it = start.begin(); it != start.end(); ++it) keys.push_back(it.key());
  // Sorted so that the check does not rest on the order of keys in the file.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"active", "children", "clickable", "kind", "name", "path", "rect", "text",
                                            "visible"}));
  EXPECT_EQ(start["name"], "Start");
  EXPECT_EQ(start["path"], "Menu/Start");
  EXPECT_EQ(start["kind"], "Button");
  EXPECT_EQ(start["active"], true);
  EXPECT_EQ(start["visible"], true);
  EXPECT_EQ(start["text"], "Go");
  EXPECT_EQ(start["clickable"], true);
  EXPECT_EQ(start["rect"], nlohmann::json::parse("[0, 100, 200, 80]"));
  EXPECT_EQ(start["children"][0]["kind"], "Label");

  EXPECT_EQ(menu["children"][0]["text"], "Ash camp");
  EXPECT_EQ(menu["children"][2]["clickable"], false);
  const auto& hidden = menu["children"][3];
  EXPECT_EQ(hidden["active"], false);
  EXPECT_EQ(hidden["visible"], false);
  EXPECT_EQ(hidden["clickable"], false);

  // The dump does not create missing folders, it reports the path it could not write.
  const std::string unwritable = (dataDir / "no-such-folder/tree.json").string();
  EXPECT_EQ(ErrorOf("dump " + unwritable), "dump " + unwritable + ": cannot write " + unwritable);
}

TEST_F(ScriptDriverTest, FramesAndWaitRunTheVirtualClock) {
  engine->clock.targetFrameRate = 60;
  EXPECT_EQ(ErrorOf("frames 5"), "ok");
  EXPECT_EQ(engine->clock.frameCount, 5);
  // At 60 frames a second one second is 60 frames, so 5 becomes 65; the half second below adds 30
  // more and gives 95.
  EXPECT_EQ(ErrorOf("wait 1"), "ok");
  EXPECT_EQ(engine->clock.frameCount, 65);
  EXPECT_NEAR(engine->clock.unscaledTime, 65.0 / 60.0, 1e-5);

  engine->clock.timeScale = 0;  // a paused game still lets a script wait in real time
  EXPECT_EQ(ErrorOf("wait 0.5"), "ok");
  EXPECT_EQ(engine->clock.frameCount, 95);

  // A refused count or time must run no frame at all, which the unchanged 95 below proves. An
  // infinite wait has to be refused up front, since it would never end.
  for (const char* bad : {"frames -1", "frames two", "frames", "wait -1", "wait soon", "wait inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(ErrorOf(bad), "ok");
  }
  EXPECT_EQ(engine->clock.frameCount, 95);
}

TEST_F(ScriptDriverTest, KeyIsDownForTheNextFrameOnly) {
  auto* watcher = GetScene().Root().CreateChild("Watcher")->AddComponent<KeyWatcher>();
  EXPECT_EQ(ErrorOf("key Space"), "ok");
  EXPECT_EQ(ErrorOf("frames 2"), "ok");
  // Three entries for two commands: "key" runs one frame itself, in which the key is down, and
  // "frames 2" adds two in which it is not.
  EXPECT_EQ(watcher->spaceDown, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(ErrorOf("key Spacebar"), "key Spacebar: unknown key");
}

TEST_F(ScriptDriverTest, ScriptStopsAtTheFirstFailingLineAndNamesIt) {
  auto result = driver->RunText("# warm up\n\nframes 1\njump 3\nclick Menu/Start\n", "menu.txt");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "menu.txt:4: jump 3: unknown command");
  EXPECT_EQ(engine->clock.frameCount, 1);
  EXPECT_EQ(startClicks, 0);

  // With Windows line ends the carriage return must not become part of the path. "quit" ends the
  // script as a success, so the second click never happens and the counter stops at 1.
  result = driver->RunText("click Menu/Start\r\nquit\r\nclick Menu/Start\r\n", "menu.txt");
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.quit);
  EXPECT_EQ(startClicks, 1);

  result = driver->RunFile((dataDir / "missing.txt").string());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "cannot read script " + (dataDir / "missing.txt").string());
}

}  // namespace
}  // namespace ash
