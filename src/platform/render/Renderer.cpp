#include "platform/render/Renderer.h"

#ifndef ASH_WEB
#include <SDL_image.h>  // PNG screenshots; the browser build has no use for them
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <list>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Compat.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Widgets.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The look of the widgets that have no picture of their own.
constexpr Color kText{0xE8 / 255.0f, 0xE4 / 255.0f, 0xDA / 255.0f, 1};
constexpr Color kAccent{0xD9 / 255.0f, 0xA4 / 255.0f, 0x41 / 255.0f, 1};
constexpr Color kBoxFill{0x16 / 255.0f, 0x1B / 255.0f, 0x20 / 255.0f, 1};
constexpr Color kBoxEdge{0x5A / 255.0f, 0x65 / 255.0f, 0x70 / 255.0f, 1};
constexpr Color kTrack{0x2A / 255.0f, 0x32 / 255.0f, 0x3A / 255.0f, 1};
constexpr float kOutlineWidth = 3.0f;
constexpr float kDisabledDim = 0.5f;

constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

constexpr size_t kGlyphEntries = 512;
constexpr size_t kGlyphBytes = size_t{64} << 20;
// Painted pictures, kept whole: the zone map alone is a few million pixels and costs tens of
// milliseconds to paint, far too much for every frame.
constexpr size_t kSpriteEntries = 256;
constexpr size_t kSpriteBytes = size_t{96} << 20;
constexpr size_t kLayoutEntries = 512;
// Room for every size and weight the screens use (about 30), so that none is opened twice.
constexpr size_t kFontEntries = 48;
// Fonts are warmed ahead (see Prepare) up to this many and this size: a warm font keeps the
// pixmaps of the alphabet below, about 0.6 KB a glyph at the window's usual sizes and at most
// 64 x 64 bytes, so warm fonts hold at most 32 x 170 x 4 KB (22 MB), typically 3 MB.
constexpr size_t kMaxWarmFonts = 32;
constexpr int kMaxWarmPixelSize = 64;
// The letters of the game's three languages, digits and the punctuation its texts use, loaded a
// few at a time (a glyph takes 50-150 us to load into a new font, more on a busy machine).
constexpr std::string_view kWarmAlphabet =
    "АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯЁЪЫЭабвгґдеєжзиіїйклмнопрстуфхцчшщьюяёъыэ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?-–—'\"«»()[]%/+×№#*<>=·…’";
constexpr int kWarmGlyphsAtOnce = 4;
constexpr int kMaxSegmentWidth = 8192;  // wider text could never be seen; keeps surfaces bounded
constexpr int kMaxScratchSide = 4096;
// Pictures larger than this are cut into tiles, each painted once when it first shows: a map
// zoomed in is many times the screen, and only the tiles on screen are ever painted or kept.
constexpr long long kMaxWholeSpritePixels = 1'000'000;
constexpr int kSpriteTile = 512;
// How far an object's drawing may reach past its rectangle (anti-aliased edges, rounding).
constexpr int kBoundsPad = 2;
// Damage past these is redrawn as one box (or the whole canvas): merging costs more than it saves.
constexpr size_t kMaxDamageRects = 12;
constexpr size_t kMaxRectsToMerge = 96;
constexpr long long kMergeSlack = 64 * 64;  // extra pixels two rectangles may cost to become one
constexpr double kWholeCanvasShare = 0.9;

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Faded(const Color& c, float alpha) { return c.WithAlpha(c.a * alpha); }

SDL_Rect ToPixels(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (SDL_IntersectRect(&a, &b, &out) != SDL_TRUE) return {a.x, a.y, 0, 0};
  return out;
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

long long Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Joins rectangles that cost little more together than apart; past a handful, one box.
void MergeDamage(std::vector<SDL_Rect>& rects, const SDL_Rect& canvas) {
  for (auto& r : rects) r = Intersect(r, canvas);
  std::erase_if(rects, [](const SDL_Rect& r) { return Empty(r); });
  auto collapse = [&] {
    SDL_Rect box = rects.front();
    for (const auto& r : rects) box = Union(box, r);
    rects.assign(1, box);
  };
  if (rects.size() > kMaxRectsToMerge) collapse();
  for (bool merged = true; merged && rects.size() > 1;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const SDL_Rect u = Union(rects[i], rects[j]);
        if (Area(u) <= Area(rects[i]) + Area(rects[j]) + kMergeSlack) {
          rects[i] = u;
          rects.erase(rects.begin() + static_cast<long>(j));
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxDamageRects) collapse();
  long long total = 0;
  for (const auto& r : rects) total += Area(r);
  if (static_cast<double>(total) > kWholeCanvasShare * static_cast<double>(Area(canvas))) rects.assign(1, canvas);
}

float GroupAlphaOf(const GameObject& o) {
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

Color ButtonTint(const GameObject& o) {
  const Button* button = EnabledComponent<Button>(o);
  if (!button) return {1, 1, 1, 1};
  if (!button->IsClickable()) return button->disabledColor;
  return button->pressed ? button->pressedColor : button->normalColor;
}

// What a button that cannot act holds (its caption, its icons) fades with its background, so the
// whole button looks unavailable, not only its box.
float InsideAlpha(const GameObject& o) {
  const Button* button = EnabledComponent<Button>(o);
  return button && !button->IsClickable() ? kDisabledDim : 1.0f;
}

bool IsHiddenCheckmark(const Toggle* toggle, const GameObject& child) {
  return toggle && !toggle->isOn && child.name == "Checkmark";
}

std::string FirstCodePoint(std::string_view text) {
  if (text.empty()) return {};
  size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  std::string out(text.substr(0, n));
  if (out.size() == 1) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Fontconfig's answer for a pattern; the command line is fixed, nothing of the user's goes in.
std::string FontconfigFile(const char* command) {
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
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

int PixelSize(float size) { return std::isfinite(size) ? std::clamp(static_cast<int>(std::lround(size)), 4, 400) : 36; }

}  // namespace

// --- the renderer ---------------------------------------------------------------------------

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
  SurfacePtr canvas;
  SurfacePtr scratch;  // sprites are painted here, then composited

  bool fontsTried = false;
  bool ttfStarted = false;
  std::string regularPath, boldPath;
  bool fakeBold = false;

  LruCache<int, FontPtr> fonts{kFontEntries, SIZE_MAX};
  LruCache<std::string, SurfacePtr> glyphs{kGlyphEntries, kGlyphBytes};
  LruCache<std::string, SurfacePtr> sprites{kSpriteEntries, kSpriteBytes};
  // The part `part` of the picture painted at w x h (all of it, or one tile).
  SDL_Surface* PaintedSprite(const std::string& name, int w, int h, const Color& tint, const SDL_Rect& part);
  void PaintSprite(const std::string& name, SDL_Surface* target, const SDL_Rect& rect, const Color& tint);
  LruCache<std::string, TextLayout> layouts{kLayoutEntries, SIZE_MAX};

  // Fonts warmed ahead of use: FreeType loads each glyph of a new size the first time it is
  // measured or drawn (50-70 us a glyph), which made a screen's first frame 10-20 ms longer.
  struct WarmFont {
    int pixelSize;
    bool bold;
    size_t done = 0;  // bytes of kWarmAlphabet loaded
    bool opened = false;
  };
  std::vector<WarmFont> warmQueue;
  std::vector<int> warmKeys;  // every font ever queued: none is warmed twice
  bool warmScanDue = true;    // something new was drawn since the last look for fonts
  void QueueFontsOf(const GameObject& object);
  // The pictures the scene's images name, hidden screens included (see Prepare).
  static void CollectPictures(const GameObject& object, std::vector<std::string>& names);
  bool Prepare(double seconds);

  float scale = 1.0f;  // surface pixels per canvas unit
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
  std::vector<DrawnItem> shown;  // every drawing object of the frame on the canvas
  std::vector<SDL_Rect> damage;  // what the last Render repainted
  bool pendingClear = false;     // the background, until it is known whether a full-screen panel hides it

  // fonts and text
  bool LoadFonts();
  TTF_Font* Font(int pixelSize, bool bold);
  int Measure(TTF_Font* font, const std::string& text);
  SDL_Surface* Glyph(const std::string& text, int pixelSize, bool bold, const Color& color);
  const TextLayout* Layout(const TextStyle& style, int width);
  void FindCuts(const GameObject& object, std::vector<CutText>& out);
  TextLayout BuildLayout(const TextStyle& style, int width);
  // Draws laid-out text inside `box`, shifted left by `shift`; returns the layout for carets.
  const TextLayout* DrawText(const TextStyle& style, const Rect& box, float alpha, float shift = 0);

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

  void HashTree(Hasher& hash, const GameObject& object, const Rect& parent, float alpha) const;
  // Hashes what the object's own components show; false when it draws nothing itself. With
  // `sideFill`, the first image filled from one side leaves its fill amount out and reports it.
  static bool HashOwn(Hasher& hash, const GameObject& object, const Image** sideFill = nullptr);
  std::uint64_t Signature() const;

  // The drawing objects in drawing order, with the occluder found; as DrawTree walks the tree.
  std::vector<DrawnItem> Collect() const;
  void CollectTree(const GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip,
                   std::vector<DrawnItem>& out) const;
  // The rectangles that differ between two such lists; false when only a full redraw will do.
  static bool Diff(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now, std::vector<SDL_Rect>& out);
  void Draw(bool all);
  // Draws the tree clipped to `area`, starting at the last object that paints all of it opaque
  // (`from`, an ordinal; -1 for none, then the background goes first).
  void DrawArea(const SDL_Rect& area, long from);
  static long OccluderOf(const std::vector<DrawnItem>& items, const SDL_Rect& area);
  long treeOccluder = -1;  // the full-screen occluder Collect found
};

namespace {

// The pixels an object's own images are sure to cover fully opaque, or an empty rectangle: a
// plain box, the inside of a rounded one, or a picture registered as opaque.
SDL_Rect OpaquePart(const GameObject& object, const Rect& r, float alpha, float scale) {
  for (const auto& c : object.Components()) {
    const auto* image = ComponentCast<const Image>(c.get());
    if (!image || !c->Enabled()) continue;
    if (image->fillMethod != FillMethod::None && !(image->fillAmount >= 1.0f)) continue;
    const Color base = Multiply(image->color, ButtonTint(object));
    if (!image->sprite.empty()) {
      if (SpritePainter::IsOpaque(image->sprite) && Multiply(image->spriteTint, base).a * alpha >= 1.0f)
        return ToPixels(r);
      continue;
    }
    if (base.a * alpha < 1.0f) continue;
    const SDL_Rect box = ToPixels(r);
    const int inset = image->cornerRadius > 0.0f ? static_cast<int>(std::ceil(image->cornerRadius * scale)) + 1 : 0;
    return {box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
  }
  return {0, 0, 0, 0};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return !Empty(outer) && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Where an object's own drawing can reach: its rectangle, a little more for soft edges, and a
// slider's handle, which stands half its size past either end.
SDL_Rect OwnBounds(const GameObject& object, const Rect& r) {
  const SDL_Rect box = ToPixels(r);
  if (Empty(box)) return box;
  int padX = kBoundsPad;
  if (EnabledComponent<Slider>(object)) padX += static_cast<int>(std::ceil(std::min(r.w, r.h) * 0.5f));
  return {box.x - padX, box.y - kBoundsPad, box.w + 2 * padX, box.h + 2 * kBoundsPad};
}

}  // namespace

bool Renderer::Impl::LoadFonts() {
  if (fontsTried) return !regularPath.empty();
  fontsTried = true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("[Render] Не вдалося запустити SDL_ttf: ") + TTF_GetError() + "; текст не малюється");
    return false;
  }
  ttfStarted = true;
  FontFiles files = fixedFonts ? *fixedFonts : FindFonts();
  auto opens = [](const std::string& path) {
    if (!IsFile(path)) return false;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) return false;
    TTF_CloseFont(probe);
    return true;
  };
  if (!opens(files.regular)) {
    Log::Error("[Render] Не знайдено шрифту DejaVu Sans" +
               (files.regular.empty() ? std::string() : " (" + files.regular + ")") + "; текст не малюється");
    return false;
  }
  regularPath = files.regular;
  if (opens(files.bold)) {
    boldPath = files.bold;
  } else {
    boldPath = regularPath;
    fakeBold = true;
  }
  return true;
}

TTF_Font* Renderer::Impl::Font(int pixelSize, bool bold) {
  if (!LoadFonts()) return nullptr;
  const int key = pixelSize * 2 + (bold ? 1 : 0);
  if (FontPtr* found = fonts.Find(key)) return found->get();
  TTF_Font* font = TTF_OpenFont((bold ? boldPath : regularPath).c_str(), pixelSize);
  if (!font) {
    Log::Error("[Render] Не вдалося відкрити шрифт: " + std::string(TTF_GetError()));
    return nullptr;
  }
  if (bold && fakeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return fonts.Insert(key, FontPtr(font), 1).get();
}

int Renderer::Impl::Measure(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

SDL_Surface* Renderer::Impl::Glyph(const std::string& text, int pixelSize, bool bold, const Color& color) {
  if (text.empty()) return nullptr;
  // The alpha is applied when the text is drawn, so one surface serves every opacity.
  const Uint32 rgb = Raster::Pack(color.WithAlpha(1)) & 0xFFFFFFu;
  std::string key = text;
  key += '\x1F';
  key += std::to_string(pixelSize * 2 + (bold ? 1 : 0));
  key += ':';
  key += std::to_string(rgb);
  if (SurfacePtr* found = glyphs.Find(key)) return found->get();
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Color c{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  if (!s) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) + key.size() + 64;
  return glyphs.Insert(key, SurfacePtr(s), bytes).get();
}

TextLayout Renderer::Impl::BuildLayout(const TextStyle& style, int width) {
  TextLayout out;
  out.pixelSize = PixelSize(style.size);
  TTF_Font* regular = Font(out.pixelSize, false);
  if (!regular) return out;
  out.lineSkip = TTF_FontLineSkip(regular);

  std::vector<TextRun> runs = style.rich ? ParseRichText(style.text, style.color, style.bold)
                                         : std::vector<TextRun>{{std::string(style.text), style.color, style.bold}};
  enum class Kind { Word, Space, Break };
  struct Piece {
    std::string text;
    size_t run;
    Kind kind;
    int width = 0;
  };
  std::vector<Piece> pieces;
  for (size_t r = 0; r < runs.size(); ++r) {
    for (char ch : runs[r].text) {
      if (ch == '\r') continue;
      if (ch == '\n') {
        pieces.push_back({{}, r, Kind::Break});
        continue;
      }
      const Kind kind = (ch == ' ' || ch == '\t') ? Kind::Space : Kind::Word;
      if (pieces.empty() || pieces.back().kind != kind || pieces.back().run != r) {
        pieces.push_back({{}, r, kind});
      }
      pieces.back().text += kind == Kind::Space ? ' ' : ch;
    }
  }
  for (auto& p : pieces) {
    if (p.kind != Kind::Break) p.width = Measure(Font(out.pixelSize, runs[p.run].bold), p.text);
  }

  // Lines of pieces; a word may be made of pieces of several runs and never breaks inside.
  std::vector<std::vector<const Piece*>> lines(1);
  int x = 0, pendingWidth = 0;
  std::vector<const Piece*> pending;  // spaces since the last word: dropped at a wrap
  bool softStart = false;
  std::string lineText;  // what the current line holds so far
  auto endLine = [&](bool keepSpaces) {
    if (keepSpaces) lines.back().insert(lines.back().end(), pending.begin(), pending.end());
    pending.clear();
    pendingWidth = 0;
    lines.emplace_back();
    lineText.clear();
    x = 0;
  };
  for (size_t i = 0; i < pieces.size();) {
    const Piece& p = pieces[i];
    if (p.kind == Kind::Break) {
      endLine(!style.wrap);
      softStart = false;
      ++i;
      continue;
    }
    if (p.kind == Kind::Space) {
      if (!(softStart && lines.back().empty())) {
        pending.push_back(&p);
        pendingWidth += p.width;
      }
      ++i;
      continue;
    }
    size_t end = i;
    int wordWidth = 0;
    std::string word;
    while (end < pieces.size() && pieces[end].kind == Kind::Word) {
      word += pieces[end].text;
      wordWidth += pieces[end++].width;
    }
    // The line is measured whole, as it will be drawn: kerning makes it wider than its pieces.
    std::string candidate = lineText;
    for (const Piece* space : pending) candidate += space->text;
    candidate += word;
    const bool overflows =
        x + pendingWidth + wordWidth > width || Measure(Font(out.pixelSize, runs[p.run].bold), candidate) > width;
    if (style.wrap && !lines.back().empty() && overflows) {
      endLine(false);
      softStart = true;
    } else {
      lines.back().insert(lines.back().end(), pending.begin(), pending.end());
      for (const Piece* space : pending) lineText += space->text;
      x += pendingWidth;
      pending.clear();
      pendingWidth = 0;
    }
    for (; i < end; ++i) lines.back().push_back(&pieces[i]);
    lineText += word;
    x += wordWidth;
  }
  if (!style.wrap) lines.back().insert(lines.back().end(), pending.begin(), pending.end());

  // Neighbouring pieces of one run become one segment, measured whole so kerning holds.
  for (const auto& pieceLine : lines) {
    Line line;
    for (const Piece* p : pieceLine) {
      const TextRun& run = runs[p->run];
      if (line.segments.empty() || line.segments.back().color != run.color || line.segments.back().bold != run.bold) {
        line.segments.push_back({{}, run.color, run.bold, 0, 0});
      }
      line.segments.back().text += p->text;
    }
    int cursor = 0;
    for (auto& seg : line.segments) {
      TTF_Font* font = Font(out.pixelSize, seg.bold);
      seg.width = Measure(font, seg.text);
      if (cursor + seg.width > kMaxSegmentWidth) {
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font, seg.text.c_str(), std::max(0, kMaxSegmentWidth - cursor), &extent, &count);
        size_t cut = 0;
        for (int n = 0; cut < seg.text.size(); ++cut) {
          if ((static_cast<unsigned char>(seg.text[cut]) & 0xC0) != 0x80 && n++ == count) break;
        }
        seg.text.resize(cut);
        seg.width = Measure(font, seg.text);
      }
      seg.x = cursor;
      cursor += seg.width;
      if (cursor >= kMaxSegmentWidth) break;
    }
    std::erase_if(line.segments, [](const Segment& s) { return s.text.empty(); });
    line.width = cursor;
    out.lines.push_back(std::move(line));
  }
  return out;
}

const TextLayout* Renderer::Impl::Layout(const TextStyle& style, int width) {
  if (!LoadFonts()) return nullptr;
  std::string key(style.text);
  key += '\x1F';
  for (int v :
       {PixelSize(style.size), style.bold ? 1 : 0, style.wrap ? 1 : 0, style.rich ? 1 : 0, style.wrap ? width : 0}) {
    key += std::to_string(v);
    key += ',';
  }
  key += std::to_string(Raster::Pack(style.color));
  if (TextLayout* found = layouts.Find(key)) return found;
  TextLayout built = BuildLayout(style, width);
  if (built.lineSkip == 0) return nullptr;
  size_t bytes = 0;
  for (const auto& line : built.lines) {
    for (const auto& seg : line.segments) bytes += seg.text.size() + sizeof(Segment);
  }
  return &layouts.Insert(key, std::move(built), bytes);
}

void Renderer::Impl::QueueFontsOf(const GameObject& object) {
  if (object.IsDestroyed()) return;
  auto queue = [&](float size, bool bold) {
    const int pixelSize = PixelSize(size * scale);
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (pixelSize > kMaxWarmPixelSize || warmKeys.size() >= kMaxWarmFonts ||
        std::find(warmKeys.begin(), warmKeys.end(), key) != warmKeys.end())
      return;
    warmKeys.push_back(key);
    // Fonts already open were loaded by drawing: only their missing letters are left to load,
    // which costs little, so they are warmed too.
    warmQueue.push_back({pixelSize, bold});
  };
  // Hidden screens too: they are the ones about to open.
  for (const auto& c : object.Components()) {
    if (const auto* label = ComponentCast<const Label>(c.get())) {
      queue(label->fontSize, label->bold);
      if (label->richText && label->text.find("<b>") != std::string::npos) queue(label->fontSize, true);
    }
  }
  for (const auto& child : object.Children()) QueueFontsOf(*child);
}

void Renderer::Impl::CollectPictures(const GameObject& object, std::vector<std::string>& names) {
  if (object.IsDestroyed()) return;
  for (const auto& c : object.Components()) {
    if (const auto* image = ComponentCast<const Image>(c.get()); image && !image->sprite.empty()) {
      if (std::find(names.begin(), names.end(), image->sprite) == names.end()) names.push_back(image->sprite);
    }
  }
  for (const auto& child : object.Children()) CollectPictures(*child, names);
}

bool Renderer::Impl::Prepare(double seconds) {
  if (warmScanDue) {
    // The costly pictures this scene shows, each once per run on a thread of its own.
    std::vector<std::string> pictures;
    for (const auto& child : scene.Root().Children()) CollectPictures(*child, pictures);
    SpritePainter::PrepareInBackground(pictures);
  }
  if (warmScanDue && warmKeys.size() < kMaxWarmFonts && LoadFonts()) {
    for (const auto& child : scene.Root().Children()) QueueFontsOf(*child);
  }
  warmScanDue = false;
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto ticks = static_cast<double>(SDL_GetPerformanceFrequency()) * seconds;
  while (!warmQueue.empty() && static_cast<double>(SDL_GetPerformanceCounter() - start) < ticks) {
    WarmFont& warm = warmQueue.front();
    TTF_Font* font = Font(warm.pixelSize, warm.bold);
    if (!warm.opened) {  // opening a font can take milliseconds itself: a step of its own
      warm.opened = true;
      if (font) continue;
    }
    // Drawing loads the metrics and the pixmaps of every glyph, as a label's first frame would.
    size_t end = warm.done;
    for (int n = 0; end < kWarmAlphabet.size() && n <= kWarmGlyphsAtOnce; ++end) {
      if ((static_cast<unsigned char>(kWarmAlphabet[end]) & 0xC0) != 0x80 && n++ == kWarmGlyphsAtOnce) break;
    }
    if (font) {
      const std::string piece(kWarmAlphabet.substr(warm.done, end - warm.done));
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.c_str(), SDL_Color{255, 255, 255, 255}))
        SDL_FreeSurface(s);
    }
    warm.done = end;
    if (!font || warm.done >= kWarmAlphabet.size()) warmQueue.erase(warmQueue.begin());
  }
  return !warmQueue.empty();
}

const TextLayout* Renderer::Impl::DrawText(const TextStyle& style, const Rect& box, float alpha, float shift) {
  const SDL_Rect pixels = ToPixels(box);
  const TextLayout* layout = Layout(style, pixels.w);
  if (!layout || alpha <= 0.0f) return layout;
  const SDL_Rect outer = Clip();
  const SDL_Rect clip = Intersect(outer, pixels);
  if (Empty(clip)) return layout;
  SetClip(clip);
  const int total = layout->lineSkip * static_cast<int>(layout->lines.size());
  int y = pixels.y;
  if (style.verticalAlign == VerticalAlign::Middle) y += (pixels.h - total) / 2;
  if (style.verticalAlign == VerticalAlign::Bottom) y += pixels.h - total;
  const int dx = static_cast<int>(std::lround(shift));
  for (const auto& line : layout->lines) {
    if (y >= clip.y + clip.h) break;
    if (y + layout->lineSkip > clip.y) {
      int x = pixels.x - dx;
      if (style.align == TextAlign::Center) x += (pixels.w - line.width) / 2;
      if (style.align == TextAlign::Right) x += pixels.w - line.width;
      for (const auto& seg : line.segments) {
        const float a = std::clamp(seg.color.a * alpha, 0.0f, 1.0f);
        if (a <= 0.0f || x + seg.x >= clip.x + clip.w || x + seg.x + seg.width <= clip.x) continue;
        SDL_Surface* glyph = Glyph(seg.text, layout->pixelSize, seg.bold, seg.color);
        if (!glyph) continue;
        SDL_SetSurfaceAlphaMod(glyph, static_cast<Uint8>(std::lround(a * 255.0f)));
        SDL_Rect at{x + seg.x, y, glyph->w, glyph->h};
        SDL_BlitSurface(glyph, nullptr, canvas.get(), &at);
      }
    }
    y += layout->lineSkip;
  }
  SetClip(outer);
  return layout;
}

bool Renderer::Impl::EnsureSurfaces() {
  const SDL_Rect size = PixelCanvas();
  const int w = size.w, h = size.h;
  if (!canvas || canvas->w != w || canvas->h != h) {
    canvas.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    surfaceNew = true;
    if (!canvas) {
      Log::Error(std::string("[Render] Не вдалося створити поверхню: ") + SDL_GetError());
      return false;
    }
  }
  return true;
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
  PaintSprite(name, surface, {-part.x, -part.y, w, h}, tint);
  const size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(part.h) + key.size() + 64;
  return sprites.Insert(key, SurfacePtr(surface), bytes).get();
}

void Renderer::Impl::DrawSprite(const std::string& name, const SDL_Rect& box, const Color& tint, float alpha,
                                const Raster::Mask& mask) {
  const SDL_Rect area = Intersect(box, Clip());
  if (Empty(area)) return;
  // Small pictures are kept whole; large ones as tiles, of which only those on screen are made.
  const int tile = Area(box) <= kMaxWholeSpritePixels ? std::max(box.w, box.h) : kSpriteTile;
  bool painted = true;
  for (int ty = (area.y - box.y) / tile; ty * tile < area.y + area.h - box.y; ++ty) {
    for (int tx = (area.x - box.x) / tile; tx * tile < area.x + area.w - box.x; ++tx) {
      const SDL_Rect part{tx * tile, ty * tile, std::min(tile, box.w - tx * tile), std::min(tile, box.h - ty * tile)};
      SDL_Surface* picture = PaintedSprite(name, box.w, box.h, tint, part);
      if (!picture) {
        painted = false;
        continue;
      }
      Raster::Blend(canvas.get(), picture, {0, 0, part.w, part.h}, box.x + part.x, box.y + part.y, alpha, mask);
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

void Renderer::Impl::FindOccluder(const GameObject& object, const Rect& parent, float alpha, bool clipped) const {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  const long self = ordinal++;
  const Rect r = object.rect.Resolve(parent);
  if (!clipped && alpha >= 1.0f && !object.GetComponent<Button>() && r.x <= 0 && r.y <= 0 &&
      r.x + r.w >= scene.canvas.w && r.y + r.h >= scene.canvas.h) {
    for (const auto& c : object.Components()) {
      const auto* image = ComponentCast<const Image>(c.get());
      if (c->Enabled() && image && image->color.a >= 1.0f && image->sprite.empty() && image->cornerRadius <= 0.0f &&
          (image->fillMethod == FillMethod::None || image->fillAmount >= 1.0f)) {
        occluder = self;
        break;
      }
    }
  }
  clipped = clipped || object.GetComponent<ScrollView>() != nullptr;
  const Toggle* toggle = object.GetComponent<Toggle>();
  for (const auto& child : object.Children()) {
    if (IsHiddenCheckmark(toggle, *child)) continue;
    FindOccluder(*child, r, alpha * InsideAlpha(object), clipped);
  }
}

void Renderer::Impl::DrawTree(GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  const Rect r = object.rect.Resolve(parent);
  const bool covered = ordinal++ < occluder;
  SetClip(clip);
  if (covered) {
    // Hidden under a later full-screen picture: only its children may reach that picture.
    const Toggle* toggle = object.GetComponent<Toggle>();
    for (const auto& child : object.Children()) {
      if (IsHiddenCheckmark(toggle, *child)) continue;
      DrawTree(*child, r, alpha * InsideAlpha(object), clip);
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
    DrawTree(*child, r, alpha * InsideAlpha(object), childClip);
  }
}

bool Renderer::Impl::HashOwn(Hasher& hash, const GameObject& object, const Image** sideFill) {
  bool draws = false, tinted = false;
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    const Component* comp = c.get();
    if (auto* image = ComponentCast<const Image>(comp)) {
      if (!tinted) {
        hash.Add(ButtonTint(object));
        tinted = true;
      }
      hash.Add(std::uint64_t{0xB1});
      const bool fromSide = image->fillMethod == FillMethod::Horizontal || image->fillMethod == FillMethod::Vertical;
      if (sideFill && !*sideFill && fromSide) {
        *sideFill = image;
      } else {
        hash.Add(image->fillAmount);
      }
      hash.Add(image->color), hash.Add(image->sprite), hash.Add(image->spriteTint);
      hash.Add(static_cast<int>(image->fillMethod)), hash.Add(image->cornerRadius), hash.Add(image->outline);
    } else if (auto* label = ComponentCast<const Label>(comp)) {
      hash.Add(std::uint64_t{0xB2});
      hash.Add(label->text), hash.Add(label->color), hash.Add(label->fontSize), hash.Add(label->bold);
      hash.Add(static_cast<int>(label->align)), hash.Add(static_cast<int>(label->verticalAlign));
      hash.Add(label->wrap), hash.Add(label->richText);
    } else if (auto* t = ComponentCast<const Toggle>(comp)) {
      hash.Add(std::uint64_t{0xB3});
      hash.Add(t->isOn), hash.Add(t->IsClickable()), hash.Add(object.FindChild("Checkmark") != nullptr);
    } else if (auto* slider = ComponentCast<const Slider>(comp)) {
      hash.Add(std::uint64_t{0xB4});
      hash.Add(slider->NormalizedValue()), hash.Add(slider->interactable);
    } else if (auto* input = ComponentCast<const TextInput>(comp)) {
      hash.Add(std::uint64_t{0xB5});
      hash.Add(input->text), hash.Add(input->placeholder), hash.Add(input->focused), hash.Add(input->interactable);
    } else {
      continue;
    }
    draws = true;
  }
  return draws;
}

void Renderer::Impl::HashTree(Hasher& hash, const GameObject& object, const Rect& parent, float alpha) const {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  const Rect r = object.rect.Resolve(parent);
  hash.Add(std::uint64_t{0xA1});
  hash.Add(r);
  hash.Add(alpha);
  HashOwn(hash, object);
  if (object.GetComponent<ScrollView>()) hash.Add(std::uint64_t{0xB6});
  const Toggle* toggle = EnabledComponent<Toggle>(object);
  for (const auto& child : object.Children()) {
    if (IsHiddenCheckmark(toggle, *child)) continue;
    HashTree(hash, *child, r, alpha * InsideAlpha(object));
  }
  hash.Add(std::uint64_t{0xA2});
}

void Renderer::Impl::CollectTree(const GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip,
                                 std::vector<DrawnItem>& out) const {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  const Rect r = object.rect.Resolve(parent);
  const bool covered = ordinal++ < occluder;
  SDL_Rect childClip = clip;
  const Toggle* toggle = covered ? object.GetComponent<Toggle>() : EnabledComponent<Toggle>(object);
  if (!covered) {
    Hasher hash;
    const Image* sideFill = nullptr;
    const Rect px = Px(r);
    if (HashOwn(hash, object, &sideFill)) {
      const SDL_Rect bounds = Intersect(OwnBounds(object, px), clip);
      if (!Empty(bounds)) {
        hash.Add(r), hash.Add(alpha), hash.Add(clip);
        DrawnItem item{&object, bounds, hash.h};
        item.ordinal = ordinal - 1;
        item.opaque = Intersect(OpaquePart(object, px, alpha, scale), clip);
        if (sideFill) {
          // The same edge DrawImage clips the fill at.
          const float fill = std::isnan(sideFill->fillAmount) ? 0.0f : std::clamp(sideFill->fillAmount, 0.0f, 1.0f);
          item.hashBesideFill = hash.h;
          item.fillMethod = sideFill->fillMethod;
          item.fillEdge = static_cast<int>(std::lround(
              sideFill->fillMethod == FillMethod::Horizontal ? px.x + px.w * fill : px.y + px.h * (1.0f - fill)));
          hash.Add(fill);
          item.hash = hash.h;
        }
        out.push_back(item);
      }
    }
    if (object.GetComponent<ScrollView>()) childClip = Intersect(clip, ToPixels(px));
    if (Empty(childClip)) return;
  }
  for (const auto& child : object.Children()) {
    if (IsHiddenCheckmark(toggle, *child)) continue;
    CollectTree(*child, r, alpha * InsideAlpha(object), childClip, out);
  }
}

std::vector<DrawnItem> Renderer::Impl::Collect() const {
  std::vector<DrawnItem> out;
  out.reserve(shown.size() + 16);
  const Rect origin{0, 0, scene.canvas.w, scene.canvas.h};
  const SDL_Rect full = PixelCanvas();
  occluder = -1;
  ordinal = 0;
  for (const auto& child : scene.Root().Children()) FindOccluder(*child, origin, 1.0f, false);
  ordinal = 0;
  for (const auto& child : scene.Root().Children()) CollectTree(*child, origin, 1.0f, full, out);
  return out;
}

bool Renderer::Impl::Diff(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now,
                          std::vector<SDL_Rect>& out) {
  std::unordered_map<const GameObject*, size_t> index;
  index.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) index.emplace(before[i].object, i);
  std::vector<bool> kept(before.size(), false);
  size_t last = 0;
  bool any = false;
  for (const DrawnItem& item : now) {
    auto it = index.find(item.object);
    if (it == index.end()) {
      out.push_back(item.bounds);
      continue;
    }
    // Objects that changed places in the drawing order change what covers what anywhere they
    // overlap: that takes a full redraw (rare: a panel brought to the front).
    if (any && it->second < last) return false;
    last = it->second;
    any = true;
    kept[it->second] = true;
    const DrawnItem& old = before[it->second];
    if (old.hash == item.hash && SameRect(old.bounds, item.bounds)) continue;
    if (item.fillMethod != FillMethod::None && old.hashBesideFill == item.hashBesideFill &&
        SameRect(old.bounds, item.bounds)) {
      const int a = std::min(old.fillEdge, item.fillEdge) - kBoundsPad,
                b = std::max(old.fillEdge, item.fillEdge) + kBoundsPad;
      const SDL_Rect& box = item.bounds;
      const SDL_Rect strip = item.fillMethod == FillMethod::Horizontal ? SDL_Rect{a, box.y, b - a, box.h}
                                                                       : SDL_Rect{box.x, a, box.w, b - a};
      out.push_back(Intersect(strip, box));
      continue;
    }
    {
      out.push_back(old.bounds);
      out.push_back(item.bounds);
    }
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (!kept[i]) out.push_back(before[i].bounds);
  }
  return true;
}

std::uint64_t Renderer::Impl::Signature() const {
  Hasher hash;
  hash.Add(scene.canvas);
  hash.Add(SpritePainter::Generation());
  const Rect origin{0, 0, scene.canvas.w, scene.canvas.h};
  for (const auto& child : scene.Root().Children()) HashTree(hash, *child, origin, 1.0f);
  return hash.h;
}

// --- public ---------------------------------------------------------------------------------

Renderer::Renderer(Scene& scene) : impl(std::make_unique<Impl>(scene, std::nullopt)) {}
Renderer::Renderer(Scene& scene, FontFiles fonts) : impl(std::make_unique<Impl>(scene, std::move(fonts))) {}
Renderer::~Renderer() = default;

long Renderer::Impl::OccluderOf(const std::vector<DrawnItem>& items, const SDL_Rect& area) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (Contains(it->opaque, area)) return it->ordinal;
  }
  return -1;
}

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

bool Renderer::SavePng(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no file name for the screenshot";
    return false;
  }
  RenderAll();
  if (!impl->canvas) {
    error = "nothing was drawn";
    return false;
  }
#ifdef ASH_WEB
  error = "cannot write " + path + ": the browser build takes no screenshots";
  return false;
#else
  if (IMG_SavePNG(impl->canvas.get(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
#endif
}

std::vector<Renderer::CutText> Renderer::CutTexts() {
  std::vector<CutText> out;
  if (!impl->LoadFonts()) return out;
  impl->scene.ApplyLayouts();
  for (const auto& child : impl->scene.Root().Children()) impl->FindCuts(*child, out);
  return out;
}

void Renderer::Impl::FindCuts(const GameObject& object, std::vector<CutText>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed() || GroupAlphaOf(object) <= 0.0f) return;
  if (const Label* label = EnabledComponent<Label>(object); label && !label->text.empty()) {
    const Rect px = Px(object.WorldRect());
    const SDL_Rect box = ToPixels(px);
    const TextStyle style{label->text,          label->color, label->fontSize * scale, label->bold, label->align,
                          label->verticalAlign, label->wrap,  label->richText};
    if (const TextLayout* layout = Layout(style, box.w); layout && !layout->lines.empty()) {
      int widest = 0;
      for (const auto& line : layout->lines) widest = std::max(widest, line.width);
      // The last line needs its letters' height, not the spacing to a next line.
      const int lines = static_cast<int>(layout->lines.size());
      const int tall = layout->lineSkip * (lines - 1) + layout->pixelSize;
      if (widest > box.w || tall > box.h) out.push_back({&object, label->text, widest, tall, box.w, box.h});
    }
  }
  for (const auto& child : object.Children()) FindCuts(*child, out);
}

bool Renderer::HasFont() { return impl->LoadFonts(); }

Renderer::FontFiles Renderer::FindFonts() {
  const std::string preferred = Preferences::Instance().GetString("font_path");
  if (!preferred.empty()) {
    if (IsFile(preferred)) return {preferred, {}};
    Log::Warning("[Render] Шрифт з налаштування font_path не знайдено: " + preferred);
  }
  FontFiles found;
  // The packaged fonts are where Debian puts them on nearly every machine: look there first,
  // because asking fontconfig costs two child processes at start-up.
  if (IsFile(kDebianRegular)) {
    found.regular = kDebianRegular;
    found.bold = IsFile(kDebianBold) ? kDebianBold : "";
    return found;
  }
  // Fontconfig's answers are asked once per run; the preference above may change at any time.
  static const std::string fcRegular = FontconfigFile("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null");
  static const std::string fcBold = FontconfigFile("fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null");
  found.regular = IsFile(fcRegular) ? fcRegular : "";
  found.bold = IsFile(fcBold) && fcBold != found.regular ? fcBold : "";
  return found;
}

}  // namespace ash
