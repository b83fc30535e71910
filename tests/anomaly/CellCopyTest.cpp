#include <gtest/gtest.h>

#include <optional>

#include "anomaly/Cell.h"
#include "app/App.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "support/SceneBuilder.h"

namespace ash::test {
namespace {

// The field is made of copies of one hidden cell template, so every look the layout gives the
// template must reach each copy: a setting left out of the copy would show the built-in look
// instead. Every value here differs from the built-in one.
TEST(CellCopyTest, ACopyOfTheTemplateShowsTheTemplatesLookInEveryState) {
  RegisterGameComponents();
  Clock clock;
  Scene scene(clock);
  GameObject* field = BuildLayout(scene, R"({"name": "Field", "children": [{"name": "CellTemplate",
      "active": false, "Image": {}, "Button": {},
      "Cell": {"anomalyColor": "#102030", "artifactColor": "#405060", "safeColor": "#708090",
               "hiddenColor": "#A0B0C0", "radiationIcon": "glow_a", "magneticIcon": "pull_b"},
      "children": [{"name": "StepIndicator", "Image": {}}, {"name": "PlayerIcon", "Image": {}},
                   {"name": "BoltIcon", "Image": {}}, {"name": "AnomalyIcon", "Image": {}},
                   {"name": "ArtifactIcon", "Image": {}}]}]})");
  ASSERT_NE(field, nullptr);
  const GameObject* cellTemplate = field->Find("CellTemplate");
  ASSERT_NE(cellTemplate, nullptr);

  struct Case {
    const char* what;
    bool revealed;
    std::optional<CellProperty> property;
    AnomalyType anomaly;
    Color colour;
    const char* anomalyIcon;  // nullptr: the anomaly icon is hidden
  };
  const Case cases[] = {
      {"hidden", false, std::nullopt, AnomalyType::Radiation, *ParseColor("#A0B0C0"), nullptr},
      {"safe", true, std::nullopt, AnomalyType::Radiation, *ParseColor("#708090"), nullptr},
      {"radiation", true, CellProperty::Anomaly, AnomalyType::Radiation, *ParseColor("#102030"), "glow_a"},
      {"magnetic", true, CellProperty::Anomaly, AnomalyType::Magnetic, *ParseColor("#102030"), "pull_b"},
      {"artifact", true, CellProperty::Artifact, AnomalyType::Radiation, *ParseColor("#405060"), nullptr},
  };
  for (const Case& c : cases) {
    GameObject* copy = Layout::Instantiate(*cellTemplate, *field);
    copy->SetActive(true);
    auto* cell = copy->GetComponent<Cell>();
    ASSERT_NE(cell, nullptr) << c.what;
    if (c.property == CellProperty::Anomaly) cell->anomaly = Anomaly{c.anomaly};
    if (c.property) cell->AddProperty(*c.property);
    if (c.revealed) cell->Reveal();
    cell->UpdateVisual();
    EXPECT_EQ(copy->GetComponent<Image>()->color, c.colour) << c.what;
    const GameObject* anomalyIcon = copy->Find("AnomalyIcon");
    ASSERT_NE(anomalyIcon, nullptr);
    EXPECT_EQ(anomalyIcon->ActiveSelf(), c.anomalyIcon != nullptr) << c.what;
    if (c.anomalyIcon) {
      EXPECT_EQ(anomalyIcon->GetComponent<Image>()->sprite, c.anomalyIcon) << c.what;
    }
  }
}

}  // namespace
}  // namespace ash::test
