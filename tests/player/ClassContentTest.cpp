/*
 * Loads the shipped class records and item definitions from the source data folder and holds them
 * against the class list, the translations and the sprite painter. The fixture resets the game
 * state around each test, because items, translations and sprites are registered globally. Its log
 * capture starts last, so the record test can count any captured line as a fault in the data. The
 * picture test reduces each drawing to one number per pixel and compares those lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Localization.h"
#include "items/ItemComponents.h"
#include "items/ItemDatabase.h"
#include "items/ItemRegistry.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "player/PlayerClassData.h"
#include "player/PlayerComponents.h"
#include "support/GameReset.h"

namespace ash::test {
namespace {

// Checks of the shipped class records and of the pictures the class and item data name.
class ClassContent : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(Assets::SourceDataDir());
    ResetGameState();
    for (const auto& list : ItemRegistry::LoadAuthored("Items")) ItemRegistry::RegisterItems(list);
    Localization::Init();
    RegisterPlayerComponents();
    RegisterItemSprites();
    log = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    log.reset();
    ResetGameState();
  }
  std::unique_ptr<LogCapture> log;
};

TEST_F(ClassContent, OneCleanRecordPerClassInTheOrderOfTheClasses) {
  const auto records = PlayerClassData::LoadFolder("Classes");
  for (const auto& line : log->Lines()) ADD_FAILURE() << line.text;  // no bad field, no unknown item
  ASSERT_EQ(records.size(), kPlayerClassNames.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const PlayerClassInfo& r = records[i];
    const std::string name(PlayerClassName(r.playerClass));
    // With the size check above, matching the index to the enum value also rules out duplicates
    // and gaps.
    EXPECT_EQ(r.playerClass, static_cast<PlayerClass>(i)) << "record " << i << " is " << name;
    EXPECT_TRUE(Assets::Exists("Classes/" + name + ".json")) << name << " lives in a file of another name";
    EXPECT_FALSE(r.startingItems.empty()) << name;
    for (const std::string& key : {r.className, r.description}) {
      for (const LocalisedDictionary* texts :
           {&Localization::LocalisedUA, &Localization::LocalisedRu, &Localization::LocalisedENG}) {
        auto it = texts->find(key);
        EXPECT_TRUE(it != texts->end() && !it->second.empty()) << name << ": '" << key << "' lacks a text";
      }
    }
  }
}

// Every picture the class records and the item definitions name is one of ours and draws a real
// shape: not blank, not the box an unknown name gets, and not the same as any other.
TEST_F(ClassContent, EveryNamedPictureIsRegisteredAndDistinct) {
  std::set<std::string> names;
  for (const auto& r : PlayerClassData::LoadFolder("Classes")) names.insert(r.sprite);
  for (const ItemBase* d : ItemDatabase::GetAll()) names.insert(d->icon);
  // Records and items without a picture contribute the empty name, which is nothing to paint.
  names.erase("");
  // The set has merged repeats, so this asks for 22 different names and keeps the loop below from
  // passing on an empty list.
  ASSERT_GE(names.size(), 8u + 14u);

  constexpr int kSide = 64;
  // Brightness times coverage per pixel: details in a darker shade count as well as outlines.
  auto coverage = [](SDL_Surface* s) {
    std::vector<float> ink;
    for (int y = 0; y < s->h; ++y) {
      // The pitch is the row length in bytes and may include padding, so the row is found in bytes
      // before the cast to pixels.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const Color c = Raster::Unpack(row[x]);
        ink.push_back(c.a * (c.r + c.g + c.b) / 3.0f);
      }
    }
    return ink;
  };
  auto paint = [&](const std::string& name, bool placeholder) {
    SDL_Surface* s = Raster::CreateSurface(kSide, kSide);
    if (placeholder) {
      SpritePainter::PaintPlaceholder(s, {0, 0, kSide, kSide}, {1, 1, 1, 1});
    } else {
      // A failed EXPECT does not leave the lambda, so the surface is still freed below.
      EXPECT_TRUE(SpritePainter::Paint(name, s, {0, 0, kSide, kSide}, {1, 1, 1, 1})) << name << " is not registered";
    }
    auto out = coverage(s);
    SDL_FreeSurface(s);
    return out;
  };
  auto differ = [](const std::vector<float>& a, const std::vector<float>& b) {
    int count = 0;
    // Both lists must be equally long, which holds because paint uses the same square for each.
    for (size_t i = 0; i < a.size(); ++i) count += std::abs(a[i] - b[i]) > 0.3f ? 1 : 0;
    // For 64 x 64 = 4096 pixels the integer division gives 81, so at least 82 pixels must differ
    // clearly.
    return count > static_cast<int>(a.size()) / 50;
  };

  const auto box = paint("", true);
  std::vector<std::pair<std::string, std::vector<float>>> pictures;
  for (const auto& name : names) {
    EXPECT_TRUE(SpritePainter::Has(name)) << name;
    auto pixels = paint(name, false);
    float covered = 0;
    for (float ink : pixels) covered += ink;
    covered /= static_cast<float>(pixels.size());
    EXPECT_GT(covered, 0.08f) << name << " is nearly blank";
    EXPECT_LT(covered, 0.85f) << name << " fills its box";
    EXPECT_TRUE(differ(pixels, box)) << name << " looks like the unknown-name box";
    // Comparing with the earlier pictures only covers each pair once.
    for (const auto& [other, otherPixels] : pictures)
      EXPECT_TRUE(differ(pixels, otherPixels)) << name << " and " << other;
    // The move empties pixels, so it has to follow the last comparison.
    pictures.emplace_back(name, std::move(pixels));
  }
}

}  // namespace
}  // namespace ash::test
