/*
 * Creates components from a registry of makers and gives them typed access to their layout
 * settings. When the caller wants problems reported, Make puts a checking reader for the settings
 * node on a shared stack, runs the maker, then takes the reader off and collects what it found.
 * The layout functions look on that stack for a reader of the node they are given: if there is one
 * they read through it, otherwise they read the JSON directly and fall back quietly. Component
 * code therefore makes the same calls in both modes.
 */
#include "platform/ui/ComponentFactory.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/io/RecordReader.h"

namespace ash {

namespace {
// Built on first use, so a registration made while another file's static objects are being
// initialised still finds a constructed map.
std::map<std::string, ComponentFactory::Maker, std::less<>>& Makers() {
  static std::map<std::string, ComponentFactory::Maker, std::less<>> makers;
  return makers;
}
}  // namespace

// Registering a kind again replaces its earlier maker.
void ComponentFactory::Register(std::string kind, Maker maker) { Makers()[std::move(kind)] = std::move(maker); }

namespace {
// The readers of the settings being checked, innermost last (a maker may build another
// component's settings while it runs).
std::vector<OrderedRecordReader*>& Checking() {
  static std::vector<OrderedRecordReader*> readers;
  return readers;
}

// Matches by address, not by content: a copy of the settings or a nested object inside them has no
// reader of its own here and is read leniently. The search runs from the innermost check outwards.
OrderedRecordReader* CheckerOf(const LayoutNode& node) {
  for (auto it = Checking().rbegin(); it != Checking().rend(); ++it) {
    if (&(*it)->Node() == &node) return *it;
  }
  return nullptr;
}
}  // namespace

std::unique_ptr<Component> ComponentFactory::Make(std::string_view kind, const LayoutNode& config,
                                                  std::string* problem) {
  auto it = Makers().find(kind);
  if (it == Makers().end()) return nullptr;
  if (!problem) return it->second(config);
  OrderedRecordReader reader(config);
  Checking().push_back(&reader);
  std::unique_ptr<Component> made;
  try {
    made = it->second(config);
  } catch (...) {
    // The stack holds a pointer to the local reader, so it must come off on this path too, or
    // later lookups would follow a dangling pointer.
    Checking().pop_back();
    throw;
  }
  Checking().pop_back();
  std::string unknown;
  // Has to wait until the maker has run, since a key counts as known only once it has been asked
  // for.
  reader.AppendUnknownFields(unknown);
  // A read error takes precedence over unknown fields, and when there is neither, `problem` keeps
  // whatever the caller had in it.
  if (!reader.Ok()) {
    *problem = reader.Error();
  } else if (!unknown.empty()) {
    *problem = "unknown fields: " + unknown;
  }
  return made;
}

bool ComponentFactory::Knows(std::string_view kind) { return Makers().find(kind) != Makers().end(); }

namespace layout {

namespace {
// The result points into `node` itself, so it is valid only while that node lives and is not
// changed.
const LayoutNode* Get(const LayoutNode& node, std::string_view key) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

// Reads through the checking reader of the node when there is one, else leniently.
template <typename T, typename Checked, typename Lenient>
T Read(const LayoutNode& node, std::string_view key, T fallback, Checked checked, Lenient lenient) {
  if (OrderedRecordReader* reader = CheckerOf(node)) {
    // Starts as the fallback, so a checked read that leaves it untouched returns the default.
    T value = fallback;
    (reader->*checked)(key, value);
    return value;
  }
  const auto* v = Get(node, key);
  return v ? lenient(*v).value_or(fallback) : fallback;
}

// A value that is present but has the wrong shape: reported when checked, else the fallback.
template <typename T>
T Shaped(const LayoutNode& node, std::string_view key, T fallback, std::string_view shape,
         std::optional<T> (*parse)(const LayoutNode&)) {
  OrderedRecordReader* reader = CheckerOf(node);
  const LayoutNode* v = reader ? reader->Find(key) : Get(node, key);
  // A missing key gives the fallback without complaint; only a value that is present and does not
  // parse reaches Fail.
  if (!v) return fallback;
  if (auto parsed = parse(*v)) return *parsed;
  if (reader) reader->Fail("field '" + std::string(key) + "' must be " + std::string(shape));
  return fallback;
}

std::optional<Color> ParseColorValue(const LayoutNode& v) {
  if (v.is_string()) return ParseColor(v.get<std::string>());
  if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
      std::all_of(v.begin(), v.end(), [](const LayoutNode& channel) { return channel.is_number(); })) {
    // Three numbers leave the colour opaque: [1, 0.5, 0] gets alpha 1, and a fourth number
    // replaces it.
    Color c{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1.0f};
    if (v.size() == 4) c.a = v[3].get<float>();
    return c;
  }
  return std::nullopt;
}

std::optional<Vec2> ParseVec(const LayoutNode& v) {
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return Vec2{v[0].get<float>(), v[1].get<float>()};
  return std::nullopt;
}
}  // namespace

const LayoutNode* Find(const LayoutNode& node, std::string_view key) {
  if (OrderedRecordReader* reader = CheckerOf(node)) return reader->Find(key);
  return Get(node, key);
}

float Float(const LayoutNode& node, std::string_view key, float fallback) {
  return Read(node, key, fallback, &OrderedRecordReader::Float,
              [](const LayoutNode& v) { return v.is_number() ? std::optional(v.get<float>()) : std::nullopt; });
}

int Int(const LayoutNode& node, std::string_view key, int fallback) {
  // The lenient path accepts a fractional number and cuts it towards zero, so 2.7 reads as 2.
  return Read(node, key, fallback, &OrderedRecordReader::Int,
              [](const LayoutNode& v) { return v.is_number() ? std::optional(v.get<int>()) : std::nullopt; });
}

bool Bool(const LayoutNode& node, std::string_view key, bool fallback) {
  return Read(node, key, fallback, &OrderedRecordReader::Bool,
              [](const LayoutNode& v) { return v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt; });
}

std::string String(const LayoutNode& node, std::string_view key, std::string_view fallback) {
  return Read(node, key, std::string(fallback), &OrderedRecordReader::String,
              [](const LayoutNode& v) { return v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt; });
}

Color ColorValue(const LayoutNode& node, std::string_view key, const Color& fallback) {
  return Shaped<Color>(node, key, fallback, "a colour (\"#RRGGBB\" or 3-4 numbers)", ParseColorValue);
}

Vec2 Vec(const LayoutNode& node, std::string_view key, Vec2 fallback) {
  return Shaped<Vec2>(node, key, fallback, "two numbers", ParseVec);
}

const LayoutNode* List(const LayoutNode& node, std::string_view key) {
  if (OrderedRecordReader* reader = CheckerOf(node)) return reader->List(key);
  const LayoutNode* v = Get(node, key);
  return v && v->is_array() ? v : nullptr;
}

const LayoutNode* Record(const LayoutNode& node, std::string_view key) {
  if (OrderedRecordReader* reader = CheckerOf(node)) return reader->Record(key);
  const LayoutNode* v = Get(node, key);
  return v && v->is_object() ? v : nullptr;
}

std::vector<std::string> Strings(const LayoutNode& node, std::string_view key, std::vector<std::string> fallback) {
  if (OrderedRecordReader* reader = CheckerOf(node)) {
    // `fallback` is a by-value copy that doubles as the output, so the caller's list is not
    // altered.
    reader->Strings(key, fallback);
    return fallback;
  }
  const LayoutNode* v = Get(node, key);
  if (!v || !v->is_array()) return fallback;
  std::vector<std::string> out;
  for (const auto& entry : *v) {
    // One entry of another type rejects the whole list: ["a", 3] gives the fallback, not ["a"]. An
    // empty list is valid and gives an empty result.
    if (!entry.is_string()) return fallback;
    out.push_back(entry.get<std::string>());
  }
  return out;
}

}  // namespace layout

}  // namespace ash
