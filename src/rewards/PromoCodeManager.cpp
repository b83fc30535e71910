/*
 * Turns typed promo codes into money, upgrade kits or backpack items. ActivateCode normalises the
 * text and looks up its hash, first among the bundles and then in the code table; Configure
 * supplies the hashes and Awake builds both maps from them. Refusals for a cooldown, an earlier
 * use, a full purse or a full backpack come before GiveMarked, so they leave no mark behind.
 * GiveMarked hands goods, marks and notice to GoodsOnDisk and holds the key in unsavedMarks until
 * the callback runs, while Update polls that work and advances the play time that cooldowns are
 * measured in.
 */
#include "rewards/PromoCodeManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/Localization.h"
#include "core/NumberText.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "items/ItemUtils.h"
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

void Notify(std::string_view key) { GameNotifier::ShowMessage(LocalText::Of(key)); }

// Map lookup compares the hash text exactly, so the hex digits of the settings are brought to one
// case first. The cast through unsigned char is needed because std::tolower is undefined for
// negative char values.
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
  // A list in the layout replaces the bundles as a whole rather than adding to them. The bundle
  // codes are stored as written, since BuildBundleMap trims and lower-cases them later.
  if (const LayoutNode* bundles = layout::List(node, "itemBundles")) {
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
  // A second manager stops here, with no maps built and no button connected, so one click cannot
  // activate a code twice.
  if (!ClaimSingleInstance(Instance, *this)) return;
  LoadPlaytime();
  BuildBundleMap();
  BuildCodesTable();
  if (GameObject* screen = GetScene()->Root().FindDescendant(panel)) {
    // A widget that is already set is kept; the search inside the panel only fills in what is
    // missing.
    if (!inputField) {
      if (GameObject* field = screen->FindDescendant("InputField")) inputField = field->GetComponent<TextInput>();
    }
    if (!activateButton) {
      if (GameObject* button = screen->FindDescendant("ActivateButton"))
        activateButton = button->GetComponent<Button>();
    }
  }
  if (activateButton) activateClick = activateButton->onClick.Connect([this] { ActivateFromUI(); });
  if (inputField) submit = inputField->onSubmit.Connect([this](const std::string&) { ActivateFromUI(); });
}

void PromoCodeManager::Start() {
  if (Instance == this) gameLoaded = GameContext::OnGameLoaded.Connect([] { GoodsOnDisk::Settle(); });
}

void PromoCodeManager::OnDestroy() { ReleaseSingleInstance(Instance, *this); }

void PromoCodeManager::Update() {
  // Polling comes before the pause check, so goods waiting for their save still move on while the
  // game is in the background.
  goods.Poll();
  // A game sent to the background is not being played (a phone would not run it at all).
  if (Engine* engine = Engine::Current(); engine && engine->IsPaused()) return;
  // Unscaled time keeps cooldowns running at the same rate whatever the game's time scale is. The
  // cap is the same limit LoadPlaytime passes as the upper end of its range.
  playtime = std::min(playtime + Time::UnscaledDeltaTime(), kMaxPlaytime);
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
  playtime = Preferences::Instance().ReadFloat(PlaytimeKey, 0.0f, kMaxPlaytime, 0.0f);
}

namespace {

// The length of the white-space character that `s` starts with (or ends with, `back`); 0 when it
// is none. UTF-8: Unicode's White_Space set, with the zero-width space and no-break space added.
std::size_t SpaceAt(std::string_view s, bool back) {
  // No entry is the beginning or the end of another, so the order of the table does not matter.
  // The size returned is in bytes: 1 for a tab, 2 for U+00A0, 3 for U+2003.
  static constexpr std::string_view kSpaces[] = {" ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085",
                                                 "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                                 "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u200B",
                                                 "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\uFEFF"};
  for (std::string_view space : kSpaces) {
    if (back ? s.ends_with(space) : s.starts_with(space)) return space.size();
  }
  return 0;
}

}  // namespace

// Each pass cuts one whole white-space character, and SpaceAt's 0 ends the loop, also when the
// view has become empty. For example, a no-break space followed by "Ab 1" and a line break becomes
// "ab 1": spaces inside the code stay and count towards the hash.
std::optional<std::string> PromoCodeManager::Normalize(std::string_view s) {
  while (const std::size_t n = SpaceAt(s, false)) s.remove_prefix(n);
  while (const std::size_t n = SpaceAt(s, true)) s.remove_suffix(n);
  if (s.empty()) return std::nullopt;
  std::string out(s);
  for (char& c : out) {
    // Only ASCII letters are changed, without the locale, so the bytes of multi-byte UTF-8
    // characters stay intact and a code hashes alike on every device.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Hashes the bytes as given, so callers pass text that has been through Normalize; otherwise the
// same code in capitals would miss its entry.
std::string PromoCodeManager::Hash(std::string_view normalisedCode) { return Sha256Hex(normalisedCode); }

void PromoCodeManager::BuildBundleMap() {
  bundleMap.clear();
  for (const auto& bundle : itemBundles) {
    // Normalize is applied here to the hash text itself, not to a code. A bundle whose code is
    // blank gets no entry and cannot be activated.
    auto key = Normalize(bundle.code);
    if (key) bundleMap[*key] = bundle;  // a later bundle with the same code wins
  }
}

void PromoCodeManager::BuildCodesTable() {
  codes.clear();
  // An empty hash makes no entry, which is how a code left out of the settings stays disabled.
  // When two codes share a hash, the one added later replaces the earlier.
  auto add = [this](const std::string& hash, PromoDef def) {
    if (!hash.empty()) codes[hash] = std::move(def);
  };
  // The last value of each entry must equal the money its Reward call gives, because ActivateCode
  // tests the purse against it before the action runs. The action reads startMoney when it runs,
  // whereas this value and the cooldown are copied now, so a changed setting needs the table built
  // again.
  add(startCode, {"", [this] { Reward(startMoney, 0, 0, 0); }, true, startCooldownSeconds, startMoney});
  add(nineLetterCode, {"", [this] { Reward(2000, 30, 10, 0); }, false, 0, 2000});
  add(eightLetterCode, {"", [this] { Reward(2000, 30, 10, 0); }, false, 0, 2000});
  add(sixLetterCode, {"", [this] { Reward(1000, 20, 10, 0); }, false, 0, 1000});
  // With twoLetterId set, the used mark is stored under that identifier instead of the typed text.
  add(twoLetterCode, {twoLetterId, [this] { Reward(50000, 0, 0, 5); }, false, 0, 50000});
}

void PromoCodeManager::Reward(int money, int uncommon, int rare, int legendary) {
  if (money) GiveMoney(money);
  if (uncommon) GiveUncommon(uncommon);
  if (rare) GiveRare(rare);
  if (legendary) GiveLeg(legendary);
}

PlayerCharacter* PromoCodeManager::Player() { return GameContext::Take(&GameContext::Player, StaticKind); }

void PromoCodeManager::GiveMoney(int amount) {
  if (PlayerCharacter* player = Player()) player->AddMoney(static_cast<float>(amount));
}

void PromoCodeManager::GiveKits(ItemRarity rarity, int amount) {
  if (PlayerCharacter* player = Player()) player->upgradeKits.AddKit(rarity, amount);
}

// With no input field the text is empty, so ActivateCode answers with its request to enter a code.
void PromoCodeManager::ActivateFromUI() { ActivateCode(inputField ? inputField->text : std::string()); }

bool PromoCodeManager::TooEarly(float last, int cooldownSeconds) {
  // A negative `last` means never used. The code is free again once the elapsed time equals the
  // cooldown.
  if (last < 0.0f || playtime - last >= static_cast<float>(cooldownSeconds)) return false;
  // Rounded up so that the notice does not show 0:00 while the code is still refused. With a
  // cooldown of 900, a last use at 100 and a play time of 250.5, 749.5 seconds remain, which
  // become 750 and are shown as 12 minutes 30 seconds.
  const int remaining = static_cast<int>(std::ceil(static_cast<float>(cooldownSeconds) - (playtime - last)));
  GameNotifier::ShowMessage(LocalText::Of("_promo_too_early", {remaining / 60, remaining % 60}));
  return true;
}

bool PromoCodeManager::Used(const std::string& key) {
  // The goods may already be given while the preferences know nothing of it; without this test the
  // code could be entered again in that gap.
  if (unsavedMarks.contains(key)) return true;
  Preferences& prefs = Preferences::Instance();
  if (!prefs.HasKey(key)) return false;
  if (prefs.ReadInt(key, 1, 1, 0) != 1) {
    prefs.SetInt(key, 1);
    prefs.Save();
    Log::Warning("[Promo] " + key + " read as used.");
  }
  return true;
}

float PromoCodeManager::LastUse(const std::string& key) {
  if (auto unsaved = unsavedMarks.find(key); unsaved != unsavedMarks.end()) return unsaved->second;
  // The current total is the upper limit because a later last use would stretch the cooldown: a
  // stored 2000 at a play time of 500 would leave 2400 seconds of a 900-second cooldown.
  return Preferences::Instance().ReadFloat(key, -1.0f, playtime, -1.0f);
}

void PromoCodeManager::GiveMarked(const std::string& key, float lastUse, const std::function<void()>& give,
                                  std::function<void()> notice) {
  // Set before the goods are given, so Used and LastUse see this use at once. For a one-time code
  // only the presence of the key matters, not its value of -1.
  unsavedMarks[key] = lastUse;
  GoodsOnDisk::Marks marks;
  if (lastUse < 0.0f) {
    marks.ints.emplace_back(key, 1);
  } else {
    // With the total it is measured against: a total older than the last use would lengthen the
    // cooldown after a kill.
    marks.floats.emplace_back(key, lastUse);
    marks.floats.emplace_back(std::string(PlaytimeKey), std::max(playtime, lastUse));
  }
  // The callback copies the key because the caller's string is a local that may be gone when it
  // runs. It drops the unsaved entry first, and from then on the preferences answer for this key.
  goods.GiveOnce(key, std::move(marks), give, [this, key, notice = std::move(notice)] {
    unsavedMarks.erase(key);
    if (notice) notice();
  });
}

void PromoCodeManager::ActivateCode(std::string_view raw) {
  auto code = Normalize(raw);
  if (!code) {
    Notify("_promo_enter");
    return;
  }
  // Bundles come first, so a bundle with the same hash as a table code hides that code. A refused
  // bundle also returns true and ends the activation here.
  if (TryActivateBundle(*code)) return;
  auto found = codes.find(Hash(*code));
  if (found == codes.end()) {
    Notify("_promo_not_found");
    return;
  }
  const PromoDef& def = found->second;
  // A purse that cannot take the code's money takes none of it, and the code stays unused.
  if (const PlayerCharacter* player = Player();
      player && def.money > 0 && !player->CanCredit(static_cast<float>(def.money))) {
    // This precedes the cooldown and used checks, so a full purse is reported even for a code that
    // was used before.
    GameNotifier::ShowMessage(LocalText::Of("_promo_purse_full", {NearestWhole(PlayerCharacter::MaxMoney)}));
    return;
  }
  auto activated = [] { Notify("_promo_activated"); };
  if (def.reusable) {
    // Reusable codes of this table share this single key; startCode is the only one now, and a
    // second would share its cooldown.
    const std::string key(StartLastPlaytimeKey);
    if (TooEarly(LastUse(key), def.cooldownSeconds)) return;
    GiveMarked(key, playtime, def.action, activated);
    return;
  }
  const std::string usedKey = UsedKey(def.id.empty() ? *code : def.id);
  if (Used(usedKey)) {
    Notify("_promo_already_used");
    return;
  }
  GiveMarked(usedKey, -1.0f, def.action, activated);
}

bool PromoCodeManager::TryActivateBundle(const std::string& code) {
  auto found = bundleMap.find(Hash(code));
  if (found == bundleMap.end()) return false;
  const ItemBundle& bundle = found->second;
  // The notice counts the items that went in.
  auto added = std::make_shared<int>(0);
  // The counter is shared by both closures and outlives this function, because the notice may run
  // only after the save.
  auto give = [this, &bundle, added] { *added = GiveBundleItems(bundle); };
  auto notice = [added] {
    // When nothing went in, the player gets no message.
    if (*added == 0) return;
    const std::string pattern = L("_promo_items_added");
    // A translation that is missing or has no place for the number falls back to the general
    // notice.
    if (pattern.empty() || pattern.find("{0}") == std::string::npos) {
      Notify("_promo_activated");
      return;
    }
    GameNotifier::ShowMessage(LocalText::Of("_promo_items_added", {*added, *added}));
  };
  if (!bundle.reusable) {
    const std::string key = BundleUsedKey(code);
    // Checked before the room, so a spent code is reported as used even with a full backpack.
    if (Used(key)) {
      Notify("_promo_already_used");
      return true;
    }
    if (BackpackTakes(bundle)) GiveMarked(key, -1.0f, give, notice);
    return true;
  }
  const std::string key = BundleLastPlaytimeKey(code);
  if (TooEarly(LastUse(key), bundle.cooldownSeconds)) return true;
  if (BackpackTakes(bundle)) GiveMarked(key, playtime, give, notice);
  return true;
}

bool PromoCodeManager::BackpackTakes(const ItemBundle& bundle) {
  const PlayerCharacter* player = Player();
  if (!player || !player->inventory) return true;  // nothing is given without one
  const int room = player->inventory->RoomLeft();
  // Counts just the ids GiveBundleItems can resolve, at one slot each. Five ids with one unknown
  // need 4 slots: room for 4 is accepted, room for 3 refuses the whole bundle.
  const int count = static_cast<int>(std::count_if(
      bundle.items.begin(), bundle.items.end(), [](const auto& id) { return ItemDatabase::GetById(id) != nullptr; }));
  if (room >= count) return true;
  GameNotifier::ShowMessage(LocalText::Of(
      "_promo_backpack_limit",
      {ItemUtils::CountText(room), ItemUtils::CountText(count), ItemUtils::CountText(Inventory::kMaxSlots)}));
  return false;
}

std::unique_ptr<ItemInstance> PromoCodeManager::BuildItemFromBase(const ItemBase* baseData) {
  return std::make_unique<ItemInstance>(baseData);
}

int PromoCodeManager::GiveBundleItems(const ItemBundle& bundle) {
  PlayerCharacter* player = Player();
  if (!player || !player->inventory) return 0;
  int added = 0;
  for (const auto& id : bundle.items) {
    const ItemBase* base = ItemDatabase::GetById(id);
    // An unknown id is skipped so that the rest of the bundle is still given.
    if (!base) continue;
    auto item = BuildItemFromBase(base);
    if (player->inventory->TryAddItem(item)) ++added;
  }
  return added;
}

}  // namespace ash
