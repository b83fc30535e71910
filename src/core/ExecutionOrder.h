#pragma once

namespace ash {

// Start and update order between behaviour kinds. Lower runs first. The game manager's start
// (load the save, raise OnGameLoaded) must come after every start that deals fresh values (map
// rolls, exploration defaults), or those would overwrite what the load restores.
namespace ExecutionOrder {
inline constexpr int Early = -100;  // singletons other starts look up
inline constexpr int Default = 0;
inline constexpr int GameManager = 1000;    // after all other starts of the scene
inline constexpr int NoticeRefresh = 2000;  // the notice line refreshes after the frame's other work
}  // namespace ExecutionOrder

}  // namespace ash
