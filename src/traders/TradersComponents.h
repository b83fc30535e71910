#pragma once

namespace ash {

// Makes the traders' and the workshop's screens known to the layout loader and registers their
// painted pictures. Safe to call more than once.
void RegisterTradersComponents();

// The traders' portraits and service marks ("npc_medic", ...); src/traders/TraderPortraits.cpp.
void RegisterTraderPortraits();

}  // namespace ash
