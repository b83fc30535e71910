/*
 * Maintains the scene tree: ownership of children and components, moving and reordering of nodes,
 * searches by name or path, and the resolved rectangle and visibility of a node. Each node is held
 * by a unique_ptr in its parent's list, with raw parent and scene pointers leading back up.
 * Attaching, moving and switching activity settle the tree's own state first and notify the Scene
 * afterwards, so component callbacks run against the new tree. Searches by name skip objects
 * queued for destruction, while indexes and child counts still include them.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace ash {

namespace {

// Empty segments are dropped, so "/A//B/" gives {"A", "B"} and an empty path gives no parts. The
// views point into the caller's text and are good only while it lives.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    // The last segment has no slash after it; start then becomes size + 1, which ends the loop.
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// "**" stands for zero or more levels, "*" for exactly one object of any name.
void MatchPath(const GameObject& start, const GameObject& from, const std::vector<std::string_view>& parts,
               size_t index, std::vector<GameObject*>& out) {
  if (index == parts.size()) {
    // A lone "**" also matches zero levels, which would report the object the search began at, so
    // that one is left out.
    if (&from != &start) out.push_back(const_cast<GameObject*>(&from));
    return;
  }
  const std::string_view part = parts[index];
  if (part == "**") {
    // First "**" as zero levels, going on with the next part here; then each child is tried with
    // the same index, so "**" can swallow further levels.
    MatchPath(start, from, parts, index + 1, out);
    for (const auto& child : from.Children()) {
      if (!child->IsDestroyed()) MatchPath(start, *child, parts, index, out);
    }
    return;
  }
  for (const auto& child : from.Children()) {
    if (child->IsDestroyed()) continue;
    if (part == "*" || part == child->name) MatchPath(start, *child, parts, index + 1, out);
  }
}

}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  // Children first, so that a component's destructor never sees a half-destroyed parent.
  children.clear();
  components.clear();
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[static_cast<size_t>(index)].get();
}

int GameObject::SiblingIndex() const {
  if (!parent) return 0;
  const auto& list = parent->children;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& list = parent->children;
  int current = SiblingIndex();
  auto self = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  // Clamped after the removal, so the list is one shorter and its size means "last". With [A, B,
  // C], moving A to 2 leaves [B, C] and inserts at 2, giving [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(self));
}

GameObject* GameObject::CreateChild(std::string childName, int index) {
  auto child = std::make_unique<GameObject>(std::move(childName));
  GameObject* raw = child.get();
  // The parent must be set before AttachTo, because the scene walks up the parents to decide
  // whether something is active.
  raw->parent = this;
  if (index < 0 || index >= ChildCount()) {
    children.push_back(std::move(child));
  } else {
    children.insert(children.begin() + index, std::move(child));
  }
  raw->AttachTo(scene);
  return raw;
}

// Hands ownership to the caller and clears the parent, but leaves the scene pointer as it was. An
// object without a parent, such as the root, gives null. Dropping the result deletes the object
// and its subtree.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (!parent) return nullptr;
  auto& list = parent->children;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      list.erase(it);
      parent = nullptr;
      return self;
    }
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* newParent, int index) {
  // Moving under itself or a descendant would cut the branch off into a cycle, so it is refused.
  // The same parent with an index given is just a reorder.
  if (!newParent || newParent == parent || newParent == this || IsAncestorOf(newParent)) {
    if (newParent == parent && index >= 0) SetSiblingIndex(index);
    return;
  }
  // Has to be read before Detach: once the parent is null, the ancestors no longer count.
  const bool wasActive = ActiveInHierarchy();
  auto self = Detach();
  if (!self) return;
  parent = newParent;
  auto& list = newParent->children;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    list.push_back(std::move(self));
  } else {
    list.insert(list.begin() + index, std::move(self));
  }
  if (scene != newParent->scene) AttachTo(newParent->scene);
  const bool nowActive = ActiveInHierarchy();
  // Only a real change from hidden to shown takes a new number; moving between two active parents
  // keeps the old one.
  if (nowActive && !wasActive) shownSerial = ++shownCounter;
  if (scene && wasActive != nowActive) {
    if (nowActive) {
      scene->OnActivated(this);
    } else {
      scene->OnDeactivated(this);
    }
  }
}

void GameObject::AttachTo(Scene* newScene) {
  scene = newScene;
  if (scene) {
    for (const auto& c : components) scene->OnComponentAdded(c.get());
  }
  for (const auto& child : children) child->AttachTo(newScene);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent) {
    if (!o->activeSelf) return false;
  }
  return true;
}

bool GameObject::ShownSince(std::uint64_t serial) const {
  // Ancestors count too, because showing a panel renumbers only the panel. With a serial of 7 and
  // a panel renumbered to 8, a button inside it numbered 3 still gives true.
  for (const GameObject* o = this; o; o = o->parent) {
    if (o->shownSerial > serial) return true;
  }
  return false;
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  // Under an inactive parent the flag changes but nothing in the tree becomes active or inactive,
  // so the scene isn't told.
  const bool parentActive = !parent || parent->ActiveInHierarchy();
  activeSelf = value;
  if (value) shownSerial = ++shownCounter;
  if (scene && parentActive) {
    if (value) {
      scene->OnActivated(this);
    } else {
      scene->OnDeactivated(this);
    }
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set and the component stored before the scene hears of it, since OnComponentAdded
  // may run Awake and OnEnable at once.
  raw->gameObject = this;
  components.push_back(std::move(component));
  if (scene) scene->OnComponentAdded(raw);
  return raw;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (const auto& child : children) {
    if (child->name == childName && !child->destroyPending) return child.get();
  }
  return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view descendantName) const {
  for (const auto& child : children) {
    if (child->destroyPending) continue;
    if (child->name == descendantName) return child.get();
    if (auto* found = child->FindDescendant(descendantName)) return found;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindAll(std::string_view path) const {
  std::vector<GameObject*> out;
  MatchPath(*this, *this, SplitPath(path), 0, out);
  // "**" can reach one object along two routes; keep the first.
  std::vector<GameObject*> unique;
  for (auto* o : out) {
    if (std::find(unique.begin(), unique.end(), o) == unique.end()) unique.push_back(o);
  }
  return unique;
}

GameObject* GameObject::Find(std::string_view path) const {
  auto all = FindAll(path);
  for (auto* o : all) {
    if (o->IsVisible()) return o;
  }
  return all.empty() ? nullptr : all.front();
}

std::string GameObject::Path() const {
  // The top object gives an empty string, which is why its children start without a slash: "Menu",
  // then "Menu/Play".
  if (!parent) return {};
  std::string above = parent->Path();
  return above.empty() ? name : above + "/" + name;
}

Rect GameObject::WorldRect() const {
  // The rectangle is resolved from the top down by recursion and isn't cached, so each call walks
  // the whole parent chain.
  if (!parent) return scene ? scene->canvas : Rect{0, 0, kCanvasWidth, kMinSafeHeight};
  return rect.Resolve(parent->ChildArea(parent->WorldRect()));
}

Rect GameObject::ChildArea(const Rect& own) const {
  return safeAreaForChildren && scene ? own.Intersect(scene->SafeRect()) : own;
}

bool GameObject::IsVisible() const {
  if (destroyPending || !ActiveInHierarchy()) return false;
  // One enabled component with a group alpha of zero or less, here or on an ancestor, hides the
  // object.
  for (const GameObject* o = this; o; o = o->parent) {
    for (const auto& c : o->components) {
      if (c->Enabled() && c->GroupAlpha() <= 0.0f) return false;
    }
  }
  return true;
}

bool GameObject::IsAncestorOf(const GameObject* other) const {
  for (const GameObject* o = other ? other->parent : nullptr; o; o = o->parent) {
    if (o == this) return true;
  }
  return false;
}

}  // namespace ash
