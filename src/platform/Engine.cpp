#include "platform/Engine.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/io/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

Engine* currentEngine = nullptr;
constexpr float kDragThreshold = 12.0f;  // logical pixels a press must travel to become a drag
// A second tap this soon after a click, on that button's spot, belongs to the click: when another
// button has come there (the screen changed, a map marker scrolled under it) it does not click.
constexpr double kSecondTapSeconds = 0.4;

std::vector<std::function<void()>>& AfterFirstLoadSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

void HitVisit(GameObject& object, Vec2 point, Rect clip, GameObject*& hit) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  for (const auto& c : object.Components()) {
    if (c->Enabled() && (c->GroupAlpha() <= 0.0f || !c->GroupBlocksPointer())) return;
  }
  Rect rect = object.WorldRect();
  if (clip.Contains(point) && rect.Contains(point)) {
    for (const auto& c : object.Components()) {
      if (c->Enabled() && c->IsPointerTarget()) {
        hit = &object;
        break;
      }
    }
  }
  if (object.GetComponent<ScrollView>()) clip = clip.Intersect(rect);
  for (const auto& child : object.Children()) HitVisit(*child, point, clip, hit);
}

}  // namespace

// A scene's objects built outside any scene, in pieces: a top-level object with its own
// components (and whatever it includes), then each of its children in turn. Nothing wakes
// until the objects join the scene (Activate), so a build spread over frames equals one in a go.
struct Engine::SceneBuild {
  explicit SceneBuild(std::string_view sceneName) : name(sceneName) {}

  // Builds the next piece; true once everything is built (or the file could not be read).
  bool Step() {
    if (!read) {
      read = true;
      file = Layout::ReadFile("scenes/" + name);
      if (!file) return true;
      if (const auto found = std::as_const(*file).find("objects"); found != file->cend() && found->is_array())
        objects = &*found;
      return !objects;
    }
    if (!objects || object >= objects->size()) return true;
    const LayoutNode& node = (*objects)[object];
    const auto children = node.is_object() ? node.find("children") : node.end();
    const bool hasChildren = node.is_object() && children != node.end() && children->is_array();
    if (!shell) {
      if (!hasChildren) {
        Layout::Build(node, holder);
        ++object;
        return object >= objects->size();
      }
      LayoutNode own = node;
      own.erase("children");
      shell = Layout::Build(own, holder);
      child = 0;
      if (!shell) ++object;  // logged; the children have nowhere to go
    } else if (child < children->size()) {
      Layout::Build((*children)[child++], *shell);
    }
    if (shell && child >= children->size()) {
      shell = nullptr;
      ++object;
    }
    return object >= objects->size();
  }

  std::string name;
  bool read = false;
  std::optional<LayoutNode> file;
  const LayoutNode* objects = nullptr;
  std::size_t object = 0, child = 0;
  GameObject* shell = nullptr;  // the top-level object whose children are being built
  GameObject holder{"SceneBuild"};
};

Engine::Engine() : scene(std::make_unique<Scene>(clock)) {
  currentEngine = this;
  Time::SetCurrent(&clock);
  Input::Clear();
}

Engine::~Engine() {
  scene.reset();
  if (currentEngine == this) currentEngine = nullptr;
  Time::SetCurrent(nullptr);
}

Engine* Engine::Current() { return currentEngine; }

void Engine::AddAfterFirstSceneLoad(std::function<void()> step) { AfterFirstLoadSteps().push_back(std::move(step)); }

bool Engine::LoadScene(std::string_view sceneName) {
  SceneBuild build(sceneName);
  while (!build.Step()) {
  }
  return Activate(build);
}

bool Engine::Activate(SceneBuild& build) {
  if (!build.file) return false;
  if (!scene->name.empty()) OnSceneLeaving.Raise();
  pressHandler = dragHandler = dragCandidate = nullptr;
  pressObject = nullptr;
  scene->ClearForLoad();
  scene->name = build.name;
  scene->BeginBatch();
  // Joining the scene registers the objects' components in tree order, the order they were made.
  while (build.holder.ChildCount() > 0) build.holder.Child(0)->SetParent(&scene->Root());
  if (onSceneBuilt) onSceneBuilt(*scene);
  scene->EndBatch();
  if (!firstSceneLoaded) {
    firstSceneLoaded = true;
    for (const auto& step : AfterFirstLoadSteps()) step();
  }
  Input::Clear();
  needsRedraw = true;
  return true;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view sceneName) {
  pendingLoad = std::make_shared<SceneLoadOperation>();
  pendingLoad->sceneName = std::string(sceneName);
  pendingBuild.reset();  // a load sent elsewhere meanwhile starts over
  return pendingLoad;
}

void Engine::ActivatePendingLoad() {
  if (!pendingLoad) return;
  // A piece a frame while the switch's cover closes and shows its progress.
  if (!pendingBuild) pendingBuild = std::make_unique<SceneBuild>(pendingLoad->sceneName);
  if (!pendingLoad->allowSceneActivation) {
    pendingBuild->Step();
    return;
  }
  auto op = std::move(pendingLoad);
  pendingLoad.reset();
  auto build = std::move(pendingBuild);
  while (!build->Step()) {
  }
  if (!Activate(*build)) {
    Log::Error("[Engine] Не вдалося завантажити сцену " + op->sceneName);
    op->failed = true;
  }
  op->isDone = true;
}

float Engine::VirtualStep() const {
  return clock.targetFrameRate > 0 ? 1.0f / static_cast<float>(clock.targetFrameRate) : 1.0f / 60.0f;
}

void Engine::Frame(float unscaledStep) {
  clock.Advance(unscaledStep);
  Input::BeginFrame();
  scene->RunStarts();
  Modal::RouteKeys(*scene);  // after the starts, so a dialog opened by one already holds the keys
  scene->RunUpdates();
  scene->RunRoutines();
  scene->RunLateUpdates();
  scene->EndFrame();
  ActivatePendingLoad();
}

void Engine::SetCanvasShape(const CanvasShape& shape) {
  if (shape == GetCanvasShape()) return;
  scene->canvas.h = shape.height;
  scene->safeArea = shape.safeArea;
  needsRedraw = true;
}

void Engine::Pause(bool value) {
  paused = value;
  scene->BroadcastPause(value);
}

void Engine::Quit() {
  if (quit) return;
  quit = true;
  scene->BroadcastQuit();
}

GameObject* Engine::HitTest(Vec2 point) {
  scene->ApplyLayouts();
  GameObject* hit = nullptr;
  for (const auto& child : scene->Root().Children()) HitVisit(*child, point, scene->canvas, hit);
  return hit;
}

bool Engine::TakesTap(const GameObject& target) {
  if (!target.IsVisible()) return false;
  scene->ApplyLayouts();
  const Vec2 centre = target.WorldRect().Center();
  GameObject* hit = HitTest(centre);
  if (SecondTapOfLastClick(centre, HandlerFor(hit, &Component::HandlesClick))) return false;
  for (const GameObject* o = hit; o; o = o->Parent()) {
    if (o == &target) return true;
  }
  return false;
}

bool Engine::SecondTapOfLastClick(Vec2 point, const Component* handler) const {
  return handler && handler != lastClickHandler && clock.unscaledTime - lastClickTime < kSecondTapSeconds &&
         lastClickRect.Contains(point);
}

Component* Engine::HandlerFor(GameObject* object, bool (Component::*handles)() const) const {
  for (GameObject* o = object; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (c->Enabled() && ((*c).*handles)()) return c.get();
    }
  }
  return nullptr;
}

void Engine::PointerDown(Vec2 point) {
  needsRedraw = true;
  pointer = pressPoint = point;
  pointerIsDown = true;
  pressObject = HitTest(point);
  pressShownCounter = GameObject::ShownCounter();
  pressHandler = HandlerFor(pressObject, &Component::HandlesClick);
  pressStray = SecondTapOfLastClick(point, pressHandler);
  dragCandidate = HandlerFor(pressObject, &Component::HandlesDrag);
  dragHandler = nullptr;
  // A tap anywhere else takes the focus away from a text input.
  for (auto* input : scene->FindObjectsOfType<TextInput>()) {
    if (input->focused && input != pressHandler) input->EndEdit();
  }
  if (pressHandler) pressHandler->OnPointerDown({point, {}, pressObject, nullptr});
}

void Engine::PointerMove(Vec2 point) {
  Vec2 delta = point - pointer;
  pointer = point;
  if (!pointerIsDown) return;
  needsRedraw = true;
  if (!dragHandler && dragCandidate && scene->IsAlive(dragCandidate)) {
    Vec2 travel = point - pressPoint;
    if (std::hypot(travel.x, travel.y) >= kDragThreshold) {
      dragHandler = dragCandidate;
      dragHandler->OnBeginDrag({point, travel, pressObject, dragHandler->gameObject});
    }
  }
  if (dragHandler && scene->IsAlive(dragHandler)) {
    dragHandler->OnDrag({point, delta, pressObject, dragHandler->gameObject});
  }
}

void Engine::PointerUp(Vec2 point) {
  needsRedraw = true;
  PointerMove(point);
  pointerIsDown = false;
  const bool pressAlive = pressHandler && scene->IsAlive(pressHandler);
  if (pressAlive) pressHandler->OnPointerUp({point, {}, pressObject, nullptr});
  if (dragHandler) {
    if (scene->IsAlive(dragHandler)) {
      GameObject* dragged = dragHandler->gameObject;
      PointerEvent e{point, {}, pressObject, dragged};
      if (Component* drop = HandlerFor(HitTest(point), &Component::HandlesDrop)) drop->OnDrop(e);
      if (scene->IsAlive(dragHandler)) dragHandler->OnEndDrag(e);
    }
  } else if (pressAlive && !pressStray && HandlerFor(HitTest(point), &Component::HandlesClick) == pressHandler &&
             !pressHandler->gameObject->ShownSince(pressShownCounter)) {
    // A screen (or a button) that opened while the finger was down ignores that tap: it was meant
    // for what was there before.
    lastClickRect = pressHandler->gameObject->WorldRect();
    lastClickHandler = pressHandler;
    lastClickTime = clock.unscaledTime;
    pressHandler->OnPointerClick({point, {}, pressObject, nullptr});
  }
  pressHandler = dragHandler = dragCandidate = nullptr;
  pressObject = nullptr;
}

void Engine::Scroll(Vec2 point, Vec2 delta) {
  needsRedraw = true;
  if (Component* handler = HandlerFor(HitTest(point), &Component::HandlesScroll)) {
    handler->OnDrag({point, delta, nullptr, handler->gameObject});
  }
}

void Engine::TextTyped(std::string_view utf8) {
  needsRedraw = true;
  for (auto* input : scene->FindObjectsOfType<TextInput>()) {
    if (input->focused) input->OnTextInput(utf8);
  }
}

}  // namespace ash
