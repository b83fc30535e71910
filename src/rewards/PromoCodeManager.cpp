#include "rewards/PromoCodeManager.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "platform/Engine.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/Sha256.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"

namespace ash {

namespace {

std::string L(std::string_view key) { return Localization::GetLocalisedValue(key); }

void Notify(std::string_view key) { GameNotifier::ShowMessage(L(key)); }

std::string LowerHash(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void PromoCodeManager::Configure(const LayoutNode& node) {
  startCode = LowerHash(layout::String(node, "startCode", startCode));
  startMoney = layout::Int(node, "startMoney", startMoney);
  startCooldownSeconds = layout::Int(node, "startCooldownSeconds", startCooldownSeconds);
  nineLetterCode = LowerHash(layout::String(node, "nineLetterCode", nineLetterCode));
  eightLetterCode = LowerHash(layout::String(node, "eightLetterCode", eightLetterCode));
  sixLetterCode = LowerHash(layout::String(node, "sixLetterCode", sixLetterCode));
  twoLetterCode = LowerHash(layout::String(node, "twoLetterCode", twoLetterCode));
  twoLetterId = layout::String(node, "twoLetterId", twoLetterId);
  panel = layout::String(node, "panel", panel);
  if (const LayoutNode* bundles = layout::Find(node, "itemBundles"); bundles && bundles->is_array()) {
    itemBundles.clear();
    for (const auto& entry : *bundles) {
      if (!entry.is_object()) continue;
      ItemBundle bundle;
      bundle.code = layout::String(entry, "code");
      bundle.reusable = layout::Bool(entry, "reusable", false);
      bundle.cooldownSeconds = layout::Int(entry, "cooldownSeconds", 0);
      if (auto items = entry.find("items"); items != entry.end() && items->is_array()) {
        for (const auto& id : *items) bundle.items.push_back(id.is_string() ? id.get<std::string>() : std::string());
      }
      itemBundles.push_back(std::move(bundle));
    }
  }
}

void PromoCodeManager::Awake() {
  if (!ClaimSingleInstance(Instance, *this)) return;
  LoadPlaytime();
  BuildBundleMap();
  BuildCodesTable();
  if (GameObject* screen = GetScene()->Root().FindDescendant(panel)) {
    if (!inputField) {
      if (GameObject* field = screen->FindDescendant("InputField")) inputField = field->GetComponent<TextInput>();
    }
    if (!activateButton) {
      if (GameObject* button = screen->FindDescendant("ActivateButton"))
        activateButton = button->GetComponent<Button>();
    }
  }
  if (activateButton) activateButton->onClick.Subscribe([this] { ActivateFromUI(); });
  if (inputField) inputField->onSubmit.Subscribe([this](const std::string&) { ActivateFromUI(); });
}

void PromoCodeManager::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void PromoCodeManager::Update() {
  // A game sent to the background is not being played (a phone would not run it at all).
  if (Engine* engine = Engine::Current(); engine && engine->IsPaused()) return;
  playtime += Time::UnscaledDeltaTime();
}

void PromoCodeManager::OnApplicationPause(bool paused) {
  if (paused) SavePlaytime();
}

void PromoCodeManager::OnApplicationQuit() { SavePlaytime(); }

void PromoCodeManager::SavePlaytime() {
  Preferences::Instance().SetFloat(PlaytimeKey, playtime);
  Preferences::Instance().Save();
}

void PromoCodeManager::LoadPlaytime() {
  playtime = Preferences::Instance().GetFloat(PlaytimeKey, 0.0f);
  if (!std::isfinite(playtime) || playtime < 0.0f) playtime = 0.0f;
}

std::optional<std::string> PromoCodeManager::Normalize(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string PromoCodeManager::Hash(std::string_view normalisedCode) { return Sha256Hex(normalisedCode); }

void PromoCodeManager::BuildBundleMap() {
  bundleMap.clear();
  for (const auto& bundle : itemBundles) {
    auto key = Normalize(bundle.code);
    if (key) bundleMap[*key] = bundle;  // a later bundle with the same code wins
  }
}

void PromoCodeManager::BuildCodesTable() {
  codes.clear();
  auto add = [this](const std::string& hash, PromoDef def) {
    if (!hash.empty()) codes[hash] = std::move(def);
  };
  add(startCode, {"", [this] { Reward(startMoney, 0, 0, 0); }, true, startCooldownSeconds});
  add(nineLetterCode, {"", [this] { Reward(2000, 30, 10, 0); }, false, 0});
  add(eightLetterCode, {"", [this] { Reward(2000, 30, 10, 0); }, false, 0});
  add(sixLetterCode, {"", [this] { Reward(1000, 20, 10, 0); }, false, 0});
  add(twoLetterCode, {twoLetterId, [this] { Reward(50000, 0, 0, 5); }, false, 0});
}

void PromoCodeManager::Reward(int money, int uncommon, int rare, int legendary) {
  if (money) GiveMoney(money);
  if (uncommon) GiveUncommon(uncommon);
  if (rare) GiveRare(rare);
  if (legendary) GiveLeg(legendary);
  Notify("_promo_activated");
}

PlayerCharacter* PromoCodeManager::Player() { return GameManager::Instance ? GameManager::Instance->Player : nullptr; }

void PromoCodeManager::GiveMoney(int amount) {
  if (PlayerCharacter* player = Player()) player->AddMoney(static_cast<float>(amount));
}

void PromoCodeManager::GiveKits(ItemRarity rarity, int amount) {
  if (PlayerCharacter* player = Player()) player->upgradeKits.AddKit(rarity, amount);
}

void PromoCodeManager::ActivateFromUI() { ActivateCode(inputField ? inputField->text : std::string()); }

bool PromoCodeManager::TooEarly(float last, int cooldownSeconds) {
  if (last < 0.0f || playtime - last >= static_cast<float>(cooldownSeconds)) return false;
  const int remaining = static_cast<int>(std::ceil(static_cast<float>(cooldownSeconds) - (playtime - last)));
  GameNotifier::ShowMessage(FormatIndexed(L("_promo_too_early"), {remaining / 60, remaining % 60}));
  return true;
}

void PromoCodeManager::ActivateCode(std::string_view raw) {
  auto code = Normalize(raw);
  if (!code) {
    Notify("_promo_enter");
    return;
  }
  if (TryActivateBundle(*code)) return;
  auto found = codes.find(Hash(*code));
  if (found == codes.end()) {
    Notify("_promo_not_found");
    return;
  }
  const PromoDef& def = found->second;
  auto& prefs = Preferences::Instance();
  if (def.reusable) {
    if (TooEarly(prefs.GetFloat(StartLastPlaytimeKey, -1.0f), def.cooldownSeconds)) return;
    def.action();
    prefs.SetFloat(StartLastPlaytimeKey, playtime);
    prefs.Save();
    return;
  }
  const std::string usedKey = UsedKey(def.id.empty() ? *code : def.id);
  if (prefs.GetInt(usedKey, 0) == 1) {
    Notify("_promo_already_used");
    return;
  }
  def.action();
  prefs.SetInt(usedKey, 1);
  prefs.Save();
}

bool PromoCodeManager::TryActivateBundle(const std::string& code) {
  auto found = bundleMap.find(Hash(code));
  if (found == bundleMap.end()) return false;
  const ItemBundle& bundle = found->second;
  auto& prefs = Preferences::Instance();
  if (!bundle.reusable) {
    if (prefs.GetInt(BundleUsedKey(code), 0) == 1) {
      Notify("_promo_already_used");
      return true;
    }
    GiveBundleItems(bundle);
    prefs.SetInt(BundleUsedKey(code), 1);
    prefs.Save();
    return true;
  }
  if (TooEarly(prefs.GetFloat(BundleLastPlaytimeKey(code), -1.0f), bundle.cooldownSeconds)) return true;
  GiveBundleItems(bundle);
  prefs.SetFloat(BundleLastPlaytimeKey(code), playtime);
  prefs.Save();
  return true;
}

std::unique_ptr<ItemInstance> PromoCodeManager::BuildItemFromBase(const ItemBase* baseData) {
  return std::make_unique<ItemInstance>(baseData);
}

void PromoCodeManager::GiveBundleItems(const ItemBundle& bundle) {
  PlayerCharacter* player = Player();
  if (!player || !player->inventory) return;
  int added = 0;
  for (const auto& id : bundle.items) {
    const ItemBase* base = ItemDatabase::GetById(id);
    if (!base) continue;
    auto item = BuildItemFromBase(base);
    if (player->inventory->TryAddItem(item)) ++added;
  }
  if (added == 0) return;
  const std::string pattern = L("_promo_items_added");
  if (pattern.empty() || pattern.find("{0}") == std::string::npos) {
    Notify("_promo_activated");
    return;
  }
  GameNotifier::ShowMessage(FormatIndexed(pattern, {added, added}));
}

}  // namespace ash
