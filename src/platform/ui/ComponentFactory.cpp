#include "platform/ui/ComponentFactory.h"

#include <algorithm>
#include <map>

namespace ash {

namespace {
std::map<std::string, ComponentFactory::Maker, std::less<>>& Makers() {
  static std::map<std::string, ComponentFactory::Maker, std::less<>> makers;
  return makers;
}
}  // namespace

void ComponentFactory::Register(std::string kind, Maker maker) { Makers()[std::move(kind)] = std::move(maker); }

std::unique_ptr<Component> ComponentFactory::Make(std::string_view kind, const LayoutNode& config) {
  auto it = Makers().find(kind);
  if (it == Makers().end()) return nullptr;
  return it->second(config);
}

bool ComponentFactory::Knows(std::string_view kind) { return Makers().find(kind) != Makers().end(); }

namespace layout {

namespace {
const LayoutNode* Get(const LayoutNode& node, std::string_view key) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}
}  // namespace

float Float(const LayoutNode& node, std::string_view key, float fallback) {
  const auto* v = Get(node, key);
  return v && v->is_number() ? v->get<float>() : fallback;
}

int Int(const LayoutNode& node, std::string_view key, int fallback) {
  const auto* v = Get(node, key);
  return v && v->is_number() ? v->get<int>() : fallback;
}

bool Bool(const LayoutNode& node, std::string_view key, bool fallback) {
  const auto* v = Get(node, key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string String(const LayoutNode& node, std::string_view key, std::string_view fallback) {
  const auto* v = Get(node, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

Color ColorValue(const LayoutNode& node, std::string_view key, const Color& fallback) {
  const auto* v = Get(node, key);
  if (!v) return fallback;
  if (v->is_string()) return ParseColor(v->get<std::string>()).value_or(fallback);
  if (v->is_array() && (v->size() == 3 || v->size() == 4) &&
      std::all_of(v->begin(), v->end(), [](const LayoutNode& channel) { return channel.is_number(); })) {
    Color c{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1.0f};
    if (v->size() == 4) c.a = (*v)[3].get<float>();
    return c;
  }
  return fallback;
}

Vec2 Vec(const LayoutNode& node, std::string_view key, Vec2 fallback) {
  const auto* v = Get(node, key);
  if (v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  return fallback;
}

}  // namespace layout

}  // namespace ash
