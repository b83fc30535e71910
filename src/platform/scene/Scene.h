#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/CanvasShape.h"
#include "platform/scene/Clock.h"
#include "platform/scene/GameObject.h"

namespace ash {

// The object tree and everything that drives it: life-cycle calls, timed routines and
// end-of-frame destruction. Loading another scene replaces the root's children except those
// marked dontDestroyOnLoad.
class Scene {
 public:
  explicit Scene(Clock& clock);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;
  // The canvas's height and safe insets follow the screen (Engine::SetCanvasShape).
  Rect canvas{0, 0, kCanvasWidth, kMinSafeHeight};
  Insets safeArea;
  // The canvas less the safe insets: where what takes a tap must stay.
  [[nodiscard]] Rect SafeRect() const {
    return {canvas.x + safeArea.left, canvas.y + safeArea.top, canvas.w - safeArea.left - safeArea.right,
            canvas.h - safeArea.top - safeArea.bottom};
  }

  [[nodiscard]] GameObject& Root() { return *root; }
  [[nodiscard]] const GameObject& Root() const { return *root; }
  [[nodiscard]] Clock& GetClock() { return clock; }

  // While a batch is open, new objects are not woken; closing the outermost batch runs every
  // pending Awake (in execution order) before any OnEnable/Start, so a whole layout is created
  // before any of it starts.
  void BeginBatch();
  void EndBatch();

  // Destruction takes effect at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  // Destroys every root child not marked dontDestroyOnLoad, at once.
  void ClearForLoad();

  // One frame's phases, in order.
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunLateUpdates();
  void EndFrame();  // destroys what was marked, applies layout groups
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  [[nodiscard]] bool IsRoutineRunning(RoutineId id) const;
  [[nodiscard]] int RunningRoutineCount() const;
  // Whether a component is still part of this scene (for code that held on to a pointer).
  [[nodiscard]] bool IsAlive(const Component* component) const;

  [[nodiscard]] GameObject* Find(std::string_view path) const { return root->Find(path); }
  template <typename T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& child : root->Children()) {
      if (child->IsDestroyed()) continue;
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& child : root->Children()) {
      if (child->IsDestroyed()) continue;
      auto part = child->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // Runs the layout groups so that rectangles are current (hit tests, dumps, drawing).
  void ApplyLayouts();

  // Hooks for the object tree (called by GameObject).
  void OnComponentAdded(Component* component);
  void OnActivated(GameObject* object);
  void OnDeactivated(GameObject* object);

 private:
  struct Task {
    RoutineId id;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;
    std::int64_t suspendedFrame = -1;  // the frame of the last suspension
  };
  void Wake(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  void CollectSubtree(GameObject* object, std::vector<Component*>& out) const;
  void DestroyNow(GameObject* object);
  // Several at once: the component lists are swept once for all of them, not once each.
  void DestroyNow(const std::vector<GameObject*>& objects);
  static void CollectAll(const GameObject& object, std::vector<Component*>& out);
  void Unregister(Component* c);
  void Unregister(const std::vector<Component*>& components);
  void StepTask(Task& task, bool first);
  bool Ready(RoutineWait& wait) const;
  void Arm(RoutineWait& wait) const;
  void CompactTasks();
  std::vector<Component*> Ordered(std::vector<Component*> list) const;

  friend class Component;
  friend class GameObject;

  Clock& clock;
  std::unique_ptr<GameObject> root;
  void MergeAdded();
  void FitPass(GameObject& object);
  void ArrangePass(GameObject& object);
  void StopTask(Task& task);

  std::vector<Component*> registry;  // every component of the tree, in (order, creation) order
  std::vector<Component*> added;     // joins the registry between phases, so iteration stays stable
  bool registryHasHoles = false;
  std::uint64_t nextSequence = 1;
  int batchDepth = 0;
  std::vector<Component*> pendingWake;
  std::vector<GameObject*> pendingDestroyObjects;
  std::vector<Component*> pendingDestroyComponents;
  std::vector<std::unique_ptr<Task>> tasks;
  std::uint64_t nextRoutineId = 1;
  int taskDepth = 0;
};

}  // namespace ash
