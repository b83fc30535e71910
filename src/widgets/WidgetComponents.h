#pragma once

namespace ash {

// Registers the help screen and the small status widgets with the layout loader.
void RegisterWidgetComponents();

}  // namespace ash
