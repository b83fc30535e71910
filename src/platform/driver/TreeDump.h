#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"

namespace ash {

// The object tree as JSON for scripts and tests. Each node:
// {"name","path","kind","active","visible","text","clickable","rect":[x,y,w,h],"children":[...]}
nlohmann::ordered_json DumpTree(const GameObject& object);
// The main kind of an object: its first widget of note, or its first component, or "Object".
std::string ObjectKind(const GameObject& object);
// The text an object shows: its own label's (a button's: its caption's); empty without one.
std::string ObjectText(const GameObject& object);
bool ObjectClickable(const GameObject& object);

}  // namespace ash
