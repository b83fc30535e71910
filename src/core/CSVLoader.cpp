/*
 * Turns the text of the localisation table into key and text pairs for one language column.
 * LoadCSV has to run first, because ForEachEntry returns at once while csvFile is empty.
 * ForEachEntry finds the column and walks the entry lines, handing each to SplitEntry; the two
 * public queries differ only in the callback they pass. Lines and cells are views into csvFile, so
 * they hold only until that text is replaced.
 */
#include "core/CSVLoader.h"

#include "platform/io/Assets.h"

namespace ash {
namespace {

// n separators give n + 1 pieces, so even an empty text yields one empty piece; ForEachEntry
// relies on this when it takes lines.front().
std::vector<std::string_view> SplitAll(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  while (true) {
    // An empty separator would be found at begin again and again without moving on, so the whole
    // text becomes one piece instead.
    std::size_t at = separator.empty() ? std::string_view::npos : text.find(separator, begin);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(begin));
      return parts;
    }
    parts.push_back(text.substr(begin, at - begin));
    begin = at + separator.size();
  }
}

}  // namespace

void CSVLoader::LoadCSV() { csvFile = Assets::ReadText("Local"); }

std::vector<std::string_view> CSVLoader::SplitEntry(std::string_view line) const {
  // A comma splits only when the quotes after it pair up, so commas inside a quoted text stay.
  // Walking from the end keeps the count of quotes seen so far in one pass.
  std::vector<std::size_t> commas;
  int quotesAfter = 0;
  // Traced on k,"a,b": the comma between a and b has one quote after it and stays, the comma after
  // k has two and splits, giving the cells k and a,b.
  for (std::size_t i = line.size(); i-- > 0;) {
    if (line[i] == '"') {
      ++quotesAfter;
    } else if (line[i] == ',' && quotesAfter % 2 == 0) {
      commas.push_back(i);
    }
  }

  std::vector<std::string_view> cells;
  cells.reserve(commas.size() + 1);
  std::size_t begin = 0;
  auto addCell = [&](std::string_view cell) {
    // A cell made up only of spaces and quotes becomes empty. At the back only quotes are dropped,
    // so a space at the very end stays.
    std::size_t first = cell.find_first_not_of(std::string{' ', surround});
    cell = first == std::string_view::npos ? std::string_view{} : cell.substr(first);
    while (!cell.empty() && cell.back() == surround) cell.remove_suffix(1);
    cells.push_back(cell);
  };
  // The commas were gathered from right to left, so reading them backwards gives the cells in line
  // order.
  for (auto it = commas.rbegin(); it != commas.rend(); ++it) {
    addCell(line.substr(begin, *it - begin));
    begin = *it + 1;
  }
  addCell(line.substr(begin));
  return cells;
}

void CSVLoader::ForEachEntry(std::string_view attributedID,
                             const std::function<bool(std::string_view, std::string_view)>& take) const {
  if (!csvFile) return;
  std::vector<std::string_view> lines = SplitAll(*csvFile, std::string_view(&LineSeparetor, 1));
  std::vector<std::string_view> headers = SplitAll(lines.front(), fieldSeparator[0]);
  int column = -1;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    // A substring match is needed because the cut leaves the line's outer quotes on: "key","en"
    // gives "key and en", and en is still found in the second.
    if (headers[i].find(attributedID) != std::string_view::npos) {
      column = static_cast<int>(i);
      break;
    }
  }
  if (column < 0) return;

  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> cells = SplitEntry(lines[i]);
    // A line too short to reach the column is skipped: for column 2 it needs at least three cells.
    if (static_cast<int>(cells.size()) <= column) continue;
    if (!take(cells[0], cells[static_cast<std::size_t>(column)])) return;
  }
}

LocalisedDictionary CSVLoader::GetDictonatyVelues(std::string_view attributedID) const {
  LocalisedDictionary dictionary;
  ForEachEntry(attributedID, [&dictionary](std::string_view key, std::string_view text) {
    // try_emplace keeps the first line's text when a key comes again.
    dictionary.try_emplace(std::string(key), std::string(text));
    return true;
  });
  return dictionary;
}

bool CSVLoader::HasEntries(std::string_view attributedID) const {
  bool any = false;
  ForEachEntry(attributedID, [&any](std::string_view, std::string_view) {
    // One entry is enough, so returning false ends the walk here.
    any = true;
    return false;
  });
  return any;
}

}  // namespace ash
