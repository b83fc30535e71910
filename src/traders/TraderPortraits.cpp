// The four traders' portraits and the two service marks, drawn by our own code: a head and
// shoulders in a framed square, told apart by headgear and the tool of their trade.

#include <cmath>
#include <numbers>

#include "platform/render/Pen.h"
#include "platform/render/Raster.h"
#include "platform/render/SpritePainter.h"
#include "traders/TradersComponents.h"

namespace ash {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A rounded frame, then narrow shoulders, neck and head.
void Sitter(const Pen& p) {
  p.Faint({p.Box(0.02f, 0.02f, 0.98f, 0.98f, 0.12f)}, 0.12f);
  p.Faint({p.Box(0.02f, 0.02f, 0.98f, 0.98f, 0.12f), p.Box(0.05f, 0.05f, 0.95f, 0.95f, 0.10f, true)}, 0.5f);
  p.Fill({p.Box(0.20f, 0.74f, 0.80f, 0.98f, 0.20f), p.Box(0.45f, 0.58f, 0.55f, 0.76f), p.Disc(0.5f, 0.46f, 0.16f)});
}

// Round spectacles, hair in a bun, a listening tube round the neck and a drop on the chest.
void PaintMedic(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Sitter(p);
  p.Fill({p.Disc(0.5f, 0.27f, 0.075f), p.Arc(0.5f, 0.42f, 0.0f, 0.165f, kPi, 2 * kPi)});
  p.Shade({p.Disc(0.44f, 0.47f, 0.04f), p.Disc(0.44f, 0.47f, 0.026f, true), p.Disc(0.56f, 0.47f, 0.04f),
           p.Disc(0.56f, 0.47f, 0.026f, true), p.Line(0.48f, 0.47f, 0.52f, 0.47f, 0.012f)});
  p.Shade({p.Arc(0.5f, 0.74f, 0.11f, 0.13f, 0.0f, kPi), p.Disc(0.62f, 0.86f, 0.03f)});
  p.Shade({p.Poly({{0.38f, 0.80f}, {0.42f, 0.87f}, {0.42f, 0.89f}, {0.38f, 0.93f}, {0.34f, 0.89f}, {0.34f, 0.87f}})});
}

// Welding goggles pushed up, a short beard and a spanner across the chest.
void PaintTechnician(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Sitter(p);
  p.Shade({p.Box(0.33f, 0.33f, 0.67f, 0.37f, 0.01f), p.Disc(0.42f, 0.35f, 0.05f), p.Disc(0.58f, 0.35f, 0.05f)});
  p.Fill({p.Disc(0.42f, 0.35f, 0.025f), p.Disc(0.58f, 0.35f, 0.025f)});
  p.Shade({p.Poly({{0.38f, 0.52f}, {0.62f, 0.52f}, {0.58f, 0.62f}, {0.5f, 0.66f}, {0.42f, 0.62f}})});
  p.Shade({p.Line(0.33f, 0.93f, 0.63f, 0.79f, 0.035f), p.Disc(0.66f, 0.775f, 0.045f)});
  p.Fill({p.Disc(0.675f, 0.765f, 0.02f)});
}

// A flat cap, a wide moustache and a pair of scales.
void PaintTrader(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Sitter(p);
  p.Fill({p.Arc(0.5f, 0.39f, 0.0f, 0.17f, kPi, 2 * kPi), p.Box(0.30f, 0.36f, 0.78f, 0.40f, 0.02f)});
  p.Shade({p.Box(0.33f, 0.395f, 0.67f, 0.41f),
           p.Poly({{0.40f, 0.53f}, {0.5f, 0.51f}, {0.60f, 0.53f}, {0.63f, 0.57f}, {0.5f, 0.55f}, {0.37f, 0.57f}})});
  p.Shade({p.Line(0.5f, 0.79f, 0.5f, 0.93f, 0.015f), p.Line(0.40f, 0.81f, 0.60f, 0.81f, 0.015f),
           p.Arc(0.40f, 0.85f, 0.0f, 0.045f, 0.0f, kPi), p.Arc(0.60f, 0.85f, 0.0f, 0.045f, 0.0f, kPi)});
}

// A hood with a head lamp and a hammer over an anvil.
void PaintWorkshop(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.94f, 0.35f);
  Sitter(p);
  p.Fill({p.Poly({{0.30f, 0.48f},
                  {0.34f, 0.28f},
                  {0.5f, 0.22f},
                  {0.66f, 0.28f},
                  {0.70f, 0.48f},
                  {0.64f, 0.62f},
                  {0.36f, 0.62f}})});
  p.Shade({p.Disc(0.5f, 0.48f, 0.115f)});
  p.Fill({p.Disc(0.5f, 0.30f, 0.035f)});
  p.Shade({p.Box(0.38f, 0.86f, 0.62f, 0.90f, 0.01f), p.Box(0.44f, 0.90f, 0.56f, 0.94f),
           p.Line(0.45f, 0.84f, 0.60f, 0.74f, 0.02f), p.Box(0.55f, 0.70f, 0.66f, 0.76f, 0.01f)});
}

// Two coins and a swap arrow: selling, buying back and repairing all trade goods for money.
void PaintTradeMark(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.9f, 0.45f);
  p.Fill({p.Disc(0.38f, 0.58f, 0.24f), p.Disc(0.38f, 0.58f, 0.15f, true)});
  p.Fill({p.Disc(0.64f, 0.38f, 0.22f)});
  p.Shade({p.Disc(0.64f, 0.38f, 0.12f)});
}

// A lightning bolt: charging.
void PaintChargeMark(SDL_Surface* s, SDL_Rect rect, Color tint) {
  Pen p(s, rect, tint, 0.9f, 0.45f);
  p.Fill({p.Poly({{0.58f, 0.05f}, {0.22f, 0.56f}, {0.46f, 0.56f}, {0.38f, 0.95f}, {0.78f, 0.40f}, {0.54f, 0.40f}})});
}

}  // namespace

void RegisterTraderPortraits() {
  SpritePainter::Register("npc_medic", PaintMedic);
  SpritePainter::Register("npc_technician", PaintTechnician);
  SpritePainter::Register("npc_trader", PaintTrader);
  SpritePainter::Register("npc_workshop", PaintWorkshop);
  SpritePainter::Register("ui_service_trade", PaintTradeMark);
  SpritePainter::Register("ui_service_charge", PaintChargeMark);
}

}  // namespace ash
