#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "combat/CombatComponents.h"
#include "combat/MutantRegistry.h"
#include "combat/MutantTestSupport.h"
#include "core/Localization.h"
#include "items/ItemRegistry.h"
#include "items/LootGenerator.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"

namespace ash::test {
namespace {

constexpr int kRouteLength = 22;
// Lab X goes on past the route: mutants keep growing far below the deepest item tier (level 93),
// so that a run always ends; their own loot is authored to level 100.
constexpr int kDeepestLevel = 300;
constexpr int kLootLevels = 100;

// Checks of the shipped mutant roster.
class MutantContent : public MutantTest {
 protected:
  void SetUp() override {
    MutantTest::SetUp();
    for (const auto& list : ItemRegistry::LoadAuthored("Items")) ItemRegistry::RegisterItems(list);
    log->Clear();
    mutants = MutantRegistry::LoadAuthored("Mutants");
  }

  std::vector<const MutantDefinition*> mutants;
};

TEST_F(MutantContent, LoadsCleanlyWithUniqueIds) {
  for (const auto& line : log->Lines()) ADD_FAILURE() << line.text;
  EXPECT_GE(mutants.size(), 15u);
  std::set<std::string> ids;
  for (const auto* d : mutants) EXPECT_TRUE(ids.insert(d->id).second) << d->id << " is used twice";
}

// Kinds arrive all along the route: some from the first location, new ones in every third of
// it, the last of them in its final third. The first registered (the Lab X fallback) fights
// from level 1.
TEST_F(MutantContent, KindsAreSpreadOverTheRoute) {
  ASSERT_FALSE(mutants.empty());
  EXPECT_EQ(mutants.front()->EffectiveMinLevel(), 1);
  std::vector<int> levels;
  for (const auto* d : mutants) levels.push_back(d->EffectiveMinLevel());
  EXPECT_GE(std::count(levels.begin(), levels.end(), 1), 2);
  for (int third = 0; third < 3; ++third) {
    const int from = 1 + third * kRouteLength / 3, to = (third + 1) * kRouteLength / 3;
    EXPECT_GE(std::count_if(levels.begin(), levels.end(), [&](int l) { return l >= from && l <= to; }), 3)
        << "levels " << from << ".." << to;
  }
  EXPECT_LE(*std::max_element(levels.begin(), levels.end()), kRouteLength);
}

// Every kind's clusters cover every level from 1 to 300, and its stats never shrink as the level
// rises (a negative increment in the data would make deeper fights easier).
TEST_F(MutantContent, ScalingCoversEveryLevelAndOnlyGrows) {
  for (const auto* d : mutants) {
    const auto* model = dynamic_cast<const ClusteredScalingModel*>(d->scalingModel.get());
    ASSERT_NE(model, nullptr) << d->id;
    EXPECT_FALSE(model->name.empty()) << d->id;
    for (int level = 1; level <= kDeepestLevel; ++level) {
      EXPECT_TRUE(std::any_of(model->clusters.begin(), model->clusters.end(),
                              [&](const auto& c) { return c.startLevel <= level && level <= c.endLevel; }))
          << d->id << " has no cluster for level " << level;
    }
    EXPECT_GT(d->stats.maxHealth, 0.0f) << d->id;
    ScaledStats previous = model->Evaluate(*d, 1);
    for (int level = 2; level <= kDeepestLevel; ++level) {
      const ScaledStats s = model->Evaluate(*d, level);
      EXPECT_GT(s.hp, previous.hp) << d->id << " at " << level;
      EXPECT_GT(s.dmg, previous.dmg) << d->id << " at " << level;
      EXPECT_GE(s.armor, previous.armor) << d->id << " at " << level;
      previous = s;
    }
  }
}

// A guaranteed drop can come out wherever the kind fights on the route and in the first Lab X
// depths the item data reaches: its category offers a Default definition in the level window.
// Special drops name only definitions that exist; the stronger kinds have some.
TEST_F(MutantContent, EveryLootEntryCanDrop) {
  for (const auto* d : mutants) {
    EXPECT_FALSE(d->guaranteedLoot.empty()) << d->id;
    for (const auto& entry : d->guaranteedLoot) {
      EXPECT_TRUE(entry.dropChance > 0.0f && entry.dropChance <= 1.0f) << d->id;
      const auto types = LootGenerator::GetItemTypesByCategory(entry.category);
      for (int level = std::max(entry.minLocationLevel, d->EffectiveMinLevel()); level <= kLootLevels; ++level) {
        const bool found = std::any_of(types.begin(), types.end(), [&](ItemType type) {
          const auto list = ItemDatabase::GetItemsByMinLevelAndType(level, type);
          return std::any_of(list.begin(), list.end(), [&](const ItemBase* item) {
            return item->dropCategory == ItemDropCategory::Default &&
                   item->minLvl >= LootGenerator::MinAllowedLevel(level);
          });
        });
        EXPECT_TRUE(found) << d->id << ": " << kDropCategoryNames[static_cast<std::size_t>(entry.category)]
                           << " has nothing at level " << level;
      }
    }
    for (const auto& entry : d->specialLoot) {
      EXPECT_FALSE(entry.specificItemBases.empty()) << d->id;
      EXPECT_TRUE(entry.dropChance > 0.0f && entry.dropChance < 0.5f) << d->id << ": special drops stay rare";
      for (const ItemBase* item : entry.specificItemBases) EXPECT_EQ(ItemDatabase::GetById(item->uniqueId), item);
    }
    if (d->EffectiveMinLevel() >= 12) {
      EXPECT_FALSE(d->specialLoot.empty()) << d->id << ": the stronger kinds have special drops";
    }
  }
}

// Each kind names a picture the painter draws (a figure, not an empty or a filled box), an
// attack sound, and a name in every language.
TEST_F(MutantContent, PicturesSoundsAndNames) {
  RegisterMutantSprites();
  Localization::Reset();
  Localization::Init();
  SDL_Surface* surface = Raster::CreateSurface(96, 96);
  ASSERT_NE(surface, nullptr);
  for (const auto* d : mutants) {
    EXPECT_TRUE(SpritePainter::Has(d->mutantSprite)) << d->id << " names the picture '" << d->mutantSprite << "'";
    SDL_FillRect(surface, nullptr, 0);
    EXPECT_TRUE(SpritePainter::Paint(d->mutantSprite, surface, {0, 0, 96, 96}, Color{1, 1, 1, 1}));
    int covered = 0;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) covered += (row[x] >> 24) > 128 ? 1 : 0;
    }
    const float share = static_cast<float>(covered) / (96.0f * 96.0f);
    EXPECT_TRUE(share > 0.08f && share < 0.7f) << d->mutantSprite << " covers " << share;

    EXPECT_TRUE(d->attackSound.starts_with("Mutant")) << d->id << ": '" << d->attackSound << "'";
    for (const LocalisedDictionary* texts :
         {&Localization::LocalisedUA, &Localization::LocalisedRu, &Localization::LocalisedENG}) {
      auto it = texts->find(d->displayName);
      EXPECT_TRUE(it != texts->end() && !it->second.empty()) << d->id << ": '" << d->displayName << "' lacks a text";
    }
  }
  SDL_FreeSurface(surface);
  Localization::Reset();
}

}  // namespace
}  // namespace ash::test
