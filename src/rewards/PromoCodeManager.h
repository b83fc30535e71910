#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemTypes.h"
#include "platform/Signal.h"
#include "platform/ui/ComponentFactory.h"
#include "rewards/GoodsOnDisk.h"

namespace ash {

class Button;
struct ItemBase;
class ItemInstance;
class PlayerCharacter;
class TextInput;

// An item bundle of the screen's settings. `code` is the SHA-256 (hex) of the code's trimmed
// lower-case text; `items` are item definition ids, resolved when the bundle is given.
struct ItemBundle {
  std::string code;
  bool reusable = false;
  int cooldownSeconds = 0;
  std::vector<std::string> items;
};

// One code of the table. An empty `id` means "the code itself": the normalised text typed.
struct PromoDef {
  std::string id;
  std::function<void()> action;
  bool reusable = false;
  int cooldownSeconds = 0;
  int money = 0;  // what the code credits: refused whole when the purse cannot take it
};

// The promo-code screen's manager: codes and bundles, one-time uses and cooldowns measured in
// accumulated play time, all kept in the preferences. The codes are secrets shipped with the
// game, so the settings hold only their hashes (see Hash); the used flags and play time keep
// their plain keys. Lives on an always-active object so that play time counts on every screen;
// it reaches the screen's "InputField" and "ActivateButton" inside `panel`.
//
// A reward's goods reach the disk with the save before its mark (the used flag, the last use with
// the play-time total) reaches the preferences, and the notice comes last (GoodsOnDisk): a kill
// between the two writes leaves the code usable once more, never used without its reward.
class PromoCodeManager : public Component {
  ASH_COMPONENT(PromoCodeManager)
 public:
  static inline PromoCodeManager* Instance = nullptr;

  TextInput* inputField = nullptr;
  Button* activateButton = nullptr;
  std::string startCode;  // hash
  int startMoney = 500;
  int startCooldownSeconds = 900;
  std::vector<ItemBundle> itemBundles;
  std::map<std::string, ItemBundle, std::less<>> bundleMap;  // by hash
  static constexpr std::string_view PlaytimeKey = "promo.playtime.total";
  static constexpr std::string_view StartLastPlaytimeKey = "promo.start.last_playtime";
  float playtime = 0.0f;
  std::map<std::string, PromoDef, std::less<>> codes;  // by hash

  // The four fixed codes (hashes) and the identifier of the two-letter one.
  std::string nineLetterCode;
  std::string eightLetterCode;
  std::string sixLetterCode;
  std::string twoLetterCode;
  std::string twoLetterId;
  std::string panel = "PromoCodePanel";

  void Configure(const LayoutNode& node);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void ActivateFromUI();
  void ActivateCode(std::string_view raw);
  bool TryActivateBundle(const std::string& code);
  // Puts the bundle's items into the backpack; returns how many went in.
  int GiveBundleItems(const ItemBundle& bundle);
  // Whether the backpack has room for every item of the bundle; if not, the player is told why
  // (the code then stays unused).
  bool BackpackTakes(const ItemBundle& bundle);
  static std::unique_ptr<ItemInstance> BuildItemFromBase(const ItemBase* baseData);
  void GiveMoney(int amount);
  void GiveUncommon(int amount) { GiveKits(ItemRarity::Uncommon, amount); }
  void GiveRare(int amount) { GiveKits(ItemRarity::Rare, amount); }
  void GiveEpic(int amount) { GiveKits(ItemRarity::Epic, amount); }
  void GiveLeg(int amount) { GiveKits(ItemRarity::Legendary, amount); }

  // Trims white space of every kind (Unicode's spaces, line breaks, the no-break and zero-width
  // ones) and lower-cases ASCII letters; none when nothing is left.
  static std::optional<std::string> Normalize(std::string_view s);
  // Play time is counted in seconds; more than a century of it is a damaged file.
  static constexpr float kMaxPlaytime = 3.2e9f;
  // How a code is kept in the settings: SHA-256 of its normalised text.
  static std::string Hash(std::string_view normalisedCode);
  static std::string UsedKey(std::string_view id) { return "promo.used." + std::string(id); }
  static std::string BundleUsedKey(std::string_view code) { return "promo.bundle.used." + std::string(code); }
  static std::string BundleLastPlaytimeKey(std::string_view code) {
    return "promo.bundle.last_playtime." + std::string(code);
  }
  void SavePlaytime();
  void LoadPlaytime();

  // Both run when the manager wakes; again after a test changes the settings.
  void BuildCodesTable();
  void BuildBundleMap();

 private:
  void GiveKits(ItemRarity rarity, int amount);
  void Reward(int money, int uncommon, int rare, int legendary);
  // True (and the notice shown) when the cooldown since `last` has not passed yet.
  bool TooEarly(float last, int cooldownSeconds);
  static PlayerCharacter* Player();
  // A one-time mark: any entry under the key counts as used (a damaged one is repaired to 1), so
  // that no damage pays a code twice; a mark still waiting for its save counts too.
  bool Used(const std::string& key);
  // The play time of the last use: -1 for never; an entry that is no number in -1..playtime is
  // dropped.
  float LastUse(const std::string& key);
  // Gives the goods (`give`) exactly once (GoodsOnDisk::GiveOnce): the mark (`lastUse` < 0 for a
  // one-time flag, else the play time of this use, with the total) is written once they are on
  // disk, then `notice` runs.
  void GiveMarked(const std::string& key, float lastUse, const std::function<void()>& give,
                  std::function<void()> notice);
  Connection gameLoaded;
  Connection activateClick;
  Connection submit;
  std::map<std::string, float, std::less<>> unsavedMarks;
  GoodsOnDisk goods;
};

}  // namespace ash
