/*
 * Turns layout nodes into GameObject trees and copies finished trees. Load reads and parses a
 * file, then hands the node to Build, which makes sure the widget kinds are registered and starts
 * the recursion. BuildNode creates or includes an object, BuildInto fills it with its box,
 * components and children, and each child goes back through BuildNode. Most bad input is logged
 * with the object's path and file, and building goes on with what is left. The name of the file
 * passes from Load to Build through one shared string, so Load must set it just before it calls
 * Build.
 */
#include "platform/ui/Layout.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/io/Assets.h"
#include "platform/io/JsonDepth.h"
#include "platform/io/Log.h"
#include "platform/io/RecordReader.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

using namespace layout;

// Four numbers, or nothing when the value has another shape.
std::optional<std::array<float, 4>> Four(const LayoutNode& value) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  std::array<float, 4> out{};
  for (size_t i = 0; i < out.size(); ++i) {
    if (!value[i].is_number()) return std::nullopt;
    out[i] = value[i].get<float>();
  }
  return out;
}

// Takes one number for all four sides or a list of four, so 8 gives {8, 8, 8, 8}. A missing key or
// a wrong shape gives the default Padding.
Padding ReadPadding(const LayoutNode& n) {
  const LayoutNode* value = Find(n, "padding");
  if (!value) return {};
  if (value->is_number()) {
    float v = value->get<float>();
    return {v, v, v, v};
  }
  if (auto f = Four(*value)) return {(*f)[0], (*f)[1], (*f)[2], (*f)[3]};
  // Read again as a number so that the checking reader reports the wrong shape.
  (void)Float(n, "padding", 0.0f);
  return {};
}

// The word is compared exactly, so "Center" with a capital falls through to Left, as does any
// other unlisted word.
TextAlign ReadAlign(const LayoutNode& n) {
  std::string a = String(n, "align", "left");
  if (a == "center") return TextAlign::Center;
  if (a == "right") return TextAlign::Right;
  return TextAlign::Left;
}

VerticalAlign ReadVerticalAlign(const LayoutNode& n) {
  std::string a = String(n, "valign", "middle");
  if (a == "top") return VerticalAlign::Top;
  if (a == "bottom") return VerticalAlign::Bottom;
  return VerticalAlign::Middle;
}

// Takes no current value, unlike the other reads in ConfigureImage: a node without "fillMethod"
// sets None.
FillMethod ReadFill(const LayoutNode& n) {
  std::string f = String(n, "fillMethod", "none");
  if (f == "horizontal") return FillMethod::Horizontal;
  if (f == "vertical") return FillMethod::Vertical;
  if (f == "radial") return FillMethod::Radial;
  return FillMethod::None;
}

// Shared by Image and Panel. Each field's present value is passed as the fallback, so a key left
// out keeps the default that the component type itself declares.
template <typename T>
void ConfigureImage(T& image, const LayoutNode& n) {
  image.color = ColorValue(n, "color", image.color);
  image.sprite = String(n, "sprite", image.sprite);
  image.spriteTint = ColorValue(n, "tint", image.spriteTint);
  image.fillAmount = Float(n, "fill", image.fillAmount);
  image.fillMethod = ReadFill(n);
  image.raycastTarget = Bool(n, "raycast", image.raycastTarget);
  image.cornerRadius = Float(n, "radius", image.cornerRadius);
  image.outline = ColorValue(n, "outline", image.outline);
}

// Registers a maker for T under its StaticKind. The maker builds a fresh T and then runs configure
// on it, so the fallbacks read in configure are T's initial values. The lambda holds its own copy
// of configure because it is called long after Add has returned.
template <typename T>
void Add(std::function<void(T&, const LayoutNode&)> configure) {
  ComponentFactory::Register(std::string(T::StaticKind),
                             [configure](const LayoutNode& n) -> std::unique_ptr<Component> {
                               auto c = std::make_unique<T>();
                               configure(*c, n);
                               return c;
                             });
}

// Called by every Layout::Build; the static flag lets the registrations run on the first call and
// makes later calls return at once.
void RegisterWidgetKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  Add<Image>([](Image& c, const LayoutNode& n) { ConfigureImage(c, n); });
  Add<Panel>([](Panel& c, const LayoutNode& n) { ConfigureImage(c, n); });
  Add<Label>([](Label& c, const LayoutNode& n) {
    c.text = String(n, "text");
    c.color = ColorValue(n, "color", c.color);
    c.fontSize = Float(n, "size", c.fontSize);
    c.bold = Bool(n, "bold", c.bold);
    c.align = ReadAlign(n);
    c.verticalAlign = ReadVerticalAlign(n);
    c.wrap = Bool(n, "wrap", c.wrap);
    c.richText = Bool(n, "rich", c.richText);
    c.raycastTarget = Bool(n, "raycast", c.raycastTarget);
  });
  Add<FadeGroup>([](FadeGroup& c, const LayoutNode& n) {
    c.alpha = Float(n, "alpha", c.alpha);
    c.interactable = Bool(n, "interactable", c.interactable);
    c.blocksRaycasts = Bool(n, "blocksRaycasts", c.blocksRaycasts);
  });
  Add<Button>([](Button& c, const LayoutNode& n) {
    c.interactable = Bool(n, "interactable", c.interactable);
    c.normalColor = ColorValue(n, "normal", c.normalColor);
    c.pressedColor = ColorValue(n, "pressed", c.pressedColor);
    c.disabledColor = ColorValue(n, "disabled", c.disabledColor);
  });
  Add<Toggle>([](Toggle& c, const LayoutNode& n) {
    c.interactable = Bool(n, "interactable", c.interactable);
    // Written straight to the field instead of through SetIsOn, so building a layout raises no
    // onValueChanged.
    c.isOn = Bool(n, "isOn", c.isOn);
  });
  Add<Slider>([](Slider& c, const LayoutNode& n) {
    c.interactable = Bool(n, "interactable", c.interactable);
    c.minValue = Float(n, "min", c.minValue);
    c.maxValue = Float(n, "max", c.maxValue);
    c.wholeNumbers = Bool(n, "wholeNumbers", c.wholeNumbers);
    // Must come after min, max and wholeNumbers, since the setter clamps and rounds by them. With
    // "max": 100 and "value": 50, setting the value first would clamp it to the maximum the slider
    // had before. The quiet setter is used so that no event fires while the tree is being built.
    c.SetValueWithoutNotify(Float(n, "value", c.Value()));
  });
  Add<TextInput>([](TextInput& c, const LayoutNode& n) {
    c.interactable = Bool(n, "interactable", c.interactable);
    c.text = String(n, "text");
    c.placeholder = String(n, "placeholder");
    c.characterLimit = Int(n, "characterLimit", c.characterLimit);
  });
  // Just the names are stored. Modal looks the buttons up when a key is pressed, so it does not
  // matter that the children holding them are built after this component.
  Add<Modal>([](Modal& c, const LayoutNode& n) {
    c.escapeButton = String(n, "escape");
    c.spaceButton = String(n, "space");
  });
  Add<ScrollView>([](ScrollView& c, const LayoutNode& n) {
    c.horizontal = Bool(n, "horizontal", c.horizontal);
    c.vertical = Bool(n, "vertical", c.vertical);
  });
  Add<VerticalLayoutGroup>([](VerticalLayoutGroup& c, const LayoutNode& n) {
    c.padding = ReadPadding(n);
    c.spacing = Float(n, "spacing", c.spacing);
    c.expandWidth = Bool(n, "expandWidth", c.expandWidth);
    c.fitContent = Bool(n, "fitContent", c.fitContent);
  });
  Add<HorizontalLayoutGroup>([](HorizontalLayoutGroup& c, const LayoutNode& n) {
    c.padding = ReadPadding(n);
    c.spacing = Float(n, "spacing", c.spacing);
    c.expandHeight = Bool(n, "expandHeight", c.expandHeight);
    c.fitContent = Bool(n, "fitContent", c.fitContent);
  });
  Add<GridLayoutGroup>([](GridLayoutGroup& c, const LayoutNode& n) {
    c.padding = ReadPadding(n);
    c.cellSize = Vec(n, "cellSize", c.cellSize);
    c.spacing = Vec(n, "spacing", c.spacing);
    c.columns = Int(n, "columns", c.columns);
    c.fitContent = Bool(n, "fitContent", c.fitContent);
  });
}

// The log names an object by its path from the top of the scene (one panel may hold many
// objects of one name), and says where its node came from: " (ui/scenes/GameScene.json)", or
// nothing for a layout built from memory.
std::string FromFile(std::string_view file) { return file.empty() ? std::string() : " (ui/" + std::string(file) + ")"; }

void LogMalformed(const char* key, const GameObject& object, std::string_view file) {
  Log::Error(std::string("[Layout] Хибне значення '") + key + "' в об'єкті " + object.Path() + FromFile(file));
}

// Tries "rect", then "stretch", then "anchors" with "offsets"; the first well-formed one wins. A
// malformed key is logged and the next form is tried. An empty result tells BuildInto to leave the
// object's box alone, which is how a node with "include" keeps the box of the included root unless
// it gives its own.
std::optional<RectTransform> ReadRect(const LayoutNode& n, const GameObject& object, std::string_view file) {
  if (auto it = n.find("rect"); it != n.end()) {
    if (auto f = Four(*it)) return RectTransform::Fixed((*f)[0], (*f)[1], (*f)[2], (*f)[3]);
    LogMalformed("rect", object, file);
  }
  if (auto it = n.find("stretch"); it != n.end()) {
    if (it->is_boolean() && it->get<bool>()) return RectTransform::Stretch();
    if (it->is_boolean()) return std::nullopt;  // "stretch": false keeps the default box
    if (auto f = Four(*it)) return RectTransform::Stretch((*f)[0], (*f)[1], (*f)[2], (*f)[3]);
    LogMalformed("stretch", object, file);
  }
  auto a = n.find("anchors");
  auto o = n.find("offsets");
  if (a != n.end() && o != n.end()) {
    auto anchors = Four(*a);
    auto offsets = Four(*o);
    if (anchors && offsets) {
      // Each list splits into two corners: anchors [0, 0, 1, 0.5] become the minimum (0, 0) and
      // the maximum (1, 0.5), and the offsets follow in the same order.
      return RectTransform{{(*anchors)[0], (*anchors)[1]},
                           {(*anchors)[2], (*anchors)[3]},
                           {(*offsets)[0], (*offsets)[1]},
                           {(*offsets)[2], (*offsets)[3]}};
    }
    // When both lists are malformed, "anchors" alone is named.
    LogMalformed(anchors ? "offsets" : "anchors", object, file);
  } else if (a != n.end() || o != n.end()) {
    // The key named is the absent one, not the one that was written.
    LogMalformed(a != n.end() ? "offsets" : "anchors", object, file);  // one without the other
  }
  return std::nullopt;
}

void LogBadSettings(std::string_view kind, const GameObject& object, std::string_view file, std::string_view problem) {
  std::string text = "[Layout] Хибні налаштування компонента '";
  text.append(kind).append("' в об'єкті ").append(object.Path()).append(FromFile(file)).append(": ").append(problem);
  Log::Error(text);
}

// The cast matters: std::isupper is undefined for negative values, which a plain char can hold for
// the bytes of non-ASCII keys.
bool IsComponentKey(const std::string& key) { return !key.empty() && std::isupper(static_cast<unsigned char>(key[0])); }

// The node's own keys are held to the same rules as component settings: a misspelt key or a
// value of the wrong type is an error, not a silently default object.
void CheckNodeKeys(const LayoutNode& n, const GameObject& object, std::string_view file) {
  // The values read here are thrown away; the calls check types and tell the reader which keys are
  // known. A new node key must be added here as well, or it will be logged as unknown. Nothing is
  // stopped by a problem found here: BuildInto carries on with the node.
  OrderedRecordReader r(n);
  std::string text;
  bool flag = false;
  r.String("name", text);
  r.String("include", text);
  r.Bool("active", flag);
  r.Bool("safeArea", flag);
  for (const char* key : {"rect", "stretch", "anchors", "offsets"}) r.Find(key);  // ReadRect reports these
  if (const LayoutNode* children = r.Find("children"); children && !children->is_array()) {
    r.Fail("field 'children' must be a list");
  }
  // Component keys count as known here, because BuildInto reports a kind that the factory cannot
  // make.
  for (auto it = n.begin(); it != n.end(); ++it) {
    if (IsComponentKey(it.key())) r.Find(it.key());
  }
  std::string unknown;
  r.AppendUnknownFields(unknown);
  // Unknown keys are listed only when the reader has no error of its own, so a node gives at most
  // one line from this check.
  if (!r.Ok()) {
    Log::Error("[Layout] Хибний вузол " + object.Path() + FromFile(file) + ": " + r.Error());
  } else if (!unknown.empty()) {
    Log::Error("[Layout] Невідомі ключі в об'єкті " + object.Path() + FromFile(file) + ": " + unknown);
  }
}

// Declared ahead because BuildInto and BuildNode call each other.
GameObject* BuildNode(const LayoutNode& n, GameObject& parent, int depth, const std::string& file);

// Applies a node to an object that already exists, either a new one or the root of an included
// layout. In the second case the node is laid over the included one: its box replaces the old box
// if given, and its components and children are added to those already there.
GameObject* BuildInto(const LayoutNode& n, GameObject& object, int depth, const std::string& file) {
  CheckNodeKeys(n, object, file);
  if (auto r = ReadRect(n, object, file)) object.rect = *r;
  if (auto it = n.find("safeArea"); it != n.end() && it->is_boolean()) object.safeAreaForChildren = it->get<bool>();
  for (auto it = n.begin(); it != n.end(); ++it) {
    const std::string& key = it.key();
    if (!IsComponentKey(key)) continue;
    std::unique_ptr<Component> component;
    std::string problem;
    try {
      // There are three outcomes: an exception drops this component, a null result means an
      // unknown kind, and a component may also come back together with a problem text.
      component = ComponentFactory::Make(key, it.value(), &problem);
    } catch (const std::exception& e) {
      // Settings that cannot be read spoil that component only, like an unknown kind.
      LogBadSettings(key, object, file, e.what());
      continue;
    }
    if (!component) {
      Log::Error("[Layout] Невідомий компонент '" + key + "' в об'єкті " + object.Path() + FromFile(file));
      continue;
    }
    // A problem reported this way is logged but the component is still added, unlike one whose
    // settings threw.
    if (!problem.empty()) LogBadSettings(key, object, file, problem);
    object.AddComponent(std::move(component));
  }
  if (auto children = n.find("children"); children != n.end() && children->is_array()) {
    for (const auto& child : *children) {
      // A child of the wrong type is skipped by itself; its siblings are still built.
      if (!child.is_object()) {
        Log::Error("[Layout] Дочірній елемент об'єкта " + object.Path() + FromFile(file) +
                   " не є об'єктом: " + child.dump());
        continue;
      }
      BuildNode(child, object, depth + 1, file);
    }
  }
  return &object;
}

// Returns null when the node is no object, when the nesting is too deep or when an included layout
// could not be built. Otherwise the object is already attached to parent on return.
GameObject* BuildNode(const LayoutNode& n, GameObject& parent, int depth, const std::string& file) {
  if (!n.is_object()) return nullptr;
  // Depths 0 to 64 are built and 65 is refused. Both children and includes add one, so a file that
  // includes itself ends here instead of exhausting the stack.
  if (depth > 64) {
    Log::Error("[Layout] Занадто глибока вкладеність (цикл include?)");
    return nullptr;
  }
  GameObject* object = nullptr;
  if (auto inc = n.find("include"); inc != n.end() && inc->is_string()) {
    const std::string included = inc->get<std::string>();
    auto other = Layout::ReadFile(included);
    // Without the included layout the whole node is dropped, its own children too. ReadFile has
    // already logged the reason.
    if (!other) return nullptr;
    // The included root is built directly under the same parent, so an include adds no wrapper
    // object. The included file's name is passed down so that errors inside it name that file and
    // not this one.
    object = BuildNode(*other, parent, depth + 1, included.ends_with(".json") ? included : included + ".json");
    if (!object) return nullptr;
    // The included root keeps its own name unless this node gives another.
    if (n.contains("name")) object->name = String(n, "name", object->name);
    // The including file's name is used again here, since these keys were written in it.
    BuildInto(n, *object, depth, file);
  } else {
    object = parent.CreateChild(String(n, "name", "Object"));
    BuildInto(n, *object, depth, file);
  }
  // Acts on false alone: an included root that its own file made inactive stays so even if this
  // node says "active": true.
  if (!Bool(n, "active", true)) object->SetActive(false);
  return object;
}

// The file being built by Layout::Load, so that Build names it in the log.
std::string& LoadingFile() {
  static std::string file;
  return file;
}

}  // namespace

// Logs both a missing file and a parse error, so callers just pass on the empty result.
std::optional<LayoutNode> Layout::ReadFile(std::string_view name) {
  std::string path = "ui/" + std::string(name);
  auto text = Assets::ReadText(path);
  if (!text) {
    Log::Error("[Layout] Не знайдено макет: " + path);
    return std::nullopt;
  }
  std::string error;
  auto node = Parse(*text, error);
  if (!node) Log::Error("[Layout] Помилка розбору " + path + ": " + error);
  return node;
}

std::optional<LayoutNode> Layout::Parse(std::string_view text, std::string& error) {
  // Depth is checked on the raw text, before the parser builds any tree from it.
  if (!JsonDepthWithin(text)) {
    error = JsonTooDeepMessage();
    return std::nullopt;
  }
  try {
    return LayoutNode::parse(text);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

// Returns null if building throws, but objects created before the exception stay under parent.
// Catching it here also lets EndBatch run, so the batch opened above is closed on this path too.
GameObject* Layout::Build(const LayoutNode& node, GameObject& parent) {
  RegisterWidgetKinds();
  Scene* scene = parent.GetScene();
  if (scene) scene->BeginBatch();
  GameObject* result = nullptr;
  try {
    // The exchange empties the shared name as it is taken, so a later Build of a node from memory
    // does not log the file of an earlier Load.
    result = BuildNode(node, parent, 0, std::exchange(LoadingFile(), std::string()));
  } catch (const std::exception& e) {
    Log::Error(std::string("[Layout] Помилка в макеті: ") + e.what());
  }
  if (scene) scene->EndBatch();
  return result;
}

GameObject* Layout::Load(std::string_view name, GameObject& parent) {
  auto node = ReadFile(name);
  if (!node) return nullptr;
  // Set after the read has succeeded; a failed Load therefore leaves no name behind for the next
  // Build.
  LoadingFile() = name.ends_with(".json") ? std::string(name) : std::string(name) + ".json";
  return Build(*node, parent);
}

namespace {
// Copies the box, the safe-area flag, the components and the children, but neither the name nor
// the active flag of the object itself. Those two are the caller's work: the loop below does it
// for children, and Instantiate for the root.
void CopyInto(const GameObject& from, GameObject& to) {
  to.rect = from.rect;
  to.safeAreaForChildren = from.safeAreaForChildren;
  for (const auto& c : from.Components()) to.AddComponent(c->Clone());
  for (const auto& child : from.Children()) {
    // Objects already marked as destroyed may still be in the list and must not come back to life
    // as copies.
    if (child->IsDestroyed()) continue;
    GameObject* copy = to.CreateChild(child->name);
    CopyInto(*child, *copy);
    if (!child->ActiveSelf()) copy->SetActive(false);
  }
}
}  // namespace

GameObject* Layout::Instantiate(const GameObject& original, GameObject& parent) {
  Scene* scene = parent.GetScene();
  if (scene) scene->BeginBatch();
  GameObject* copy = parent.CreateChild(original.name);
  CopyInto(original, *copy);
  // The template itself is usually kept hidden; the copy takes its own flag from it, and the
  // caller shows it.
  if (!original.ActiveSelf()) copy->SetActive(false);
  if (scene) scene->EndBatch();
  return copy;
}

}  // namespace ash
