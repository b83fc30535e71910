/*
 * Drives the row of language buttons and the localised labels through a real Scene, with a small
 * text table and a preferences file in a temporary folder. A row collects its buttons as it wakes,
 * numbers them by position and applies the stored "LangId" when the starts run; a click changes
 * the language, writes the choice and recolours the row. Labels are not tied to a row: they listen
 * to the static Localization::OnLanguageChanged signal. Language, preferences and asset root are
 * process-wide, so the fixture resets them, and a stored id has to be in place before RunStarts.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/LanguageGame.h"
#include "core/Localization.h"
#include "core/TextLocalaserUI.h"
#include "platform/io/Assets.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace ash {
namespace {

namespace fs = std::filesystem;

// The colours a row is expected to use when its layout sets none. Active and inactive differ only
// in alpha: 1.0 against 0.3 for the picture and 0.6 for the label.
const Color kActiveBG{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInactiveBG{1.0f, 1.0f, 1.0f, 0.3f};
const Color kActiveText{0.94f, 0.75f, 0.42f, 1.0f};
const Color kInactiveText{0.94f, 0.75f, 0.42f, 0.6f};

// A scene with a data root holding a small "Local" table and a preferences file of its own.
class LanguageSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Assets::Root();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("ash_lang_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root);
    std::ofstream(root / "Local.csv", std::ios::binary) << "\"Key\",\"UA\",\"RU\",\"ENG\"\n"
                                                           "move_on,Далі,Дальше,Move on\n"
                                                           "discover,Знахідка,Находка,Find\n";
    // The root has to point at the small table before any label asks for a text, or the expected
    // words would not be found.
    Assets::SetRoot(root);
    Localization::Reset();
    Preferences::Instance().Open(root / "preferences.json");
  }
  void TearDown() override {
    // The scene goes first, so its labels leave the static signal before Localization is reset.
    scene.reset();
    Localization::Reset();
    Preferences::Instance().Reset();
    Assets::SetRoot(previousRoot);
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(root, ignored);
  }

  // A language button as the screens author it: a "BG" picture and a label beside it.
  static GameObject* AddLanguageButton(GameObject& parent, const std::string& name, bool withBg = true,
                                       bool withLabel = true) {
    GameObject* object = parent.CreateChild(name);
    object->AddComponent<Button>();
    if (withBg) object->CreateChild("BG")->AddComponent<Image>();
    if (withLabel) object->CreateChild("Label")->AddComponent<Label>();
    return object;
  }

  // Builds the row under the scene root in one batch, so its buttons exist before it wakes.
  LanguageGame* BuildRow(const std::function<void(GameObject&)>& addButtons) {
    scene->BeginBatch();
    GameObject* row = scene->Root().CreateChild("LanguagePanel");
    addButtons(*row);
    auto* game = row->AddComponent<LanguageGame>();
    scene->EndBatch();
    return game;
  }

  LanguageGame* BuildStandardRow() {
    return BuildRow([](GameObject& row) {
      AddLanguageButton(row, "UkrainianButton");
      AddLanguageButton(row, "RussianButton");
      AddLanguageButton(row, "EnglishButton");
    });
  }

  TextLocalaserUI* AddLocalisedLabel(const std::string& name, const std::string& key) {
    // The batch delays waking until the key is set and the Label sits on the same object, so the
    // localiser finds both.
    scene->BeginBatch();
    GameObject* object = scene->Root().CreateChild(name);
    object->AddComponent<Label>();
    auto* localiser = object->AddComponent<TextLocalaserUI>();
    localiser->settings.key = key;
    scene->EndBatch();
    return localiser;
  }

  // Reads the file on disk and not the Preferences object, which shows that a choice was really
  // written. A file that is absent or does not parse becomes a non-object value instead of an
  // exception and, like a missing entry, gives -100, which is no button's id.
  static int StoredLangId() {
    std::ifstream in(Preferences::Instance().File());
    nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    if (!stored.is_object() || !stored.contains("int") || !stored["int"].contains("LangId")) return -100;
    return stored["int"]["LangId"].get<int>();
  }

  // Declared before the scene, which is built on it: members are destroyed in reverse order, so
  // the clock outlives the scene.
  Clock clock;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(clock);
  fs::path previousRoot;
  fs::path root;
};

// Six buttons are built and three qualify. Ids number only the accepted ones, so "Russian" gets 1
// although other buttons stand before it. Ids also select the language, so the order of buttons in
// the hierarchy matters. A hidden button still counts, and the nested one comes first because its
// group precedes the others. No RunStarts is needed: the list is filled when the batch ends.
TEST_F(LanguageSceneTest, CollectsOnlyButtonsWithPictureAndLabelInHierarchyOrder) {
  LanguageGame* game = BuildRow([](GameObject& row) {
    AddLanguageButton(row, "NoPicture", false, true);
    GameObject* group = row.CreateChild("Group");
    GameObject* hidden = AddLanguageButton(*group, "HiddenUkrainian");
    hidden->SetActive(false);
    AddLanguageButton(row, "NoLabel", true, false);
    AddLanguageButton(row, "Russian");
    // A label on the "BG" object itself does not count as the label beside it.
    GameObject* odd = row.CreateChild("BgOnly");
    odd->AddComponent<Button>();
    GameObject* bg = odd->CreateChild("BG");
    bg->AddComponent<Image>();
    bg->AddComponent<Label>();
    AddLanguageButton(row, "English");
  });

  ASSERT_EQ(game->buttons.size(), 3u);
  const char* expectedNames[] = {"HiddenUkrainian", "Russian", "English"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const LanguageGame::LangBtn& entry = game->buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry.id, i);
    EXPECT_EQ(entry.button->gameObject->name, expectedNames[i]);
    EXPECT_EQ(entry.bg->gameObject->name, "BG");
    EXPECT_EQ(entry.text->gameObject->name, "Label");
  }
}

TEST_F(LanguageSceneTest, StartAppliesStoredChoiceAndColoursTheButtons) {
  struct Case {
    int stored;
    Localization::Language language;
    const char* text;
  };
  const Case cases[] = {
      {0, Localization::Language::Ukraine, "Далі"},
      {1, Localization::Language::Russ, "Дальше"},
      {2, Localization::Language::English, "Move on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Replacing the scene drops the previous case's row and label, so each stored id is applied by
    // a new row from a reset language.
    scene = std::make_unique<Scene>(clock);
    Localization::Reset();
    Preferences::Instance().SetInt("LangId", c.stored);
    TextLocalaserUI* label = AddLocalisedLabel("Title", "move_on");
    LanguageGame* game = BuildStandardRow();
    scene->RunStarts();

    EXPECT_EQ(game->LandId, c.stored);
    EXPECT_EQ(Localization::language, c.language);
    EXPECT_EQ(label->textField->text, c.text);
    // Exactly one entry matches the stored id; the other two must be inactive in both picture and
    // label.
    for (const LanguageGame::LangBtn& entry : game->buttons) {
      bool active = entry.id == c.stored;
      EXPECT_EQ(entry.bg->color, active ? kActiveBG : kInactiveBG) << entry.id;
      EXPECT_EQ(entry.text->color, active ? kActiveText : kInactiveText) << entry.id;
    }
  }
}

TEST_F(LanguageSceneTest, UnknownStoredIdLeavesLanguageAndShowsAllInactive) {
  // Set before the subscription below, so that raised counts only what the row does. Russian is
  // not the default, so a row that fell back to the default would show up.
  Localization::SetLanguage(Localization::Language::Russ);
  Preferences::Instance().SetInt("LangId", 7);
  int raised = 0;
  Localization::OnLanguageChanged.Subscribe([&] { ++raised; });
  LanguageGame* game = BuildStandardRow();
  scene->RunStarts();

  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Localization::language, Localization::Language::Russ);
  // The unknown id is kept as it is, not replaced by 0, and since no button has id 7 none is drawn
  // as active.
  EXPECT_EQ(game->LandId, 7);
  for (const LanguageGame::LangBtn& entry : game->buttons) {
    EXPECT_EQ(entry.bg->color, kInactiveBG) << entry.id;
    EXPECT_EQ(entry.text->color, kInactiveText) << entry.id;
  }
}

TEST_F(LanguageSceneTest, NothingStoredMeansUkrainianAndTheChoiceIsWrittenAtOnce) {
  LanguageGame* game = BuildStandardRow();
  scene->RunStarts();
  EXPECT_EQ(game->LandId, 0);
  EXPECT_EQ(Localization::language, Localization::Language::Ukraine);
  // The default is stored by the start itself, before any click.
  EXPECT_EQ(StoredLangId(), 0);

  ASSERT_TRUE(game->buttons[1].button->Click());
  // Not dirty means that the click has already saved the file, so the choice does not wait for a
  // later save.
  EXPECT_FALSE(Preferences::Instance().IsDirty());
  EXPECT_EQ(StoredLangId(), 1);
  EXPECT_EQ(Localization::language, Localization::Language::Russ);
}

TEST_F(LanguageSceneTest, SelectingEnglishRelabelsEveryActiveLabelAtOnce) {
  TextLocalaserUI* title = AddLocalisedLabel("Title", "move_on");
  TextLocalaserUI* other = AddLocalisedLabel("Other", "discover");
  TextLocalaserUI* hidden = AddLocalisedLabel("Hidden", "discover");
  LanguageGame* game = BuildStandardRow();
  scene->RunStarts();
  // Hidden only after the starts, so it already holds the Ukrainian text that must stay while it
  // is inactive.
  hidden->gameObject->SetActive(false);
  EXPECT_EQ(hidden->textField->text, "Знахідка");

  int raised = 0;
  // Subscribed after the starts, so applying the stored choice is not counted: one click must
  // raise the signal once, however many labels listen.
  Localization::OnLanguageChanged.Subscribe([&] { ++raised; });
  ASSERT_TRUE(game->buttons[2].button->Click());

  EXPECT_EQ(raised, 1);
  EXPECT_EQ(title->textField->text, "Move on");
  EXPECT_EQ(other->textField->text, "Find");
  EXPECT_EQ(hidden->textField->text, "Знахідка");
  EXPECT_EQ(game->buttons[2].bg->color, kActiveBG);
  EXPECT_EQ(game->buttons[0].bg->color, kInactiveBG);

  // Shown again, the label catches up with the language it missed.
  hidden->gameObject->SetActive(true);
  EXPECT_EQ(hidden->textField->text, "Find");
}

TEST_F(LanguageSceneTest, LocalisedLabelsLeaveTheSignalWhenHiddenOrDestroyed) {
  TextLocalaserUI* title = AddLocalisedLabel("Title", "move_on");
  AddLocalisedLabel("Other", "discover");
  // Labels subscribe on becoming active, without RunStarts, so the count is 2 already.
  EXPECT_EQ(Localization::OnLanguageChanged.Count(), 2);

  title->gameObject->SetActive(false);
  EXPECT_EQ(Localization::OnLanguageChanged.Count(), 1);
  title->gameObject->SetActive(true);
  // Activating an object that is already active must not subscribe a second time; the count would
  // be 3.
  title->gameObject->SetActive(true);
  EXPECT_EQ(Localization::OnLanguageChanged.Count(), 2);

  scene->Destroy(title->gameObject);
  // Destroy takes effect at the end of the frame, so the count is read after EndFrame.
  scene->EndFrame();
  EXPECT_EQ(Localization::OnLanguageChanged.Count(), 1);
  scene.reset();
  EXPECT_EQ(Localization::OnLanguageChanged.Count(), 0);
  Localization::SetLanguage(Localization::Language::English);  // reaches no dead label
}

TEST_F(LanguageSceneTest, LabelWithoutLabelWidgetIsLeftAlone) {
  GameObject* object = scene->Root().CreateChild("Bare");
  auto* localiser = object->AddComponent<TextLocalaserUI>();
  localiser->settings.key = "move_on";
  scene->RunStarts();
  // Without a Label on its object the localiser has no textField; the language change below must
  // get through with that null pointer.
  EXPECT_EQ(localiser->textField, nullptr);
  Localization::SetLanguage(Localization::Language::English);
}

TEST_F(LanguageSceneTest, DestroyingTheRowDropsTheButtonBindings) {
  LanguageGame* game = BuildStandardRow();
  scene->RunStarts();
  // Kept apart because the list belongs to the row, which is destroyed below while the button
  // lives on.
  Button* english = game->buttons[2].button;
  // A button that went first must not be touched through the stale list.
  scene->Destroy(game->buttons[0].button->gameObject);
  scene->EndFrame();
  EXPECT_TRUE(english->onClick.HasSubscribers());

  // Destroys the component alone; its object and the remaining buttons stay, so a handler left on
  // them would call into a dead row.
  scene->Destroy(game);
  scene->EndFrame();
  EXPECT_FALSE(english->onClick.HasSubscribers());
  english->Click();
  EXPECT_EQ(Localization::language, Localization::Language::Ukraine);
}

// The row as a screen file authors it, and a copy of it made from a template.
TEST_F(LanguageSceneTest, LayoutBuiltRowAndItsCopyEachDriveTheirOwnButtons) {
  // The layout names components by text, so both types must be registered before Build reads the
  // node.
  ComponentFactory::Register<LanguageGame>();
  ComponentFactory::Register<TextLocalaserUI>();
  // The label's object is called "Caption" here and "Label" in the other tests: it is found by its
  // component, not by its name.
  auto button = [](const char* name) {
    return LayoutNode{
        {"name", name},
        {"Button", LayoutNode::object()},
        {"children",
         {{{"name", "BG"}, {"Image", LayoutNode::object()}}, {{"name", "Caption"}, {"Label", LayoutNode::object()}}}}};
  };
  LayoutNode node = {
      {"name", "LanguagePanel"},
      {"LanguageGame", {{"inactiveBG", "#FFFFFF00"}}},
      {"children",
       {button("UkrainianButton"),
        button("RussianButton"),
        button("EnglishButton"),
        {{"name", "Title"}, {"Label", LayoutNode::object()}, {"TextLocalaserUI", {{"key", "discover"}}}}}}};
  GameObject* row = Layout::Build(node, scene->Root());
  ASSERT_NE(row, nullptr);
  scene->RunStarts();
  auto* original = row->GetComponent<LanguageGame>();
  ASSERT_EQ(original->buttons.size(), 3u);
  EXPECT_EQ(original->buttons[1].bg->color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(row->Find("Title")->GetComponent<Label>()->text, "Знахідка");

  GameObject* copy = Layout::Instantiate(*row, scene->Root());
  ASSERT_NE(copy, nullptr);
  scene->RunStarts();
  auto* copied = copy->GetComponent<LanguageGame>();
  ASSERT_EQ(copied->buttons.size(), 3u);
  // The copy must collect the buttons below itself. Pointers carried over from the template would
  // make its clicks recolour the original.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(copy->IsAncestorOf(copied->buttons[i].button->gameObject));
  // One handler on each button shows that neither row bound twice, even though RunStarts ran
  // again, and that neither bound to the other's buttons.
  EXPECT_EQ(original->buttons[2].button->onClick.Count(), 1);
  EXPECT_EQ(copied->buttons[2].button->onClick.Count(), 1);

  ASSERT_TRUE(copied->buttons[2].button->Click());
  EXPECT_EQ(Localization::language, Localization::Language::English);
  EXPECT_EQ(copied->LandId, 2);
  EXPECT_EQ(copied->buttons[2].bg->color, kActiveBG);
  // Both titles follow the language; the original row's buttons keep the colours of its own choice.
  EXPECT_EQ(row->Find("Title")->GetComponent<Label>()->text, "Find");
  EXPECT_EQ(copy->Find("Title")->GetComponent<Label>()->text, "Find");
  // Language is shared, but LandId and the colours belong to a row and change only through its own
  // start and clicks. The original therefore still shows button 0 as chosen while the texts are
  // English.
  EXPECT_EQ(original->LandId, 0);
  EXPECT_EQ(original->buttons[0].text->color, kActiveText);
}

}  // namespace
}  // namespace ash
