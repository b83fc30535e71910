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

namespace {

bool SameItem(const DrawnItem& a, const DrawnItem& b) {
  return a.object == b.object && a.hash == b.hash && a.ordinal == b.ordinal && SameRect(a.bounds, b.bounds);
}

}  // namespace

void Renderer::Impl::TakeUnder() {
  under.takeAt = -1;
  SDL_Surface* target = canvas.get();
  // Nothing drawn yet where the background is still to come: no copy to keep.
  if (pendingClear) return;
  SDL_Surface* copy = under.pixels.get();
  if (!copy || copy->w != target->w || copy->h != target->h || copy->format->format != target->format->format) {
    under.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format));
    copy = under.pixels.get();
    if (!copy) return;
  }
  Raster::Copy(copy, target, {0, 0, target->w, target->h}, 0, 0);
}

void Renderer::Impl::Draw(bool all) {
  scene.ApplyLayouts();
  if (!EnsureSurfaces()) return;
  SDL_Surface* target = canvas.get();
  const SDL_Rect full{0, 0, target->w, target->h};
  std::vector<DrawnItem> now = Collect();
  damage.clear();
  const bool fresh =
      all || !drawn || surfaceNew || shownGeneration != SpritePainter::Generation() || !Diff(shown, now, damage);
  bool whole = fresh;
  if (!whole) {
    MergeDamage(damage, full);
    whole = damage.size() == 1 && SameRect(damage.front(), full);
  }
  treeOccluder = occluder;
  // The items before the first one that changed since the last frame.
  size_t same = 0;
  while (!fresh && same < shown.size() && same < now.size() && SameItem(shown[same], now[same])) ++same;
  const bool useUnder = !fresh && under.pixels && same >= under.items && under.occluder == treeOccluder &&
                        under.pixels->w == target->w && under.pixels->h == target->h;
  if (!useUnder) under.Drop();
  if (whole) {
    damage.assign(1, full);
    warmScanDue = true;  // a new screen: it may use sizes not seen yet
  }
  if (useUnder) {
    for (const SDL_Rect& area : damage) {
      SDL_SetClipRect(target, &area);
      Raster::Copy(target, under.pixels.get(), area, area.x, area.y);
      pendingClear = false;
      DrawArea(area, std::max(OccluderOf(now, area), under.from));
    }
  } else if (whole) {
    // A see-through layer over the whole canvas changed again (a fade): what is beneath is kept
    // for the frames that follow.
    const bool layer = !fresh && same > 0 && same < now.size() && SameRect(now[same].bounds, full) &&
                       !SameRect(Intersect(now[same].opaque, full), full) && OccluderOf(now, full) < now[same].ordinal;
    if (layer && under.changing == now[same].object) {
      under.takeAt = now[same].ordinal;
      under.items = same;
      under.from = now[same - 1].ordinal + 1;
      under.occluder = treeOccluder;
    }
    under.changing = layer ? now[same].object : nullptr;
    // The background is filled only if no full-screen panel is going to hide it.
    pendingClear = true;
    DrawArea(full, OccluderOf(now, full));
    if (pendingClear) Raster::FillRect(target, full, kBackground);
    if (under.takeAt >= 0 || !under.pixels) under.Drop();  // not reached, or not taken
  } else {
    under.changing = nullptr;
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
    impl->Draw(false);
  } catch (const std::exception& e) {
    impl->drawn = false;  // whatever was half drawn is drawn again in full
    Log::Error(std::string("[Render] Помилка малювання: ") + e.what());
  }
}

void Renderer::RenderAll() {
  try {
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
