#pragma once
// The logo splash: the publisher's and the studio's logos fade in and out on
// white, with the download-screen music, and hands over after 7000 ms.
#include <memory>

#include "platform/Audio.h"
#include "platform/Composer.h"
#include "platform/Timers.h"

namespace Script {

// The splash music, left playing when the splash ends (the title screen stops it).
inline platform::AudioPtr splashScreenBGM;

class SplashScreen : public platform::Scene {
public:
    static constexpr const char* kName = "Script.SplashScreen";
    static constexpr double kHandOverMs = 7000;

    void create(platform::Group& view) override;
    void hide(const std::string& phase) override;
    void resize();

private:
    std::shared_ptr<platform::Group> group_;
    std::shared_ptr<platform::Image> white_, studio_, publisher_;
    platform::TimerHandle handOver_;
    int resizeListener_ = 0;
};

// The Android system-UI rule: "immersiveSticky" from version 4.4, else "lowProfile".
std::string androidSystemUiMode(const std::string& platformVersion);

} // namespace Script
