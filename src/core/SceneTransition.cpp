#include "core/SceneTransition.h"

#include <algorithm>
#include <cmath>

#include "core/GameContext.h"
#include "core/GameNotifier.h"
#include "core/LocalText.h"
#include "core/Localization.h"
#include "platform/io/Assets.h"
#include "platform/io/Log.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Scene.h"

namespace ash {

void SceneTransition::Awake() {
  Bind(LoadingPercentage, "LoadingPercentage");
  // A scene a switch loads is drawn covered from its first frame, not only from its Start: that
  // frame would show it before its game is in (and draw all of it for nothing).
  if (shouldPlayOpeningAnimation) {
    if (auto* group = gameObject->GetComponent<FadeGroup>()) group->alpha = 1.0f;
  }
  componentAnimator = gameObject->GetComponent<AnimationPlayer>();
  if (componentAnimator) {
    clipEnd = componentAnimator->onClipEnd.Connect([this](const std::string& clip) {
      if (clip == "SceneClosing") OnAnimationOver();
      // The cover stops catching taps once the new scene is revealed.
      if (clip == "SceneOpening") {
        if (auto* group = gameObject->GetComponent<FadeGroup>()) group->blocksRaycasts = false;
      }
    });
  }
}

void SceneTransition::Start() {
  instance = this;
  if (shouldPlayOpeningAnimation && componentAnimator) {
    // The cover stays until the scene's game is loaded (a long save takes several frames), and
    // nothing beneath it takes a tap or a key meanwhile.
    if (auto* group = gameObject->GetComponent<FadeGroup>()) {
      group->blocksRaycasts = true;
      group->alpha = 1.0f;
    }
    if (!keyHold) keyHold = gameObject->AddComponent<Modal>();
    keyHold->SetEnabled(true);
    awaitingGame = true;
    RevealWhenLoaded();
  }
}

void SceneTransition::RevealWhenLoaded() {
  const GameContext* game = GameContext::Current;
  if (game && !game->IsGameLoaded()) {
    if (LoadingPercentage) LoadingPercentage->text = PercentText(game->LoadProgress());
    return;
  }
  awaitingGame = false;
  if (keyHold) keyHold->SetEnabled(false);
  componentAnimator->SetTrigger("SceneOpening");
}

void SceneTransition::OnDestroy() {
  clipEnd.Disconnect();
  if (instance == this) instance = nullptr;
}

std::string SceneTransition::PercentText(float progress) {
  return std::to_string(static_cast<int>(std::nearbyint(progress * 100.0f))) + "%";
}

void SceneTransition::Update() {
  if (awaitingGame) {
    RevealWhenLoaded();
    return;
  }
  // A scene that loads replaces this object; one that failed to load leaves it here to clean up.
  if (loadingSceneOperation && loadingSceneOperation->failed) LoadFailed(loadingSceneOperation->sceneName);
  if (LoadingPercentage) LoadingPercentage->text = PercentText(fakeProgress);
}

void SceneTransition::SwithToScene(const std::string& sceneName) {
  Engine* engine = Engine::Current();
  if (!instance || !engine) {
    Log::Warning("[SceneTransition] Немає переходу в сцені: " + sceneName);
    return;
  }
  // A second request while one is under way would start a second load; keep the first.
  if (instance->loadingSceneOperation) return;
  if (!Assets::Exists("ui/scenes/" + sceneName + ".json")) {
    Log::Error("[SceneTransition] Немає сцени: " + sceneName);
    GameNotifier::ShowMessage(LocalText::Of("_scene_load_failed"));
    return;
  }
  instance->loadingSceneOperation = engine->LoadSceneAsync(sceneName);
  if (OnSwitchStarted.HasSubscribers()) OnSwitchStarted.Raise(sceneName);
  if (auto* group = instance->gameObject->GetComponent<FadeGroup>()) group->blocksRaycasts = true;
  if (instance->componentAnimator) {
    instance->componentAnimator->SetTrigger("SceneClosing");
  } else {
    instance->OnAnimationOver();
  }
}

void SceneTransition::OnAnimationOver() {
  shouldPlayOpeningAnimation = true;
  StartRoutine(FakeLoadingAndActivate(kFakeLoadingSeconds));
}

Routine SceneTransition::FakeLoadingAndActivate(float duration) {
  float timer = 0.0f;
  while (timer < duration) {
    timer += Time::DeltaTime();
    fakeProgress = std::clamp(timer / duration, 0.0f, 1.0f);
    co_await NextFrame();
  }
  fakeProgress = 1.0f;
  co_await WaitSeconds(0.1f);
  if (loadingSceneOperation) loadingSceneOperation->allowSceneActivation = true;
}

void SceneTransition::LoadFailed(const std::string& sceneName) {
  Log::Error("[SceneTransition] Сцену не завантажено, гра лишається тут: " + sceneName);
  loadingSceneOperation.reset();
  fakeProgress = 0.0f;
  if (auto* group = gameObject->GetComponent<FadeGroup>()) group->blocksRaycasts = false;
  if (componentAnimator) componentAnimator->SetTrigger("SceneOpening");
  GameNotifier::ShowMessage(LocalText::Of("_scene_load_failed"));
}

void SceneSwitcher::Configure(const LayoutNode& node) { sceneName = layout::String(node, "scene"); }

void SceneSwitcher::Awake() {
  if (auto* button = gameObject->GetComponent<Button>()) {
    click = button->onClick.Connect([this] { SwitchScene(sceneName); });
  }
}

void SceneSwitcher::SwitchScene(const std::string& sceneName) {
  Log::Info("[SceneSwitcher] Перехід до сцени: " + sceneName);
  SceneTransition::SwithToScene(sceneName);
}

}  // namespace ash
