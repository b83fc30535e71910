#include <gtest/gtest.h>

#include <cmath>

#include "combat/BattleFixture.h"

namespace ash::test {
namespace {

TEST_F(BattleTest, AFightShowsThePanelWithTheMutantsPictureAndTakesTheLock) {
  ASSERT_TRUE(Start(hound));
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(battle->isBattleActive);
  EXPECT_EQ(Widget<Image>("EnemyIcon")->sprite, "mutant_hound");
  EXPECT_EQ(battle->LocationLevel, 4);
  EXPECT_EQ(battle->currentMutant->level, 4);
  EXPECT_EQ(LockCount(), 1);
  // The title names the mutant and its level.
  Frames(1);
  EXPECT_EQ(Text("Title"),
            Localization::GetLocalisedValue(battle->currentMutant->definition->displayName) + ", level 4");
  // This world has no class records: the portrait stays as it was, with a warning.
  EXPECT_EQ(Widget<Image>("PlayerIcon")->sprite, "portrait_stalker");
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "[BattleSystem] Не знайдено іконку для класу Stalker"));
}

// Health reads in whole points, as on the hub; stamina with its half points, as on the hub.
TEST_F(BattleTest, ThePanelReadsEveryNumberInItsKindsFormat) {
  Wear(coatDef, [](ItemInstance& coat) { coat.rolledProtectionVsMutants = 2.56f; });
  ASSERT_TRUE(Start(hound));
  player->currentHealth = 99.99f;
  player->currentStamina = 9.9f;
  battle->currentMutant->currentHp = 12.38f;
  battle->currentMutant->scaledMaxHealth = 20.9f;
  battle->currentMutant->scaledDamage = 7.19f;
  battle->currentMutant->scaledArmor = 0.39f;
  Frames(1);
  struct Row {
    const char* widget;
    const char* text;
  };
  for (Row row : {Row{"PlayerHealthText", "99/100"}, Row{"PlayerDamageText", "4.0"}, Row{"PlayerArmorText", "2.5"},
                  Row{"PlayerStaminaText", "9.9/10"}, Row{"EnemyHealthText", "12/20"}, Row{"EnemyDamageText", "7.1"},
                  Row{"EnemyArmorText", "0.3"}, Row{"PlayerAttackText", "Attack <color=red>(4.0)</color>"}}) {
    EXPECT_EQ(Text(row.widget), row.text) << row.widget;
  }
  EXPECT_NEAR(Widget<Image>("PlayerHealthFill")->fillAmount, 0.9999f, 1e-4f);
  EXPECT_NEAR(Widget<Image>("EnemyHealthFill")->fillAmount, 12.38f / 20.9f, 1e-4f);
  // Shown through the script driver as a player would read it.
  Script("expect **/BattlePanel/**/AttackButton Attack (4.0)");
  // A mutant healed past its maximum (scaled afresh, or loaded) still never reads above it; the
  // last sliver of health reads 1, not 0.
  battle->currentMutant->currentHp = 31.7f;
  battle->currentMutant->scaledMaxHealth = 31.2f;
  player->currentHealth = 0.4f;
  Frames(1);
  EXPECT_EQ(Text("EnemyHealthText"), "31/31");
  EXPECT_EQ(Text("PlayerHealthText"), "1/100");
}

TEST_F(BattleTest, APopupRisesFadesAndGoesAway) {
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  Draws().Float(50).Float(50);
  battle->PlayerAttack();
  auto popups = EnemyPopups();
  ASSERT_EQ(popups.size(), 1u);
  DamagePopup* popup = popups[0];
  const float startY = popup->gameObject->rect.offsetMin.y;
  auto* fade = popup->gameObject->GetComponent<FadeGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_FALSE(fade->blocksRaycasts);

  // Fully readable for most of its life, then it fades.
  Wait(0.6f);
  EXPECT_NEAR(popup->gameObject->rect.offsetMin.y, startY - 20.0f, 0.5f);
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
  Wait(0.4f);
  EXPECT_NEAR(fade->alpha, 0.5f, 0.05f);
  Wait(0.21f);
  EXPECT_TRUE(EnemyPopups().empty());
}

TEST_F(BattleTest, TheNextFightStartsWithoutTheLastOnesPopups) {
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  Draws().Float(50).Float(50).Int(2);
  battle->PlayerAttack();
  battle->AttemptEscape();
  ASSERT_EQ(EnemyPopups().size(), 1u);  // frozen on the hidden panel
  ASSERT_TRUE(Start(hound));
  EXPECT_TRUE(EnemyPopups().empty());
}

TEST_F(BattleTest, AStruckIconShakesAboutItsRestAndSettlesBack) {
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  GameObject* enemy = Find("World/BattlePanel/**/EnemyIcon");
  GameObject* playerIcon = Find("World/BattlePanel/**/PlayerIcon");
  const RectTransform enemyRest = enemy->rect;
  const RectTransform playerRest = playerIcon->rect;
  auto& draws = Draws();
  draws.Float(50).Float(50);
  battle->PlayerAttack();
  EXPECT_TRUE(draws.Exhausted());  // the shake draws from its own stream

  bool moved = false;
  for (int frame = 0; frame < 20; ++frame) {
    const Vec2 d = enemy->rect.offsetMin - enemyRest.offsetMin;
    EXPECT_LE(std::abs(d.x), 5.0f);
    EXPECT_LE(std::abs(d.y), 5.0f);
    const Vec2 size = enemy->rect.offsetMax - enemy->rect.offsetMin;
    EXPECT_NEAR(size.x, 380.0f, 1e-3f);
    EXPECT_NEAR(size.y, 380.0f, 1e-3f);
    moved = moved || d.x != 0.0f || d.y != 0.0f;
    Frames(1);
  }
  EXPECT_TRUE(moved);
  Wait(0.2f);
  EXPECT_EQ(enemy->rect.offsetMin, enemyRest.offsetMin);
  // The answer shook the player's portrait; it is back too.
  EXPECT_EQ(playerIcon->rect.offsetMin, playerRest.offsetMin);
}

TEST_F(BattleTest, AFightEndedMidShakeLeavesTheIconsAtRest) {
  ASSERT_TRUE(Start(hound));
  SetMutant(1000.0f, 1.0f, 0.0f);
  GameObject* enemy = Find("World/BattlePanel/**/EnemyIcon");
  const Vec2 rest = enemy->rect.offsetMin;
  Draws().Float(50).Float(50).Int(2);
  battle->PlayerAttack();
  Frames(3);
  battle->AttemptEscape();
  EXPECT_EQ(enemy->rect.offsetMin, rest);
  ASSERT_TRUE(Start(hound));
  EXPECT_EQ(battle->enemyBasePos, rest);
}

}  // namespace
}  // namespace ash::test
