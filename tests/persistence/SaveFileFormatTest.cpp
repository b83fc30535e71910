/*
 * Pins down the save format in both directions: the text a game is written as, and what the reader
 * makes of good, odd and damaged text. The fixture tests build a scene through SaveWorld and go
 * through SaveAndLoadManager; the plain tests hand records or literal text straight to
 * GameDataJson. Write, Write with a TextCache and a dump of the ToJson tree must agree to the
 * byte. A read hands out data only with Outcome::Read; numbers out of range and unknown
 * enumeration values leave notes instead of failing it.
 */
#include <gtest/gtest.h>

#include "support/FileText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "SaveWorld.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveJsonReader.h"

namespace ash::test {
namespace {

namespace fs = std::filesystem;
using Outcome = GameDataJson::ReadResult::Outcome;

// The golden folder is found as a sibling of the data directory, so a golden file that is
// rewritten lands beside the tests. parent_path() strips only a trailing slash if there is one, so
// ASH_SOURCE_DATA_DIR must be given without it.
fs::path GoldenPath(const std::string& name) {
  return fs::path(ASH_SOURCE_DATA_DIR).parent_path() / "tests" / "persistence" / "golden" / name;
}

// --- the written file --------------------------------------------------------------------------

class SaveFileFormat : public SaveWorld {
 protected:
  // A small game with a value in every kind of field: a name outside ASCII, fractions that are
  // not exact in binary, a backpack with gaps, two worn items, negative and missing kit counts.
  void MakeSmallGame() {
    // The scene has to be built first, since everything below writes into its player and its
    // places.
    Build();
    player->characterName = "Вершник «Попіл»";
    player->currentHealth = 72.5f;
    player->currentStamina = 12.25f;
    player->currentMoney = 1234.5f;
    // 0.1f widened to a double is 0.10000000149011612, so this field shows in the golden file
    // whether the float's own short form is written. 72.5, 12.25 and 1234.5 are exact in binary
    // and would not show it.
    player->currentRadiation = 0.1f;
    player->playerClass = PlayerClass::Medic;
    player->currentLocation = At(2);
    player->upgradeKits.SetKitCount(ItemRarity::Uncommon, 3);
    player->upgradeKits.SetKitCount(ItemRarity::Epic, 1);
    player->upgradeKits.SetKitCount(ItemRarity::Unique, -2);

    // Each record is filled completely before Item() makes an item of it further down.
    ItemInstanceData helmet = Record("helmet_felt_hood", 2);
    helmet.spread = 0.2f;
    helmet.durability = 33.3f;
    helmet.defPrice = 12;
    helmet.rolledProtectionVsBullets = 1.5f;
    ItemInstanceData vest = Record("vest_fishing", 1);
    vest.durability = 60;
    vest.rolledSlots = 1;
    player->equipment->SetItem(0, Item(helmet));
    player->equipment->SetItem(5, Item(vest));

    ItemInstanceData medkit = Record("medkit_rag_bandages", 1);
    medkit.rolledhealAmount = 25;
    medkit.medkitCharge = 2;
    medkit.rolledmedkitNeedToUse = 1;
    medkit.rolledmedkitMaxCharge = 3;
    ItemInstanceData rifle = Record("rifle_pipe_carbine", 4);
    rifle.rarity = ItemRarity::Uncommon;
    rifle.spread = 0.15f;
    rifle.durability = 80;
    rifle.defPrice = 40;
    rifle.rolledDamage = 11.7f;
    rifle.rolledAccuracy = 0.62f;
    rifle.rolledCritChance = 0.05f;
    rifle.rolledCritMultiplier = 1.5f;
    rifle.locked = true;
    // One value exact in binary (2.25) and one that is not (0.3f), so that affix values are held
    // to the same short form as the item's own fields.
    rifle.affixes = {{"AddDamage", 2.25f, "II"}, {"AddAccuracy", 0.3f, "I"}};
    player->inventory->SetItem(0, Item(medkit));
    player->inventory->SetItem(2, Item(rifle));

    // The first number repeats the id of the place the record is applied to. The second is
    // positive, negative and zero in turn, so that each sign appears in the file.
    At(1)->ApplySaveData({1, 250, Faction::Stalkers, true, 2, 17});
    At(2)->ApplySaveData({2, -700, Faction::Bandits, true, 0, 3});
    At(3)->ApplySaveData({3, 0, Faction::Mercenaries, false, 0, 0});
  }
};

// The whole file of a small game, byte for byte. To accept a deliberate change of the format,
// run with ASH_WRITE_GOLDEN=1 and review the difference.
TEST_F(SaveFileFormat, ASmallGameIsWrittenExactlyAsTheGoldenFile) {
  MakeSmallGame();
  // Slots 1, 3 and 4 are empty, and the golden file depends on that layout and on there being five
  // slots. If the backpack differs, the test stops here with a short message instead of a long
  // text difference.
  ASSERT_EQ(Backpack(), (std::vector<std::string>{"medkit_rag_bandages", "_", "rifle_pipe_carbine", "_", "_"}));
  SaveAndLoadManager::Instance->SaveGame();
  ASSERT_TRUE(SaveExists());
  const std::string written = SaveText();
  const fs::path golden = GoldenPath("small_game.json");
  // Any value of the variable counts, even an empty one, since only its presence is tested. The
  // stream is a temporary, closed at the end of its statement, so the comparison below reads the
  // finished file. In this mode it compares the text with itself and proves nothing about the
  // format.
  if (std::getenv("ASH_WRITE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << written;
  }
  EXPECT_EQ(written, ReadFileText(golden));
  EXPECT_FALSE(written.starts_with("\xEF\xBB\xBF"));  // the save has no byte-order mark
  for (const auto& line : log->Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SaveFileFormat, MissingOwnersAreLoggedInOrderAndWrittenAsRecordsOfDefaults) {
  Build({.player = false, .map = false});
  SaveAndLoadManager::Instance->SaveGame();
  // The save's own lines: the scene's other behaviours report the missing player in theirs.
  std::vector<std::string> errors;
  for (const auto& line : log->Lines()) {
    if (line.level == LogLevel::Error && line.text.starts_with("[Save]")) errors.push_back(line.text);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"[Save] PlayerData is NULL", "[Save] InventoryData is NULL",
                                              "[Save] EquipmentData is NULL", "[Save] MapData is NULL"}));
  // Parsed as ordered_json, which keeps the keys in the order they were written.
  const auto file = nlohmann::ordered_json::parse(SaveText());
  // The sections of GameData{} are absent, yet they are written as records of defaults with empty
  // lists. The file therefore does not tell an absent section from an empty one: upgradeKits
  // without a value becomes {"kits":[]}, not null and not a missing key.
  EXPECT_EQ(file, GameDataJson::ToJson(GameData{}));
  EXPECT_EQ(file["playerData"], GameDataJson::ToJson(PlayerData{}));
  EXPECT_EQ(file["playerData"]["upgradeKits"], nlohmann::ordered_json::parse(R"({"kits":[]})"));
  EXPECT_EQ(file["inventoryData"], nlohmann::ordered_json::parse(R"({"items":[]})"));
  EXPECT_EQ(file["mapData"], nlohmann::ordered_json::parse(R"({"locations":[]})"));

  // Only the backpack missing: only its line.
  Restart({.backpack = false});
  // Lines logged before this point, the four from the first save among them, must not be counted
  // for the second.
  log->Clear();
  SaveAndLoadManager::Instance->SaveGame();
  std::vector<std::string> missing;
  for (const auto& line : log->Lines()) {
    if (line.level == LogLevel::Error && line.text.starts_with("[Save] ")) missing.push_back(line.text);
  }
  EXPECT_EQ(missing, (std::vector<std::string>{"[Save] InventoryData is NULL"}));
}

TEST_F(SaveFileFormat, APlayerWithoutALocationIsSavedAtLocationOne) {
  Build();
  player->currentLocation = nullptr;
  // The record is gathered and turned into JSON in memory, so no file is involved.
  EXPECT_EQ(GameDataJson::ToJson(SaveAndLoadManager::GatherGameData())["playerData"]["currentLocationKey"], 1);
}

// --- floats -------------------------------------------------------------------------------------

TEST(SaveFileFloats, AreWrittenInTheirShortestFormAndReadBackBitForBit) {
  // The edges of the type: negative zero, the smallest denormal (1e-45f), the smallest normal
  // number and both largest ones. 16777217 is 2^24 + 1, which a float cannot hold, so v is already
  // 16777216 before anything is written.
  const float values[] = {0.1f,    0.3f,    1.0f / 3.0f, 72.5f,       -0.0f,      1e-45f,
                          FLT_MIN, FLT_MAX, -FLT_MAX,    16777217.0f, 123456.789f};
  for (float v : values) {
    ItemInstanceData item;
    item.baseDataId = "x";
    item.spread = v;
    GameData data;
    data.inventoryData = InventoryData{{item}};
    const GameDataJson::ReadResult read = GameDataJson::Read(GameDataJson::Write(data));
    ASSERT_EQ(read.outcome, Outcome::Read);
    const float back = read.data->inventoryData->items[0].spread;
    // The bytes are compared because == calls -0.0f and 0.0f equal, and a lost sign would pass
    // unnoticed.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
    // FLT_MAX is the case that matters here. Its short form 3.4028235e+38, read as a double, lies
    // slightly above FLT_MAX itself (about 3.40282347e+38), and the reader must still not report
    // it as out of range.
    EXPECT_TRUE(read.notes.empty()) << v;
  }
  PlayerData tenth;
  tenth.currentRadiation = 0.1f;
  // The JSON tree holds doubles, so a plain widening would dump 0.10000000149011612 here.
  EXPECT_EQ(GameDataJson::ToJson(tenth)["currentRadiation"].dump(), "0.1");
  // A live value that is no number still gives a file of numbers.
  EXPECT_EQ(JsonFloat(std::nanf("")), 0.0);
  // Narrowed to float before the comparison, because the double only has to round to -FLT_MAX, not
  // equal it exactly.
  EXPECT_EQ(static_cast<float>(JsonFloat(-INFINITY)), -FLT_MAX);
}

TEST(SaveFileText, ANameThatIsNoValidUtf8IsWrittenWithAReplacementInsteadOfFailingTheSave) {
  GameData data;
  // 0xFF and 0xFE never occur in UTF-8. By default nlohmann's dump throws on such bytes, which
  // would cost the player the whole save over a name.
  data.playerData.emplace().characterName = "Ash\xFF\xFEwalker";
  std::string text;
  ASSERT_NO_THROW(text = GameDataJson::Write(data));
  const GameDataJson::ReadResult read = GameDataJson::Read(text);
  ASSERT_EQ(read.outcome, Outcome::Read);
  // Each bad byte is replaced by its own U+FFFD (EF BF BD), so the name grows from 11 bytes to 15
  // and the letters around it stay.
  EXPECT_EQ(read.data->playerData->characterName, "Ash\xEF\xBF\xBD\xEF\xBF\xBDwalker");
}

// The text is written straight, field by field; it must be the record tree's text to the byte, in
// every shape a record takes (sections absent, lists empty, numbers and names of every kind).
TEST(SaveFileText, TheTextWrittenStraightIsTheRecordTreesText) {
  ItemInstanceData item;
  // The quote, the backslash and the line break each need an escape in JSON.
  item.baseDataId = "rifle_\"heron\"\\\n";
  item.rarity = ItemRarity::Unique;
  item.itemLvl = INT_MIN;
  item.spread = 1e-7f;
  item.durability = FLT_MAX;
  item.defPrice = -0.0f;
  // JSON has no NaN and no infinity, so these two fields check that both ways of writing replace
  // them with the same numbers.
  item.rolledDamage = std::nanf("");
  item.rolledStamina = -INFINITY;
  item.rolledSlots = INT_MAX;
  item.locked = true;
  // The control character has to come out as an escape, the Cyrillic letters as they are, and the
  // lone 0xFF as the replacement character.
  item.affixes = {{"a", 0.1f, "I"}, {"\x01ключ", 3e38f, "Ш\xFF"}};
  struct Case {
    const char* what;
    GameData data;
  };
  std::vector<Case> cases;
  cases.push_back({"nothing at all", GameData{}});
  GameData empty;
  // Here every optional has a value and the lists inside are empty, whereas in the case above the
  // sections themselves are absent.
  empty.playerData.emplace().upgradeKits.emplace().kits.emplace();
  empty.inventoryData.emplace();
  empty.equipmentData.emplace();
  empty.mapData.emplace();
  cases.push_back({"every section, every list empty", empty});
  GameData full;
  // The fields are filled by position, so a member added to PlayerData or moved within it shifts
  // these values.
  full.playerData = PlayerData{
      "Ash\xFF\xFEwalker «Попіл»\t",
      0.1f,
      12.25f,
      1e9f,
      100,
      UpgradeKitStorageData{std::vector<UpgradeKitEntryData>{{ItemRarity::Rare, -1}, {ItemRarity::Mystic, 7}}},
      "Hunter",
      -12};
  // The filled item stands between two default ones, so the separators before and after it are
  // checked too.
  full.inventoryData = InventoryData{{ItemInstanceData{}, item, ItemInstanceData{}}};
  full.equipmentData = EquipmentData{{item}};
  full.mapData = MapData{{{4, -1500, Faction::Scientists, true, 9, 99}, {0, 0, Faction::Neutral, false, 0, 0}}};
  cases.push_back({"every kind of value", full});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference is the library's own dump: an indent of two spaces, letters outside ASCII left
    // as UTF-8, and invalid bytes replaced. Without the replace handler it would throw on the 0xFF
    // bytes above.
    EXPECT_EQ(GameDataJson::Write(c.data),
              GameDataJson::ToJson(c.data).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
}

// A writer that keeps the items' texts gives the same text as one that makes them all afresh,
// save after save, whatever changed in between: an item, its affixes, the lists' lengths, the
// order, an item moved from one list to the other.
TEST(SaveFileText, ItemTextsKeptFromTheLastSaveGiveTheSameText) {
  // Two calls with the same arguments give equal records, so a later step can bring back an item
  // that an earlier step had removed.
  auto item = [](const char* id, float durability) {
    ItemInstanceData record;
    record.baseDataId = id;
    record.durability = durability;
    record.affixes = {{"a", 0.5f, "I"}};
    return record;
  };
  GameData data;
  data.playerData.emplace();
  data.inventoryData = InventoryData{{item("a", 1), ItemInstanceData{}, item("b", 2)}};
  data.equipmentData = EquipmentData{{item("c", 3)}};
  struct Step {
    const char* what;
    std::function<void(GameData&)> change;
  };
  // The steps run in this order on one GameData, and each starts from what the last one left.
  // items[2] exists only until the backpack is cut to one entry, and after "the lists gone" a list
  // must be assigned anew before it can be indexed.
  const Step steps[] = {
      {"nothing", [](GameData&) {}},
      {"one item's durability", [](GameData& d) { d.inventoryData->items[2].durability = 2.5f; }},
      {"an affix's value", [](GameData& d) { d.inventoryData->items[0].affixes[0].value = -1; }},
      {"an affix more",
       [](GameData& d) {
         d.inventoryData->items[0].affixes.push_back({"b", 1, ""});
       }},
      {"the backpack longer", [&](GameData& d) { d.inventoryData->items.push_back(item("d", 4)); }},
      {"the backpack shorter", [](GameData& d) { d.inventoryData->items.resize(1); }},
      {"two items swapped",
       [&](GameData& d) {
         // The cut left only "a", with a changed affix and an added one. This list brings in "c",
         // which is also still worn, and an "a" of the same id and durability but with its first
         // affixes. A kept text matched by id or durability alone would be wrong here.
         d.inventoryData->items = {item("c", 3), item("a", 1)};
       }},
      {"worn into the backpack", [&](GameData& d) { d.equipmentData->slots[0] = ItemInstanceData{}; }},
      {"a slot emptied", [](GameData& d) { d.inventoryData->items[0] = ItemInstanceData{}; }},
      {"the lists gone", [](GameData& d) { d.inventoryData.reset(), d.equipmentData.reset(); }},
      {"the lists back", [&](GameData& d) { d.inventoryData = InventoryData{{item("a", 9)}}; }},
  };
  // Declared outside the loop so that every write meets the texts of the one before it. A new
  // cache for each step would never hold an outdated text.
  GameDataJson::TextCache cache;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(data);
    EXPECT_EQ(GameDataJson::Write(data, &cache), GameDataJson::Write(data));
  }
}

// --- reading ------------------------------------------------------------------------------------

TEST(SaveFileReading, WhatTheReaderMakesOfEachKindOfText) {
  struct Case {
    const char* what;
    std::string text;
    Outcome outcome;
    std::string error;  // for Unreadable: the start of the message
  };
  // Broken text and a wrong kind of value inside a record are both Unreadable, the latter with the
  // path to the value, its indexes counted from 0. Valid JSON whose top level is no object is
  // NoRecord. In [null,3] the null passes as an empty slot, so the error names slots[1].
  const Case cases[] = {
      {"an empty object: every section absent", "{}", Outcome::Read, ""},
      {"with the byte-order mark", "\xEF\xBB\xBF{}", Outcome::Read, ""},
      {"unknown keys are ignored", R"({"version":3,"playerData":{"shoeSize":44}})", Outcome::Read, ""},
      {"null sections are absent", R"({"playerData":null,"mapData":null})", Outcome::Read, ""},
      {"an empty file", "", Outcome::Unreadable, "[json.exception.parse_error.101]"},
      {"only the mark", "\xEF\xBB\xBF", Outcome::Unreadable, "[json.exception.parse_error.101]"},
      {"a truncated file", R"({"playerData":{"characterName":"A)", Outcome::Unreadable,
       "[json.exception.parse_error.101]"},
      {"null", "null", Outcome::NoRecord, ""},
      {"a list", "[{}]", Outcome::NoRecord, ""},
      {"a number", "5", Outcome::NoRecord, ""},
      {"a section of the wrong kind", R"({"playerData":5})", Outcome::Unreadable,
       "playerData: expected a record, found number"},
      {"a number as text", R"({"playerData":{"currentHealth":"lots"}})", Outcome::Unreadable,
       "playerData.currentHealth: expected a number, found string"},
      {"a deep wrong value", R"({"inventoryData":{"items":[{},{"affixes":[{"value":true}]}]}})", Outcome::Unreadable,
       "inventoryData.items[1].affixes[0].value: expected a number, found boolean"},
      {"a list that is none", R"({"mapData":{"locations":{}}})", Outcome::Unreadable,
       "mapData.locations: expected a list, found object"},
      {"a slot that is no record", R"({"equipmentData":{"slots":[null,3]}})", Outcome::Unreadable,
       "equipmentData.slots[1]: expected a record, found number"},
      {"a flag as a number", R"({"mapData":{"locations":[{"routeDiscovered":1}]}})", Outcome::Unreadable,
       "mapData.locations[0].routeDiscovered: expected true or false, found number"},
      {"kits that are no list", R"({"playerData":{"upgradeKits":{"kits":"many"}}})", Outcome::Unreadable,
       "playerData.upgradeKits.kits: expected a list, found string"},
  };
  for (const Case& c : cases) {
    const GameDataJson::ReadResult read = GameDataJson::Read(c.text);
    EXPECT_EQ(read.outcome, c.outcome) << c.what;
    // Data is handed out only for a complete read: an error deep inside one section does not leave
    // the other sections to be used.
    EXPECT_EQ(read.data.has_value(), c.outcome == Outcome::Read) << c.what;
    if (c.outcome == Outcome::Unreadable) {
      // Only the start is compared, because the parser's own messages go on with position and
      // detail.
      EXPECT_TRUE(read.error.starts_with(c.error)) << c.what << ": " << read.error;
    }
  }
}

TEST(SaveFileReading, MissingKeysKeepDefaultsAndMissingOrNullRecordsStayAbsent) {
  const GameDataJson::ReadResult read = GameDataJson::Read(
      R"({"playerData":{"currentMoney":5},"inventoryData":{"items":[null,{"baseDataId":"a"}]},"equipmentData":{}})");
  ASSERT_EQ(read.outcome, Outcome::Read);
  const GameData& data = *read.data;
  ASSERT_TRUE(data.playerData);
  PlayerData expected;
  // Comparing the whole record also shows that every field not named in the text kept its default.
  expected.currentMoney = 5;
  EXPECT_EQ(*data.playerData, expected);
  EXPECT_FALSE(data.playerData->upgradeKits);  // kits absent: loading keeps the counts
  ASSERT_TRUE(data.inventoryData);
  ASSERT_EQ(data.inventoryData->items.size(), 2u);
  EXPECT_EQ(data.inventoryData->items[0], ItemInstanceData{});  // null slot: an empty slot
  EXPECT_EQ(data.inventoryData->items[1].baseDataId, "a");
  ASSERT_TRUE(data.equipmentData);
  // slots is a plain list, so a missing key reads as an empty one. The section itself still counts
  // as present, because its object was in the text.
  EXPECT_TRUE(data.equipmentData->slots.empty());
  EXPECT_FALSE(data.mapData);

  // The storage and the list inside it are optional separately. Here the record is present without
  // its list, whereas above the record itself was absent.
  const GameDataJson::ReadResult noKits = GameDataJson::Read(R"({"playerData":{"upgradeKits":{}}})");
  ASSERT_TRUE(noKits.data->playerData->upgradeKits);
  EXPECT_FALSE(noKits.data->playerData->upgradeKits->kits);
}

TEST(SaveFileReading, NumbersInAnyFormAreBroughtIntoTheFieldsRangeWithANote) {
  struct Case {
    const char* json;  // the value of playerData.currentLocationKey
    int expected;
    bool noted;
  };
  // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, with a note because the value
  // changed; 7.0 and 7e0 lose nothing and leave none. The limits must be applied before any cast:
  // converting 1e20 to int is undefined, and 18446744073709551615 (2^64 - 1) taken as a signed
  // 64-bit number would be -1.
  const Case cases[] = {
      {"7", 7, false},
      {"-3", -3, false},
      {"7.0", 7, false},
      {"7e0", 7, false},
      {"2.9", 2, true},
      {"-2.9", -2, true},
      {"2147483647", INT_MAX, false},
      {"2147483648", INT_MAX, true},
      {"-2147483649", INT_MIN, true},
      {"1e20", INT_MAX, true},
      {"-1e300", INT_MIN, true},
      {"18446744073709551615", INT_MAX, true},
  };
  for (const Case& c : cases) {
    const auto read = GameDataJson::Read(std::string(R"({"playerData":{"currentLocationKey":)") + c.json + "}}");
    ASSERT_EQ(read.outcome, Outcome::Read) << c.json;
    EXPECT_EQ(read.data->playerData->currentLocationKey, c.expected) << c.json;
    // One note for each value that was changed, and none for a value kept as it stands.
    EXPECT_EQ(read.notes.size(), c.noted ? 1u : 0u) << c.json;
    if (c.noted) {
      EXPECT_TRUE(read.notes[0].starts_with("playerData.currentLocationKey: ")) << read.notes[0];
    }
  }

  // Both large values fit a double but not a float, so they parse without error and are limited
  // only on their way into the field.
  const auto floats =
      GameDataJson::Read(R"({"playerData":{"currentMoney":1e300,"currentHealth":-1e39,"currentStamina":-5}})");
  ASSERT_EQ(floats.outcome, Outcome::Read);
  EXPECT_EQ(floats.data->playerData->currentMoney, FLT_MAX);
  EXPECT_EQ(floats.data->playerData->currentHealth, -FLT_MAX);
  EXPECT_EQ(floats.data->playerData->currentStamina, -5.0f);  // in range: copied as it is
  // The notes do not follow the order of the text: currentMoney comes first there, but the note on
  // currentHealth is listed before it.
  EXPECT_EQ(floats.notes,
            (std::vector<std::string>{"playerData.currentHealth: -1e+39 is out of range; read as -3.4028235e+38",
                                      "playerData.currentMoney: 1e+300 is out of range; read as 3.4028235e+38"}));
}

TEST(SaveFileReading, EnumerationValuesOutsideTheirKindKeepTheDefaultButKitRaritiesPassToTheStorage) {
  const auto read = GameDataJson::Read(R"({
    "playerData":{"upgradeKits":{"kits":[{"rarity":9,"count":-4},{"rarity":2,"count":1}]}},
    "inventoryData":{"items":[{"baseDataId":"a","rarity":9},{"baseDataId":"b","rarity":6}]},
    "mapData":{"locations":[{"id":1,"faction":-1},{"id":2,"faction":6}]}})");
  ASSERT_EQ(read.outcome, Outcome::Read);
  // The reader copies a kit's rarity unchecked, so the 9 arrives here as an enumeration value
  // without a name, and code that uses these entries must expect that.
  const auto& kits = *read.data->playerData->upgradeKits->kits;
  EXPECT_EQ(kits[0], (UpgradeKitEntryData{static_cast<ItemRarity>(9), -4}));  // the storage ignores it
  EXPECT_EQ(kits[1], (UpgradeKitEntryData{ItemRarity::Rare, 1}));
  EXPECT_EQ(read.data->inventoryData->items[0].rarity, ItemRarity::Common);
  EXPECT_EQ(read.data->inventoryData->items[1].rarity, ItemRarity::Unique);
  EXPECT_EQ(read.data->mapData->locations[0].faction, Faction::Neutral);
  EXPECT_EQ(read.data->mapData->locations[1].faction, Faction::Mercenaries);
  // The whole list is compared, so it also shows that the kit rarity 9 and the two values of 6
  // leave no note.
  EXPECT_EQ(read.notes, (std::vector<std::string>{
                            "inventoryData.items[0].rarity: 9 is no value of its kind; the default 0 is kept",
                            "mapData.locations[0].faction: -1 is no value of its kind; the default 0 is kept"}));
}

// A list past its bound (or a text past its size) makes the file unreadable: cutting it would lose
// the rest at the next save. At the bound itself everything is read.
TEST(SaveFileReading, ListsLongerThanTheirBoundAreRefusedNotCut) {
  // Builds a JSON list of n equal entries, with a comma before each but the first: many(3, "{}")
  // gives [{},{},{}].
  auto many = [](std::size_t n, const char* entry) {
    std::string list = "[";
    for (std::size_t i = 0; i < n; ++i) list += std::string(i ? "," : "") + entry;
    return list + "]";
  };
  struct Case {
    std::string text;
    const char* error;
  };
  // The texts are built from the constants, but the messages spell the numbers out, so changing a
  // bound means changing its message here as well.
  const Case cases[] = {
      {R"({"playerData":{"upgradeKits":{"kits":)" + many(GameDataJson::kMaxKitEntries + 1, "{}") + "}}}",
       "playerData.upgradeKits.kits: 65 entries, more than the 64 allowed"},
      {R"({"inventoryData":{"items":)" + many(GameDataJson::kMaxBackpackSlots + 1, "{}") + "}}",
       "inventoryData.items: 20001 entries, more than the 20000 allowed"},
      {R"({"equipmentData":{"slots":[{"affixes":)" + many(GameDataJson::kMaxAffixes + 1, R"({"key":"k"})") + "}]}}",
       "equipmentData.slots[0].affixes: 33 entries, more than the 32 allowed"},
      {R"({"mapData":{"locations":)" + many(GameDataJson::kMaxLocations + 1, "{}") + "}}",
       "mapData.locations: 1025 entries, more than the 1024 allowed"},
      {R"({"playerData":{"characterName":")" + std::string(SaveJsonReader::kMaxTextBytes + 1, 'x') + R"("}})",
       "playerData.characterName: a text of 4097 bytes, more than the 4096 allowed"},
  };
  for (const Case& c : cases) {
    const auto read = GameDataJson::Read(c.text);
    EXPECT_EQ(read.outcome, Outcome::Unreadable) << c.error;
    EXPECT_EQ(read.error, c.error);
  }
  // Two bounds are met exactly in one file: 20000 slots and a name of 4096. The name's limit
  // counts bytes, not letters; x takes one byte, a Cyrillic letter two.
  const auto full = GameDataJson::Read(R"({"inventoryData":{"items":)" + many(GameDataJson::kMaxBackpackSlots, "{}") +
                                       R"(},"playerData":{"characterName":")" +
                                       std::string(SaveJsonReader::kMaxTextBytes, 'x') + R"("}})");
  ASSERT_EQ(full.outcome, Outcome::Read);
  EXPECT_EQ(full.data->inventoryData->items.size(), GameDataJson::kMaxBackpackSlots);
}

TEST(SaveFileReading, WhatIsWrittenReadsBackTheSame) {
  GameData data;
  // 3e9f is above INT_MAX but lies in a float field, so it must come back whole.
  data.playerData = PlayerData{
      "Ash",
      1.5f,
      -2,
      3e9f,
      100,
      UpgradeKitStorageData{std::vector<UpgradeKitEntryData>{{ItemRarity::Rare, -1}, {ItemRarity::Mystic, 7}}},
      "Hunter",
      12};
  ItemInstanceData item;
  item.baseDataId = "rifle_heron";
  item.rarity = ItemRarity::Legendary;
  // A negative level comes back as it was written: reading keeps a number within the range of its
  // type and judges nothing beyond that.
  item.itemLvl = -4;
  item.rolledSlots = 3;
  item.locked = true;
  item.notrolleddetectorMaxCharge = 0.7f;
  item.affixes = {{"a", 1, "I"}, {"b", -0.5f, ""}};
  data.inventoryData = InventoryData{{ItemInstanceData{}, item}};
  data.equipmentData = EquipmentData{{item, ItemInstanceData{}}};
  data.mapData = MapData{{{4, -1500, Faction::Scientists, true, 9, 99}}};
  const std::string text = GameDataJson::Write(data);
  const auto read = GameDataJson::Read(text);
  ASSERT_EQ(read.outcome, Outcome::Read);
  EXPECT_TRUE(read.notes.empty());
  EXPECT_EQ(*read.data->playerData, *data.playerData);
  EXPECT_EQ(*read.data->inventoryData, *data.inventoryData);
  EXPECT_EQ(*read.data->equipmentData, *data.equipmentData);
  // Writing the result again must give the same text. This is also the check on mapData, which is
  // not compared as a record above.
  EXPECT_EQ(GameDataJson::Write(*read.data), text);
}

}  // namespace
}  // namespace ash::test
