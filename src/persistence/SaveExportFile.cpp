/*
 * Packs a save and its optional exploration snapshot into one JSON text, and takes such a text
 * apart again. Write nests both under a small header. Read hands the text to ReadChecked, which
 * goes from size and depth to the header, then the save, then the snapshot, and stops at the first
 * failure. A result is usable only when its ok is set.
 */
#include "persistence/SaveExportFile.h"

#include <nlohmann/json.hpp>

#include "persistence/ExplorationStateJson.h"
#include "persistence/GameDataJson.h"
#include "platform/io/JsonDepth.h"

namespace ash {

using Json = nlohmann::ordered_json;

std::optional<std::string> SaveExportFile::Write(std::string_view saveText,
                                                 std::optional<std::string_view> snapshotText) {
  // Json is the ordered kind, so the keys of the save keep their order through parsing and
  // printing; sorted keys would change its text.
  Json file;
  file["format"] = kFormat;
  file["version"] = kVersion;
  // With exceptions off, parse returns a discarded value for bad text, which the check below turns
  // into nullopt.
  file["save"] = Json::parse(saveText, nullptr, false);
  file["snapshot"] = snapshotText ? Json::parse(*snapshotText, nullptr, false) : Json(nullptr);
  if (file["save"].is_discarded() || file["snapshot"].is_discarded()) return std::nullopt;
  return file.dump(1, ' ', false, Json::error_handler_t::replace);
}

SaveExportFile::ReadResult SaveExportFile::Read(std::string_view text) {
  try {
    return ReadChecked(text);
  } catch (const std::exception& e) {  // out of memory, at worst: refused, never a crash
    ReadResult result;
    result.error = std::string("cannot be read: ") + e.what();
    return result;
  }
}

SaveExportFile::ReadResult SaveExportFile::ReadChecked(std::string_view text) {
  ReadResult result;
  // Also clears what was already filled in: save is set before its size and content are checked,
  // so a late failure would otherwise hand out a refused text.
  auto fail = [&result](std::string why) {
    result.error = std::move(why);
    result.save.clear();
    result.snapshot.reset();
    return result;
  };
  if (text.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!JsonDepthWithin(text)) return fail(JsonTooDeepMessage());
  const Json file = Json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return fail("not a JSON object");
  const auto format = file.find("format");
  if (format == file.end() || !format->is_string() || format->get<std::string>() != kFormat)
    return fail("not an exported game (format)");
  // An integer is required: 1 passes, 1.0 counts as no version.
  const auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer()) return fail("no version");
  if (version->get<long long>() != kVersion) return fail("version " + version->dump() + " is not supported");
  const auto save = file.find("save");
  if (save == file.end() || !save->is_object()) return fail("no save");
  // Printed as the game prints a save, so the text is the one exported when it came from the game,
  // and the snapshot's mark of that save still matches it.
  result.save = save->dump(2, ' ', false, Json::error_handler_t::replace);
  // Measured after printing, since the indentation can make the text far longer than the input
  // that passed kMaxBytes.
  if (result.save.size() > kMaxSaveBytes)
    return fail("the save is larger than " + std::to_string(kMaxSaveBytes) + " bytes");
  const auto read = GameDataJson::Read(result.save);
  if (read.outcome != GameDataJson::ReadResult::Outcome::Read || !read.data || !read.data->playerData)
    return fail("the save does not read: " + (read.error.empty() ? std::string("no player") : read.error));
  const auto snapshot = file.find("snapshot");
  // A missing snapshot and a null one both leave result.snapshot empty, and the read still
  // succeeds.
  if (snapshot != file.end() && !snapshot->is_null()) {
    if (!snapshot->is_object()) return fail("the snapshot is not an object");
    result.snapshot = snapshot->dump(-1, ' ', false, Json::error_handler_t::replace);
    const auto state = ExplorationStateJson::Read(*result.snapshot);
    if (!state.state) return fail("the snapshot does not read: " + state.error);
  }
  result.ok = true;
  return result;
}

}  // namespace ash
