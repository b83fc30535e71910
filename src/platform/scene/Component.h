#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Routine.h"

namespace ash {

class GameObject;
class Scene;

// Whether a widget a component binds to must exist (its absence is an error in the layout) or
// may be left out by a layout that does not show it.
enum class Need { Required, Optional };

// The settings of a component that has none: its template copies start fresh (see ASH_COMPONENT).
struct NoSettings {};

struct PointerEvent {
  Vec2 position;
  Vec2 delta;
  GameObject* pressObject = nullptr;  // where the press or drag began
  GameObject* dragObject = nullptr;   // the object being dragged, during a drag
};

// Anything attached to a scene object: widgets and behaviours alike. A behaviour overrides the
// life-cycle calls it needs; the scene calls them in this order: Awake (creation, once), OnEnable,
// Start (once, before the first Update), Update, LateUpdate each frame, OnDisable, OnDestroy.
// Within one call kind, components run by ExecutionOrder() and then by creation order.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;

  [[nodiscard]] virtual std::string_view KindName() const = 0;
  // A small number of the component's own kind, given out in the order kinds are first used; the
  // look-ups by kind key their answers by it (see ComponentCast).
  [[nodiscard]] virtual int KindIndex() const = 0;
  [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
  [[nodiscard]] virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Pointer input. A component that handles a kind returns true from the matching Handles* call;
  // events go to the nearest handler on the object under the pointer or its ancestors.
  [[nodiscard]] virtual bool HandlesClick() const { return false; }
  [[nodiscard]] virtual bool HandlesDrag() const { return false; }
  [[nodiscard]] virtual bool HandlesDrop() const { return false; }
  [[nodiscard]] virtual bool HandlesScroll() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnDrop(const PointerEvent&) {}
  // Typed characters, delivered to the focused text input only.
  virtual void OnTextInput(std::string_view /*utf8*/) {}

  // Fade groups: opacity multiplied into the subtree, and whether the subtree takes pointer input.
  [[nodiscard]] virtual float GroupAlpha() const { return 1.0f; }
  [[nodiscard]] virtual bool GroupBlocksPointer() const { return true; }
  [[nodiscard]] virtual bool GroupInteractable() const { return true; }
  // Whether this component catches the pointer when it is under it (pictures, panels, buttons).
  [[nodiscard]] virtual bool IsPointerTarget() const { return false; }
  // Layout groups: size themselves from their children (run children first), then place them.
  virtual void FitToContent() {}
  virtual void ArrangeChildren() {}

  GameObject* gameObject = nullptr;

  [[nodiscard]] bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  [[nodiscard]] bool IsActiveAndEnabled() const;
  [[nodiscard]] Scene* GetScene() const;

  // Starts a routine owned by this component. It runs at once up to its first wait. A routine
  // cannot start while the component is inactive (returns an invalid id, logs a warning).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  [[nodiscard]] bool IsRoutineRunning(RoutineId id) const;

  // Widgets and components below this component's object, found by object name at any depth.
  template <typename T>
  T* FindInChildren(std::string_view objectName) const;

  // Finds the component T on the object named `objectName` (this component's object or below;
  // below `under` in the second form) and stores it in `field`. A required one that is missing
  // is logged as an error naming this component, the kind and the name, so a layout that
  // renamed or dropped a widget shows up in the log instead of as a silently blank screen.
  template <typename T>
  T* Bind(T*& field, std::string_view objectName, Need need = Need::Required) const;
  template <typename T>
  T* Bind(T*& field, const GameObject* under, std::string_view objectName, Need need = Need::Required) const;

 protected:
  // Copies keep their settings but not their place in a scene or their life-cycle state.
  Component(const Component& other) : enabled(other.enabled) {}
  Component& operator=(const Component&) = delete;
  // For copies made from a component's settings alone (see ASH_COMPONENT).
  void CopyEnabledFrom(const Component& other) { enabled = other.enabled; }
  void ReportMissing(std::string_view kind, std::string_view objectName, const GameObject* under,
                     bool objectFound) const;

 private:
  friend class Scene;
  friend class GameObject;
  bool enabled = true;
  bool awoken = false;
  bool enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
  bool started = false;
  bool startPending = false;
  bool destroyed = false;
  std::uint64_t sequence = 0;  // creation order inside the scene
};

namespace detail {
int NextKindIndex();
}

// The component as a T (a kind or one of its bases), or null: dynamic_cast's answer, worked out
// once per concrete kind and then read from a table. Look-ups by kind ask this of every
// component they pass, and dynamic_cast's walk of the class tree (with type-name compares) was
// a fifth of a busy screen's frame.
template <typename T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    // kUnknown: not asked yet; kNoMatch: not a T; anything else: the offset of the T inside.
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNoMatch = PTRDIFF_MIN + 1;
    static std::vector<std::ptrdiff_t> answers;
    const auto kind = static_cast<std::size_t>(component->KindIndex());
    if (kind >= answers.size()) answers.resize(kind + 1, kUnknown);
    std::ptrdiff_t& answer = answers[kind];
    if (answer == kUnknown) {
      T* typed = dynamic_cast<T*>(component);
      // Byte offsets through char pointers: an integer turned back into a pointer would hide
      // where it points from the optimiser.
      answer = typed ? reinterpret_cast<const char*>(typed) - reinterpret_cast<const char*>(component) : kNoMatch;
      return typed;
    }
    if (answer == kNoMatch) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + answer);
  }
}
template <typename T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<const T>(const_cast<Component*>(component));
}

// Declares the kind name and the copy used by templates. Put it first in every component class.
// A component that gathers its authored settings in a member `settings` is copied as a fresh
// component given those settings (its runtime state, bindings and widget pointers start empty,
// with no copy constructor to write); any other is copied with its copy constructor.
#define ASH_COMPONENT(Type)                                                                         \
 public:                                                                                            \
  static constexpr std::string_view StaticKind = #Type;                                             \
  [[nodiscard]] std::string_view KindName() const override { return StaticKind; }                   \
  static int StaticKindIndex() {                                                                    \
    static const int index = ::ash::detail::NextKindIndex();                                        \
    return index;                                                                                   \
  }                                                                                                 \
  [[nodiscard]] int KindIndex() const override { return StaticKindIndex(); }                        \
  [[nodiscard]] std::unique_ptr<::ash::Component> Clone() const override { return CloneOf(*this); } \
                                                                                                    \
 private:                                                                                           \
  template <typename Self>                                                                          \
  static std::unique_ptr<::ash::Component> CloneOf(const Self& self) {                              \
    if constexpr (requires { self.settings; }) {                                                    \
      auto copy = std::make_unique<Self>();                                                         \
      copy->settings = self.settings;                                                               \
      copy->CopyEnabledFrom(self);                                                                  \
      return copy;                                                                                  \
    } else {                                                                                        \
      return std::make_unique<Self>(self);                                                          \
    }                                                                                               \
  }

}  // namespace ash
