/*
 * Fills and paints one row through widgets that are looked up once. Each SetState method records
 * the state, then drives the same three painters for badge, text and background with its own
 * values. The painters and SetTexts do the lookup first, so a row can be set before Awake has run,
 * and a null widget is skipped.
 */
#include "labx/TrackEntryUI.h"

#include "platform/ui/Layout.h"

namespace ash {

// Only stores the colours: a row already painted keeps its badge until the next SetState call.
void TrackEntryUI::Configure(const LayoutNode& node) {
  settings.colCleared = layout::ColorValue(node, "colCleared", settings.colCleared);
  settings.colNext = layout::ColorValue(node, "colNext", settings.colNext);
  settings.colFuture = layout::ColorValue(node, "colFuture", settings.colFuture);
}

void TrackEntryUI::Awake() { FindWidgets(); }

void TrackEntryUI::FindWidgets() {
  // Without a gameObject the flag stays false, so a later call tries again.
  if (widgetsFound || !gameObject) return;
  widgetsFound = true;
  // The row's own picture is its background unless it has a "Bg" of its own.
  if (!Bind(bg, "Bg", Need::Optional)) bg = gameObject->GetComponent<Image>();
  Bind(leftBadge, "LeftBadge");
  Bind(depthText, "DepthText");
  Bind(detailsText, "DetailsText");
  Bind(divider, "Divider", Need::Optional);
}

void TrackEntryUI::SetStateCleared() {
  state = State::Cleared;
  SetBadgeColor(settings.colCleared);
  SetTextTint(1, 1, 1, 0.95f);
  SetBGAlpha(0.1f);
}

void TrackEntryUI::SetStateNext() {
  state = State::Next;
  SetBadgeColor(settings.colNext);
  SetTextTint(1, 1, 1, 1);
  SetBGAlpha(0.18f);
}

void TrackEntryUI::SetStateFuture() {
  state = State::Future;
  SetBadgeColor(settings.colFuture);
  SetTextTint(0.85f, 0.85f, 0.85f, 0.9f);
  SetBGAlpha(0.08f);
}

void TrackEntryUI::SetBadgeColor(const Color& colour) {
  FindWidgets();
  if (leftBadge) leftBadge->color = colour;
}

void TrackEntryUI::SetTextTint(float r, float g, float b, float a) {
  FindWidgets();
  const Color tint{r, g, b, a};
  if (depthText) depthText->color = tint;
  if (detailsText) detailsText->color = tint;
}

void TrackEntryUI::SetTexts(std::string depth, std::string details) {
  FindWidgets();
  if (depthText) depthText->text = std::move(depth);
  if (detailsText) detailsText->text = std::move(details);
}

void TrackEntryUI::SetBGAlpha(float a) {
  FindWidgets();
  // Only the alpha changes; the picture keeps its red, green and blue.
  if (bg) bg->color.a = a;
}

}  // namespace ash
