#pragma once

namespace ash {

// Makes the save manager available to layout files.
void RegisterPersistenceComponents();

}  // namespace ash
