#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/scene/CanvasShape.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"

namespace ash::test {

// The canvases every screen is checked on: the shortest, a tall phone's, and a tall phone's
// with its notch and home bar (390 x 844 CSS px: 47 and 34 px insets).
struct CanvasCase {
  const char* name;
  CanvasShape shape;
};

inline const CanvasCase kCanvasCases[] = {
    {"Canvas1920", {1920, {}}},
    {"Canvas2340", {2340, {}}},
    {"Canvas2337Insets", {2337, {130, 94, 0, 0}}},
};

// gtest names a failing case by this rather than by the bytes of the struct.
inline void PrintTo(const CanvasCase& c, std::ostream* out) { *out << c.name; }

inline std::string CanvasCaseName(const ::testing::TestParamInfo<CanvasCase>& info) { return info.param.name; }

// The part of an object that its scroll views leave in sight.
inline Rect ShownPart(const GameObject& object) {
  Rect r = object.WorldRect();
  for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
    if (o->GetComponent<ScrollView>()) r = r.Intersect(o->WorldRect());
  }
  return r;
}

// Whether what shows of an object is clear of the notch and the home bar (nothing shown is).
inline bool ShownInsideSafeArea(const GameObject& object, const Scene& scene) {
  const Rect seen = ShownPart(object), safe = scene.SafeRect();
  return seen.w <= 0 || seen.h <= 0 ||
         (seen.x >= safe.x - 0.5f && seen.y >= safe.y - 0.5f && seen.x + seen.w <= safe.x + safe.w + 0.5f &&
          seen.y + seen.h <= safe.y + safe.h + 0.5f);
}

}  // namespace ash::test
