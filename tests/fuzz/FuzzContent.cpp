#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/MutantDefinition.h"
#include "items/AffixDefinition.h"
#include "items/ItemBase.h"
#include "platform/io/JsonDepth.h"
#include "platform/io/Log.h"
#include "player/PlayerClassData.h"
#include "world/ExplorationEventData.h"

// Any bytes as a content file (items, affixes, classes, mutants, events): every record reader
// takes the parsed value, whole or entry by entry, without a crash; a refused record says why.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ash::Log::SetStderr(false), true);
  (void)quiet;
  // As the game reads content (Assets): deeper nesting is refused before parsing.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ash::JsonDepthWithin(text)) return 0;
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return 0;
  const auto each = [&](auto read) {
    if (root.is_array()) {
      for (const auto& node : root) read(node);
    } else {
      read(root);
    }
  };
  const auto noItems = [](std::string_view) -> const ash::ItemBase* { return nullptr; };
  each([&](const nlohmann::json& node) {
    std::string error;
    std::string unknown;
    if (!ash::ItemBase::FromJson(node, error, &unknown) && error.empty()) __builtin_trap();
    error.clear();
    if (!ash::AffixDefinition::FromJson(node, error, &unknown) && error.empty()) __builtin_trap();
    error.clear();
    if (!ash::PlayerClassData::FromJson(node, "fuzz", error) && error.empty()) __builtin_trap();
    error.clear();
    if (!ash::MutantDefinition::FromJson(node, noItems, error, &unknown) && error.empty()) __builtin_trap();
  });
  ash::ExplorationEventData::EventsFromJson(root, "fuzz");
  ash::ExplorationEventData::ChainsFromJson(root, "fuzz");
  return 0;
}
