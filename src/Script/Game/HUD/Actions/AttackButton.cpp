/*
 * Turns the presses the cluster passes in into messages and calls to the hero. A press starts the
 * hold timer: a release before it fires sends "playerAction", while afterwards the hero is already
 * drawing orbs in and handBack() ends that. With the portal face, press and release become scene
 * events instead. The face changes through "changeAttackButtonState", possibly in the middle of a
 * press, so touch() looks at attackMode anew on each phase. isFocused, held_ and holdTimer
 * together describe the press and have to be changed together.
 */
#include "Script/Game/HUD/Actions/AttackButton.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/JsonBuild.h"

namespace Script::Game::HUDParts {

namespace {
// The touch as the hero reads it, under "data"; written into the room of the
// last press's record, so a press takes no new blocks.
void fillTouch(nlohmann::json& payload, const platform::TouchEvent& t) {
    // The record is null before the first press, and indexing by key throws on a JSON value that
    // is neither null nor an object.
    if (!payload.is_object()) payload = nlohmann::json::object();
    auto& d = payload["data"];
    if (!d.is_object()) d = nlohmann::json::object();
    platform::keepString(d["phase"], t.phase);
    d["id"] = t.id;
    d["x"] = t.x;
    d["y"] = t.y;
    d["xStart"] = t.xStart;
    d["yStart"] = t.yStart;
}

// Several indicators can share a face, as "door" and "foot" do, and an unknown one falls back to
// the attack face.
std::string faceOfIndicator(const std::string& state) {
    if (state == "eye") return "searchable";
    if (state == "door" || state == "foot") return "portal";
    if (state == "shop") return "buy";
    if (state == "talk") return "NPC";
    return "attack";
}
} // namespace

AttackButton::AttackButton(HUD& root) : root_(root) { name = "attackBtn"; }

AttackButton::~AttackButton() {
    if (listener_) scene.removeEventListener("changeAttackButtonState", listener_);
    platform::timers().cancel(holdTimer);
}

void AttackButton::initialize(double width, double height) {
    for (const char* f : {"buy", "portal", "NPC", "searchable", "attack"}) {
        Face face;
        face.group = platform::newGroup(this);
        face.group->name = f;
        face.idle = root_.sheet->newImage(face.group.get(), std::string("actions/") + f);
        face.click = root_.sheet->newImage(face.group.get(), std::string("actions/") + f + "-click");
        face.setActive(false, false);
        // The map gets a copy, but its shared pointers lead to the same group and images.
        buttons[f] = face;
    }
    buttons[DEFAULT_FACE].setActive(true, false);
    attackMode = DEFAULT_FACE;
    xScale = yScale = 0.95;
    (void)width;
    (void)height;
    resize();
    listener_ = scene.addEventListener("changeAttackButtonState",
                                       [this](nlohmann::json& e) { changeAttackButtonState(e); });
}

void AttackButton::resize() {
    // Faces are centred on the group's origin: place it by its drawn size.
    auto& f = buttons[DEFAULT_FACE];
    // With a face 100 wide, the scale of 0.95 gives 95, so on a screen 480 wide with origin 0 the
    // centre lies at 480 - 47.5 - 12 = 420.5.
    double w = f.idle->width() * xScale, h = f.idle->height() * yScale;
    x = Screen::width() - w / 2 - 12 - Screen::originX();
    y = Screen::height() - h / 2 - 12 - Screen::originY();
}

AttackButton::Face* AttackButton::active() {
    auto it = buttons.find(attackMode);
    return it == buttons.end() ? nullptr : &it->second;
}

std::string AttackButton::pressState() const {
    if (!isFocused) return "free";
    return held_ ? "held" : "pressed";
}

void AttackButton::touch(const std::string& phase, const platform::TouchEvent& t) {
    auto& hero = root_.hero();
    if (phase == "began") {
        if (auto* f = active()) f->setClicked(true);
        isFocused = t.id;
        held_ = false;
        if (attackMode == "portal" && !hero.isOnSkill()) {
            scene.dispatchEvent("pushPortalButton");
            return;
        }
        // A timer can still be running here if the last release was ignored because the hero was
        // on a skill. That press is called off before the new one starts its own.
        if (holdTimer) {
            root_.send("stopSuckOrbs");
            sendTouch("cancelAttack", t);
            platform::timers().cancel(holdTimer);
            holdTimer.reset();
        }
        // A paralyzed or immobilized hero gets no timer, so the release finds none and goes to
        // handBack() instead of attacking.
        if (!hero.isParalyzed() && !hero.isImmobilized()) {
            std::weak_ptr<platform::DisplayObject> self = weak_from_this();
            holdTimer = platform::timers().performWithDelay(
                HOLD_TIME,
                [this](const platform::TimerEvent&) {
                    holdTimer.reset();
                    held_ = true;
                    root_.hero().suckOrbs(true);
                },
                1, self);
        }
        return;
    }
    // Releases of another touch than the one that pressed are not ours.
    if (!isFocused || *isFocused != t.id) return;
    if (hero.isOnSkill()) return; // stays pressed until the next press or pause
    if (auto* f = active()) f->setClicked(false);
    isFocused.reset();
    held_ = false;
    if (attackMode == "portal") {
        scene.dispatchEvent("releasePortalButton");
        return;
    }
    // A timer still pending means a tap: letting go after 200 ms attacks, after 400 ms it reaches
    // handBack(). A press cancelled by sliding off stops the timer but sends nothing.
    if (holdTimer) {
        platform::timers().cancel(holdTimer);
        holdTimer.reset();
        if (phase == "ended") sendTouch("playerAction", t);
        return;
    }
    handBack(t, phase == "ended");
}

void AttackButton::sendTouch(const std::string& name, const platform::TouchEvent& t) {
    fillTouch(touchRecord_, t);
    touchRecord_ = root_.send(name, std::move(touchRecord_));
}

// With checkParalysis false the hero is made to stand whatever its condition; with it true, a
// paralyzed or immobilized hero is left as it is.
void AttackButton::handBack(const platform::TouchEvent& t, bool checkParalysis) {
    auto& hero = root_.hero();
    sendTouch("cancelAttack", t);
    root_.send("moveStick");
    if (!checkParalysis || (!hero.isParalyzed() && !hero.isImmobilized())) hero.standAndRestartIdle();
}

// A "mode" names the face directly and wins over an "indicator", which is translated first; with
// neither, the default face returns unpressed.
void AttackButton::changeAttackButtonState(const nlohmann::json& event) {
    std::string face = DEFAULT_FACE;
    bool hasMode = event.is_object() && event.contains("mode") && event["mode"].is_string();
    bool hasIndicator = event.is_object() && event.contains("indicator") && event["indicator"].is_string();
    if (hasMode) face = event["mode"].get<std::string>();
    else if (hasIndicator) face = faceOfIndicator(event["indicator"].get<std::string>());
    // Indexing the map with an unknown name would insert a face with null images, which
    // setActive() would then dereference.
    if (!buttons.count(face)) face = DEFAULT_FACE;
    bool isReset = !hasMode && !hasIndicator;
    // The pressed look moves to the new face, so a finger that is still down keeps seeing a
    // pressed button.
    bool wasClicked = false;
    if (auto* f = active()) {
        wasClicked = f->isClicked();
        f->setActive(false, false);
    }
    buttons[face].setActive(true, !isReset && wasClicked);
    attackMode = face;
    if (hasIndicator && faceOfIndicator(event["indicator"].get<std::string>()) == "portal") {
        scene.dispatchEvent("displayAlertMessage",
                            {{"text", ""}, {"mode", "portal"}, {"portalAction", event.value("portalAction", nlohmann::json())}});
        // A press made before the door's face came holds that face now: the bar fills as pushed,
        // and the attack's hold it began is no longer waited for.
        if (isFocused && !held_ && !root_.hero().isOnSkill()) {
            platform::timers().cancel(holdTimer);
            holdTimer.reset();
            scene.dispatchEvent("pushPortalButton");
        }
    }
}

void AttackButton::pause() {
    for (auto& [n, f] : buttons) f.setClicked(false);
    // The cluster forgets the touch while paused, so no release will come:
    // the press ends here, and a suction under way ends with it.
    if (isFocused) {
        // No real touch is at hand, so the record sent carries just the phase and id, with the
        // coordinates at their defaults.
        platform::TouchEvent t;
        t.phase = "cancelled";
        t.id = *isFocused;
        bool wasHeld = held_;
        isFocused.reset();
        held_ = false;
        platform::timers().cancel(holdTimer);
        holdTimer.reset();
        if (wasHeld) handBack(t, false);
    }
    platform::timers().pause(holdTimer);
}

void AttackButton::resume() {
    for (auto& [n, f] : buttons) f.setClicked(false);
    platform::timers().resume(holdTimer);
}

// Also needs the "action" tutorial state, so asking for visibility alone may not show the button.
void AttackButton::setVisibility(bool visible) { isVisible = visible && root_.isTutorialState("action"); }

} // namespace Script::Game::HUDParts
