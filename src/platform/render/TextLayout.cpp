// Text: laying it out in lines, drawing it, and finding texts cut by their boxes.
#include "platform/render/RendererImpl.h"

namespace ash {

using namespace render;  // the renderer's own helpers, RendererImpl.h

namespace {

constexpr int kMaxSegmentWidth = 8192;  // wider text could never be seen; keeps surfaces bounded

}  // namespace

// Works in three passes: the text is split into pieces of one kind and one run, the pieces are
// placed on lines, and each line's pieces are joined into segments with a position. Without a font
// it returns early, and Layout takes a lineSkip of 0 as that failure.
TextLayout Renderer::Impl::BuildLayout(const TextStyle& style, int width) {
  TextLayout out;
  out.pixelSize = PixelSize(style.size);
  TTF_Font* regular = Font(out.pixelSize, false);
  if (!regular) return out;
  // The regular font sets the line step for bold text too.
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
      // Dropped so that a Windows line ending counts as one break.
      if (ch == '\r') continue;
      if (ch == '\n') {
        pieces.push_back({{}, r, Kind::Break});
        continue;
      }
      const Kind kind = (ch == ' ' || ch == '\t') ? Kind::Space : Kind::Word;
      // The bytes of a multi-byte character are neither space nor break, so they stay together in
      // one piece.
      if (pieces.empty() || pieces.back().kind != kind || pieces.back().run != r) {
        pieces.push_back({{}, r, kind});
      }
      pieces.back().text += kind == Kind::Space ? ' ' : ch;
    }
  }
  // The lines below keep pointers into this vector, so nothing may be added to it from here on.
  for (auto& p : pieces) {
    if (p.kind != Kind::Break) p.width = Measure(Font(out.pixelSize, runs[p.run].bold), p.text);
  }

  // Lines of pieces; a word may be made of pieces of several runs and never breaks inside.
  std::vector<std::vector<const Piece*>> lines(1);
  // x is the width of what the line already holds; pendingWidth is that of the spaces that join it
  // only if another word follows.
  int x = 0, pendingWidth = 0;
  std::vector<const Piece*> pending;  // spaces since the last word: dropped at a wrap
  bool softStart = false;
  std::string lineText;  // what the current line holds so far
  // Always opens a new line, so two breaks in a row leave an empty line, and a text ending in a
  // break has an empty last one.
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
      // Without wrapping, spaces before a break stay and count in the line's width, which shifts
      // centred and right-aligned text.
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
    // Gathers the whole word even where its colour or weight changes midway, so the wrap decision
    // covers all of it.
    while (end < pieces.size() && pieces[end].kind == Kind::Word) {
      word += pieces[end].text;
      wordWidth += pieces[end++].width;
    }
    // The line is measured whole, as it will be drawn: kerning makes it wider than its pieces.
    std::string candidate = lineText;
    for (const Piece* space : pending) candidate += space->text;
    candidate += word;
    // The sum is tested first as it is cheap. With width 100, x 60, a space of 5 and a word of 40
    // make 105 and overflow; at exactly 100 the measured line still decides.
    const bool overflows =
        x + pendingWidth + wordWidth > width || Measure(Font(out.pixelSize, runs[p.run].bold), candidate) > width;
    // An empty line takes any word, however wide: it sticks out of the box instead of being split,
    // and FindCuts reports it.
    if (style.wrap && !lines.back().empty() && overflows) {
      endLine(false);
      softStart = true;
    } else {
      // Spaces at the start of the text or after a break come in here too, so indentation is kept.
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
      // Compared by look and not by run, so neighbouring runs of the same colour and weight also
      // join.
      if (line.segments.empty() || line.segments.back().color != run.color || line.segments.back().bold != run.bold) {
        line.segments.push_back({{}, run.color, run.bold, 0, 0});
      }
      line.segments.back().text += p->text;
    }
    int cursor = 0;
    for (auto& seg : line.segments) {
      TTF_Font* font = Font(out.pixelSize, seg.bold);
      seg.width = Measure(font, seg.text);
      // The limit holds for the line, not for one segment: at cursor 8000 a segment 500 wide may
      // use only the remaining 192 pixels.
      if (cursor + seg.width > kMaxSegmentWidth) {
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font, seg.text.c_str(), std::max(0, kMaxSegmentWidth - cursor), &extent, &count);
        size_t cut = 0;
        for (int n = 0; cut < seg.text.size(); ++cut) {
          // SDL_ttf counts characters while the string holds bytes. Bytes of the form 10xxxxxx
          // continue a character, so only the others are counted: for "añb" and a count of 2, the
          // loop stops at byte 3, the start of "b".
          if ((static_cast<unsigned char>(seg.text[cut]) & 0xC0) != 0x80 && n++ == count) break;
        }
        seg.text.resize(cut);
        seg.width = Measure(font, seg.text);
      }
      seg.x = cursor;
      cursor += seg.width;
      if (cursor >= kMaxSegmentWidth) break;
    }
    // A segment of which not even the first character fitted is empty by now.
    std::erase_if(line.segments, [](const Segment& s) { return s.text.empty(); });
    line.width = cursor;
    out.lines.push_back(std::move(line));
  }
  return out;
}

// Returns a layout owned by the cache, or null when there is no font.
const TextLayout* Renderer::Impl::Layout(const TextStyle& style, int width) {
  if (!LoadFonts()) return nullptr;
  std::string key(style.text);
  key += '\x1F';
  // Width counts only when wrapping, so an unwrapped text shares one layout across all box widths.
  // Alignment is left out because DrawText applies it.
  for (int v :
       {PixelSize(style.size), style.bold ? 1 : 0, style.wrap ? 1 : 0, style.rich ? 1 : 0, style.wrap ? width : 0}) {
    key += std::to_string(v);
    key += ',';
  }
  key += std::to_string(Raster::Pack(style.color));
  if (TextLayout* found = layouts.Find(key)) return found;
  TextLayout built = BuildLayout(style, width);
  // A failed layout is not stored, so the next call tries again.
  if (built.lineSkip == 0) return nullptr;
  size_t bytes = 0;
  for (const auto& line : built.lines) {
    for (const auto& seg : line.segments) bytes += seg.text.size() + sizeof(Segment);
  }
  return &layouts.Insert(key, std::move(built), bytes);
}

// Returns the layout even when nothing is visible, since DrawTextInput sizes its caret from it. A
// positive shift moves the text left.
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
  // Text taller than its box gives a negative offset: 60 in a box of 40 starts 10 above it and is
  // clipped at both ends.
  if (style.verticalAlign == VerticalAlign::Middle) y += (pixels.h - total) / 2;
  if (style.verticalAlign == VerticalAlign::Bottom) y += pixels.h - total;
  const int dx = static_cast<int>(std::lround(shift));
  for (const auto& line : layout->lines) {
    // Lines below the clip end the loop, while those above it are skipped but still advance y.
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
        // Set before every blit, as the surface carries no opacity of its own from here: half
        // strength gives 128.
        SDL_SetSurfaceAlphaMod(glyph, static_cast<Uint8>(std::lround(a * 255.0f)));
        SDL_Rect at{x + seg.x, y, glyph->w, glyph->h};
        SDL_BlitSurface(glyph, nullptr, canvas.get(), &at);
      }
    }
    y += layout->lineSkip;
  }
  // The early returns all come before the clip is narrowed, so the caller's clip is intact on
  // every path.
  SetClip(outer);
  return layout;
}

std::vector<Renderer::CutText> Renderer::CutTexts() {
  std::vector<CutText> out;
  if (!impl->LoadFonts()) return out;
  // Rectangles must be up to date before they are compared with the text.
  impl->scene.ApplyLayouts();
  for (const auto& child : impl->scene.Root().Children()) impl->FindCuts(*child, out);
  return out;
}

void Renderer::Impl::FindCuts(const GameObject& object, std::vector<CutText>& out) {
  // Skips the whole subtree, as DrawTree does for what is not shown.
  if (!object.ActiveSelf() || object.IsDestroyed() || GroupAlphaOf(object) <= 0.0f) return;
  if (const Label* label = EnabledComponent<Label>(object); label && !label->text.empty()) {
    const Rect px = Px(object.WorldRect());
    const SDL_Rect box = ToPixels(px);
    // Built with the same values and scale as in DrawTree, so the lines checked are the lines
    // drawn.
    const TextStyle style{label->text,          label->color, label->fontSize * scale, label->bold, label->align,
                          label->verticalAlign, label->wrap,  label->richText};
    if (const TextLayout* layout = Layout(style, box.w); layout && !layout->lines.empty()) {
      int widest = 0;
      for (const auto& line : layout->lines) widest = std::max(widest, line.width);
      // The last line needs its letters' height, not the spacing to a next line.
      const int lines = static_cast<int>(layout->lines.size());
      // With a line step of 30 and a pixel size of 24, three lines need 84, not 90.
      const int tall = layout->lineSkip * (lines - 1) + layout->pixelSize;
      if (widest > box.w || tall > box.h) out.push_back({&object, label->text, widest, tall, box.w, box.h});
    }
  }
  for (const auto& child : object.Children()) FindCuts(*child, out);
}

}  // namespace ash
