#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"

namespace ash {

using LayoutNode = nlohmann::ordered_json;

// Makes components by kind name for layout files. Widgets register themselves; the game
// registers its behaviours. A kind with a `void Configure(const LayoutNode&)` member gets the
// layout's settings for it.
class ComponentFactory {
 public:
  using Maker = std::function<std::unique_ptr<Component>(const LayoutNode& config)>;
  static void Register(std::string kind, Maker maker);
  template <typename T>
  static void Register() {
    Register(std::string(T::StaticKind), [](const LayoutNode& config) -> std::unique_ptr<Component> {
      auto component = std::make_unique<T>();
      if constexpr (requires(T & t, const LayoutNode& n) { t.Configure(n); }) component->Configure(config);
      (void)config;
      return component;
    });
  }
  // nullptr for an unknown kind. With `problem` given, the settings are checked while they are
  // read: a value of the wrong type or a key no reader asked for is described there (the
  // component is still made, with the defaults for what could not be read).
  static std::unique_ptr<Component> Make(std::string_view kind, const LayoutNode& config,
                                         std::string* problem = nullptr);
  static bool Knows(std::string_view kind);
};

// Small readers for layout settings: a missing or mistyped value gives the fallback. While
// ComponentFactory::Make checks a component's settings, reads of that component's node are
// also recorded, so a misspelt key or a mistyped value is reported instead of passing silently;
// a component reads a nested value through Find so that its key counts as known.
namespace layout {
const LayoutNode* Find(const LayoutNode& node, std::string_view key);
float Float(const LayoutNode& node, std::string_view key, float fallback);
int Int(const LayoutNode& node, std::string_view key, int fallback);
bool Bool(const LayoutNode& node, std::string_view key, bool fallback);
std::string String(const LayoutNode& node, std::string_view key, std::string_view fallback = {});
Color ColorValue(const LayoutNode& node, std::string_view key, const Color& fallback);
Vec2 Vec(const LayoutNode& node, std::string_view key, Vec2 fallback);
// A list or an object setting: null when absent or of another shape (reported when checked).
const LayoutNode* List(const LayoutNode& node, std::string_view key);
const LayoutNode* Record(const LayoutNode& node, std::string_view key);
// A list of strings; the fallback when absent or of another shape (reported when checked).
std::vector<std::string> Strings(const LayoutNode& node, std::string_view key, std::vector<std::string> fallback = {});
}  // namespace layout

}  // namespace ash
