#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace ash {

// Draws one scene's object tree into a software ARGB surface of the canvas size, for the window
// and for headless screenshots alike. Needs no display: only SDL_ttf and software surfaces.
//
// Objects are drawn parent first, then children in order (later siblings on top); inactive ones
// are skipped, fade groups multiply their alpha into their subtree and a scroll view clips its
// subtree to its own rectangle. An image with a sprite shows the painted picture (SpritePainter)
// in place of the plain rectangle, tinted by spriteTint times its colour, so a button's tint and
// the colour's alpha reach sprite images too.
//
// Text uses DejaVu Sans: the preference "font_path" first, then fontconfig, then Debian's path.
// Without a font the boxes are drawn and text is left out (one error in the log).
class Renderer {
 public:
  // An empty bold file means the regular face is made bold by SDL_ttf.
  struct FontFiles {
    std::string regular;
    std::string bold;
  };

  explicit Renderer(Scene& scene);
  // With given font files instead of looking for them.
  Renderer(Scene& scene, FontFiles fonts);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Lays the scene out and brings Surface() up to the current frame. Only what changed since the
  // last frame is repainted: each object that draws is remembered by where it reaches and a hash
  // of what it shows, and the rectangles of those that appeared, went or changed are drawn again
  // (the whole tree, clipped to them). The result is the same picture as a full redraw.
  void Render();
  // Draws the whole canvas again, whatever changed (screenshots).
  void RenderAll();
  // The parts of the canvas the last Render changed: empty when nothing did, the whole canvas
  // after a full redraw. Disjoint rectangles inside the canvas.
  [[nodiscard]] const std::vector<SDL_Rect>& Damage() const;
  // Surface pixels per canvas unit (1 unless set): a window half the canvas's size is drawn at
  // 0.5 straight away, a quarter of the pixels and nothing to scale. Texts, corners and outlines
  // scale with it. Screenshots are drawn at 1.
  void SetPixelScale(float scale);
  [[nodiscard]] float PixelScale() const;
  // Draws into these pixels (the window's own surface) instead of a surface of its own whenever
  // they have the frame's pixel size and byte order, so the frame is kept once; otherwise, and
  // with nullptr, into its own. They must stay valid until the next call: a new surface, or
  // `renewed` (the same memory given again, its pixels lost), is drawn whole.
  void DrawInto(SDL_Surface* pixels, bool renewed = false);
  // Keeps the frame red first (SDL_PIXELFORMAT_ABGR8888: the bytes a browser's canvas takes), so
  // the page shows it without converting a pixel; pictures and glyphs are turned once, when
  // cached. The same picture either way, red and blue swapped in memory.
  void SetRedFirst(bool redFirst);
  // Work done ahead so that a screen's first frame only draws: loads the glyphs of every font
  // size the scene's labels use (hidden screens too) into the fonts, for at most about
  // `seconds`. True while work is left; nothing is left to do until a screen is drawn whole
  // again, and a bounded number of fonts is ever warmed, so an idle screen stays idle.
  bool Prepare(double seconds);
  // Makes a screen about to show ready to draw: the next Render of the renderer of its scene
  // paints the pictures and draws the texts of `screen`'s subtree, as they will show (hidden
  // parts left out; `screen` itself counts as shown), into its caches and leaves the frame as it
  // was; the Render after draws the screen from them. A step that opens a fight so costs two
  // frames of about half the work each, not one of all of it. Nothing is held when all was
  // ready; other renderers drop the request. Screenshots (RenderAll) are never held.
  static void PaintAhead(const GameObject& screen);
  // Each Render makes a few milliseconds of it; at most this many frames are held, then the rest
  // is painted as it is drawn (a slow processor sees the screen on time, made partly on demand).
  static constexpr int kMostHeldAheadFrames = 4;
  // The last frame drawn; nullptr before the first Render (or if the surface could not be made).
  [[nodiscard]] SDL_Surface* Surface() const;

  // Whether the scene would draw differently from the last frame drawn (rectangles, widget
  // fields that show, texts), without drawing.
  [[nodiscard]] bool NeedsRedraw() const;
  [[nodiscard]] std::uint64_t FrameSignature() const;

  // Renders the current frame and writes it as a PNG of the canvas size.
  bool SavePng(const std::string& path, std::string& error);

  // A shown label whose text does not fit its rectangle (a line wider than the box, or more lines
  // than it is tall), as it would be drawn now.
  struct CutText {
    const GameObject* object = nullptr;
    std::string text;
    int needWidth = 0, needHeight = 0, boxWidth = 0, boxHeight = 0;
  };
  [[nodiscard]] std::vector<CutText> CutTexts();

  // What the renderer's caches hold now: each is bounded by entries and weight, so a long session
  // that draws ever new texts keeps the same memory.
  struct CacheSizes {
    size_t glyphs = 0, glyphBytes = 0;  // drawn texts
    size_t layouts = 0;                 // texts laid out in lines
    size_t pictures = 0, pictureBytes = 0;
    size_t fonts = 0;
  };
  [[nodiscard]] CacheSizes Caches() const;

  // Whether text can be drawn; looks for the fonts on first use.
  [[nodiscard]] bool HasFont();
  // Where the fonts are, in the order described above; empty regular when none was found.
  [[nodiscard]] static FontFiles FindFonts();

  static constexpr Color kBackground{11 / 255.0f, 14 / 255.0f, 17 / 255.0f, 1.0f};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace ash
