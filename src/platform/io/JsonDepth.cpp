/*
 * Counts open brackets over raw text, skipping string contents, and words the message for a
 * refusal.
 */
#include "platform/io/JsonDepth.h"

namespace ash {

bool JsonDepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return false;
        break;
      case ']':
      case '}':
        // A stray closer leaves the depth at 0; going negative, "]]]" up front would let later
        // brackets nest three levels past the limit.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

std::string JsonTooDeepMessage(int limit) {
  return "arrays and objects nest deeper than " + std::to_string(limit) + " levels";
}

}  // namespace ash
