#pragma once

#include <string>
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/ui/ComponentFactory.h"

namespace ash {

// Builds object trees from the layout files under data/ui/. A node reads:
//   { "name": "ExploreButton", "active": true,
//     "rect": [x, y, w, h]                         fixed box inside the parent
//     | "stretch": [left, top, right, bottom]      inset from the parent's edges (or true)
//     | "anchors": [minX, minY, maxX, maxY], "offsets": [x0, y0, x1, y1],
//     "Image": { "color": "#223344" }, "Button": {}, "ExplorationButtonUI": { ... },
//     "include": "templates/StatRow",              build another layout file here
//     "safeArea": true,                            children keep out of a notch or home bar
//     "children": [ ... ] }
// Every key that starts with an upper-case letter names a component kind, in file order.
class Layout {
 public:
  // Builds the file ui/<name>.json under parent; returns its root object or nullptr (logged).
  static GameObject* Load(std::string_view name, GameObject& parent);
  static GameObject* Build(const LayoutNode& node, GameObject& parent);
  // Deep copy of an object (a template) under a parent: components are copied, not their
  // runtime bindings; behaviours bind themselves again when woken.
  static GameObject* Instantiate(const GameObject& original, GameObject& parent);
  static std::optional<LayoutNode> ReadFile(std::string_view name);
  // Parses a layout text in its authored key order; none when it is no JSON or nests deeper than
  // kMaxJsonDepth (`error` says why).
  static std::optional<LayoutNode> Parse(std::string_view text, std::string& error);
};

}  // namespace ash
