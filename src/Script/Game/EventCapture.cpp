// The djinn-capture sequence of the event base: the hero prays at the djinn's
// artefact, it breaks in white light and the djinn's soul is drawn into him.
// It grants nothing: the script makes the djinn available itself.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Event.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/DjinnList.h"

namespace Script::Game {

void Event::captureDjinn(const std::string& djinnName, double x, double y) {
    CreatureHandle hero = player();
    stage.cameraChase(nullptr);
    stage.cameraPan(x, y, 60, true);
    changeSprite(hero, "Battle");
    startAnimation(hero, "pray-event", true);
    CreatureHandle artefact = getNPC("artifact", cast(djinnName, "freeze", x, y - 40));
    startAnimation(artefact, djinnName, true);
    wait(2000);
    if (artefact) dragTo(artefact, x, y - 90, 40);
    wait(1000);
    stage.playSound("light");
    stage.vibrateDevice();
    for (double ms : {100.0, 300.0}) {
        stage.fadeOut("white", ms, true);
        stage.fadeIn("white", ms, true);
    }
    startAnimation(artefact, djinnName + "-broken");
    setPosition(artefact, 1, 1);
    startAnimation(hero, "after-pray-event");
    startAnimation(hero, "post-pray-event");
    startAnimation(hero, "stop-pray-event");
    const auto* row = Text::DjinnList::instance().row(djinnName);
    std::string shown = row ? row->displayName : djinnName;
    for (auto& c : shown)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const std::string joined = Text::D().longText("GetDjinn", {shown});
    scene.dispatchEvent("displayAlertMessage", {{"text", joined}, {"mode", "notification"}, {"hideDelay", 4000}});
    // The HUD's bar stays hidden through a scene: the words stand on the dark instead.
    wait(1000);
    stage.fadeOut("black", 500, true);
    world.hud().showTransitionCaption(joined);
    startAnimation(hero, "stand", true);
    stage.cameraChase(nullptr);
    wait(5000);
    world.hud().hideTransitionCaption();
    stage.fadeIn("black", 500, true);
}

void Event::releaseDjinn(const std::string& djinnName, const std::string& side) {
    CreatureHandle hero = player();
    if (!hero) return;
    setHeading(hero, side);
    captureDjinn(djinnName, hero->getX() + (side == "left" ? -80 : 80), hero->getY());
    setHeading(hero, "down" + side);
    sheatheWeapon(hero);
}

} // namespace Script::Game
