#pragma once

#include <vector>

#include "traders/ItemServiceEntry.h"

namespace ash {

// The charging screens: one row that charges the worn grenade or medkit just enough for one
// use, and a button that charges it to full. More widgets below it: ChargeToFull, TotalCostText.
class ChargeNPCUI : public ServiceListUI {
 public:
  Button* chargeToFull = nullptr;
  Label* totalCostText = nullptr;
  float priceToCharge = 1.0f;
  float totalChargeCost = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void RefreshList() override;
  virtual void ChargeFull() = 0;

 protected:
  ChargeNPCUI() = default;
  [[nodiscard]] virtual bool IsGrenade() const = 0;
  // The worn item this screen charges, or null.
  [[nodiscard]] ItemInstance* ChargedItem() const;
  // Lists the row; false when the item's values cannot be charged (then nothing is listed).
  bool ListRow(ItemInstance* item);
  void ShowTotal();

 private:
  Connection chargeToFullClick;
};

class ChargeGrenadeNPCUI : public ChargeNPCUI {
  ASH_COMPONENT(ChargeGrenadeNPCUI)
 public:
  ChargeGrenadeNPCUI() = default;
  // The prices come from the traders' table when it wakes.
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself
  void Awake() override;
  void ChargeFull() override;

 protected:
  [[nodiscard]] bool IsGrenade() const override { return true; }
};

// The medic's screen also heals the player to full health for money.
// More widgets: HealPlayerButton, HealCostText, HealthText.
class ChargeMedKitNPCUI : public ChargeNPCUI {
  ASH_COMPONENT(ChargeMedKitNPCUI)
 public:
  Button* healPlayerButton = nullptr;
  Label* healCostText = nullptr;
  Label* healthText = nullptr;
  float healCostPerHP = 1.5f;

  ChargeMedKitNPCUI() = default;
  // The prices come from the traders' table when it wakes.
  NoSettings settings;  // no authored settings: a copy starts fresh and binds itself
  void Awake() override;
  void OnEnable() override;
  void RefreshList() override;
  void ChargeFull() override;
  float CalculateHealCost(float& missingHP) const;
  void RefreshHeal();
  void HealPlayer();

 protected:
  [[nodiscard]] bool IsGrenade() const override { return false; }
  void ShowInLanguage() override {
    RefreshList();
    RefreshHeal();
  }

 private:
  Connection healClick;
};

}  // namespace ash
