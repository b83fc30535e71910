/*
 * Builds a card for each class on offer, shows the details of the picked one and applies it when
 * the player continues. Awake binds the widgets, Start builds the cards, and a routine picks the
 * first card a frame later. That pick and every click go through OnClassSelected, which remembers
 * the class and refreshes the texts, captions and item tiles. The player is untouched until
 * OnContinue passes the remembered class to ClassManager. The records stay in ClassManager and
 * cards refer to them by index, so their order must hold while cards exist.
 */
#include "player/ClassSelectionUI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/ExplorationNotifier.h"
#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "core/PanelHierarchyController.h"
#include "items/ItemUtils.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Layout.h"
#include "player/ClassManager.h"
#include "player/FirstGameHint.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

constexpr Color kCardOutline{0.235f, 0.294f, 0.341f, 1};      // #3C4B57
constexpr Color kSelectedOutline{0.941f, 0.749f, 0.420f, 1};  // #F0BF6B

void DestroyChildren(Scene& scene, GameObject* parent) {
  if (!parent) return;
  // Destruction waits for the end of the frame, so the list stays as it is while we walk it.
  for (const auto& child : parent->Children()) {
    // A rebuild later in the same frame still finds the children marked by the one before; they
    // are passed over.
    if (!child->IsDestroyed()) scene.Destroy(child.get());
  }
}

// Null when there is no manager. The list is the manager's own, so callers ask for it again each
// time instead of keeping the pointer.
const std::vector<PlayerClassInfo>* Records() {
  return ClassManager::Instance ? &ClassManager::Instance->classDefinitions : nullptr;
}

}  // namespace

void ClassSelectionUI::Configure(const LayoutNode& node) {
  settings.numberOfAvailableClasses = layout::Int(node, "numberOfAvailableClasses", settings.numberOfAvailableClasses);
}

void ClassSelectionUI::Awake() {
  Bind(descriptionText, "DescriptionText");
  Bind(bonusesText, "BonusesText");
  Bind(itemsText, "ItemsText");
  Bind(classNameText, "ClassNameText");
  Bind(imageObj, "ImageObj");
  Bind(continueButton, "ContinueButton");
  classButtonParent = gameObject->FindDescendant("ClassButtonParent");
  classButtonTemplate = gameObject->FindDescendant("ClassButtonTemplate");
  itemClassHaveParent = gameObject->FindDescendant("ItemClassHaveParent");
  itemClassHaveTemplate = gameObject->FindDescendant("ItemClassHaveTemplate");
  // The other widgets are optional too: each use further down checks its pointer, so a layout may
  // leave some of them out.
  if (continueButton) continueClick = continueButton->onClick.Connect([this] { OnContinue(); });
}

// The cards are made from the records that ClassManager::Awake loads, so building them has to come
// after it.
void ClassSelectionUI::Start() { GenerateClassButtons(); }

void ClassSelectionUI::GenerateClassButtons() {
  const auto* records = Records();
  if (!records) {
    Log::Warning("[ClassSelectionUI] Немає менеджера класів: вибирати нема з чого.");
    return;
  }
  if (!classButtonParent || !classButtonTemplate) {
    Log::Warning("[ClassSelectionUI] Немає ClassButtonParent або ClassButtonTemplate.");
    return;
  }
  DestroyChildren(*GetScene(), classButtonParent);
  // The old buttons die at the end of the frame. Their pointers and click connections are dropped
  // together, before the new cards fill both lists.
  classButtons.clear();
  cardClicks.clear();
  // The smaller number wins: a setting of 4 with 8 records gives 4 cards, a setting of 10 gives 8.
  // Zero or less gives none, and then no first class is picked below.
  const int count = std::min(settings.numberOfAvailableClasses, static_cast<int>(records->size()));
  for (int i = 0; i < count; ++i) {
    const PlayerClassInfo& record = (*records)[static_cast<size_t>(i)];
    GameObject* card = Layout::Instantiate(*classButtonTemplate, *classButtonParent);
    card->name = "ClassButton_" + std::string(PlayerClassName(record.playerClass));
    // A record without a sprite, or a card without a "Portrait", leaves the template's look as it
    // is.
    if (Image* portrait = nullptr; Bind(portrait, card, "Portrait") && !record.sprite.empty()) {
      portrait->sprite = record.sprite;
    }
    // Each copy is switched on by itself, so the template can stay hidden in the layout.
    card->SetActive(true);
    auto* button = card->GetComponent<Button>();
    if (!button) {
      Log::Warning("[ClassSelectionUI] Шаблон кнопки класу без Button.");
      continue;
    }
    // The index is captured by value, so each card keeps its own record number after the loop has
    // moved on.
    cardClicks.push_back(button->onClick.Connect([this, i] { OnClassSelected(i); }));
    classButtons.push_back(button);
  }
  // No card has the index -1, so all captions start plain and with the ordinary outline until the
  // first pick.
  UpdateClassButtonTexts(-1);
  if (count > 0) StartRoutine(SelectFirstClassNextFrame());
}

// Resumes one frame after the cards were built and takes the same path as a click. It is started
// only when there is at least one card, and OnClassSelected checks the index against the records
// again.
Routine ClassSelectionUI::SelectFirstClassNextFrame() {
  co_await NextFrame();
  OnClassSelected(0);
}

void ClassSelectionUI::OnClassSelected(int classIndex) {
  const auto* records = Records();
  // The negative case has to be caught here, since the cast to size_t below would turn -1 into a
  // huge index.
  if (!records || classIndex < 0 || classIndex >= static_cast<int>(records->size())) {
    Log::Warning("[ClassSelectionUI] Немає класу з індексом " + std::to_string(classIndex) + ".");
    return;
  }
  const PlayerClassInfo& record = (*records)[static_cast<size_t>(classIndex)];
  // This is the value OnContinue applies; everything after it only changes what the screen shows.
  selectedClass = record.playerClass;
  const std::string name = Localization::GetLocalisedValue(record.className);
  if (imageObj && !record.sprite.empty()) imageObj->sprite = record.sprite;
  if (classNameText) classNameText->text = name;
  if (descriptionText) descriptionText->text = Localization::GetLocalisedValue(record.description);
  if (bonusesText) bonusesText->text = FormatBonuses(record);
  Log::Info(FormatIndexed("[ClassSelectionUI] Вибрано клас: {0} ({1})", {name, classIndex}));
  UpdateClassButtonTexts(classIndex);
  DisplayClassItems(record.startingItems);
}

// Each caption is rebuilt from its record, not from the text on the card, so brackets never pile
// up and the previous pick loses its own. With classes A and B, picking 1 gives "A" and "[B]",
// then picking 0 gives "[A]" and "B".
void ClassSelectionUI::UpdateClassButtonTexts(int selectedIndex) {
  const auto* records = Records();
  if (!records) return;
  // Bounded by both lists because the loop indexes the buttons and the records with the same
  // number.
  const int n = std::min(
      {settings.numberOfAvailableClasses, static_cast<int>(classButtons.size()), static_cast<int>(records->size())});
  for (int i = 0; i < n; ++i) {
    Button* button = classButtons[static_cast<size_t>(i)];
    std::string text = Localization::GetLocalisedValue((*records)[static_cast<size_t>(i)].className);
    if (i == selectedIndex) text = "[" + text + "]";
    if (Label* caption = nullptr; Bind(caption, button->gameObject, "Caption")) caption->text = text;
    if (auto* card = button->gameObject->GetComponent<Image>())
      card->outline = i == selectedIndex ? kSelectedOutline : kCardOutline;
  }
}

// Shows the kit twice: as one line of names and as a row of tiles. Null definitions are skipped in
// both. A "Knife" of tier "II" followed by a "Bread" without a tier reads "Knife II, Bread".
void ClassSelectionUI::DisplayClassItems(const std::vector<const ItemBase*>& items) {
  std::string names;
  for (const ItemBase* definition : items) {
    if (!definition) continue;
    if (!names.empty()) names += ", ";
    names += Localization::GetLocalisedValue(definition->itemName);
    if (!definition->TierNumeral.empty()) names += " " + definition->TierNumeral;
  }
  // Written before the check for the tile template, so the names appear even in a layout without
  // tiles. An empty kit clears the line.
  if (itemsText) itemsText->text = names;

  if (!itemClassHaveParent || !itemClassHaveTemplate) {
    Log::Warning("[ClassSelectionUI] Немає ItemClassHaveParent або ItemClassHaveTemplate.");
    return;
  }
  DestroyChildren(*GetScene(), itemClassHaveParent);
  for (const ItemBase* definition : items) {
    if (!definition) continue;
    GameObject* tile = Layout::Instantiate(*itemClassHaveTemplate, *itemClassHaveParent);
    tile->name = "Item_" + definition->uniqueId;
    tile->SetActive(true);
    GameObject* inner = tile->FindDescendant("Inner-image");
    if (!inner) {
      Log::Warning("[ClassSelectionUI] Плитка предмета " + definition->uniqueId + " без \"Inner-image\" пропущена.");
      continue;
    }
    // Every tile gets the Common colour at a fifth of full opacity, whatever its definition.
    if (Image* bg = nullptr; Bind(bg, inner, "BG"))
      bg->color = ItemUtils::GetRarityColor(ItemRarity::Common).WithAlpha(0.2f);
    if (Image* img = nullptr; Bind(img, inner, "IMG") && !definition->icon.empty()) {
      img->sprite = definition->icon;
      img->color = {1, 1, 1, 1};
    }
  }
}

// The order matters: the class and kit are applied first, then the hint is shown, the screen
// closes, and the save comes last so that it follows those changes. If the player or the manager
// is missing, it returns before any of this and the screen stays open for another try.
void ClassSelectionUI::OnContinue() {
  PlayerCharacter* player = GameContext::Take(&GameContext::Player, KindName());
  if (!player || !ClassManager::Instance) {
    Log::Warning("[ClassSelectionUI] Немає гравця або менеджера класів: клас не застосовано.");
    return;
  }
  ClassManager::Instance->ApplyClassToPlayer(player, selectedClass);
  Log::Info(FormatIndexed("Гравець обрав клас: {0}", {PlayerClassName(selectedClass)}));
  // The kit lies in the backpack, not on the body: a new player has to be told to put it on.
  // Shown once a game, in the hub's hint box, which stays until the player dismisses it or opens
  // the backpack, and on the exploration line, which keeps it until the first step says more.
  const LocalText hint = LocalText::Of("_hint_first_game_kit");
  if (auto* box = GetScene()->FindObjectOfType<FirstGameHint>(true)) {
    box->Show();
  } else {
    // Used only when the scene has no hint box; the exploration line below gets the text either
    // way.
    GameNotifier::ShowMessage(hint);
  }
  ExplorationNotifier::Show(hint);
  // The selection is over: on into the hub.
  gameObject->SetActive(false);
  if (PanelHierarchyController::Instance) PanelHierarchyController::Instance->MainMenuActivator();
  // The new game is written at once: a browser tab closed right after it would otherwise have
  // only the write that starts as the page goes, which nothing waits for.
  if (GameContext::Current) GameContext::Current->SaveNow();
}

// Rounds to whole hundredths of a percent, then divides back. For 0.15f the product is about
// 1500.00006, which rounds to 1500 and gives 15; 0.125f gives 1250 and so 12.5. The widening to
// double comes before the multiplication, so that step adds no float rounding of its own.
std::string ClassSelectionUI::PercentText(float fraction) {
  // Authored fractions are not exact in binary (0.15f x 100 is 15.000001); the screen shows the
  // percentage to at most two decimals, as the author wrote it.
  const double percent = std::nearbyint(static_cast<double>(fraction) * 10000.0) / 100.0;
  return FloatToString(static_cast<float>(percent));
}

// A class without bonuses gives an empty string. Numeric bonuses of zero or below are left out,
// and the order of the checks is the order on screen.
std::string ClassSelectionUI::FormatBonuses(const PlayerClassInfo& info) {
  // One line per bonus the class has, each "- text\n"; a percentage fills {0}.
  std::string out;
  // Without a percentage the text goes out as it is, unformatted. With one, a damageBonus of 0.1f
  // puts "10" in place of {0}; any percent sign has to come from the localised text.
  auto line = [&out](std::string_view key, std::optional<float> percentOf = std::nullopt) {
    const std::string text = Localization::GetLocalisedValue(key);
    out += "- " + (percentOf ? FormatIndexed(text, {PercentText(*percentOf)}) : text) + "\n";
  };
  if (info.canDetectAnomaliesFaster) line("_class_bonus_anomalies");
  if (info.rareArtifactBonus > 0) line("_class_bonus_rare_artifacts", info.rareArtifactBonus);
  if (info.damageBonus > 0) line("_class_bonus_damage", info.damageBonus);
  if (info.healEfficiencyBonus > 0) line("_class_bonus_healing", info.healEfficiencyBonus);
  if (info.craftingEfficiencyBonus > 0) line("_class_bonus_crafting", info.craftingEfficiencyBonus);
  if (info.isRadiationResistant) line("_class_bonus_radiation");
  return out;
}

}  // namespace ash
