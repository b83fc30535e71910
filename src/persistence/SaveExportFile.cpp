#include "persistence/SaveExportFile.h"

#include <nlohmann/json.hpp>

#include "persistence/ExplorationStateJson.h"
#include "persistence/GameDataJson.h"

namespace ash {

using Json = nlohmann::ordered_json;

std::optional<std::string> SaveExportFile::Write(std::string_view saveText,
                                                 std::optional<std::string_view> snapshotText) {
  Json file;
  file["format"] = kFormat;
  file["version"] = kVersion;
  file["save"] = Json::parse(saveText, nullptr, false);
  file["snapshot"] = snapshotText ? Json::parse(*snapshotText, nullptr, false) : Json(nullptr);
  if (file["save"].is_discarded() || file["snapshot"].is_discarded()) return std::nullopt;
  return file.dump(1, ' ', false, Json::error_handler_t::replace);
}

SaveExportFile::ReadResult SaveExportFile::Read(std::string_view text) {
  ReadResult result;
  auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  if (text.size() > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const Json file = Json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return fail("not a JSON object");
  const auto format = file.find("format");
  if (format == file.end() || !format->is_string() || format->get<std::string>() != kFormat)
    return fail("not an exported game (format)");
  const auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer()) return fail("no version");
  if (version->get<long long>() != kVersion) return fail("version " + version->dump() + " is not supported");
  const auto save = file.find("save");
  if (save == file.end() || !save->is_object()) return fail("no save");
  result.save = save->dump(1, ' ', false, Json::error_handler_t::replace);
  const auto read = GameDataJson::Read(result.save);
  if (read.outcome != GameDataJson::ReadResult::Outcome::Read || !read.data || !read.data->playerData)
    return fail("the save does not read: " + (read.error.empty() ? std::string("no player") : read.error));
  const auto snapshot = file.find("snapshot");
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
