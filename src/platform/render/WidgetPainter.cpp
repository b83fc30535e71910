// Drawing the tree: each widget and picture, clipped, faded and tinted; and screens made ready
// ahead of their first frame.
// Sections: the widgets, screens made ready ahead.
#include "platform/render/RendererImpl.h"

#include <utility>

namespace ash {

using namespace render;  // the renderer's own helpers, RendererImpl.h

// --- the widgets ------------------------------------------------------------------------------

namespace {

// The look of the widgets that have no picture of their own.
constexpr Color kText{0xE8 / 255.0f, 0xE4 / 255.0f, 0xDA / 255.0f, 1};
constexpr Color kAccent{0xD9 / 255.0f, 0xA4 / 255.0f, 0x41 / 255.0f, 1};
constexpr Color kBoxFill{0x16 / 255.0f, 0x1B / 255.0f, 0x20 / 255.0f, 1};
constexpr Color kBoxEdge{0x5A / 255.0f, 0x65 / 255.0f, 0x70 / 255.0f, 1};
constexpr Color kTrack{0x2A / 255.0f, 0x32 / 255.0f, 0x3A / 255.0f, 1};
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOutlineWidth = 3.0f;
constexpr int kMaxScratchSide = 4096;
// Pictures larger than this are cut into tiles, each painted once when it first shows: a map
// zoomed in is many times the screen, and only the tiles on screen are ever painted or kept.
constexpr long long kMaxWholeSpritePixels = 1'000'000;
constexpr int kSpriteTile = 512;

}  // namespace

bool Renderer::Impl::EnsureSurfaces() {
  const SDL_Rect size = PixelCanvas();
  const int w = size.w, h = size.h;
  const Uint32 format = redFirst ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
  // The window's own pixels, when they have the frame's size and byte order, are drawn into as
  // they are: no second copy of the frame. Only where the fourth byte is not shown (a window with
  // alpha would show the canvas's), as it keeps the canvas's alpha.
  const bool fits = into && into->pixels && into->w == w && into->h == h && into->format->BytesPerPixel == 4 &&
                    into->format->Amask == 0 && into->format->Gmask == 0xFF00u &&
                    into->format->Rmask == (redFirst ? 0xFFu : 0xFF0000u) &&
                    into->format->Bmask == (redFirst ? 0xFF0000u : 0xFFu);
  const bool viewing = canvas && (canvas->flags & SDL_PREALLOC) != 0;
  if (fits && (intoRenewed || !viewing || canvas->pixels != into->pixels || canvas->pitch != into->pitch ||
               canvas->w != w || canvas->h != h || canvas->format->format != format)) {
    canvas.reset(SDL_CreateRGBSurfaceWithFormatFrom(into->pixels, w, h, 32, into->pitch, format));
    surfaceNew = true;
    intoRenewed = false;
    if (!canvas) {
      Log::Error(std::string("[Render] Не вдалося створити поверхню: ") + SDL_GetError());
      return false;
    }
  } else if (!fits && (!canvas || viewing || canvas->w != w || canvas->h != h || canvas->format->format != format)) {
    canvas.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    surfaceNew = true;
    if (!canvas) {
      Log::Error(std::string("[Render] Не вдалося створити поверхню: ") + SDL_GetError());
      return false;
    }
  }
  return true;
}

SDL_Surface* Renderer::Impl::InCanvasOrder(SDL_Surface* made) const {
  if (!made || !redFirst) return made;
  SDL_Surface* turned = SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_ABGR8888, 0);
  if (turned) SDL_SetSurfaceBlendMode(turned, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(made);
  return turned;
}

void Renderer::Impl::PaintSprite(const std::string& name, SDL_Surface* target, const SDL_Rect& rect,
                                 const Color& tint) {
  if (SpritePainter::Paint(name, target, rect, tint)) return;
  // Never blank: the unknown name's first letter on the box, dark or light against it.
  const float side = static_cast<float>(std::min(rect.w, rect.h));
  const float light = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
  const Color ink = light > 0.55f ? Color{0.08f, 0.09f, 0.1f, 1} : Color{0.96f, 0.95f, 0.92f, 1};
  if (SDL_Surface* letter = Glyph(FirstCodePoint(name), PixelSize(side * 0.6f), true, ink)) {
    SDL_SetSurfaceAlphaMod(letter, 255);
    SDL_Rect at{rect.x + (rect.w - letter->w) / 2, rect.y + (rect.h - letter->h) / 2, letter->w, letter->h};
    SDL_BlitSurface(letter, nullptr, target, &at);
  }
}

SDL_Surface* Renderer::Impl::PaintedSprite(const std::string& name, int w, int h, const Color& tint,
                                           const SDL_Rect& part) {
  std::string key = name;
  key += '\x1F';
  key += std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(part.x) + "," + std::to_string(part.y) +
         ":" + std::to_string(Raster::Pack(tint)) + ":" + std::to_string(SpritePainter::Generation());
  if (SurfacePtr* found = sprites.Find(key)) return found->get();
  SDL_Surface* surface = Raster::CreateSurface(part.w, part.h);
  if (!surface) return nullptr;
  const SDL_Rect whole{0, 0, part.w, part.h};
  SDL_FillRect(surface, &whole, 0);
  PaintSprite(name, surface, {-part.x, -part.y, w, h}, tint);  // painters draw ARGB
  ++made;
  surface = InCanvasOrder(surface);
  if (!surface) return nullptr;
  const size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(part.h) + key.size() + 64;
  return sprites.Insert(key, SurfacePtr(surface), bytes).get();
}

void Renderer::Impl::DrawSprite(const std::string& name, const SDL_Rect& box, const Color& tint, float alpha,
                                const Raster::Mask& mask) {
  const SDL_Rect area = Intersect(box, Clip());
  if (Empty(area)) return;
  // Small pictures are kept whole; large ones as tiles, of which only those on screen are made.
  const int tile = Area(box) <= kMaxWholeSpritePixels ? std::max(box.w, box.h) : kSpriteTile;
  // An opaque picture shown at full strength covers what is under it: its pixels are copied.
  const bool solid = !mask && alpha >= 1.0f && tint.a >= 1.0f && SpritePainter::IsOpaque(name);
  bool painted = true;
  for (int ty = (area.y - box.y) / tile; ty * tile < area.y + area.h - box.y; ++ty) {
    for (int tx = (area.x - box.x) / tile; tx * tile < area.x + area.w - box.x; ++tx) {
      const SDL_Rect part{tx * tile, ty * tile, std::min(tile, box.w - tx * tile), std::min(tile, box.h - ty * tile)};
      SDL_Surface* picture = PaintedSprite(name, box.w, box.h, tint, part);
      if (!picture) {
        painted = false;
        continue;
      }
      const SDL_Rect whole{0, 0, part.w, part.h};
      if (solid) {
        Raster::Copy(canvas.get(), picture, whole, box.x + part.x, box.y + part.y);
      } else {
        Raster::Blend(canvas.get(), picture, whole, box.x + part.x, box.y + part.y, alpha, mask);
      }
    }
  }
  if (painted) return;
  // Out of memory for the picture: paint what shows straight into a scratch surface.
  if (area.w > kMaxScratchSide || area.h > kMaxScratchSide) return;
  if (!scratch || scratch->w < area.w || scratch->h < area.h) {
    const int sw = std::max(area.w, scratch ? scratch->w : 0), sh = std::max(area.h, scratch ? scratch->h : 0);
    scratch.reset(Raster::CreateSurface(sw, sh));
    if (!scratch) return;
  }
  const SDL_Rect local{0, 0, area.w, area.h};
  SDL_SetClipRect(scratch.get(), &local);
  SDL_FillRect(scratch.get(), &local, 0);
  PaintSprite(name, scratch.get(), {box.x - area.x, box.y - area.y, box.w, box.h}, tint);
  Raster::Blend(canvas.get(), scratch.get(), local, area.x, area.y, alpha, mask);
}

void Renderer::Impl::DrawImage(const Image& image, const Rect& r, float alpha, const Color& tint) {
  const SDL_Rect pixels = ToPixels(r);
  if (Empty(pixels)) return;
  const SDL_Rect outer = Clip();
  const float fill = std::isnan(image.fillAmount) ? 0.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
  Raster::Mask mask;
  SDL_Rect clip = outer;
  switch (image.fillMethod) {
    case FillMethod::None:
      break;
    case FillMethod::Horizontal: {
      const int x1 = static_cast<int>(std::lround(r.x + r.w * fill));
      clip = Intersect(outer, {pixels.x, pixels.y, x1 - pixels.x, pixels.h});
      break;
    }
    case FillMethod::Vertical: {
      const int y0 = static_cast<int>(std::lround(r.y + r.h * (1.0f - fill)));
      clip = Intersect(outer, {pixels.x, y0, pixels.w, pixels.y + pixels.h - y0});
      break;
    }
    case FillMethod::Radial:
      if (fill <= 0.0f) clip = {0, 0, 0, 0};
      if (fill > 0.0f && fill < 1.0f) {
        // Clockwise from the top, with a soft pixel at both straight edges.
        const Vec2 c = r.Center();
        const float end = fill * 2 * kPi;
        mask = [c, end](float x, float y) {
          const float dx = x - c.x, dy = y - c.y;
          float a = std::atan2(dx, -dy);
          if (a < 0) a += 2 * kPi;
          const float d = std::hypot(dx, dy);
          return std::clamp((end - a) * d + 0.5f, 0.0f, 1.0f) * std::clamp(a * d + 0.5f, 0.0f, 1.0f);
        };
      }
      break;
  }
  if (!Empty(clip)) {
    SetClip(clip);
    const Color base = Multiply(image.color, tint);
    if (!image.sprite.empty()) {
      DrawSprite(image.sprite, pixels, Multiply(image.spriteTint, base), alpha, mask);
    } else if (image.cornerRadius > 0.0f || mask) {
      Raster::FillRoundedRect(canvas.get(), r, image.cornerRadius * scale, Faded(base, alpha), mask);
    } else {
      Raster::FillRect(canvas.get(), pixels, Faded(base, alpha));
    }
    SetClip(outer);
  }
  if (image.outline.a > 0.0f) {
    Raster::StrokeRoundedRect(canvas.get(), r, image.cornerRadius * scale, kOutlineWidth * scale,
                              Faded(image.outline, alpha));
  }
}

void Renderer::Impl::DrawToggle(const Toggle& toggle, const GameObject& object, const Rect& r, float alpha) {
  const float side = std::min(r.w, r.h);
  if (side <= 0) return;
  if (!toggle.IsClickable()) alpha *= kDisabledDim;
  const Rect box{r.x, r.y + (r.h - side) * 0.5f, side, side};
  if (!EnabledComponent<Image>(object)) {
    Raster::FillRoundedRect(canvas.get(), box, side * 0.16f, Faded(kBoxFill, alpha));
    Raster::StrokeRoundedRect(canvas.get(), box, side * 0.16f, std::max(2.0f, side * 0.07f), Faded(kBoxEdge, alpha));
  }
  if (!toggle.isOn || object.FindChild("Checkmark")) return;
  auto at = [&](float u, float v) { return Vec2{box.x + u * side, box.y + v * side}; };
  const float t = side * 0.13f;
  Raster::FillPath(canvas.get(),
                   {Raster::Bar(at(0.24f, 0.52f), at(0.43f, 0.71f), t),
                    Raster::Bar(at(0.43f, 0.71f), at(0.78f, 0.31f), t), Raster::Circle(at(0.43f, 0.71f), t * 0.5f)},
                   Faded(kAccent, alpha));
}

void Renderer::Impl::DrawSlider(const Slider& slider, const Rect& r, float alpha) {
  if (r.w <= 0 || r.h <= 0) return;
  if (!slider.interactable) alpha *= kDisabledDim;
  const float value = std::isnan(slider.NormalizedValue()) ? 0.0f : std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
  const float trackHeight = std::max(4.0f, r.h * 0.25f);
  const Rect track{r.x, r.y + (r.h - trackHeight) * 0.5f, r.w, trackHeight};
  Raster::FillRoundedRect(canvas.get(), track, trackHeight * 0.5f, Faded(kTrack, alpha));
  // The handle sits where a tap sets the value (the slider maps the whole width).
  const float hx = r.x + value * r.w;
  if (value > 0)
    Raster::FillRoundedRect(canvas.get(), {track.x, track.y, hx - track.x, trackHeight}, trackHeight * 0.5f,
                            Faded(kAccent, alpha));
  Raster::FillPath(canvas.get(), {Raster::Circle({hx, r.y + r.h * 0.5f}, std::min(r.h, r.w) * 0.45f)},
                   Faded(kText, alpha));
}

void Renderer::Impl::DrawTextInput(const TextInput& input, const GameObject& object, const Rect& r, float alpha) {
  if (r.w <= 0 || r.h <= 0) return;
  if (!input.interactable) alpha *= kDisabledDim;
  if (!EnabledComponent<Image>(object)) {
    const float radius = std::min(12.0f * scale, r.h * 0.25f);
    Raster::FillRoundedRect(canvas.get(), r, radius, Faded(kBoxFill, alpha));
    Raster::StrokeRoundedRect(canvas.get(), r, radius, 2.0f * scale, Faded(input.focused ? kAccent : kBoxEdge, alpha));
  }
  const float pad = std::min(16.0f * scale, r.w * 0.1f);
  const Rect inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
  const bool showPlaceholder = input.text.empty();
  TextStyle style;
  style.text = showPlaceholder ? std::string_view(input.placeholder) : std::string_view(input.text);
  style.color = showPlaceholder ? kText.WithAlpha(0.45f) : kText;
  style.size = std::clamp(r.h * 0.5f, 12.0f * scale, 48.0f * scale);
  style.wrap = false;
  style.rich = false;
  const float caretWidth = 3.0f * scale;
  float textWidth = 0, shift = 0;
  if (const TextLayout* layout = Layout(style, static_cast<int>(inner.w)); layout && !layout->lines.empty()) {
    textWidth = showPlaceholder ? 0.0f : static_cast<float>(layout->lines.front().width);
  }
  // While typing, the end of a long text stays in view.
  if (input.focused && textWidth + caretWidth > inner.w) shift = textWidth + caretWidth - inner.w;
  const TextLayout* layout = DrawText(style, inner, alpha, shift);
  if (input.focused && input.interactable && layout) {
    const float h = static_cast<float>(layout->lineSkip) * 0.9f;
    const SDL_Rect outer = Clip();
    SetClip(Intersect(outer, ToPixels(r)));
    Raster::FillRect(canvas.get(), ToPixels({inner.x + textWidth - shift, r.y + (r.h - h) * 0.5f, caretWidth, h}),
                     Faded(kText, alpha));
    SetClip(outer);
  }
}

// Most screens start with an opaque panel over the whole canvas; clearing under it first would
// cost a full-screen fill per frame for nothing.
void Renderer::Impl::ClearUnlessCovered(const GameObject& object, const Rect& r, float alpha, const SDL_Rect& clip) {
  const Component* first = nullptr;
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    const Component* comp = c.get();
    if (ComponentCast<const Image>(comp) || ComponentCast<const Label>(comp) || ComponentCast<const Toggle>(comp) ||
        ComponentCast<const Slider>(comp) || ComponentCast<const TextInput>(comp)) {
      first = comp;
      break;
    }
  }
  if (!first) return;  // draws nothing itself: decide at the first object that does
  pendingClear = false;
  const SDL_Rect full{0, 0, canvas->w, canvas->h};
  const SDL_Rect box = ToPixels(r);
  const auto* image = ComponentCast<const Image>(first);
  const bool covers = image && image->sprite.empty() && image->cornerRadius <= 0.0f &&
                      (image->fillMethod == FillMethod::None || image->fillAmount >= 1.0f) &&
                      Multiply(image->color, ButtonTint(object)).a * alpha >= 1.0f && clip.x == 0 && clip.y == 0 &&
                      clip.w == full.w && clip.h == full.h && box.x <= 0 && box.y <= 0 && box.x + box.w >= full.w &&
                      box.y + box.h >= full.h;
  if (!covers) Raster::FillRect(canvas.get(), full, kBackground);
}

void Renderer::Impl::DrawTree(GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  const Rect r = object.rect.Resolve(parent);
  if (ordinal == under.takeAt) TakeUnder();
  const bool covered = ordinal++ < occluder;
  SetClip(clip);
  if (covered) {
    // Hidden under a later full-screen picture: only its children may reach that picture.
    const Toggle* toggle = object.GetComponent<Toggle>();
    for (const auto& child : object.Children()) {
      if (IsHiddenCheckmark(toggle, *child)) continue;
      DrawTree(*child, object.ChildArea(r), alpha * InsideAlpha(object), clip);
    }
    return;
  }
  const Rect px = Px(r);
  if (pendingClear) {
    SetClip({0, 0, canvas->w, canvas->h});
    ClearUnlessCovered(object, px, alpha, clip);
    SetClip(clip);
  }
  const Color tint = ButtonTint(object);
  const Toggle* toggle = nullptr;
  // Only what reaches the area being drawn (the children may lie elsewhere).
  const bool reaches = !Empty(Intersect(OwnBounds(object, px), clip));
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    Component* comp = c.get();
    if (!reaches) {
      if (auto* t = ComponentCast<Toggle>(comp); t && !toggle) toggle = t;
      continue;
    }
    if (auto* image = ComponentCast<Image>(comp)) {
      DrawImage(*image, px, alpha, tint);
    } else if (auto* label = ComponentCast<Label>(comp)) {
      DrawText({label->text, label->color, label->fontSize * scale, label->bold, label->align, label->verticalAlign,
                label->wrap, label->richText},
               px, alpha);
    } else if (auto* t = ComponentCast<Toggle>(comp)) {
      if (!toggle) toggle = t;
      DrawToggle(*t, object, px, alpha);
    } else if (auto* slider = ComponentCast<Slider>(comp)) {
      DrawSlider(*slider, px, alpha);
    } else if (auto* input = ComponentCast<TextInput>(comp)) {
      DrawTextInput(*input, object, px, alpha);
    }
  }
  SDL_Rect childClip = clip;
  // Any scroll view clips, as it does for taps, so what shows is what can be touched.
  if (object.GetComponent<ScrollView>()) childClip = Intersect(clip, ToPixels(px));
  if (Empty(childClip)) return;
  for (const auto& child : object.Children()) {
    if (IsHiddenCheckmark(toggle, *child)) continue;
    DrawTree(*child, object.ChildArea(r), alpha * InsideAlpha(object), childClip);
  }
}

// --- screens made ready ahead ----------------------------------------------------------------

namespace {

// Asked and not yet taken by a Render; a few at most (a request is one screen about to show).
constexpr size_t kMostAhead = 8;
// What one Render makes ahead before it stops (at least one picture or text): the rest waits for
// the next, so that with a slow processor the fight's start, its pictures and its first drawing
// each take a frame of their own (at most Renderer::kMostHeldAheadFrames of them).
constexpr double kAheadSeconds = 0.004;

std::vector<const GameObject*>& AheadRequests() {
  static std::vector<const GameObject*> requests;
  return requests;
}

// The area `target`'s rectangle resolves in, as DrawTree walks to it; false when it is not in
// the tree (another scene's, or gone: the pointer is only compared, never followed).
bool AreaOf(const GameObject& object, const Rect& parent, const GameObject* target, Rect& out) {
  for (const auto& child : object.Children()) {
    if (child->IsDestroyed()) continue;
    if (child.get() == target) {
      out = parent;
      return true;
    }
    if (AreaOf(*child, child->ChildArea(child->rect.Resolve(parent)), target, out)) return true;
  }
  return false;
}

}  // namespace

void Renderer::PaintAhead(const GameObject& screen) {
  auto& requests = AheadRequests();
  if (std::find(requests.begin(), requests.end(), &screen) != requests.end()) return;
  if (requests.size() >= kMostAhead) requests.erase(requests.begin());
  requests.push_back(&screen);
}

bool Renderer::Impl::PaintAhead() {
  for (const GameObject* screen : std::exchange(AheadRequests(), {})) {
    if (std::find(ahead.begin(), ahead.end(), screen) == ahead.end()) ahead.push_back(screen);
  }
  if (ahead.empty()) return false;
  // The picture's byte order and the glyphs' bound need the canvas.
  if (heldFrames >= Renderer::kMostHeldAheadFrames || !EnsureSurfaces()) {
    ahead.clear();
    heldFrames = 0;
    return false;
  }
  scene.ApplyLayouts();
  const size_t before = made;
  aheadUntil = SDL_GetPerformanceCounter() +
               static_cast<Uint64>(static_cast<double>(SDL_GetPerformanceFrequency()) * kAheadSeconds);
  const Rect origin{0, 0, scene.canvas.w, scene.canvas.h};
  bool finished = true;
  for (const GameObject* screen : ahead) {
    Rect area;
    if (AreaOf(scene.Root(), origin, screen, area) && !ReadyTree(*screen, area, true)) {
      finished = false;
      break;
    }
  }
  if (finished) ahead.clear();
  const bool held = made != before;
  heldFrames = held && !finished ? heldFrames + 1 : 0;
  return held;
}

// What DrawTree would draw of the subtree, made in the caches without touching the canvas;
// false when the time of this Render ran out with more to make.
bool Renderer::Impl::ReadyTree(const GameObject& object, const Rect& parent, bool screen) {
  if ((!screen && !object.ActiveSelf()) || object.IsDestroyed()) return true;
  if (!screen && GroupAlphaOf(object) <= 0.0f) return true;
  const Rect r = object.rect.Resolve(parent);
  const Rect px = Px(r);
  const Color tint = ButtonTint(object);
  const Toggle* toggle = nullptr;
  const size_t before = made;
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* image = ComponentCast<const Image>(c.get()); image && !image->sprite.empty()) {
      // As DrawSprite keeps it: whole when small enough (large pictures are tiled as they show).
      const SDL_Rect box = ToPixels(px);
      if (!Empty(box) && Area(box) <= kMaxWholeSpritePixels)
        PaintedSprite(image->sprite, box.w, box.h, Multiply(image->spriteTint, Multiply(image->color, tint)),
                      {0, 0, box.w, box.h});
    } else if (const auto* label = ComponentCast<const Label>(c.get()); label && !label->text.empty()) {
      const TextStyle style{label->text,          label->color, label->fontSize * scale, label->bold, label->align,
                            label->verticalAlign, label->wrap,  label->richText};
      if (const TextLayout* layout = Layout(style, ToPixels(px).w)) {
        for (const auto& line : layout->lines) {
          for (const auto& seg : line.segments) {
            if (seg.color.a > 0.0f) Glyph(seg.text, layout->pixelSize, seg.bold, seg.color);
          }
        }
      }
    } else if (const auto* t = ComponentCast<const Toggle>(c.get()); t && !toggle) {
      toggle = t;
    }
  }
  if (made != before && SDL_GetPerformanceCounter() > aheadUntil) return false;
  for (const auto& child : object.Children()) {
    if (!IsHiddenCheckmark(toggle, *child) && !ReadyTree(*child, object.ChildArea(r), false)) return false;
  }
  return true;
}

}  // namespace ash
