// The frame: what to redraw and in what order, and the renderer's public calls.
#include "platform/render/RendererImpl.h"

namespace ash {

using namespace render;  // the renderer's own helpers, RendererImpl.h

Renderer::Renderer(Scene& scene) : impl(std::make_unique<Impl>(scene, std::nullopt)) {}
Renderer::Renderer(Scene& scene, FontFiles fonts) : impl(std::make_unique<Impl>(scene, std::move(fonts))) {}
Renderer::~Renderer() = default;

// --- the frame ------------------------------------------------------------------------------

void Renderer::Impl::DrawArea(const SDL_Rect& area, long from) {
  SDL_Surface* target = canvas.get();
  const Rect origin{0, 0, scene.canvas.w, scene.canvas.h};
  SDL_SetClipRect(target, &area);
  occluder = std::max(treeOccluder, from);
  if (from >= 0) pendingClear = false;  // nothing of the background shows here
  ordinal = 0;
  for (const auto& child : scene.Root().Children()) DrawTree(*child, origin, 1.0f, area);
  SDL_SetClipRect(target, nullptr);
}

void Renderer::Impl::Draw(bool all) {
  scene.ApplyLayouts();
  if (!EnsureSurfaces()) return;
  SDL_Surface* target = canvas.get();
  const SDL_Rect full{0, 0, target->w, target->h};
  std::vector<DrawnItem> now = Collect();
  damage.clear();
  bool whole =
      all || !drawn || surfaceNew || shownGeneration != SpritePainter::Generation() || !Diff(shown, now, damage);
  if (!whole) {
    MergeDamage(damage, full);
    whole = damage.size() == 1 && SameRect(damage.front(), full);
  }
  treeOccluder = occluder;
  if (whole) {
    warmScanDue = true;  // a new screen: it may use sizes not seen yet
    // The background is filled only if no full-screen panel is going to hide it.
    damage.assign(1, full);
    pendingClear = true;
    DrawArea(full, OccluderOf(now, full));
    if (pendingClear) Raster::FillRect(target, full, kBackground);
  } else {
    for (const SDL_Rect& area : damage) {
      const long from = OccluderOf(now, area);
      SDL_SetClipRect(target, &area);
      if (from < 0) Raster::FillRect(target, area, kBackground);
      pendingClear = false;
      DrawArea(area, from);
    }
  }
  occluder = treeOccluder;
  pendingClear = false;
  shown = std::move(now);
  shownGeneration = SpritePainter::Generation();
  surfaceNew = false;
  drawn = true;
}

// --- public ---------------------------------------------------------------------------------

void Renderer::Render() {
  try {
    // A screen about to show was made ready instead: it is drawn at the next Render.
    if (impl->PaintAhead()) {
      impl->damage.clear();
      return;
    }
    impl->Draw(false);
  } catch (const std::exception& e) {
    impl->drawn = false;  // whatever was half drawn is drawn again in full
    Log::Error(std::string("[Render] Помилка малювання: ") + e.what());
  }
}

void Renderer::RenderAll() {
  try {
    impl->PaintAhead();
    impl->Draw(true);
  } catch (const std::exception& e) {
    impl->drawn = false;
    Log::Error(std::string("[Render] Помилка малювання: ") + e.what());
  }
}

const std::vector<SDL_Rect>& Renderer::Damage() const { return impl->damage; }

void Renderer::SetPixelScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0.0f) scale = 1.0f;
  if (scale == impl->scale) return;
  impl->scale = scale;
  impl->drawn = false;  // a surface of the new size, drawn whole
}

float Renderer::PixelScale() const { return impl->scale; }

void Renderer::DrawInto(SDL_Surface* pixels, bool renewed) {
  impl->into = pixels;
  impl->intoRenewed = impl->intoRenewed || renewed;
}

void Renderer::SetRedFirst(bool redFirst) {
  if (redFirst == impl->redFirst) return;
  impl->redFirst = redFirst;
  impl->sprites.Clear();  // kept in the old order
  impl->glyphs.Clear();
  impl->drawn = false;
}

bool Renderer::Prepare(double seconds) {
  try {
    return impl->Prepare(seconds);
  } catch (const std::exception& e) {
    Log::Error(std::string("[Render] Помилка підготовки шрифтів: ") + e.what());
    impl->warmQueue.clear();
    return false;
  }
}

SDL_Surface* Renderer::Surface() const { return impl->canvas.get(); }

std::uint64_t Renderer::FrameSignature() const { return impl->Signature(); }

bool Renderer::NeedsRedraw() const {
  if (!impl->drawn || impl->shownGeneration != SpritePainter::Generation()) return true;
  const std::vector<DrawnItem> now = impl->Collect();
  if (now.size() != impl->shown.size()) return true;
  for (size_t i = 0; i < now.size(); ++i) {
    const DrawnItem &a = now[i], &b = impl->shown[i];
    if (a.object != b.object || a.hash != b.hash || !SameRect(a.bounds, b.bounds)) return true;
  }
  return false;
}

bool Renderer::HasFont() { return impl->LoadFonts(); }

Renderer::CacheSizes Renderer::Caches() const {
  return {impl->glyphs.Size(),  impl->glyphs.Bytes(),  impl->layouts.Size(),
          impl->sprites.Size(), impl->sprites.Bytes(), impl->fonts.Size()};
}

}  // namespace ash
