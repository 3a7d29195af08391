#pragma once
// Jameel's djinn: the djinn itself, its strike effect and four blessing
// effects in one small group that stands in jameel's animated group, so it
// turns with him. It is shown for his djinn moves only and takes no hits.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game::Fields {
class World;
}

namespace Script::Game::Creatures::Allies::jameel {

class DjinnCompanion {
public:
    static constexpr double FADE_IN = 500, FADE_OUT = 200, DJINN_SCALE = 0.67, BUFF_SOUND_DELAY = 2000;
    static constexpr const char* DJINN_MODULE = "Image.Ally.jameel.djinn";
    static constexpr const char* DJINN_IMAGE = "Image/Ally/jameel/djinn.png";
    static constexpr const char* FX_MODULE = "Image.Ally.jameel.djinnfx";
    static constexpr const char* FX_IMAGE = "Image/Ally/jameel/djinnfx.png";

    explicit DjinnCompanion(Fields::World& world);
    ~DjinnCompanion();
    DjinnCompanion(const DjinnCompanion&) = delete;
    DjinnCompanion& operator=(const DjinnCompanion&) = delete;

    // Called once each time the djinn's own sequence ends (the group then fades out).
    std::function<void()> onDjinnEnd;

    // Puts the group on top of the given one (the ally's animated group).
    void attachTo(platform::Group& parent);
    // A pose ("atk1", "atk2", "buff") shows its effect sprites and hides the others.
    void setVisible(bool isVisible, const std::string& pose = "", bool withTransition = false);
    // Places the group for the pose, plays the djinn and its effects and fades in; false for an unknown pose.
    bool show(const std::string& pose);
    void pause();
    void resume();
    // Cancels the fade and the pending sound.
    void cancelTransition();

    bool isShowing = false;
    std::string pose;
    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::Sprite> djinn, fx;
    std::array<std::shared_ptr<platform::Sprite>, 4> buffs;

private:
    std::array<platform::Sprite*, 6> sprites() const;
    Fields::World& world_;
    platform::OwnedClock clock_;
    platform::TransitionHandle fade_;
    std::array<bool, 6> wasPlaying_{};
};

} // namespace Script::Game::Creatures::Allies::jameel
