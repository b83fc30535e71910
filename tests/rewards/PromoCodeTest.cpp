/*
 * Follows promo codes from the typed text to what they give: money and kits from the table of
 * codes, items from bundles. Start opens the screen, Activate enters a text, and the tests then
 * compare the banner, purse, kits or backpack with their state before. Used marks and the play
 * time of the last use lie in the preferences, under keys made by PromoCodeManager, and are read
 * from there. Cooldowns are tested by setting promo->playtime instead of waiting. Bundles added by
 * a test need a call to BuildBundleMap before their codes are entered.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemDatabase.h"
#include "items/ItemInstance.h"
#include "platform/Engine.h"
#include "platform/io/Preferences.h"
#include "platform/text/Sha256.h"
#include "platform/ui/Widgets.h"
#include "player/PlayerCharacter.h"
#include "rewards/NewGameFixture.h"
#include "rewards/PromoCodeManager.h"

namespace ash::test {
namespace {

// The promo-code screen, opened from the settings of a new game.
class PromoCodeTest : public NewGameFixture {
 protected:
  // Sets both player and promo, which are null until then, so it has to be the first step of a
  // test that uses them.
  void Start() {
    StartNewGame("click **/HubButtons/SettingsButton\nframes 1\nclick **/SettingsPanel/PromoCodeButton\nframes 1");
    promo = PromoCodeManager::Instance;
    ASSERT_NE(promo, nullptr);
  }

  // Types the text as it stands (spaces kept) and presses Activate.
  void Activate(const std::string& text) {
    std::string error;
    // ASSERT_TRUE needs a function that returns void. On failure it leaves only this helper, and
    // the calling test goes on.
    ASSERT_TRUE(driver->Type("**/PromoCodePanel/InputField", text, error)) << error;
    ASSERT_TRUE(driver->Click("**/PromoCodePanel/ActivateButton", error)) << error;
    Frames(1);
  }
  PromoCodeManager* promo = nullptr;
};

TEST_F(PromoCodeTest, TheScreenOpensFromTheSettingsAndClosesBackToThem) {
  Start();
  EXPECT_TRUE(Find("**/PromoCodePanel")->IsVisible());
  Script("expect **/PromoCodePanel/ActivateButton Активувати\nkey Space\nframes 1");
  EXPECT_FALSE(Find("PromoCodePanel") && Find("PromoCodePanel")->IsVisible());
  EXPECT_TRUE(Find("**/SettingsPanel")->IsVisible());
}

// Typed on a phone's keyboard, a code is sent with its Enter key: the same activation as the
// button, and only from the field being edited.
TEST_F(PromoCodeTest, EnterInTheFieldActivatesTheCode) {
  Start();
  auto* field = Find("**/PromoCodePanel/InputField")->GetComponent<TextInput>();
  const int before = static_cast<int>(GameManager::Instance->Player->currentMoney);
  // SetText fills the field without focusing it, so the first Return must not activate anything.
  field->SetText("cinder");
  Script("key Return\nframes 1");
  EXPECT_EQ(static_cast<int>(GameManager::Instance->Player->currentMoney), before) << "the field was not being edited";
  const Vec2 centre = Find("**/PromoCodePanel/InputField")->WorldRect().Center();
  // A press and release at the centre of the field gives it the focus, as a tap would. The same
  // key then activates the code and ends the editing.
  engine->PointerDown(centre);
  engine->PointerUp(centre);
  ASSERT_TRUE(field->focused);
  Script("key Return\nframes 1");
  EXPECT_EQ(static_cast<int>(GameManager::Instance->Player->currentMoney), before + 1000);
  EXPECT_FALSE(field->focused);
}

// The text in typed is entered raw, with its spaces, tabs and capitals. The used mark is filed
// under usedId, which need not be the code: Vz is kept as firstlightvigil. The numbers are what
// the code adds, not totals.
struct OneTimeCase {
  const char* typed;
  const char* usedId;
  int money, uncommon, rare, legendary;
};

TEST_F(PromoCodeTest, EachOneTimeCodeGivesItsRewardOnceUnderItsIdentifier) {
  Start();
  const OneTimeCase cases[] = {
      {"  DustWalks ", "dustwalks", 2000, 30, 10, 0},
      {"ASHFALLS", "ashfalls", 2000, 30, 10, 0},
      {"\tcinder", "cinder", 1000, 20, 10, 0},
      {"Vz  ", "firstlightvigil", 50000, 0, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Read again for each case, because the codes before it have already paid into the same game.
    const float money = player->currentMoney;
    const int uncommon = Kits(ItemRarity::Uncommon), rare = Kits(ItemRarity::Rare);
    const int legendary = Kits(ItemRarity::Legendary), epic = Kits(ItemRarity::Epic);
    Activate(c.typed);
    EXPECT_EQ(Banner(), "Код активовано!");
    EXPECT_FLOAT_EQ(player->currentMoney, money + static_cast<float>(c.money));
    EXPECT_EQ(Kits(ItemRarity::Uncommon), uncommon + c.uncommon);
    EXPECT_EQ(Kits(ItemRarity::Rare), rare + c.rare);
    EXPECT_EQ(Kits(ItemRarity::Legendary), legendary + c.legendary);
    // None of these codes gives Epic kits, so this stock shows that nothing is credited to the
    // wrong rarity.
    EXPECT_EQ(Kits(ItemRarity::Epic), epic);
    EXPECT_EQ(Preferences::Instance().GetInt(PromoCodeManager::UsedKey(c.usedId)), 1);
    Activate(c.typed);
    EXPECT_EQ(Banner(), "Цей код уже використано.");
    EXPECT_FLOAT_EQ(player->currentMoney, money + static_cast<float>(c.money));
  }
  // The mark exists only under the identifier. A key made from the typed code would mean the two
  // had been mixed up.
  EXPECT_FALSE(Preferences::Instance().HasKey("promo.used.vz"));
}

// A code whose money the purse cannot take whole gives nothing and stays unused; at the exact
// tie (the purse fills to the ceiling) it pays.
TEST_F(PromoCodeTest, ACodeThePurseCannotTakeGivesNothingAndStaysUnused) {
  Start();
  const int kits = Kits(ItemRarity::Uncommon);
  // Room for 999, one less than the code pays. Whole amounts of this size are exact in a float (up
  // to 2^24, about 16.8 million), so a difference of 1 does count.
  player->currentMoney = PlayerCharacter::MaxMoney - 999.0f;
  Activate("cinder");
  EXPECT_EQ(
      Banner(),
      "Код не застосовано: у гаманці не може бути більше за 10\u202F000\u202F000. Код залишається невикористаним.");
  EXPECT_FLOAT_EQ(player->currentMoney, PlayerCharacter::MaxMoney - 999.0f);
  // The kits would have fitted, but a code is given whole or not at all.
  EXPECT_EQ(Kits(ItemRarity::Uncommon), kits);
  EXPECT_FALSE(Preferences::Instance().HasKey(PromoCodeManager::UsedKey("cinder")));
  player->currentMoney = PlayerCharacter::MaxMoney - 1000.0f;
  Activate("cinder");
  EXPECT_EQ(Banner(), "Код активовано!");
  EXPECT_FLOAT_EQ(player->currentMoney, PlayerCharacter::MaxMoney);
  EXPECT_EQ(Preferences::Instance().GetInt(PromoCodeManager::UsedKey("cinder")), 1);
}

TEST_F(PromoCodeTest, EmptyAndUnknownInputChangeNothing) {
  Start();
  const float money = player->currentMoney;
  Activate("   ");
  EXPECT_EQ(Banner(), "Спершу введіть код.");
  Activate("embers");
  EXPECT_EQ(Banner(), "Такого коду немає.");
  // Trimming works on the ends only. A space inside the word is kept and makes it a different,
  // unknown code.
  Activate("em ber");
  EXPECT_EQ(Banner(), "Такого коду немає.");
  EXPECT_FLOAT_EQ(player->currentMoney, money);
}

TEST_F(PromoCodeTest, TheStartCodeWaitsForItsCooldownInPlayTime) {
  Start();
  const float money = player->currentMoney;
  Activate(" Ember");
  EXPECT_FLOAT_EQ(player->currentMoney, money + 500);
  // The default of -1 tells a missing key from a use stored at play time 0.
  const float used = Preferences::Instance().GetFloat(PromoCodeManager::StartLastPlaytimeKey, -1);
  EXPECT_GE(used, 0.0f);
  // 899 of the 900 seconds have passed, so one is left.
  promo->playtime = used + 899.0f;
  Activate("ember");
  EXPECT_EQ(Banner(), "Ще рано: зачекайте 0 хв 1 с гри.");
  // 900 - 779.5 = 120.5 seconds are left. They are rounded up to 121, shown as 2 min 1 s, so that
  // a player who waits as told is never too early.
  promo->playtime = used + 779.5f;
  Activate("ember");
  EXPECT_EQ(Banner(), "Ще рано: зачекайте 2 хв 1 с гри.");
  EXPECT_FLOAT_EQ(player->currentMoney, money + 500);
  // The wait is over at exactly 900 seconds, not only after them.
  promo->playtime = used + 900.0f;
  Activate("EMBER");
  EXPECT_EQ(Banner(), "Код активовано!");
  EXPECT_FLOAT_EQ(player->currentMoney, money + 1000);
}

TEST_F(PromoCodeTest, PlayTimeCountsOnlyWhileTheGameRuns) {
  // Stored before the scene loads, so the manager has an earlier total to go on from. The few
  // frames of Start add less than a second to it.
  Preferences::Instance().SetFloat(PromoCodeManager::PlaytimeKey, 100.0f);
  Start();
  const float start = promo->playtime;
  EXPECT_GE(start, 100.0f);
  EXPECT_LT(start, 101.0f);
  Wait(10.0f);
  EXPECT_NEAR(promo->playtime, start + 10.0f, 0.05f);
  engine->Pause(true);
  // The pause itself writes the total, so a game that is ended while paused loses no play time.
  EXPECT_NEAR(Preferences::Instance().GetFloat(PromoCodeManager::PlaytimeKey), promo->playtime, 1e-3);
  const float paused = promo->playtime;
  // Time passes here only with the game paused, and none of it may be counted.
  Wait(30.0f);
  EXPECT_FLOAT_EQ(promo->playtime, paused);
  engine->Pause(false);
  // A restart goes on from the stored total, however long the game was closed.
  engine->Quit();
  const float stored = Preferences::Instance().GetFloat(PromoCodeManager::PlaytimeKey);
  EXPECT_NEAR(stored, paused, 0.05f);
  // A driver is bound to the engine it was built with, so both are replaced together.
  engine.reset();
  driver.reset();
  engine = std::make_unique<Engine>();
  driver = std::make_unique<ScriptDriver>(*engine);
  LoadScene("GameScene");
  Frames(1);
  EXPECT_NEAR(PromoCodeManager::Instance->playtime, stored, 0.05f);
}

TEST_F(PromoCodeTest, ABundleArrivesWholeInAFullBackpackAndOnlyOnce) {
  Start();
  Inventory* backpack = player->inventory;
  while (backpack->HasFreeSlot()) Script("spawn medkit_rag_bandages");
  // No free slot is left at this point. The three items that still arrive show that a bundle makes
  // the backpack grow instead of being cut short.
  const int before = backpack->FilledSlotCount();
  Activate("FirstAid ");
  EXPECT_EQ(backpack->FilledSlotCount(), before + 3);
  EXPECT_EQ(Banner(), "Отримано речей: 3. Усі 3 — у рюкзаку.");
  EXPECT_EQ(Preferences::Instance().GetInt(PromoCodeManager::BundleUsedKey("firstaid")), 1);
  Activate("firstaid");
  EXPECT_EQ(Banner(), "Цей код уже використано.");
  EXPECT_EQ(backpack->FilledSlotCount(), before + 3);
}

// A bundle the backpack's bound has no room for gives nothing and leaves the code unused, saying
// why; with room for exactly its items (absent ids give none) it comes in whole, in its order.
TEST_F(PromoCodeTest, ABundleNeedsRoomUnderTheBackpacksBoundForAllItsItems) {
  Start();
  // Three ids, but only two of them exist, so the bundle needs room for two items.
  promo->itemBundles.push_back(
      {PromoCodeManager::Hash("kitbag"), false, 0, {"boots_worn_rubber", "no_such_item", "medkit_rag_bandages"}});
  promo->BuildBundleMap();
  Inventory* backpack = player->inventory;
  const ItemBase* filler = ItemDatabase::GetById("helmet_felt_hood");
  ASSERT_NE(filler, nullptr);
  // Clears the list first, so it ends with exactly the wanted number whatever was in it. Each
  // place gets an ItemInstance of its own, since the list owns its items.
  auto fillTo = [&](int count) {
    backpack->items.clear();
    while (backpack->SlotCount() < count) backpack->items.push_back(std::make_unique<ItemInstance>(filler, 1));
  };
  // One place for two items. Not even the one that would fit is put in, and the banner names both
  // numbers.
  fillTo(Inventory::kMaxSlots - 1);
  Activate("kitbag");
  EXPECT_EQ(Banner(),
            "Код не застосовано: рюкзак (до 20\u202f000 речей) має місце ще на 1, а код дає 2. Код не використано.");
  EXPECT_EQ(backpack->SlotCount(), Inventory::kMaxSlots - 1);
  EXPECT_FALSE(Preferences::Instance().HasKey(PromoCodeManager::BundleUsedKey("kitbag")));

  fillTo(Inventory::kMaxSlots - 2);
  Activate("kitbag");
  ASSERT_EQ(backpack->SlotCount(), Inventory::kMaxSlots);
  // The two new items take the last two places in the order of the bundle. The absent id between
  // them leaves no gap.
  EXPECT_EQ(backpack->GetItem(Inventory::kMaxSlots - 2)->baseData->uniqueId, "boots_worn_rubber");
  EXPECT_EQ(backpack->GetItem(Inventory::kMaxSlots - 1)->baseData->uniqueId, "medkit_rag_bandages");
  EXPECT_EQ(Banner(), "Отримано речей: 2. Усі 2 — у рюкзаку.");
  EXPECT_EQ(Preferences::Instance().GetInt(PromoCodeManager::BundleUsedKey("kitbag")), 1);
}

TEST_F(PromoCodeTest, ARepeatableBundleRestartsItsCooldown) {
  Start();
  const int before = player->inventory->FilledSlotCount();
  Activate("bandage");
  EXPECT_EQ(player->inventory->FilledSlotCount(), before + 1);
  const float used = Preferences::Instance().GetFloat(PromoCodeManager::BundleLastPlaytimeKey("bandage"), -1);
  EXPECT_GE(used, 0.0f);
  // Half a second of the 3600 is left and is again rounded up to a full one.
  promo->playtime = used + 3599.5f;
  Activate("bandage");
  EXPECT_EQ(Banner(), "Ще рано: зачекайте 0 хв 1 с гри.");
  promo->playtime = used + 3600.0f;
  Activate("bandage");
  EXPECT_EQ(player->inventory->FilledSlotCount(), before + 2);
  // The mark has moved to this second use, so the next wait is counted from here and not from the
  // first one.
  EXPECT_FLOAT_EQ(Preferences::Instance().GetFloat(PromoCodeManager::BundleLastPlaytimeKey("bandage")), used + 3600.0f);
}

TEST_F(PromoCodeTest, ABundleOfAbsentItemsSaysNothingYetIsUsedAndShadowsATableCode) {
  Start();
  // Neither id gives an item, so there is nothing to announce and the banner keeps its old text,
  // but the code is spent all the same.
  promo->itemBundles.push_back({PromoCodeManager::Hash("ghost"), false, 0, {"no_such_item", ""}});
  // This code is also in the table that pays money. The bundle goes first, so no money comes and
  // the table's own used mark stays unset.
  promo->itemBundles.push_back({PromoCodeManager::Hash("cinder"), false, 0, {"medkit_rag_bandages"}});
  promo->BuildBundleMap();
  const int before = player->inventory->FilledSlotCount();
  const std::string bannerBefore = Banner();  // a new game opens with the kit hint on it
  Activate("ghost");
  EXPECT_EQ(Banner(), bannerBefore);
  EXPECT_EQ(Preferences::Instance().GetInt(PromoCodeManager::BundleUsedKey("ghost")), 1);
  const float money = player->currentMoney;
  Activate("cinder");  // the bundle, not the table's code
  EXPECT_EQ(player->inventory->FilledSlotCount(), before + 1);
  EXPECT_FLOAT_EQ(player->currentMoney, money);
  EXPECT_FALSE(Preferences::Instance().HasKey(PromoCodeManager::UsedKey("cinder")));
}

TEST(PromoCodeHash, TheShippedSettingsHoldHashesNotCodes) {
  // The well-known SHA-256 test value for "abc". It checks the hash function itself, on which the
  // comparisons below rest.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The text is trimmed and put in lower case before it is hashed, so differently typed forms of a
  // code lead to the same hash.
  EXPECT_EQ(PromoCodeManager::Hash(*PromoCodeManager::Normalize("  EmBer\t")), Sha256Hex("ember"));
  // If the file could not be read, the text would be empty and the searches for the hashes would
  // fail, so the test cannot pass without its data.
  std::ifstream file(std::string(ASH_SOURCE_DATA_DIR) + "/ui/scenes/GameScene.json");
  std::stringstream text;
  text << file.rdbuf();
  const std::string scene = text.str();
  for (const char* code : {"ember", "dustwalks", "ashfalls", "cinder", "firstaid", "bandage"}) {
    // The quotes restrict the search to a whole JSON string. A longer word such as
    // medkit_rag_bandages does not count as the code bandage.
    EXPECT_EQ(scene.find(std::string("\"") + code + "\""), std::string::npos) << code;
    EXPECT_NE(scene.find(Sha256Hex(code)), std::string::npos) << code;
  }
  // The hash is that of the typed code, not of firstlightvigil, the identifier its used mark is
  // kept under.
  EXPECT_NE(scene.find(Sha256Hex("vz")), std::string::npos);
}

}  // namespace
}  // namespace ash::test
