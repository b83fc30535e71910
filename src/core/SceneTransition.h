#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Signal.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

namespace ash {

// Covers a scene change: a closing animation, a timed loading percentage, then the new scene,
// which reveals itself with an opening animation. Finds "LoadingPercentage" below it and the
// animation player on its own object.
class SceneTransition : public Component {
  ASH_COMPONENT(SceneTransition)
 public:
  static inline SceneTransition* instance = nullptr;
  static inline bool shouldPlayOpeningAnimation = false;
  // Raised when a switch to the scene starts, with its name (the game reads its save ahead).
  static inline Signal<const std::string&> OnSwitchStarted;
  static constexpr float kFakeLoadingSeconds = 1.5f;

  Label* LoadingPercentage = nullptr;
  AnimationPlayer* componentAnimator = nullptr;
  std::shared_ptr<SceneLoadOperation> loadingSceneOperation;
  float fakeProgress = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void SwithToScene(const std::string& sceneName);
  void OnAnimationOver();
  Routine FakeLoadingAndActivate(float duration);
  // The switch could not happen: the cover is lifted and the player told, and a later switch
  // may start.
  void LoadFailed(const std::string& sceneName);
  // The read-out of a progress: a percentage rounded half to even, then "%".
  static std::string PercentText(float progress);

 private:
  // Shows the load's progress until the scene's game is loaded, then opens.
  void RevealWhenLoaded();
  Connection clipEnd;
  Modal* keyHold = nullptr;  // holds the keys while the cover waits for the game
  bool awaitingGame = false;
};

// The button-facing entry: "SceneSwitcher": {"scene": "GameScene"} on a button object.
class SceneSwitcher : public Component {
  ASH_COMPONENT(SceneSwitcher)
 public:
  std::string sceneName;
  void Configure(const LayoutNode& node);
  void Awake() override;
  static void SwitchScene(const std::string& sceneName);

 private:
  Connection click;
};

}  // namespace ash
