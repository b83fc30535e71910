#pragma once

#include <string>
#include <string_view>

namespace ash {

// How deep arrays and objects may nest in any JSON file the game reads (saves, snapshots,
// preferences, imports, content, layouts). The shipped files nest 16 deep at most. Deeper text is
// refused before it is parsed: a parsed value that deep costs its printer memory in proportion to
// the square of the depth and its recursive walkers their stack.
inline constexpr int kMaxJsonDepth = 64;

// Whether no array or object in `text` nests deeper than `limit` (brackets inside strings do not
// count). One pass, no allocation; any text, valid JSON or not.
bool JsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

// The refusal's wording for the log.
std::string JsonTooDeepMessage(int limit = kMaxJsonDepth);

}  // namespace ash
