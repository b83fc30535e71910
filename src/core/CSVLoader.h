#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ash {

// Key-to-text dictionary with look-ups by string_view, so a look-up does not build a string.
struct TransparentStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
using LocalisedDictionary = std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>>;

// Reads one language column of the localisation table (the text resource "Local").
//
// Line 1 is the header, cut at every quote-comma-quote; a language's column is the first header
// cell containing its code. Every later line is cut at each comma that has an even number of
// quotes after it on the line (that is, a comma outside a quoted text), each cell loses leading
// spaces and quotes and trailing quotes, and cell 0 is the key. The first line with a key wins.
class CSVLoader {
 public:
  std::optional<std::string> csvFile;
  char LineSeparetor = '\n';
  char surround = '"';
  std::array<std::string, 1> fieldSeparator{std::string{"\",\""}};

  // Loads the resource "Local". A missing resource leaves csvFile empty (the asset loader logs it).
  void LoadCSV();

  // A new dictionary for the column whose header cell contains attributedID; empty when there is
  // no table or no such column.
  [[nodiscard]] LocalisedDictionary GetDictonatyVelues(std::string_view attributedID) const;

  // Whether that dictionary would hold anything, without building it.
  [[nodiscard]] bool HasEntries(std::string_view attributedID) const;

  // The cells of one entry line, trimmed as above.
  [[nodiscard]] std::vector<std::string_view> SplitEntry(std::string_view line) const;

 private:
  // Calls take(key, text) for every entry line that reaches the column, in the table's order,
  // until take returns false.
  void ForEachEntry(std::string_view attributedID,
                    const std::function<bool(std::string_view key, std::string_view text)>& take) const;
};

}  // namespace ash
