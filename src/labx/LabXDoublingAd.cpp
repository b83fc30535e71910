#include "labx/LabXDoublingAd.h"

namespace ash::LabXDoublingAd {

// No ad service yet: never offered.
bool IsOnline() { return false; }
bool IsReady() { return false; }
void Show() {}
int Subscribe(void (*)()) { return 0; }
void Unsubscribe(int) {}

}  // namespace ash::LabXDoublingAd
