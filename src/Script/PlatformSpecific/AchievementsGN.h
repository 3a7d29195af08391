#pragma once
// Achievements on the platform's game network. Least form: the desktop has
// no game network, so the sign-in fails and is remembered as such.
namespace Script::PlatformSpecific {

class AchievementsGN {
public:
    bool isSignedIn = false;
    void init();
};

} // namespace Script::PlatformSpecific
