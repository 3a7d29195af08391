/*
 * Each test starts by resetting the process-wide scene, runtime, timers, transitions, clock, log
 * and new-game state, and then builds a field, a HUD and a hero on top. Time moves only through
 * wait(), and touches enter through touch(), which sends them into the scene's view as a finger
 * would. What comes out is read from two places: the scene events kept in events and payloads, and
 * the requests kept in the hero's calls. A derived fixture with its own SetUp must run this one
 * before it uses hud.
 */
#pragma once
// A fresh scene with the HUD initialised and shown on a battle map, a field
// stand-in under it that hands its touches on as the field does, a hero that
// records what the controls ask of him, and a clock moved by hand.
#include <gtest/gtest.h>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/PickupButton.h"
#include "Script/Game/HUD/Actions/RingButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/DjinnEffect.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/NewGameState.h"
#include "platform/Clock.h"
#include "platform/KeyTouches.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace hudtest {

using Script::scene;
using Script::Game::Fields::SceneKind;
namespace HP = Script::Game::HUDParts;

// Gives fixed or settable answers to the questions the HUD asks and writes the requests down as
// short strings. Tests compare these strings exactly, so changing one means changing the tests
// that count it.
struct RecordingHero : HP::HeroLink {
    double soulValue = 100;
    bool paralyzed = false;
    std::vector<std::string> calls;
    std::vector<std::string> periods;
    double soul() const override { return soulValue; }
    bool isParalyzed() const override { return paralyzed; }
    void suckOrbs(bool on) override { calls.push_back(on ? "suck" : "unsuck"); }
    void standAndRestartIdle() override { calls.push_back("stand"); }
    void getItem() override { calls.push_back("getItem"); }
    void useSkill(const HP::SlotEntry& e) override { calls.push_back("skill:" + e.name); }
    // The bag's rule in short: one unit taken from the shared record.
    bool useItem(HP::SlotEntry& e) override {
        // An entry with nothing left is refused and stays unchanged. With one unit left, num
        // becomes 0 and deleted turns true; the entry is a reference, so the caller's own record
        // changes.
        if (e.num < 1) return false;
        e.num -= 1;
        e.deleted = e.num < 1;
        return true;
    }
    void playSound(const std::string& n) override { calls.push_back("sound:" + n); }
    std::string period() const override { return "night"; }
    void changePeriod(const std::string& p, bool immediate, double) override {
        // The mark tells an immediate change from a gradual one: "night" at once is kept as
        // "night!". The third argument is not recorded.
        periods.push_back(p + (immediate ? "!" : ""));
    }
    // Six places with only the first one filled; an empty string is an empty place.
    std::vector<std::string> activeDjinns() const override { return {"ziv", "", "", "", "", ""}; }
    bool isDjinnActive(const std::string& n) const override { return n == "ziv"; }
    bool isDjinnAvailable(const std::string& n) const override { return n == "ziv" && ownsZiv; }
    // Affects availability but not activity, so a test can have ziv active and yet not available.
    bool ownsZiv = true;
    void stopMove() override { calls.push_back("stopMove"); }
};

class HUDTest : public ::testing::Test {
public:
    void SetUp() override {
        // These objects outlive a single test, so anything left by an earlier one would leak into
        // this one. The resets therefore come before anything is built.
        Script::Tools::Utils::destroyAllTasks();
        scene.reset();
        platform::runtime().reset();
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::frameClock().reset();
        platform::log().clear();
        Text::NewGameState::reset();
        Text::NewGameState::set("gameMode", "default");
        scene.view = platform::newGroup();
        // Far larger than the area the tests touch, so a touch that the HUD lets through still
        // lands on it.
        field = platform::newRect(scene.view.get(), 240, 160, 2000, 2000);
        field->onTouch = [](platform::TouchEvent& e) {
            nlohmann::json data{{"phase", e.phase}, {"x", e.x}, {"y", e.y}, {"xStart", e.xStart}, {"yStart", e.yStart}, {"id", e.id}};
            scene.dispatchEvent("stickTouch", {{"data", data}});
            scene.dispatchEvent("actionTouch", {{"data", data}});
            return true;
        };
        // Must be set before the HUD is shown, because the kind of scene decides what appears; the
        // save button, for one, is hidden on a battle map. A test that changes it sends displayHUD
        // again.
        scene.type = SceneKind::Battle;
        // Only these names are recorded. count() gives 0 for any other event even if it was sent,
        // so a test on a new event has to add its name here.
        for (const char* name : {"movePlayer", "playerAction", "cancelAttack", "moveStick", "stopSuckOrbs", "summonDjinn",
                                 "pause", "resume", "pushPortalButton", "releasePortalButton"})
            scene.addEventListener(name, [this, n = std::string(name)](nlohmann::json& e) {
                events.push_back(n);
                payloads.push_back(e);
            });
        hud = Script::Game::HUD::load();
        hero = std::make_shared<RecordingHero>();
        hud->setHeroLink(hero);
        hud->initialize();
        scene.dispatchEvent("displayHUD", {{"mode", "default"}});
        // Drops what building and showing the HUD sent, so a test counts from zero.
        clearEvents();
    }
    void TearDown() override {
        platform::keyTouches().clear();
        // Let go before the scene and the platform state are reset, so that a HUD destroyed here
        // still finds them as they were.
        hud.reset();
        scene.reset();
        platform::runtime().reset();
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        Text::NewGameState::reset();
    }

    // Moves the clock on by `ms`, a frame at a time, ticking timers, transitions and the HUD.
    void wait(double ms) {
        // The last step is cut to end exactly at the target: wait(50) ends at 50 and wait(1.01) is
        // a single short step. The tiny tolerance keeps a rounding remainder from adding one more
        // frame.
        double until = now + ms;
        while (now < until - 1e-9) {
            now = std::min(until, now + 1000.0 / 60);
            // The clock moves first, so timers, transitions and the HUD all see the new time
            // within the same step.
            platform::frameClock().setNow(now, ++frameNo);
            platform::timers().update(now);
            platform::transitions().update(now);
            platform::FrameEvent e{now, frameNo, 1000.0 / 60};
            hud->enterFrame(e);
        }
    }
    void touch(const std::string& phase, double x, double y, int id = 1) {
        platform::TouchEvent t;
        t.phase = phase;
        t.x = x;
        t.y = y;
        t.id = id;
        // Each finger's starting point is kept under its id, so later phases can report it. It
        // stays after "ended" until the same id begins again; a finger that never began gets its
        // present position instead.
        if (phase == "began") starts[id] = {x, y};
        auto s = starts.count(id) ? starts[id] : platform::Point{x, y};
        t.xStart = s.x;
        t.yStart = s.y;
        t.time = now;
        platform::runtime().touch(*scene.view, t);
    }
    void touchAt(const std::string& phase, double x, double y, int id = 1) { touch(phase, x, y, id); }
    // Both phases fall on the same moment and the same point, so no timer runs between them.
    void tap(double x, double y, int id = 1) {
        touch("began", x, y, id);
        touch("ended", x, y, id);
    }
    void clearEvents() {
        events.clear();
        payloads.clear();
    }
    int count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    const nlohmann::json& last(const std::string& name) const {
        // Walks back from the newest entry. The test comes before the decrement, so an empty list
        // ends at once and the unsigned index is never used after wrapping.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == name) return payloads[i];
        // The result is a reference, so the null returned when nothing matches has to outlive the
        // call.
        static nlohmann::json none;
        return none;
    }
    static platform::Point centreOf(const platform::DisplayObject& o) {
        // Bounds in screen coordinates, so the point can be handed straight to tap() or touch().
        auto b = o.contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    HP::Actions& actions() const { return *hud->Actions; }
    HP::Stick& stick() const { return *hud->Stick; }
    HP::SummonButton& summon() const { return *hud->Actions->summonBtn; }

    std::shared_ptr<Script::Game::HUD> hud;
    std::shared_ptr<RecordingHero> hero;
    std::shared_ptr<platform::Rect> field;
    // Filled in step with payloads: the entry at the same index holds the data of that event.
    std::vector<std::string> events;
    std::vector<nlohmann::json> payloads;
    std::map<int, platform::Point> starts;
    double now = 0;
    long frameNo = 0;
};

} // namespace hudtest
