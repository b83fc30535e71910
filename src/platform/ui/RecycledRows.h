#pragma once

#include <string>
#include <vector>

namespace ash {

class GameObject;

// The rows of a list, copies of a hidden template under a parent, kept once made: a list shown
// again rebinds the rows it has and hides those it no longer needs, instead of destroying every
// row and copying the template anew (which cost every refresh and, for long lists, every frame of
// a scroll). The rows belong to the parent and go with it.
class RecycledRows {
 public:
  void Attach(GameObject* parent, GameObject* rowTemplate);
  [[nodiscard]] bool Ready() const { return parent && rowTemplate; }
  // The row for place `place` (copied from the template on first need), shown and named `name`;
  // null when not attached.
  GameObject* Show(int place, const std::string& name);
  // Hides the rows from place `count` on and names them kHiddenName: they are no longer drawn,
  // hit or found by the names of the places they showed.
  void HideFrom(int count);
  static constexpr const char* kHiddenName = "HiddenRow";

 private:
  GameObject* parent = nullptr;
  GameObject* rowTemplate = nullptr;
  std::vector<GameObject*> rows;
};

}  // namespace ash
