// What changed since the last frame: hashes of what shows, damaged rectangles, occluders.
#include "platform/render/RendererImpl.h"

namespace ash {

using namespace render;  // the renderer's own helpers, RendererImpl.h

namespace {

// Damage past these is redrawn as one box (or the whole canvas): merging costs more than it saves.
constexpr size_t kMaxDamageRects = 12;
// Tested before the pairwise merging, to bound its cost; the limit of 12 applies to what is left
// afterwards.
constexpr size_t kMaxRectsToMerge = 96;
constexpr long long kMergeSlack = 64 * 64;  // extra pixels two rectangles may cost to become one
constexpr double kWholeCanvasShare = 0.9;

}  // namespace

namespace render {

// Joins rectangles that cost little more together than apart; past a handful, one box.
void MergeDamage(std::vector<SDL_Rect>& rects, const SDL_Rect& canvas) {
  // Clipped first, so that parts outside the canvas neither count as area nor pull two rectangles
  // together.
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
    // Each merge restarts the scan, because the grown rectangle may now be worth joining with one
    // already passed. Every round removes a rectangle, so the loop ends. Two 10x10 boxes with 40
    // pixels between them have a 60x10 union: 600 is within 200 + 4096, so they merge. Two 100x100
    // boxes 800 pixels apart would need 100000 against 20000 + 4096, so they stay separate.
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
  // Overlapping rectangles are counted twice here, so the sum can pass the share somewhat early,
  // which costs only a larger redraw.
  long long total = 0;
  for (const auto& r : rects) total += Area(r);
  if (static_cast<double>(total) > kWholeCanvasShare * static_cast<double>(Area(canvas))) rects.assign(1, canvas);
}

}  // namespace render

namespace {

// The pixels an object's own images are sure to cover fully opaque, or an empty rectangle: a
// plain box, the inside of a rounded one, or a picture registered as opaque.
SDL_Rect OpaquePart(const GameObject& object, const Rect& r, float alpha, float scale) {
  for (const auto& c : object.Components()) {
    const auto* image = ComponentCast<const Image>(c.get());
    if (!image || !c->Enabled()) continue;
    // Written as a negated comparison so that a NaN fill amount is rejected too.
    if (image->fillMethod != FillMethod::None && !(image->fillAmount >= 1.0f)) continue;
    const Color base = Multiply(image->color, ButtonTint(object));
    if (!image->sprite.empty()) {
      if (SpritePainter::IsOpaque(image->sprite) && Multiply(image->spriteTint, base).a * alpha >= 1.0f)
        return ToPixels(r);
      continue;
    }
    if (base.a * alpha < 1.0f) continue;
    const SDL_Rect box = ToPixels(r);
    // Insetting all four sides by the radius leaves the curved corners out. A radius of 8 at scale
    // 1.5 gives 12 + 1 = 13 pixels, so a 100x60 box counts as opaque over 74x34.
    const int inset = image->cornerRadius > 0.0f ? static_cast<int>(std::ceil(image->cornerRadius * scale)) + 1 : 0;
    return {box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
  }
  return {0, 0, 0, 0};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return !Empty(outer) && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// Walks the tree in drawing order and records the number of the last object that fills the whole
// canvas with an opaque box. Later finds overwrite earlier ones, because what is drawn later lies
// on top.
void Renderer::Impl::FindOccluder(const GameObject& object, const Rect& parent, float alpha, bool clipped) const {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  // Numbers are handed out only after the visibility tests. CollectTree repeats the same tests in
  // the same order, and the two must stay in step for the occluder number to mean the same object
  // in both.
  const long self = ordinal++;
  const Rect r = object.rect.Resolve(parent);
  // A Button is passed over, since the image color is tested below without the button tint.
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
  // A scroll view cuts its children to its own box, so from here down nothing is accepted as
  // covering the canvas.
  clipped = clipped || object.GetComponent<ScrollView>() != nullptr;
  const Toggle* toggle = object.GetComponent<Toggle>();
  for (const auto& child : object.Children()) {
    if (IsHiddenCheckmark(toggle, *child)) continue;
    FindOccluder(*child, object.ChildArea(r), alpha * InsideAlpha(object), clipped);
  }
}

// Adds to the hash what the object's enabled components show, without its position or children,
// and returns whether any of them draws. Each kind starts with its own tag, so that equal field
// values in, say, a Label and a TextInput do not hash alike.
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
      // When the caller asks for it, the first image filled from a side is handed back with its
      // fill amount left out of the hash. CollectTree adds the amount later, which lets Diff
      // recognise a change in the fill alone.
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
    HashTree(hash, *child, object.ChildArea(r), alpha * InsideAlpha(object));
  }
  // The closing mark makes nesting count: a child and a grandchild hash differently from two
  // children with the same contents.
  hash.Add(std::uint64_t{0xA2});
}

void Renderer::Impl::CollectTree(const GameObject& object, const Rect& parent, float alpha, const SDL_Rect& clip,
                                 std::vector<DrawnItem>& out) const {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  alpha *= GroupAlphaOf(object);
  if (alpha <= 0.0f) return;
  const Rect r = object.rect.Resolve(parent);
  // Objects numbered below the occluder are hidden and produce no item, but their children are
  // still visited, since the occluder may be among them. With no occluder the value is -1 and
  // nothing is covered.
  const bool covered = ordinal++ < occluder;
  SDL_Rect childClip = clip;
  // For covered objects the toggle is looked up as in FindOccluder, disabled or not, so that both
  // walks skip the same checkmarks and their numbers agree up to the occluder.
  const Toggle* toggle = covered ? object.GetComponent<Toggle>() : EnabledComponent<Toggle>(object);
  if (!covered) {
    Hasher hash;
    const Image* sideFill = nullptr;
    const Rect px = Px(r);
    if (HashOwn(hash, object, &sideFill)) {
      const SDL_Rect bounds = Intersect(OwnBounds(object, px), clip);
      if (!Empty(bounds)) {
        // The clip is hashed as well, so an object whose visible part changes is redrawn even if
        // the object itself stays the same.
        hash.Add(r), hash.Add(alpha), hash.Add(clip);
        DrawnItem item{&object, bounds, hash.h};
        item.ordinal = ordinal - 1;
        item.opaque = Intersect(OpaquePart(object, px, alpha, scale), clip);
        if (sideFill) {
          // The same edge DrawImage clips the fill at.
          const float fill = std::isnan(sideFill->fillAmount) ? 0.0f : std::clamp(sideFill->fillAmount, 0.0f, 1.0f);
          item.hashBesideFill = hash.h;
          item.fillMethod = sideFill->fillMethod;
          // A horizontal fill grows from the left, a vertical one from the bottom. For a box
          // starting at 100 and 200 long, a fill of 0.25 puts the edge at 150 horizontally and at
          // 250 vertically.
          item.fillEdge = static_cast<int>(std::lround(
              sideFill->fillMethod == FillMethod::Horizontal ? px.x + px.w * fill : px.y + px.h * (1.0f - fill)));
          hash.Add(fill);
          item.hash = hash.h;
        }
        out.push_back(item);
      }
    }
    if (object.GetComponent<ScrollView>()) childClip = Intersect(clip, ToPixels(px));
    // Skipping the subtree also skips its numbers. That does not disturb the occluder test,
    // because this point is reached only at or past the occluder.
    if (Empty(childClip)) return;
  }
  for (const auto& child : object.Children()) {
    if (IsHiddenCheckmark(toggle, *child)) continue;
    CollectTree(*child, object.ChildArea(r), alpha * InsideAlpha(object), childClip, out);
  }
}

std::vector<DrawnItem> Renderer::Impl::Collect() const {
  std::vector<DrawnItem> out;
  out.reserve(shown.size() + 16);
  const Rect origin{0, 0, scene.canvas.w, scene.canvas.h};
  const SDL_Rect full = PixelCanvas();
  // Both walks share these two members. FindOccluder must finish over all root children before
  // CollectTree starts, and the count restarts at zero in between.
  occluder = -1;
  ordinal = 0;
  for (const auto& child : scene.Root().Children()) FindOccluder(*child, origin, 1.0f, false);
  ordinal = 0;
  for (const auto& child : scene.Root().Children()) CollectTree(*child, origin, 1.0f, full, out);
  return out;
}

// Compares two item lists and appends the areas to redraw. On false the output may be half filled,
// and the caller has to redraw everything.
bool Renderer::Impl::Diff(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now,
                          std::vector<SDL_Rect>& out) {
  std::unordered_map<const GameObject*, size_t> index;
  index.reserve(before.size());
  // The object pointers serve only as keys and are not followed, so an item may name an object
  // that no longer exists.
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
    // Holds the old position of the latest matched item, which may only grow. From A, B, C to A,
    // C, B the positions run 0, 2, 1, and the drop to 1 ends the comparison. Added or removed
    // objects alone do not trigger this.
    last = it->second;
    any = true;
    kept[it->second] = true;
    const DrawnItem& old = before[it->second];
    if (old.hash == item.hash && SameRect(old.bounds, item.bounds)) continue;
    if (item.fillMethod != FillMethod::None && old.hashBesideFill == item.hashBesideFill &&
        SameRect(old.bounds, item.bounds)) {
      // Only the strip between the old and new fill edge changed. Edges at 150 and 170 damage 150
      // - kBoundsPad to 170 + kBoundsPad, cut to the bounds.
      const int a = std::min(old.fillEdge, item.fillEdge) - kBoundsPad,
                b = std::max(old.fillEdge, item.fillEdge) + kBoundsPad;
      const SDL_Rect& box = item.bounds;
      const SDL_Rect strip = item.fillMethod == FillMethod::Horizontal ? SDL_Rect{a, box.y, b - a, box.h}
                                                                       : SDL_Rect{box.x, a, box.w, b - a};
      out.push_back(Intersect(strip, box));
      continue;
    }
    {
      // Both places are needed: the old one to uncover what lay behind, the new one to draw the
      // object.
      out.push_back(old.bounds);
      out.push_back(item.bounds);
    }
  }
  for (size_t i = 0; i < before.size(); ++i) {
    // Items without a match were removed, hidden, covered or clipped away, so their old area must
    // be repainted.
    if (!kept[i]) out.push_back(before[i].bounds);
  }
  return true;
}

// Condenses the scene into one number. The canvas and the sprite generation are mixed in, so a
// change in either shows even when no object changed. Objects under an occluder count too, as
// HashTree does not look for one.
std::uint64_t Renderer::Impl::Signature() const {
  Hasher hash;
  hash.Add(scene.canvas);
  hash.Add(SpritePainter::Generation());
  const Rect origin{0, 0, scene.canvas.w, scene.canvas.h};
  for (const auto& child : scene.Root().Children()) HashTree(hash, *child, origin, 1.0f);
  return hash.h;
}

// Searches from the topmost item down for one whose opaque part alone contains the area, and
// returns its number, or -1 if there is none. Two items that cover the area only together do not
// count.
long Renderer::Impl::OccluderOf(const std::vector<DrawnItem>& items, const SDL_Rect& area) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (Contains(it->opaque, area)) return it->ordinal;
  }
  return -1;
}

}  // namespace ash
