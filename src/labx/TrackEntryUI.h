#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/ui/ComponentFactory.h"
#include "platform/ui/Widgets.h"

namespace ash {

// One row of the depth track on the Lab X entry screen: a badge coloured by the row's state
// (cleared, next, future), the depth and the documents it pays. Widgets below it: Bg (or the
// row's own image), LeftBadge, DepthText, DetailsText, Divider.
// Layout settings: "colCleared", "colNext", "colFuture" (colours).
class TrackEntryUI : public Component {
  ASH_COMPONENT(TrackEntryUI)
 public:
  enum class State { Cleared, Next, Future };

  Image* bg = nullptr;
  Image* leftBadge = nullptr;
  Label* depthText = nullptr;
  Label* detailsText = nullptr;
  Image* divider = nullptr;
  struct Settings {
    Color colCleared{44.0f / 255.0f, 122.0f / 255.0f, 75.0f / 255.0f, 1.0f};
    Color colNext{227.0f / 255.0f, 179.0f / 255.0f, 65.0f / 255.0f, 1.0f};
    Color colFuture{90.0f / 255.0f, 98.0f / 255.0f, 112.0f / 255.0f, 1.0f};
  } settings;

  TrackEntryUI() = default;

  void Configure(const LayoutNode& node);
  void Awake() override;

  void SetStateCleared();
  void SetStateNext();
  void SetStateFuture();
  void SetBadgeColor(const Color& colour);
  void SetTextTint(float r, float g, float b, float a);
  void SetBGAlpha(float a);
  void SetTexts(std::string depth, std::string details);

  [[nodiscard]] State CurrentState() const { return state; }

 private:
  void FindWidgets();
  bool widgetsFound = false;
  State state = State::Future;
};

}  // namespace ash
