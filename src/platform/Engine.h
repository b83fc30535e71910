#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"

namespace ash {

// A scene load in the background: the new scene's objects are built a piece a frame (each
// top-level object's own components, then each of its children), out of the current scene, and
// replace the current one only after allowSceneActivation is set, at the end of a frame (what is
// not built by then is built there).
struct SceneLoadOperation {
  std::string sceneName;
  bool allowSceneActivation = false;
  bool isDone = false;
  bool failed = false;  // done, but the scene could not be loaded: the old one stays
  [[nodiscard]] float Progress() const { return isDone ? 1.0f : 0.9f; }
};

// Runs the game: one scene, the clock, frames, pointer and key input, app pause and close.
// The window front-end and the headless runner both drive it.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Clock clock;
  Scene& GetScene() { return *scene; }

  // Replaces the scene's objects (except those kept across loads) with ui/scenes/<name>.json.
  // False (logged) when the file is missing or broken; the current scene then stays as it was.
  bool LoadScene(std::string_view sceneName);
  // Raised when a loaded scene is about to be replaced, while all its objects are still alive.
  static inline Signal<> OnSceneLeaving;
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view sceneName);
  [[nodiscard]] const std::string& ActiveSceneName() const { return scene->name; }
  // Runs after each scene's objects are built, before its first frame (the game adds its
  // per-scene wiring here).
  std::function<void(Scene&)> onSceneBuilt;
  // Static steps that run once, after the first scene's objects are created and before any Start.
  static void AddAfterFirstSceneLoad(std::function<void()> step);

  // One frame, with the given real frame time. Virtual runs pass VirtualStep().
  void Frame(float unscaledStep);
  void VirtualFrame() { Frame(VirtualStep()); }
  [[nodiscard]] float VirtualStep() const;

  void Pause(bool paused);
  [[nodiscard]] bool IsPaused() const { return paused; }
  // App close: every behaviour hears it once.
  void Quit();
  [[nodiscard]] bool HasQuit() const { return quit; }
  void RequestQuit() { quitRequested = true; }
  [[nodiscard]] bool QuitRequested() const { return quitRequested; }

  // The screen's shape changed (a rotation, a resized window, a page's safe insets): the canvas
  // takes the new height and insets; the tree lays itself out again at the next frame.
  void SetCanvasShape(const CanvasShape& shape);
  [[nodiscard]] CanvasShape GetCanvasShape() const { return {scene->canvas.h, scene->safeArea}; }

  // Pointer input in canvas coordinates.
  GameObject* HitTest(Vec2 point);
  // Whether a tap in the middle of the object would reach it now: shown, nothing over it (a
  // screen still fading in, a dialog) takes the tap, and it would not be the second tap of the
  // last click (below). The browser page's tests wait for this.
  bool TakesTap(const GameObject& target);
  void PointerDown(Vec2 point);
  void PointerMove(Vec2 point);
  void PointerUp(Vec2 point);
  void Scroll(Vec2 point, Vec2 delta);
  void TextTyped(std::string_view utf8);
  // A file dropped onto the window (the game sets what it does with it).
  std::function<void(const std::string& path)> onFileDropped;
  [[nodiscard]] bool Dragging() const { return dragHandler != nullptr; }
  [[nodiscard]] Vec2 PointerPosition() const { return pointer; }

  // Something changed that the window must draw (input, scene load); the renderer also
  // compares frames itself.
  bool needsRedraw = true;

 private:
  struct SceneBuild;
  void ActivatePendingLoad();
  // Puts a scene's built objects in place of the current scene's; false when it could not be read.
  bool Activate(SceneBuild& build);
  Component* HandlerFor(GameObject* object, bool (Component::*handles)() const) const;

  std::unique_ptr<Scene> scene;
  std::shared_ptr<SceneLoadOperation> pendingLoad;
  std::unique_ptr<SceneBuild> pendingBuild;  // the pending load's objects, built so far
  bool firstSceneLoaded = false;
  bool paused = false;
  bool quit = false;
  bool quitRequested = false;

  Vec2 pointer;
  bool pointerIsDown = false;
  Vec2 pressPoint;
  std::uint64_t pressShownCounter = 0;  // what had been shown when the press began
  GameObject* pressObject = nullptr;
  Component* pressHandler = nullptr;
  bool pressStray = false;  // the press is the quick second tap of a click that changed the screen
  Rect lastClickRect;       // the button the last click went to, where it was then
  const Component* lastClickHandler = nullptr;
  double lastClickTime = -1.0e9;
  Component* dragHandler = nullptr;
  Component* dragCandidate = nullptr;

  // A tap at `point` for `handler` soon after a click on another button there.
  [[nodiscard]] bool SecondTapOfLastClick(Vec2 point, const Component* handler) const;
};

}  // namespace ash
