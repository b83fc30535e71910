/*
 * Checks the rich text parser at three levels: ParseRichText splitting tags into styled runs,
 * StripRichText giving the text without tags, and ParseColor reading a single colour. Runs
 * flattens parsed output into Piece values, so a whole parse is compared against a table row in
 * one step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace ash {
namespace {

// Half alpha lets the tests tell inherited alpha from alpha set by a tag. Each 0.5 channel rounds
// to 128, hence "808080".
const Color kBase{0.5f, 0.5f, 0.5f, 0.5f};

struct Piece {
  std::string text;
  std::string hex;
  float alpha;
  bool bold;
  friend bool operator==(const Piece&, const Piece&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Piece& r) {
    return os << "{" << r.text << " #" << r.hex << " a" << r.alpha << (r.bold ? " b" : "") << "}";
  }
};

std::vector<Piece> Runs(const std::string& text) {
  std::vector<Piece> out;
  for (const auto& r : ParseRichText(text, kBase)) out.push_back({r.text, ColorToHex(r.color), r.color.a, r.bold});
  return out;
}

TEST(RichTextTest, TagsSplitTheTextIntoRuns) {
  struct Case {
    const char* text;
    std::vector<Piece> runs;
  };
  // Closing a colour returns to the enclosing one, so "c" is red again. Tag alpha multiplies the
  // base alpha: 128/255 * 0.5 = 0.25098.
  const Case cases[] = {
      {"Found <color=#FF8000>Old Lantern</color> <b>x2</b>",
       {{"Found ", "808080", 0.5f, false},
        {"Old Lantern", "FF8000", 0.5f, false},
        {" ", "808080", 0.5f, false},
        {"x2", "808080", 0.5f, true}}},
      {"<color=red>a<color=\"#0000FF80\">b</color>c</color>d",
       {{"a", "FF0000", 0.5f, false},
        {"b", "0000FF", 0.25098041f, false},
        {"c", "FF0000", 0.5f, false},
        {"d", "808080", 0.5f, false}}},
      {"<b><color=lime>Жар</color></b>", {{"Жар", "00FF00", 0.5f, true}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Runs(c.text), c.runs);
  }
}

TEST(RichTextTest, WhatIsNotATagStaysAsText) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // A rejected opening tag stays as text, yet its closing tag is still removed. An unclosed but
  // valid tag is removed too.
  const Case cases[] = {
      {"3 < 5 > 4", "3 < 5 > 4"},
      {"<color=#GG0000>rot</color>", "<color=#GG0000>rot"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"<i>lean</i>", "<i>lean</i>"},
      {"open <color=red", "open <color=red"},
      {"<b>unclosed", "unclosed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripRichText(c.text), c.plain);
  }
}

TEST(RichTextTest, ColoursParseFromHexAndNames) {
  EXPECT_EQ(ParseColor("#FF000080"), (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(ParseColor("#00ff00"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(ParseColor("clear"), (Color{0, 0, 0, 0}));
  // Hex needs the '#' and six or eight digits; names are case-sensitive.
  for (const char* bad : {"", "#", "#FFF", "#FFFFFFF", "#XYZXYZ", "Red", "ff0000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseColor(bad).has_value());
  }
}

}  // namespace
}  // namespace ash
