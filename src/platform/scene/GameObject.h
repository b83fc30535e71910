#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

namespace ash {

// A named node of the scene tree. It is active in the tree only while it and all its ancestors
// are active. Objects are owned by their parent; the scene owns the root.
class GameObject {
 public:
  explicit GameObject(std::string objectName = "Object");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  RectTransform rect;
  bool dontDestroyOnLoad = false;
  // The children are placed inside the safe part of this object's rectangle (out of a notch or a
  // home bar), while the object itself, a screen's background, may fill the whole canvas.
  bool safeAreaForChildren = false;
  // Where the children are placed, given this object's resolved rectangle.
  [[nodiscard]] Rect ChildArea(const Rect& own) const;

  [[nodiscard]] GameObject* Parent() const { return parent; }
  [[nodiscard]] Scene* GetScene() const { return scene; }
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
  [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
  [[nodiscard]] GameObject* Child(int index) const;
  [[nodiscard]] int SiblingIndex() const;
  void SetSiblingIndex(int index);

  // Creates an empty child at the end of the children (or at index).
  GameObject* CreateChild(std::string childName, int index = -1);
  // Moves this object under another parent, keeping its components and children.
  void SetParent(GameObject* newParent, int index = -1);

  [[nodiscard]] bool ActiveSelf() const { return activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  void SetActive(bool value);
  [[nodiscard]] bool IsDestroyed() const { return destroyPending; }
  // Every object that comes into the active tree (created, shown, moved under an active parent)
  // takes the next number of one counter; the pointer dispatch compares them with a press's.
  [[nodiscard]] static std::uint64_t ShownCounter() { return shownCounter; }
  // True when this object or an ancestor came into the active tree after `serial` was read.
  [[nodiscard]] bool ShownSince(std::uint64_t serial) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  template <typename T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* typed = ComponentCast<T>(c.get())) return typed;
    }
    return nullptr;
  }
  // Self first, then descendants depth-first in child order. Children queued for destruction
  // are left out, as in every other look-up.
  template <typename T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children) {
      if (child->destroyPending) continue;
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectComponents<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent) {
      if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }

  [[nodiscard]] GameObject* FindChild(std::string_view childName) const;
  // First object of that name below this one, depth-first, inactive ones included.
  [[nodiscard]] GameObject* FindDescendant(std::string_view descendantName) const;
  // A path relative to this object: "A/B/C", where "*" matches any one name and "**" any number
  // of levels. The first visible match wins; without one, the first match at all.
  [[nodiscard]] GameObject* Find(std::string_view path) const;
  [[nodiscard]] std::vector<GameObject*> FindAll(std::string_view path) const;

  // Slash-separated names from the top of the scene (the scene root is not named).
  [[nodiscard]] std::string Path() const;
  [[nodiscard]] Rect WorldRect() const;
  // Active in the tree and not faded out completely by a fade group above it.
  [[nodiscard]] bool IsVisible() const;
  [[nodiscard]] bool IsAncestorOf(const GameObject* other) const;

 private:
  friend class Scene;
  template <typename T>
  void CollectComponents(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components) {
      if (auto* typed = ComponentCast<T>(c.get())) out.push_back(typed);
    }
    for (const auto& child : children) {
      if (!child->destroyPending) child->CollectComponents<T>(out, includeInactive);
    }
  }
  void AttachTo(Scene* newScene);
  std::unique_ptr<GameObject> Detach();

  static inline std::uint64_t shownCounter = 0;
  std::uint64_t shownSerial = ++shownCounter;
  bool activeSelf = true;
  bool destroyPending = false;
  GameObject* parent = nullptr;
  Scene* scene = nullptr;
  std::vector<std::unique_ptr<GameObject>> children;
  std::vector<std::unique_ptr<Component>> components;
};

template <typename T>
T* Component::FindInChildren(std::string_view objectName) const {
  if (!gameObject) return nullptr;
  GameObject* found = gameObject->name == objectName ? gameObject : gameObject->FindDescendant(objectName);
  return found ? found->GetComponent<T>() : nullptr;
}

template <typename T>
T* Component::Bind(T*& field, std::string_view objectName, Need need) const {
  GameObject* found = nullptr;
  if (gameObject) found = gameObject->name == objectName ? gameObject : gameObject->FindDescendant(objectName);
  field = found ? found->GetComponent<T>() : nullptr;
  if (!field && need == Need::Required) ReportMissing(T::StaticKind, objectName, gameObject, found != nullptr);
  return field;
}

template <typename T>
T* Component::Bind(T*& field, const GameObject* under, std::string_view objectName, Need need) const {
  GameObject* found = under ? under->FindDescendant(objectName) : nullptr;
  field = found ? found->GetComponent<T>() : nullptr;
  if (!field && need == Need::Required) ReportMissing(T::StaticKind, objectName, under, found != nullptr);
  return field;
}

}  // namespace ash
