#pragma once

#include <filesystem>

namespace ash::PlayerFiles {

// Whether the player cannot reach the game's folders, as in a browser: files then leave as
// downloads and come in through the page's file picker.
bool HandedOver();
// Offers the file to the player: a download, or a phone's share sheet. False where nothing is
// offered (the desktop: the file stays where it was written).
bool Offer(const std::filesystem::path& path);
// Opens the page's picker for an exported game; the chosen file is copied into the game's
// storage and goes where a file dropped onto the window goes (Engine::onFileDropped). False where
// there is no picker.
bool Pick();

}  // namespace ash::PlayerFiles
