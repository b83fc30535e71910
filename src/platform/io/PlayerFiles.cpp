/*
 * Compiles the same three calls in two ways: under Emscripten they pass the request to JavaScript
 * functions and answer true, elsewhere they do nothing and answer false.
 */
#include "platform/io/PlayerFiles.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "platform/Engine.h"

extern "C" {
// web/library.js
void ash_offer_file(const char* path);
void ash_pick_file();
}

// The page's picker copied the chosen file to PATH.
extern "C" EMSCRIPTEN_KEEPALIVE void ash_file_picked(const char* path) {
  ash::Engine* engine = ash::Engine::Current();
  // A pick is ignored while no engine or drop handler exists.
  if (!engine || !path || !engine->onFileDropped) return;
  engine->onFileDropped(path);
  engine->needsRedraw = true;
}
#endif

namespace ash::PlayerFiles {

#if defined(__EMSCRIPTEN__)
bool HandedOver() { return true; }

bool Offer(const std::filesystem::path& path) {
  ash_offer_file(path.string().c_str());
  return true;
}

bool Pick() {
  ash_pick_file();
  // The chosen file comes back through ash_file_picked, not through this result.
  return true;
}
#else
bool HandedOver() { return false; }
bool Offer(const std::filesystem::path&) { return false; }
bool Pick() { return false; }
#endif

}  // namespace ash::PlayerFiles
