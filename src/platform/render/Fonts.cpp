// The renderer's fonts: finding the files, the font and glyph caches, warming fonts ahead.
#include "platform/render/RendererImpl.h"

#include <cstdio>
#include <filesystem>

#include "platform/io/Preferences.h"

namespace ash {

using namespace render;  // the renderer's own helpers, RendererImpl.h

namespace {

constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Fonts are warmed ahead (see Prepare) up to this many and this size: a warm font keeps the
// pixmaps of the letters below, about 0.6 KB a glyph at the window's usual sizes and at most
// 64 x 64 bytes, so warm fonts hold at most 32 x 170 x 4 KB (22 MB), typically 3 MB.
constexpr size_t kMaxWarmFonts = 32;
constexpr int kMaxWarmPixelSize = 64;
// Digits and the punctuation of texts made as the game goes (amounts, counts, times) are warmed in
// every warm font; letters only as the scene's labels use them, so the player's language is
// warmed and not all three (a third of the glyphs' memory at the title).
constexpr std::string_view kWarmAlways = "0123456789 .,:;!?-–—'\"«»()[]%/+×№#*<>=·…’";
constexpr int kWarmGlyphsAtOnce = 4;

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
  if (canvas) glyphs.SetMaxBytes(kGlyphCanvases * static_cast<size_t>(canvas->pitch) * static_cast<size_t>(canvas->h));
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Color c{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  SDL_Surface* s = InCanvasOrder(TTF_RenderUTF8_Blended(font, text.c_str(), c));
  if (!s) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  ++made;
  const size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) + key.size() + 64;
  return glyphs.Insert(key, SurfacePtr(s), bytes).get();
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
      AddWarmLetters(label->text);
      queue(label->fontSize, label->bold);
      if (label->richText && label->text.find("<b>") != std::string::npos) queue(label->fontSize, true);
    }
  }
  for (const auto& child : object.Children()) QueueFontsOf(*child);
}

void Renderer::Impl::AddWarmLetters(std::string_view text) {
  if (warmLetters.empty()) AddWarmLettersOnce(kWarmAlways);
  AddWarmLettersOnce(text);
}

void Renderer::Impl::AddWarmLettersOnce(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    std::uint32_t key = 0;
    for (size_t i = at; i < end && i < at + 4; ++i) key = key << 8 | static_cast<unsigned char>(text[i]);
    if (static_cast<unsigned char>(text[at]) >= 0x20 && warmSeen.insert(key).second)
      warmLetters.append(text.substr(at, end - at));
    at = end;
  }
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
    for (int n = 0; end < warmLetters.size() && n <= kWarmGlyphsAtOnce; ++end) {
      if ((static_cast<unsigned char>(warmLetters[end]) & 0xC0) != 0x80 && n++ == kWarmGlyphsAtOnce) break;
    }
    if (font && end > warm.done) {
      const std::string piece(warmLetters.substr(warm.done, end - warm.done));
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.c_str(), SDL_Color{255, 255, 255, 255}))
        SDL_FreeSurface(s);
    }
    warm.done = end;
    if (!font || warm.done >= warmLetters.size()) warmQueue.erase(warmQueue.begin());
  }
  return !warmQueue.empty();
}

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
