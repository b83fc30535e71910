#pragma once

#include <string>
#include <string_view>

#include "core/LocalText.h"

namespace ash {

class Button;
class GameObject;
class ItemInstance;
class Label;
class PlayerCharacter;
class Scene;

// What the player saw of a screen. The screen counts its changes and marks the count drawn at
// the end of each frame; a tap acts only on the state drawn last, so a second tap that lands
// on a list rebuilt under it (two taps before the next frame) does nothing.
class ShownState {
 public:
  void Changed() { ++built; }
  void Drawn() { seen = built; }
  [[nodiscard]] bool Seen() const { return built == seen; }

 private:
  unsigned built = 0;
  unsigned seen = 0;
};

// Small helpers the trader and workshop screens share.
namespace TraderUi {

void Play(const char* sound);
// The running game's player for the screen `who`; a missing one is logged, naming the screen.
PlayerCharacter* FindPlayer(std::string_view who);
// The banner with a text looked up again on a language switch.
void Notify(const LocalText& text);
// A refused action says why, on the banner, in the player's language.
void Refuse(std::string_view key);
// Closes the item panel if it shows an item that is about to be destroyed.
void ForgetShownItem(const ItemInstance* item);
// Whether the player is holding this item in a drag.
bool IsItemBusy(const ItemInstance* item);
void SetText(Label* label, std::string text);
void SetInteractable(Button* button, bool on);
// The first label below a button (its caption).
Label* Caption(Button* button);
// "{0} / {1}" for a 0-based page of `pages`.
std::string PageText(int page, int pages);

}  // namespace TraderUi

}  // namespace ash
