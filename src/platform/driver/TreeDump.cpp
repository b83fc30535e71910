/*
 * Turns a live object tree into JSON that scripts and tests can search. DumpTree recurses through
 * the children and asks three helpers for each object's kind, shown text and clickability; the
 * helpers keep no state of their own.
 */
#include "platform/driver/TreeDump.h"

#include <array>

#include "platform/ui/Widgets.h"

namespace ash {

std::string ObjectKind(const GameObject& object) {
  static constexpr std::array<std::string_view, 10> priority{
      Button::StaticKind, Toggle::StaticKind, Slider::StaticKind, TextInput::StaticKind, ScrollView::StaticKind,
      Label::StaticKind,  Panel::StaticKind,  Image::StaticKind,  FadeGroup::StaticKind, GridLayoutGroup::StaticKind};
  // The outer loop runs over the ranking, so rank beats the order of the components: an object
  // holding an Image and then a Button is reported as a Button.
  for (auto kind : priority) {
    for (const auto& c : object.Components()) {
      if (c->KindName() == kind) return std::string(kind);
    }
  }
  if (!object.Components().empty()) return std::string(object.Components().front()->KindName());
  return "Object";
}

std::string ObjectText(const GameObject& object) {
  if (auto* label = object.GetComponent<Label>()) return label->PlainText();
  if (auto* input = object.GetComponent<TextInput>()) return input->text;
  // A button shows its caption, which lives on a child label.
  if (object.GetComponent<Button>() || object.GetComponent<Toggle>()) {
    if (auto* label = object.GetComponentInChildren<Label>(true)) return label->PlainText();
  }
  return {};
}

bool ObjectClickable(const GameObject& object) {
  if (auto* button = object.GetComponent<Button>()) return button->IsClickable();
  if (auto* toggle = object.GetComponent<Toggle>()) return toggle->IsClickable();
  return false;
}

nlohmann::ordered_json DumpTree(const GameObject& object) {
  nlohmann::ordered_json node;
  Rect r = object.WorldRect();
  node["name"] = object.name;
  node["path"] = object.Path();
  node["kind"] = ObjectKind(object);
  node["active"] = object.ActiveSelf();
  node["visible"] = object.IsVisible();
  node["text"] = ObjectText(object);
  node["clickable"] = ObjectClickable(object);
  node["rect"] = {r.x, r.y, r.w, r.h};
  // Made an array up front, so that a leaf gets [] and not null.
  auto children = nlohmann::ordered_json::array();
  for (const auto& child : object.Children()) {
    // A destroyed child can still be in its parent's list; it is left out with its whole subtree.
    // Inactive children stay in, told apart by their "active" field.
    if (!child->IsDestroyed()) children.push_back(DumpTree(*child));
  }
  node["children"] = std::move(children);
  return node;
}

}  // namespace ash
