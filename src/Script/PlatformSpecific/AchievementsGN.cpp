#include "Script/PlatformSpecific/AchievementsGN.h"

namespace Script::PlatformSpecific {

void AchievementsGN::init() { isSignedIn = false; }

} // namespace Script::PlatformSpecific
