#include "labx/LabXComponents.h"

#include "labx/LabShopItemUI.h"
#include "labx/LabXManager.h"
#include "labx/LabXUIController.h"
#include "labx/TrackEntryUI.h"
#include "platform/render/Pen.h"
#include "platform/render/SpritePainter.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

// The lab document that the results shop prices in: a sheet with a folded corner and lines of
// text, so that it never reads as money.
void PaintDocument(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint);
  p.Fill({p.Poly({{0.20f, 0.06f}, {0.64f, 0.06f}, {0.82f, 0.24f}, {0.82f, 0.94f}, {0.20f, 0.94f}})});
  p.Shade({p.Poly({{0.64f, 0.06f}, {0.64f, 0.24f}, {0.82f, 0.24f}}), p.Box(0.30f, 0.38f, 0.72f, 0.44f),
           p.Box(0.30f, 0.54f, 0.72f, 0.60f), p.Box(0.30f, 0.70f, 0.60f, 0.76f)});
}

}  // namespace

void LabXOpenButton::Awake() {
  auto* button = gameObject->GetComponent<Button>();
  if (!button) return;
  click = button->onClick.Connect([] {
    if (LabXManager::Instance) LabXManager::Instance->OpenEntryUI();
  });
}

void RegisterLabXComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentFactory::Register<LabXManager>();
  ComponentFactory::Register<LabXUIController>();
  ComponentFactory::Register<LabShopItemUI>();
  ComponentFactory::Register<TrackEntryUI>();
  ComponentFactory::Register<LabXOpenButton>();
  SpritePainter::Register("labx_document", PaintDocument);
}

}  // namespace ash
