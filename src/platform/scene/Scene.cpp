// The scene: its components, the frame's phases, destruction and routines.
// Sections: components and activation, frame phases, destruction, routines, layout.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/io/Log.h"

namespace ash {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs float drift of summed fixed steps
}

Scene::Scene(Clock& sceneClock) : clock(sceneClock), root(std::make_unique<GameObject>("Root")) { root->scene = this; }

Scene::~Scene() {
  // Tear down with the usual calls, so behaviours can unsubscribe from static signals.
  while (root->ChildCount() > 0) DestroyNow(root->Child(root->ChildCount() - 1));
  for (auto& task : tasks) {
    if (task->handle) task->handle.destroy();
  }
}

// --- components and activation ---------------------------------------------------------------

void Scene::OnComponentAdded(Component* c) {
  // The sequence records the order of adding and breaks ties in Ordered. The component waits in
  // added until the next MergeAdded puts it into the registry.
  c->sequence = nextSequence++;
  added.push_back(c);
  if (!c->gameObject->ActiveInHierarchy()) return;
  // Inside a batch, waking is put off until EndBatch, so that a whole group can be built before
  // any Awake runs.
  if (batchDepth > 0) {
    pendingWake.push_back(c);
    return;
  }
  Wake(c);
  // Checked again because Awake may have deactivated the object.
  if (c->gameObject && c->gameObject->ActiveInHierarchy()) Enable(c);
}

// Lower execution order runs first, then earlier additions. Components with (order, sequence) of
// (0, 5), (0, 2) and (-10, 9) come out as 9, 2, 5.
std::vector<Component*> Scene::Ordered(std::vector<Component*> list) const {
  std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->sequence < b->sequence;
  });
  return list;
}

void Scene::Wake(Component* c) {
  // Awake runs once in a component's life; the flag is set before the call, so a nested activation
  // can't repeat it.
  if (c->awoken || c->destroyed) return;
  c->awoken = true;
  c->Awake();
}

void Scene::Enable(Component* c) {
  // enabledCalled pairs OnEnable with OnDisable: neither runs twice in a row, and repeated calls
  // do nothing.
  if (c->enabledCalled || !c->enabled || c->destroyed || !c->awoken) return;
  c->enabledCalled = true;
  // Start isn't run here but left for RunStarts; a component enabled again after its Start doesn't
  // get another one.
  if (!c->started) c->startPending = true;
  c->OnEnable();
}

void Scene::Disable(Component* c) {
  if (!c->enabledCalled) return;
  c->enabledCalled = false;
  c->OnDisable();
}

void Scene::CollectSubtree(GameObject* object, std::vector<Component*>& out) const {
  // An inactive object cuts off its whole branch, since nothing under it can be active.
  if (!object->activeSelf) return;
  for (const auto& c : object->components) out.push_back(c.get());
  for (const auto& child : object->children) CollectSubtree(child.get(), out);
}

void Scene::OnActivated(GameObject* object) {
  std::vector<Component*> list;
  CollectSubtree(object, list);
  if (batchDepth > 0) {
    pendingWake.insert(pendingWake.end(), list.begin(), list.end());
    return;
  }
  list = Ordered(std::move(list));
  // Two passes, so each Awake in the list comes before the first OnEnable and OnEnable can rely on
  // its neighbours being set up. Activity is checked again at every step because an earlier
  // callback may have hidden part of the subtree.
  for (auto* c : list) {
    if (c->gameObject->ActiveInHierarchy()) Wake(c);
  }
  for (auto* c : list) {
    if (c->gameObject->ActiveInHierarchy()) Enable(c);
  }
}

void Scene::OnDeactivated(GameObject* object) {
  // The object is already inactive; its subtree was active until now.
  std::vector<Component*> list;
  // The object's own components are taken directly: its activeSelf may already be false, and
  // CollectSubtree would then return nothing.
  for (const auto& c : object->components) list.push_back(c.get());
  for (const auto& child : object->children) CollectSubtree(child.get(), list);
  for (auto* c : Ordered(std::move(list))) {
    // Routines stop before OnDisable, so none outlives the deactivation.
    StopRoutinesOf(c);
    Disable(c);
  }
}

void Scene::BeginBatch() { ++batchDepth; }

void Scene::EndBatch() {
  // Batches nest and only the outermost end does the work; an end without a begin is ignored.
  if (batchDepth == 0 || --batchDepth > 0) return;
  auto list = std::move(pendingWake);
  pendingWake.clear();
  // Sorting by address only brings duplicates together, as an object added and then shown in one
  // batch is listed twice. Ordered then restores the proper order.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  list = Ordered(std::move(list));
  for (auto* c : list) {
    if (!c->destroyed && c->gameObject->ActiveInHierarchy()) Wake(c);
  }
  for (auto* c : list) {
    if (!c->destroyed && c->gameObject->ActiveInHierarchy()) Enable(c);
  }
}

// Each call gives the next number, starting from 0, so a caller has to keep its result to have a
// stable index.
int detail::NextKindIndex() {
  static int next = 0;
  return next++;
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  Scene* scene = GetScene();
  // On an inactive object only the flag changes; Enable reads it later, when the object is
  // activated.
  if (!scene || !gameObject->ActiveInHierarchy()) return;
  if (value) {
    scene->Wake(this);
    scene->Enable(this);
  } else {
    scene->Disable(this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyed && gameObject && gameObject->ActiveInHierarchy();
}

void Component::ReportMissing(std::string_view kind, std::string_view objectName, const GameObject* under,
                              bool objectFound) const {
  std::string text = "[Bind] " + std::string(KindName()) + ": ";
  // Tells apart the two causes: the object exists but lacks the component, or no object of that
  // name was found.
  if (objectFound) {
    text += "об'єкт '" + std::string(objectName) + "' не має компонента " + std::string(kind);
  } else {
    text += "не знайдено " + std::string(kind) + " '" + std::string(objectName) + "'";
  }
  text += under ? " (під '" + under->name + "')" : " (немає об'єкта, де шукати)";
  Log::Error(text);
}

Scene* Component::GetScene() const { return gameObject ? gameObject->GetScene() : nullptr; }

RoutineId Component::StartRoutine(Routine routine) {
  Scene* scene = GetScene();
  // A refused routine is destroyed with the parameter that owns it, without having run, and the
  // caller gets the invalid id 0.
  if (!scene || !IsActiveAndEnabled()) {
    Log::Warning(std::string("[Routine] Не можна запустити: об'єкт неактивний (") +
                 (gameObject ? gameObject->name : std::string("?")) + ")");
    return {};
  }
  return scene->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (Scene* scene = GetScene()) scene->StopRoutine(id);
}

void Component::StopAllRoutines() {
  if (Scene* scene = GetScene()) scene->StopRoutinesOf(this);
}

bool Component::IsRoutineRunning(RoutineId id) const {
  Scene* scene = GetScene();
  return scene && scene->IsRoutineRunning(id);
}

// --- frame phases -----------------------------------------------------------------------------

void Scene::MergeAdded() {
  if (added.empty()) return;
  auto fresh = std::move(added);
  added.clear();
  // Holes are closed only here, between passes, because erasing during a pass would shift the
  // indexes it uses. [A, null, C] with D added becomes [A, C, D] before sorting.
  if (registryHasHoles) {
    std::erase(registry, nullptr);
    registryHasHoles = false;
  }
  registry.insert(registry.end(), fresh.begin(), fresh.end());
  registry = Ordered(std::move(registry));
}

void Scene::RunStarts() {
  // Start may create objects whose Start is due in the same frame; a bound keeps a
  // self-replicating object from hanging the frame.
  for (int round = 0; round < 64; ++round) {
    MergeAdded();
    std::vector<Component*> due;
    for (auto* c : registry) {
      if (c && c->startPending && c->IsActiveAndEnabled() && c->enabledCalled) due.push_back(c);
    }
    if (due.empty()) return;
    for (auto* c : due) {
      // Checked again because a Start earlier in this round may have disabled or hidden this one.
      // It stays pending and runs once it is enabled again.
      if (c->destroyed || !c->startPending || !c->IsActiveAndEnabled()) continue;
      c->startPending = false;
      c->started = true;
      c->Start();
    }
  }
}

void Scene::RunUpdates() {
  MergeAdded();
  // The registry keeps its length during the pass: new components wait in added and removed ones
  // leave a null. The started check keeps Update from running before Start.
  for (size_t i = 0; i < registry.size(); ++i) {
    Component* c = registry[i];
    if (c && c->started && c->enabledCalled && !c->destroyed) c->Update();
  }
}

void Scene::RunLateUpdates() {
  MergeAdded();
  for (size_t i = 0; i < registry.size(); ++i) {
    Component* c = registry[i];
    if (c && c->started && c->enabledCalled && !c->destroyed) c->LateUpdate();
  }
}

void Scene::BroadcastPause(bool paused) {
  MergeAdded();
  for (size_t i = 0; i < registry.size(); ++i) {
    Component* c = registry[i];
    // Unlike Update, this needs only Awake and OnEnable, so a component still waiting for its
    // Start is told as well.
    if (c && c->awoken && c->enabledCalled && !c->destroyed) c->OnApplicationPause(paused);
  }
}

void Scene::BroadcastQuit() {
  MergeAdded();
  for (size_t i = 0; i < registry.size(); ++i) {
    Component* c = registry[i];
    if (c && c->awoken && c->enabledCalled && !c->destroyed) c->OnApplicationQuit();
  }
}

void Scene::EndFrame() {
  // Destruction callbacks may destroy more; keep going until nothing is pending.
  for (int round = 0; round < 64 && (!pendingDestroyObjects.empty() || !pendingDestroyComponents.empty()); ++round) {
    // The list is moved out first, so anything destroyed by the callbacks lands in a fresh list
    // for the next round. What is left after 64 rounds waits for the next EndFrame.
    auto objects = std::move(pendingDestroyObjects);
    pendingDestroyObjects.clear();
    // An object below another doomed object goes with it.
    std::vector<GameObject*> tops;
    for (auto* o : objects) {
      bool covered = false;
      // With a panel and its button both queued, only the panel is kept; deleting both separately
      // would touch the button after it was freed.
      for (const GameObject* p = o->parent; p; p = p->parent) {
        if (p->destroyPending) covered = true;
      }
      if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
    }
    DestroyNow(tops);

    // Taken after the objects are gone: Unregister has already removed their components from this
    // list, so those left belong to surviving objects.
    auto comps = std::move(pendingDestroyComponents);
    pendingDestroyComponents.clear();
    for (auto* c : comps) {
      GameObject* owner = c->gameObject;
      StopRoutinesOf(c);
      Disable(c);
      // Only a component that had its Awake gets OnDestroy. The flag is set before the call, so a
      // Destroy from inside it is ignored.
      if (c->awoken && !c->destroyed) {
        c->destroyed = true;
        c->OnDestroy();
      }
      c->destroyed = true;
      Unregister(c);
      // Erasing the owning pointer deletes the component, so it has to come after Unregister has
      // dropped the raw ones.
      std::erase_if(owner->components, [c](const auto& p) { return p.get() == c; });
    }
  }
  MergeAdded();
  CompactTasks();
  // Layout comes last, so that destroyed objects no longer take up room.
  ApplyLayouts();
}

// --- destruction ------------------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
  if (!object || object == root.get() || object->destroyPending) return;
  // From now on searches skip the object, but its components keep running until EndFrame deletes
  // it.
  object->destroyPending = true;
  pendingDestroyObjects.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed) return;
  // The destroyed flag is set only in EndFrame, so a second request is recognised by searching the
  // queue.
  if (std::find(pendingDestroyComponents.begin(), pendingDestroyComponents.end(), component) !=
      pendingDestroyComponents.end())
    return;
  pendingDestroyComponents.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || object == root.get()) return;
  DestroyNow(object);
}

void Scene::ClearForLoad() {
  std::vector<GameObject*> doomed;
  // Collected first because DestroyNow changes root's child list. The keep flag is read only on
  // direct children of the root.
  for (const auto& child : root->children) {
    if (!child->dontDestroyOnLoad) doomed.push_back(child.get());
  }
  for (auto* o : doomed) DestroyNow(o);
}

void Scene::Unregister(Component* c) {
  for (auto& slot : registry) {
    if (slot == c) {
      // The slot is emptied, not erased, so that a pass over the registry can go on when a
      // callback destroys something.
      slot = nullptr;
      registryHasHoles = true;
    }
  }
  std::erase(added, c);
  std::erase(pendingWake, c);
  std::erase(pendingDestroyComponents, c);
}

void Scene::Unregister(const std::vector<Component*>& components) {
  if (components.size() == 1) return Unregister(components.front());
  // The set lets each list be scanned once for the whole group instead of once per component.
  const std::unordered_set<const Component*> doomed(components.begin(), components.end());
  const auto isDoomed = [&doomed](const Component* c) { return doomed.contains(c); };
  for (auto& slot : registry) {
    if (slot && isDoomed(slot)) {
      slot = nullptr;
      registryHasHoles = true;
    }
  }
  std::erase_if(added, isDoomed);
  std::erase_if(pendingWake, isDoomed);
  std::erase_if(pendingDestroyComponents, isDoomed);
}

void Scene::CollectAll(const GameObject& object, std::vector<Component*>& out) {
  for (const auto& c : object.components) out.push_back(c.get());
  for (const auto& child : object.children) CollectAll(*child, out);
}

void Scene::DestroyNow(GameObject* object) { DestroyNow(std::vector<GameObject*>{object}); }

void Scene::DestroyNow(const std::vector<GameObject*>& objects) {
  if (objects.empty()) return;
  // Every component below, queued descendants included (the look-up helpers skip those).
  std::vector<Component*> all;
  for (GameObject* object : objects) {
    // Marked first, so searches made from the callbacks below no longer find the object.
    object->destroyPending = true;
    if (object->ActiveInHierarchy()) {
      // Switched off before OnDeactivated, so OnDisable already sees the object as inactive and
      // can't start routines on its components.
      object->activeSelf = false;
      OnDeactivated(object);
    }
    CollectAll(*object, all);
  }
  // OnDestroy for the whole group runs only after its routines have stopped, and while all its
  // objects still exist.
  for (auto* c : all) StopRoutinesOf(c);
  for (auto* c : all) {
    if (c->awoken && !c->destroyed) {
      c->destroyed = true;
      c->OnDestroy();
    }
    c->destroyed = true;
  }
  // The raw pointers have to go before the objects do, or the lists would point at freed
  // components.
  Unregister(all);
  for (GameObject* object : objects) {
    // Anything below that was queued for destruction goes now.
    std::erase_if(pendingDestroyObjects, [object](GameObject* o) { return o == object || object->IsAncestorOf(o); });
    auto owned = object->Detach();
    // owned is deleted here, with its children and components.
  }
}

// --- routines ---------------------------------------------------------------------------------

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_unique<Task>();
  task->id = RoutineId{nextRoutineId++};
  task->owner = owner;
  task->handle = routine.Release();
  // Tasks are held by pointer, so this reference survives growth of the list when the first step
  // starts further routines.
  Task& ref = *task;
  tasks.push_back(std::move(task));
  RoutineId id = ref.id;
  // The task is already listed, so it can be stopped from inside its own first step. A routine
  // that never waits is finished by the time its id is returned.
  StepTask(ref, true);
  return id;
}

bool Scene::Ready(RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameSeconds:
      // Ten steps of 0.1 add up to 0.9999999999999999; without the epsilon a one-second wait would
      // last a frame longer.
      return clock.time + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::RealSeconds:
      return clock.unscaledTime + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Until:
      return !wait.condition || wait.condition();
    case RoutineWait::Kind::Child:
      return false;
  }
  return false;
}

// Turns a duration into a moment on the matching clock: 1.5 seconds armed at time 12 ends at 13.5.
void Scene::Arm(RoutineWait& wait) const {
  if (wait.kind == RoutineWait::Kind::GameSeconds) wait.until = clock.time + wait.seconds;
  if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until = clock.unscaledTime + wait.seconds;
}

namespace {
// Follows the chain of awaited routines to the one that can be resumed; those above it wait for
// their child.
Routine::Handle Innermost(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}
// In a chain A, B, C the parent of C is B. The outermost routine has none and gives an empty
// handle.
Routine::Handle ParentOf(Routine::Handle rootHandle, Routine::Handle target) {
  for (Routine::Handle h = rootHandle; h.promise().child; h = h.promise().child) {
    if (h.promise().child == target) return h;
  }
  return {};
}
}  // namespace

// Runs one task until it reaches a wait that isn't over, finishes or is stopped. The loop resumes
// the innermost routine; a finished child hands over to its parent and a newly awaited child
// starts, both within the same call. The running flag turns away a nested step of the same task.
void Scene::StepTask(Task& task, bool first) {
  if (task.stopped || task.running || !task.handle) return;
  task.running = true;
  // While any step is running, CompactTasks does nothing, so task references up the call stack
  // stay valid.
  ++taskDepth;
  bool freshWait = first;  // a routine that has just started runs to its first wait at once
  while (!task.stopped) {
    Routine::Handle h = Innermost(task.handle);
    RoutineWait& wait = h.promise().wait;
    if (!freshWait && !Ready(wait)) break;
    freshWait = false;
    wait = RoutineWait{};
    h.resume();
    // The routine may have stopped itself, for example by hiding its own object. StopTask then
    // only marks it, as a coroutine can't be destroyed while it runs; the handle is freed at the
    // end.
    if (task.stopped) break;
    if (h.done()) {
      if (h.promise().failed) Log::Error("[Routine] Таймована процедура завершилася винятком.");
      if (h == task.handle) {
        task.stopped = true;
        break;
      }
      Routine::Handle parent = ParentOf(task.handle, h);
      // Unlinked before the destroy, or the parent's promise would destroy the same child again
      // later. The parent goes on even if the child ended with an exception.
      parent.promise().child = {};
      h.destroy();
      parent.promise().wait = RoutineWait{};  // the parent goes on in this frame
      continue;
    }
    Routine::Handle now = Innermost(task.handle);
    if (now != h) {
      freshWait = true;  // a child routine was awaited: run it up to its first wait now
      continue;
    }
    // Timed waits count from the moment the routine suspends, not from the next check.
    Arm(now.promise().wait);
    break;
  }
  --taskDepth;
  task.running = false;
  task.suspendedFrame = clock.frameCount;
  if (task.stopped && task.handle) {
    // Destroying the outermost frame also destroys the awaited chain, since each promise destroys
    // its child.
    task.handle.destroy();
    task.handle = {};
  }
}

void Scene::RunRoutines() {
  // A wait is first checked in the frame after the one it began in, so "next frame" means the
  // next frame even for a routine started or resumed earlier in this one (Start, Update, here).
  const size_t count = tasks.size();
  // Routines started during this pass lie beyond count and have already had their first step.
  // Indexes are used because the list may grow and move its storage.
  for (size_t i = 0; i < count && i < tasks.size(); ++i) {
    Task& task = *tasks[i];
    if (!task.stopped && task.suspendedFrame != clock.frameCount) StepTask(task, false);
  }
  CompactTasks();
}

void Scene::StopTask(Task& task) {
  task.stopped = true;
  // A running task is only marked here; StepTask frees its handle once control returns.
  if (!task.running && task.handle) {
    task.handle.destroy();
    task.handle = {};
  }
}

void Scene::StopRoutine(RoutineId id) {
  if (!id.Valid()) return;
  for (auto& task : tasks) {
    if (task->id == id) StopTask(*task);
  }
}

void Scene::StopRoutinesOf(const Component* owner) {
  for (auto& task : tasks) {
    if (task->owner == owner && !task->stopped) StopTask(*task);
  }
}

bool Scene::IsRoutineRunning(RoutineId id) const {
  if (!id.Valid()) return false;
  return std::any_of(tasks.begin(), tasks.end(), [id](const auto& t) { return t->id == id && !t->stopped; });
}

bool Scene::IsAlive(const Component* component) const {
  if (!component) return false;
  auto has = [component](const std::vector<Component*>& list) {
    return std::find(list.begin(), list.end(), component) != list.end();
  };
  // The pointer is compared by address first and read only when it is listed, so a component
  // already deleted can be asked about.
  return (has(registry) || has(added)) && !component->destroyed;
}

int Scene::RunningRoutineCount() const {
  return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->stopped; }));
}

void Scene::CompactTasks() {
  if (taskDepth > 0) return;
  std::erase_if(tasks, [](const auto& t) { return t->stopped && !t->running && !t->handle; });
}

// --- layout -----------------------------------------------------------------------------------

void Scene::FitPass(GameObject& object) {
  if (!object.activeSelf) return;
  // Children first, so that a parent fitting itself to its content sees their final sizes.
  for (const auto& child : object.children) FitPass(*child);
  for (const auto& c : object.components) {
    if (c->Enabled()) c->FitToContent();
  }
}

void Scene::ArrangePass(GameObject& object) {
  if (!object.activeSelf) return;
  // Parents first here: children are placed before they arrange their own. Running this after the
  // complete FitPass means positions are worked out from fitted sizes.
  for (const auto& c : object.components) {
    if (c->Enabled()) c->ArrangeChildren();
  }
  for (const auto& child : object.children) ArrangePass(*child);
}

void Scene::ApplyLayouts() {
  FitPass(*root);
  ArrangePass(*root);
}

}  // namespace ash
