#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/scene/CanvasShape.h"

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

}  // namespace ash::test
