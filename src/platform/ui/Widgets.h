#pragma once

// The widget kinds that screens are made of. They are plain data read by the renderer and the
// pointer dispatch; behaviours change their public fields.

#include <string>
#include <string_view>

#include "platform/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace ash {

enum class FillMethod { None, Horizontal, Vertical, Radial };
enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Image : public Component {
  ASH_COMPONENT(Image)
 public:
  Color color{1, 1, 1, 1};
  std::string sprite;  // a picture drawn by the game's own painter, by name; empty = plain colour
  Color spriteTint{1, 1, 1, 1};
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::None;
  bool raycastTarget = true;
  float cornerRadius = 0.0f;
  Color outline{0, 0, 0, 0};
  [[nodiscard]] bool IsPointerTarget() const override { return raycastTarget; }
};

// A screen or a box: an image that groups other widgets.
class Panel : public Image {
  ASH_COMPONENT(Panel)
};

class Label : public Component {
  ASH_COMPONENT(Label)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 36.0f;
  bool bold = false;
  TextAlign align = TextAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  bool richText = true;
  bool raycastTarget = false;
  [[nodiscard]] std::string PlainText() const;
  [[nodiscard]] bool IsPointerTarget() const override { return raycastTarget; }
};

// Opacity of a whole subtree; at 0 the subtree counts as hidden.
class FadeGroup : public Component {
  ASH_COMPONENT(FadeGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  [[nodiscard]] float GroupAlpha() const override { return alpha; }
  [[nodiscard]] bool GroupBlocksPointer() const override { return blocksRaycasts; }
  [[nodiscard]] bool GroupInteractable() const override { return interactable; }
};

// True when the object is visible and no fade group above it refuses interaction.
bool IsInteractableInTree(const GameObject& object);

class Button : public Component {
  ASH_COMPONENT(Button)
 public:
  bool interactable = true;  // the clickable flag
  Signal<> onClick;
  // A tap on the button while it cannot act (interactable off, shown and reachable): the game
  // says why, so that no button looks dead.
  Signal<> onRefused;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool pressed = false;

  [[nodiscard]] bool IsClickable() const;
  // Raises onClick when clickable; returns whether it did.
  bool Click();
  [[nodiscard]] bool HandlesClick() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnPointerDown(const PointerEvent&) override { pressed = true; }
  void OnPointerUp(const PointerEvent&) override { pressed = false; }
  void OnPointerClick(const PointerEvent&) override;
};

class Toggle : public Component {
  ASH_COMPONENT(Toggle)
 public:
  bool interactable = true;
  bool isOn = false;
  Signal<bool> onValueChanged;
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value) { isOn = value; }
  [[nodiscard]] bool IsClickable() const;
  bool Click();
  [[nodiscard]] bool HandlesClick() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnPointerClick(const PointerEvent&) override { Click(); }
};

class Slider : public Component {
  ASH_COMPONENT(Slider)
 public:
  bool interactable = true;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Signal<float> onValueChanged;
  [[nodiscard]] float Value() const { return value; }
  [[nodiscard]] float NormalizedValue() const;
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  [[nodiscard]] bool HandlesClick() const override { return true; }
  [[nodiscard]] bool HandlesDrag() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e.position); }
  void OnDrag(const PointerEvent& e) override { SetFromPointer(e.position); }
  void OnBeginDrag(const PointerEvent& e) override { SetFromPointer(e.position); }

 private:
  [[nodiscard]] float Clamp(float v) const;
  void SetFromPointer(Vec2 position);
  float value = 0.0f;
};

class TextInput : public Component {
  ASH_COMPONENT(TextInput)
 public:
  bool interactable = true;
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit (counted in code points)
  bool focused = false;
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;
  // Enter pressed while editing: the edit ends and the field's action runs (a promo code is
  // activated).
  Signal<const std::string&> onSubmit;
  void SetText(std::string_view value);
  void Backspace();
  void EndEdit();
  void Submit();
  void Update() override;
  [[nodiscard]] bool HandlesClick() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
  void OnTextInput(std::string_view utf8) override;
};

// Shows a part of its content object (the child named "Content", at any depth) and scrolls it
// by dragging; the scroll position is clamped so the content never leaves the view.
class ScrollView : public Component {
  ASH_COMPONENT(ScrollView)
 public:
  bool horizontal = false;
  bool vertical = true;
  [[nodiscard]] Vec2 ScrollOffset() const { return offset; }
  void SetScrollOffset(Vec2 value);
  [[nodiscard]] Vec2 MaxOffset() const;
  [[nodiscard]] GameObject* Content() const;
  [[nodiscard]] GameObject* Viewport() const;
  [[nodiscard]] bool HandlesDrag() const override { return true; }
  [[nodiscard]] bool HandlesScroll() const override { return true; }
  [[nodiscard]] bool IsPointerTarget() const override { return true; }
  void OnDrag(const PointerEvent& e) override;
  void ArrangeChildren() override;

 private:
  Vec2 offset;
};

struct Padding {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class VerticalLayoutGroup : public Component {
  ASH_COMPONENT(VerticalLayoutGroup)
 public:
  Padding padding;
  float spacing = 0.0f;
  bool expandWidth = true;  // children take the group's inner width
  bool fitContent = false;  // the group's height follows its children
  void FitToContent() override;
  void ArrangeChildren() override;
};

class HorizontalLayoutGroup : public Component {
  ASH_COMPONENT(HorizontalLayoutGroup)
 public:
  Padding padding;
  float spacing = 0.0f;
  bool expandHeight = true;
  bool fitContent = false;
  void FitToContent() override;
  void ArrangeChildren() override;
};

class GridLayoutGroup : public Component {
  ASH_COMPONENT(GridLayoutGroup)
 public:
  Padding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int columns = 0;  // 0: as many as fit the width
  bool fitContent = false;
  // A long list shown through a few cells: with virtualCount of 0 or more the grid is as tall as
  // that many entries, and its active children stand for entries firstIndex, firstIndex + 1, ...
  // (the owner binds them). -1: every child is an entry.
  int virtualCount = -1;
  int firstIndex = 0;
  [[nodiscard]] int ColumnCount() const;
  // The entries whose rows show in `view` (a world rectangle, the scroll view's viewport), whole
  // rows, at most `entries`: the cells a recycled list needs and the first entry they stand for.
  struct Window {
    int first = 0;
    int count = 0;
  };
  [[nodiscard]] Window VisibleWindow(const Rect& view, int entries) const;
  // The same for the scroll view around the grid; all `entries` when there is none.
  [[nodiscard]] Window ScrolledWindow(int entries) const;
  void FitToContent() override;
  void ArrangeChildren() override;
};

}  // namespace ash
