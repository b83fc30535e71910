/*
 * Decides when controls react to input and works out the boxes of scrolled and grouped children. A
 * click or drag is first checked against the control's own flags and its whole parent chain; the
 * state then changes, and listeners are told after that. The layout groups split their work in
 * two: FitToContent sizes the group from its active children, while ArrangeChildren places those
 * children inside it. A grid can also stand for more entries than it has children, in which case
 * its window methods tell which entries are in view.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Input.h"
#include "platform/ui/RichText.h"

namespace ash {

namespace {

std::vector<GameObject*> ActiveChildren(const GameObject& object) {
  std::vector<GameObject*> out;
  for (const auto& child : object.Children()) {
    if (child->ActiveSelf() && !child->IsDestroyed()) out.push_back(child.get());
  }
  return out;
}

// Only a box whose anchors coincide on an axis has a size of its own on that axis.
void SetOwnHeight(RectTransform& rect, float height) {
  // The near edge stays put and the far edge moves. A box stretched between two anchors is left
  // alone, since its size comes from its parent.
  if (rect.anchorMin.y == rect.anchorMax.y) rect.offsetMax.y = rect.offsetMin.y + height;
}
void SetOwnWidth(RectTransform& rect, float width) {
  if (rect.anchorMin.x == rect.anchorMax.x) rect.offsetMax.x = rect.offsetMin.x + width;
}

// Counts UTF-8 code points, so a character limit means letters, not bytes.
size_t CodePoints(std::string_view s) {
  // Continuation bytes have the form 10xxxxxx; every other byte starts a code point, so those are
  // the ones counted.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string Label::PlainText() const { return richText ? StripRichText(text) : text; }

// Walks from the object itself up to the root. One enabled component that refuses interaction, or
// does not block the pointer, is enough to make everything beneath it unresponsive.
bool IsInteractableInTree(const GameObject& object) {
  if (!object.IsVisible()) return false;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (c->Enabled() && (!c->GroupInteractable() || !c->GroupBlocksPointer())) return false;
    }
  }
  return true;
}

bool Button::IsClickable() const {
  return interactable && Enabled() && gameObject && IsInteractableInTree(*gameObject);
}

bool Button::Click() {
  if (!IsClickable()) return false;
  onClick.Raise();
  return true;
}

void Button::OnPointerClick(const PointerEvent&) {
  if (Click()) return;
  // Raised for a button that is switched off by its own flag but could otherwise be clicked. One
  // that is hidden or held back by a group stays silent.
  if (!interactable && Enabled() && gameObject && IsInteractableInTree(*gameObject)) onRefused.Raise();
}

// Does not ask IsClickable, so code can set a toggle that the user cannot. Setting the present
// value raises nothing.
void Toggle::SetIsOn(bool value) {
  if (isOn == value) return;
  isOn = value;
  onValueChanged.Raise(isOn);
}

bool Toggle::IsClickable() const {
  return interactable && Enabled() && gameObject && IsInteractableInTree(*gameObject);
}

bool Toggle::Click() {
  if (!IsClickable()) return false;
  SetIsOn(!isOn);
  return true;
}

// Accepts a range written backwards by sorting its ends first. NaN becomes the lower end, because
// std::clamp would let it through.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0.0f;
  return (value - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float newValue) {
  float v = Clamp(newValue);
  // Compared after clamping and rounding, so a whole-number slider dragged from 2.6 to 3.2 stays
  // at 3 and raises nothing.
  if (v == value) return;
  value = v;
  onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) { value = Clamp(newValue); }

void Slider::SetFromPointer(Vec2 position) {
  if (!interactable || !gameObject || !IsInteractableInTree(*gameObject)) return;
  Rect r = gameObject->WorldRect();
  if (r.w <= 0) return;
  // With x 100, width 200 and a range of 0 to 10, a pointer at 150 gives t = 0.25 and the value
  // 2.5, or 3 for whole numbers. Beyond either end t stays at 0 or 1.
  float t = std::clamp((position.x - r.x) / r.w, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void TextInput::SetText(std::string_view value) {
  std::string next(value);
  if (characterLimit > 0) {
    // Cut at a code-point boundary.
    size_t points = 0, i = 0;
    for (; i < next.size(); ++i) {
      // Stops at the first byte of the code point that exceeds the limit. With a limit of 2, "añb"
      // breaks at byte 3, so both bytes of "ñ" are kept.
      if ((next[i] & 0xC0) != 0x80 && ++points > static_cast<size_t>(characterLimit)) break;
    }
    next.resize(i);
  }
  if (next == text) return;
  text = std::move(next);
  onValueChanged.Raise(text);
}

void TextInput::Backspace() {
  if (text.empty()) return;
  // Steps back over continuation bytes to the start of the last code point, so "añ" loses two
  // bytes and not half a letter.
  size_t cut = text.size() - 1;
  while (cut > 0 && (text[cut] & 0xC0) == 0x80) --cut;
  SetText(std::string_view(text).substr(0, cut));
}

void TextInput::EndEdit() {
  focused = false;
  onEndEdit.Raise(text);
}

// Listeners get onEndEdit first and onSubmit second, with the focus already gone. A field without
// focus submits nothing.
void TextInput::Submit() {
  if (!focused) return;
  EndEdit();
  onSubmit.Raise(text);
}

void TextInput::Update() {
  if (focused && Input::GetKeyDown(Key::Return)) Submit();
}

void TextInput::OnPointerClick(const PointerEvent&) {
  if (interactable && gameObject && IsInteractableInTree(*gameObject)) focused = true;
}

void TextInput::OnTextInput(std::string_view utf8) {
  if (!focused || !interactable) return;
  if (characterLimit > 0 && CodePoints(text) >= static_cast<size_t>(characterLimit)) return;
  SetText(text + std::string(utf8));
}

GameObject* ScrollView::Content() const {
  if (!gameObject) return nullptr;
  return gameObject->FindDescendant("Content");
}

GameObject* ScrollView::Viewport() const {
  GameObject* content = Content();
  return content ? content->Parent() : nullptr;
}

// How far each axis can scroll: content 500 wide in a view of 300 gives 200. It is zero for an
// axis that is switched off or whose content fits.
Vec2 ScrollView::MaxOffset() const {
  GameObject* content = Content();
  GameObject* viewport = Viewport();
  if (!content || !viewport) return {};
  Vec2 size = content->rect.FixedSize();
  Rect view = viewport->WorldRect();
  return {horizontal ? std::max(0.0f, size.x - view.w) : 0.0f, vertical ? std::max(0.0f, size.y - view.h) : 0.0f};
}

void ScrollView::SetScrollOffset(Vec2 value) {
  Vec2 max = MaxOffset();
  offset = {std::clamp(value.x, 0.0f, max.x), std::clamp(value.y, 0.0f, max.y)};
  ArrangeChildren();
}

// Subtracted so that the content follows the pointer: dragging right by 10 lowers the offset by
// 10, which moves the content right.
void ScrollView::OnDrag(const PointerEvent& e) { SetScrollOffset(offset - e.delta); }

void ScrollView::ArrangeChildren() {
  GameObject* content = Content();
  GameObject* viewport = Viewport();
  if (!content || !viewport) return;
  Vec2 size = content->rect.FixedSize();
  Rect view = viewport->WorldRect();
  // An axis that does not scroll takes the size of the view.
  if (!horizontal) size.x = view.w;
  if (!vertical) size.y = view.h;
  Vec2 max = MaxOffset();
  // Clamped again because the content or the view may have changed size since the offset was set.
  offset = {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
  content->rect.SetFixed(-offset.x, -offset.y, size.x, size.y);
}

void VerticalLayoutGroup::FitToContent() {
  if (!fitContent) return;
  auto kids = ActiveChildren(*gameObject);
  float total = padding.top + padding.bottom;
  for (auto* k : kids) total += k->rect.FixedSize().y;
  // There is one gap fewer than children; an empty group has no gaps and keeps just its padding.
  if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  SetOwnHeight(gameObject->rect, total);
}

// Stacks the active children from the top. With padding 10, spacing 5 and heights 30 and 40, they
// land at y = 10 and y = 45.
void VerticalLayoutGroup::ArrangeChildren() {
  Rect own = gameObject->WorldRect();
  float y = padding.top;
  for (auto* k : ActiveChildren(*gameObject)) {
    Vec2 size = k->rect.FixedSize();
    float w = expandWidth ? own.w - padding.left - padding.right : size.x;
    k->rect.SetFixed(padding.left, y, w, size.y);
    y += size.y + spacing;
  }
}

void HorizontalLayoutGroup::FitToContent() {
  if (!fitContent) return;
  auto kids = ActiveChildren(*gameObject);
  float total = padding.left + padding.right;
  for (auto* k : kids) total += k->rect.FixedSize().x;
  if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  SetOwnWidth(gameObject->rect, total);
}

void HorizontalLayoutGroup::ArrangeChildren() {
  Rect own = gameObject->WorldRect();
  float x = padding.left;
  for (auto* k : ActiveChildren(*gameObject)) {
    Vec2 size = k->rect.FixedSize();
    float h = expandHeight ? own.h - padding.top - padding.bottom : size.y;
    k->rect.SetFixed(x, padding.top, size.x, h);
    x += size.x + spacing;
  }
}

int GridLayoutGroup::ColumnCount() const {
  if (columns > 0) return columns;
  float width = gameObject ? gameObject->WorldRect().w - padding.left - padding.right : 0.0f;
  const float pitch = cellSize.x + spacing.x;
  if (!(pitch > 0.0f)) return 1;  // a degenerate cell would divide by zero
  // The last column needs no gap after it, so one spacing is added to the width. Width 320 with
  // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns.
  int fit = static_cast<int>(std::floor((width + spacing.x) / pitch));
  return std::max(1, fit);
}

// Finds the run of entries to show, in whole rows. With 100 entries in 4 columns, a pitch of 60, a
// view 200 high and its top 130 below the first row, 5 of the 25 rows are shown from row 2: first
// 8, count 20. The clamp holds the window inside the list at both ends.
GridLayoutGroup::Window GridLayoutGroup::VisibleWindow(const Rect& view, int entries) const {
  if (!gameObject || entries <= 0) return {};
  const int cols = ColumnCount();
  const float pitch = cellSize.y + spacing.y;
  const int rows = (entries + cols - 1) / cols;
  if (!(pitch > 0.0f)) return {0, entries};
  // One row more than the view holds, since a view scrolled by part of a row shows two part rows.
  const int shownRows = std::min(rows, static_cast<int>(std::ceil(view.h / pitch)) + 1);
  const float above = view.y - (gameObject->WorldRect().y + padding.top);
  const int firstRow = std::clamp(static_cast<int>(std::floor(above / pitch)), 0, rows - shownRows);
  const int first = firstRow * cols;
  return {first, std::min(entries - first, shownRows * cols)};
}

GridLayoutGroup::Window GridLayoutGroup::ScrolledWindow(int entries) const {
  auto* scroll = gameObject ? gameObject->GetComponentInParent<ScrollView>() : nullptr;
  GameObject* viewport = scroll ? scroll->Viewport() : nullptr;
  // Outside a scroll view nothing is cut off, so all entries are in the window.
  if (!viewport) return {0, std::max(0, entries)};
  return VisibleWindow(viewport->WorldRect(), entries);
}

void GridLayoutGroup::FitToContent() {
  if (!fitContent) return;
  auto count = virtualCount >= 0 ? virtualCount : static_cast<int>(ActiveChildren(*gameObject).size());
  int cols = ColumnCount();
  // Rounds up, so 7 entries in 3 columns take 3 rows.
  int rows = (count + cols - 1) / cols;
  float height = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                 static_cast<float>(std::max(0, rows - 1)) * spacing.y;
  SetOwnHeight(gameObject->rect, height);
}

void GridLayoutGroup::ArrangeChildren() {
  int cols = ColumnCount();
  // With a virtual count the children stand for entries from firstIndex on, so they are placed in
  // the cells of those entries and not from the top.
  int i = virtualCount >= 0 ? std::max(0, firstIndex) : 0;
  for (auto* k : ActiveChildren(*gameObject)) {
    int col = i % cols, row = i / cols;
    k->rect.SetFixed(padding.left + static_cast<float>(col) * (cellSize.x + spacing.x),
                     padding.top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    ++i;
  }
}

}  // namespace ash
