// The renderer's private parts, shared by the files that do its jobs:
//   Renderer.cpp      the frame: what to redraw, then the public calls
//   Fonts.cpp         finding fonts, the font and glyph caches, warming fonts ahead
//   TextLayout.cpp    laying text out in lines, drawing it, finding cut texts
//   WidgetPainter.cpp drawing the tree and each widget, pictures included
//   Damage.cpp        hashing what shows, what changed since the last frame, occluders
//   Png.cpp           screenshots
// Sections: constants, small helpers, hashing, caches, text layout, Renderer::Impl.
#pragma once

#include "platform/render/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <exception>
#include <iterator>
#include <list>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Compat.h"
#include "platform/io/Log.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Widgets.h"

namespace ash::render {

// --- constants ------------------------------------------------------------------------------

constexpr float kDisabledDim = 0.5f;

// Drawn texts: at most this many, weighing at most kGlyphCanvases times the canvas's pixels
// (more text than any screen shows at once). A fixed 64 MB let a long session's ever new texts
// (counts, amounts, names) fill tens of MB before anything went.
constexpr size_t kGlyphEntries = 512;
constexpr size_t kGlyphCanvases = 2;
// Painted pictures, kept whole: the zone map alone is a few million pixels and costs tens of
// milliseconds to paint, far too much for every frame.
constexpr size_t kSpriteEntries = 256;
constexpr size_t kSpriteBytes = size_t{96} << 20;
constexpr size_t kLayoutEntries = 512;
// Room for every size and weight the screens use (about 30), so that none is opened twice.
constexpr size_t kFontEntries = 48;
// How far an object's drawing may reach past its rectangle (anti-aliased edges, rounding).
constexpr int kBoundsPad = 2;

// --- small helpers --------------------------------------------------------------------------

inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color Faded(const Color& c, float alpha) { return c.WithAlpha(c.a * alpha); }

inline SDL_Rect ToPixels(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (SDL_IntersectRect(&a, &b, &out) != SDL_TRUE) return {a.x, a.y, 0, 0};
  return out;
}

inline bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

inline long long Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

inline SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

inline bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline float GroupAlphaOf(const GameObject& o) {
  float alpha = 1.0f;
  for (const auto& c : o.Components()) {
    if (c->Enabled()) alpha *= std::clamp(c->GroupAlpha(), 0.0f, 1.0f);
  }
  return alpha;
}

template <typename T>
const T* EnabledComponent(const GameObject& o) {
  for (const auto& c : o.Components()) {
    if (c->Enabled()) {
      if (auto* typed = ComponentCast<const T>(c.get())) return typed;
    }
  }
  return nullptr;
}

inline Color ButtonTint(const GameObject& o) {
  const Button* button = EnabledComponent<Button>(o);
  if (!button) return {1, 1, 1, 1};
  if (!button->IsClickable()) return button->disabledColor;
  return button->pressed ? button->pressedColor : button->normalColor;
}

// What a button that cannot act holds (its caption, its icons) fades with its background, so the
// whole button looks unavailable, not only its box.
inline float InsideAlpha(const GameObject& o) {
  const Button* button = EnabledComponent<Button>(o);
  return button && !button->IsClickable() ? kDisabledDim : 1.0f;
}

inline bool IsHiddenCheckmark(const Toggle* toggle, const GameObject& child) {
  return toggle && !toggle->isOn && child.name == "Checkmark";
}

inline std::string FirstCodePoint(std::string_view text) {
  if (text.empty()) return {};
  size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  std::string out(text.substr(0, n));
  if (out.size() == 1) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// --- hashing --------------------------------------------------------------------------------

struct Hasher {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void Add(std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
  }
  void Add(float v) { Add(static_cast<std::uint64_t>(compat::BitCast<std::uint32_t>(v))); }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 1 : 2)); }
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void Add(std::string_view s) {
    Add(static_cast<std::uint64_t>(s.size()));
    Add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s)));
  }
  void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
  void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
  void Add(const SDL_Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
};

// One object's own drawing as last shown: where it can reach and a hash of all that it shows.
// A bar filled from one side keeps its fill apart: when only that moves, only the strip between
// the old and the new edge changes (a progress bar moves every frame).
struct DrawnItem {
  const GameObject* object;
  SDL_Rect bounds;
  std::uint64_t hash;
  std::uint64_t hashBesideFill = 0;
  FillMethod fillMethod = FillMethod::None;
  int fillEdge = 0;             // pixel column (horizontal) or row (vertical) where the fill ends
  long ordinal = 0;             // in drawing order, as DrawTree counts
  SDL_Rect opaque{0, 0, 0, 0};  // pixels it is sure to paint fully opaque
};

// --- caches ---------------------------------------------------------------------------------

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontClose>;

// Least recently used entries go first once there are too many or they weigh too much.
template <typename K, typename V>
class LruCache {
 public:
  LruCache(size_t maxEntries, size_t maxBytes) : maxEntries(maxEntries), maxBytes(maxBytes) {}

  V* Find(const K& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    order.splice(order.begin(), order, it->second);
    return &it->second->value;
  }
  V& Insert(const K& key, V value, size_t bytes) {
    if (auto it = index.find(key); it != index.end()) Erase(it->second);
    order.push_front({key, std::move(value), bytes});
    index.emplace(key, order.begin());
    total += bytes;
    while (order.size() > 1 && (order.size() > maxEntries || total > maxBytes)) Erase(std::prev(order.end()));
    return order.front().value;
  }
  void Clear() {
    order.clear();
    index.clear();
    total = 0;
  }
  [[nodiscard]] size_t Size() const { return order.size(); }
  [[nodiscard]] size_t Bytes() const { return total; }
  void SetMaxBytes(size_t bytes) {
    maxBytes = bytes;
    while (order.size() > 1 && total > maxBytes) Erase(std::prev(order.end()));
  }

 private:
  struct Entry {
    K key;
    V value;
    size_t bytes;
  };
  void Erase(typename std::list<Entry>::iterator it) {
    total -= it->bytes;
    index.erase(it->key);
    order.erase(it);
  }
  size_t maxEntries, maxBytes, total = 0;
  std::list<Entry> order;
  std::unordered_map<K, typename std::list<Entry>::iterator> index;
};

// --- text layout ----------------------------------------------------------------------------

struct TextStyle {
  std::string_view text;
  Color color;
  float size = 36;
  bool bold = false;
  TextAlign align = TextAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  bool rich = true;
};

struct Segment {
  std::string text;
  Color color;
  bool bold = false;
  int x = 0;
  int width = 0;
};

struct Line {
  std::vector<Segment> segments;
  int width = 0;
};

struct TextLayout {
  std::vector<Line> lines;
  int lineSkip = 0;
  int pixelSize = 0;
};

inline int PixelSize(float size) {
  return std::isfinite(size) ? std::clamp(static_cast<int>(std::lround(size)), 4, 400) : 36;
}

void MergeDamage(std::vector<SDL_Rect>& rects, const SDL_Rect& canvas);

// Where an object's own drawing can reach: its rectangle, a little more for soft edges, and a
// slider's handle, which stands half its size past either end.
inline SDL_Rect OwnBounds(const GameObject& object, const Rect& r) {
  const SDL_Rect box = ToPixels(r);
  if (Empty(box)) return box;
  int padX = kBoundsPad;
  if (EnabledComponent<Slider>(object)) padX += static_cast<int>(std::ceil(std::min(r.w, r.h) * 0.5f));
  return {box.x - padX, box.y - kBoundsPad, box.w + 2 * padX, box.h + 2 * kBoundsPad};
}

}  // namespace ash::render

namespace ash {

// --- Renderer::Impl ---------------------------------------------------------------------------

struct Renderer::Impl {
  Impl(Scene& s, std::optional<FontFiles> fonts) : scene(s), fixedFonts(std::move(fonts)) {}
  ~Impl() {
    layouts.Clear();
    glyphs.Clear();
    fonts.Clear();
    if (ttfStarted) TTF_Quit();
  }

  Scene& scene;
  std::optional<FontFiles> fixedFonts;
  render::SurfacePtr canvas;    // its own pixels, or a view of the window's (see DrawInto)
  SDL_Surface* into = nullptr;  // the window's pixels to draw into when they fit
  bool intoRenewed = false;     // they hold nothing drawn yet
  render::SurfacePtr scratch;   // sprites are painted here, then composited

  bool fontsTried = false;
  bool ttfStarted = false;
  std::string regularPath, boldPath;
  bool fakeBold = false;

  render::LruCache<int, render::FontPtr> fonts{render::kFontEntries, SIZE_MAX};
  render::LruCache<std::string, render::SurfacePtr> glyphs{render::kGlyphEntries, SIZE_MAX};  // bound: Glyph
  render::LruCache<std::string, render::SurfacePtr> sprites{render::kSpriteEntries, render::kSpriteBytes};
  // The part `part` of the picture painted at w x h (all of it, or one tile).
  SDL_Surface* PaintedSprite(const std::string& name, int w, int h, const Color& tint, const SDL_Rect& part);
  void PaintSprite(const std::string& name, SDL_Surface* target, const SDL_Rect& rect, const Color& tint);
  render::LruCache<std::string, render::TextLayout> layouts{render::kLayoutEntries, SIZE_MAX};

  // Fonts warmed ahead of use: FreeType loads each glyph of a new size the first time it is
  // measured or drawn (50-70 us a glyph), which made a screen's first frame 10-20 ms longer.
  struct WarmFont {
    int pixelSize;
    bool bold;
    size_t done = 0;  // bytes of warmLetters loaded
    bool opened = false;
  };
  std::vector<WarmFont> warmQueue;
  std::vector<int> warmKeys;  // every font ever queued: none is warmed twice
  bool warmScanDue = true;    // something new was drawn since the last look for fonts
  // What warm fonts load: digits and punctuation, then every letter the labels seen so far use,
  // each once (only ever appended to, so a font's progress through it stays valid).
  std::string warmLetters;
  std::unordered_set<std::uint32_t> warmSeen;
  void AddWarmLetters(std::string_view text);
  void AddWarmLettersOnce(std::string_view text);
  void QueueFontsOf(const GameObject& object);
  // The pictures the scene's images name, hidden screens included (see Prepare).
  static void CollectPictures(const GameObject& object, std::vector<std::string>& names);
  bool Prepare(double seconds);

  float scale = 1.0f;  // surface pixels per canvas unit
  bool redFirst = false;
  // A cached picture or glyph in the canvas's byte order (taking it); nullptr if that failed.
  SDL_Surface* InCanvasOrder(SDL_Surface* made) const;
  [[nodiscard]] Rect Px(const Rect& r) const {
    return scale == 1.0f ? r : Rect{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
  }
  [[nodiscard]] SDL_Rect PixelCanvas() const {
    return {0, 0, std::max(1, static_cast<int>(std::lround(scene.canvas.w * scale))),
            std::max(1, static_cast<int>(std::lround(scene.canvas.h * scale)))};
  }
  bool drawn = false;
  bool surfaceNew = false;  // the canvas surface was (re)made: nothing on it yet
  std::uint64_t shownGeneration = 0;
  std::vector<render::DrawnItem> shown;  // every drawing object of the frame on the canvas
  std::vector<SDL_Rect> damage;          // what the last Render repainted
  bool pendingClear = false;             // the background, until it is known whether a full-screen panel hides it

  // fonts and text
  bool LoadFonts();
  TTF_Font* Font(int pixelSize, bool bold);
  int Measure(TTF_Font* font, const std::string& text);
  SDL_Surface* Glyph(const std::string& text, int pixelSize, bool bold, const Color& color);
  const render::TextLayout* Layout(const render::TextStyle& style, int width);
  void FindCuts(const GameObject& object, std::vector<CutText>& out);
  render::TextLayout BuildLayout(const render::TextStyle& style, int width);
  // Draws laid-out text inside `box`, shifted left by `shift`; returns the layout for carets.
  const render::TextLayout* DrawText(const render::TextStyle& style, const Rect& box, float alpha, float shift = 0);

  // the tree
  void DrawTree(GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip);
  // The last object in drawing order that paints the whole canvas opaque: everything drawn
  // before it would be covered, so drawing starts there (full-screen panels stack up).
  void FindOccluder(const GameObject& object, const Rect& parent, float alpha, bool clipped) const;
  mutable long occluder = -1;  // drawing-order number of that object, -1 when there is none
  mutable long ordinal = 0;    // drawing-order number of the object being visited
  void DrawImage(const Image& image, const Rect& r, float alpha, const Color& tint);
  void DrawSprite(const std::string& name, const SDL_Rect& box, const Color& tint, float alpha,
                  const Raster::Mask& mask);
  void DrawToggle(const Toggle& toggle, const GameObject& object, const Rect& r, float alpha);
  void DrawSlider(const Slider& slider, const Rect& r, float alpha);
  void DrawTextInput(const TextInput& input, const GameObject& object, const Rect& r, float alpha);
  void ClearUnlessCovered(const GameObject& object, const Rect& r, float alpha, const SDL_Rect& clip);
  void SetClip(const SDL_Rect& clip) { SDL_SetClipRect(canvas.get(), &clip); }
  SDL_Rect Clip() const { return canvas->clip_rect; }
  bool EnsureSurfaces();

  void HashTree(render::Hasher& hash, const GameObject& object, const Rect& parent, float alpha) const;
  // Hashes what the object's own components show; false when it draws nothing itself. With
  // `sideFill`, the first image filled from one side leaves its fill amount out and reports it.
  static bool HashOwn(render::Hasher& hash, const GameObject& object, const Image** sideFill = nullptr);
  std::uint64_t Signature() const;

  // The drawing objects in drawing order, with the occluder found; as DrawTree walks the tree.
  std::vector<render::DrawnItem> Collect() const;
  void CollectTree(const GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip,
                   std::vector<render::DrawnItem>& out) const;
  // The rectangles that differ between two such lists; false when only a full redraw will do.
  static bool Diff(const std::vector<render::DrawnItem>& before, const std::vector<render::DrawnItem>& now,
                   std::vector<SDL_Rect>& out);
  void Draw(bool all);
  // Draws the tree clipped to `area`, starting at the last object that paints all of it opaque
  // (`from`, an ordinal; -1 for none, then the background goes first).
  void DrawArea(const SDL_Rect& area, long from);
  static long OccluderOf(const std::vector<render::DrawnItem>& items, const SDL_Rect& area);
  long treeOccluder = -1;  // the full-screen occluder Collect found

  // The frame as drawn beneath a see-through layer over the whole canvas whose look keeps changing
  // (a fade): while nothing beneath it changes, its frames start from this copy instead of drawing
  // the tree beneath again. Made when such a layer changes, dropped when what it holds does.
  struct Under {
    render::SurfacePtr pixels;
    size_t items = 0;  // the leading items of `shown` it holds
    long from = -1;    // the drawing-order number drawing goes on from
    long occluder = -1;
    long takeAt = -1;  // during a draw: the ordinal before which the copy is taken
    // The layer that changed first in the last frame: one that changes again is fading (a panel
    // that only opens over the screen takes no copy).
    const GameObject* changing = nullptr;
    void Drop() {
      pixels.reset();
      items = 0;
      from = occluder = takeAt = -1;
    }
  };
  Under under;
  void TakeUnder();
};

}  // namespace ash
