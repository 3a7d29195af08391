/*
 * Builds a fresh field, HUD and pause menu for each test and drives them as a player would,
 * through scene events and touches sent to the runtime. The helpers build on each other: drag and
 * press find a control's centre and send touches there, answer presses a pop-up's button, and
 * slide sets a number before answering. Events of interest are copied into a list as they are
 * sent, so a test can count them afterwards. Frames have to be run between a touch and a check
 * wherever a pop-up is awaited, which answer and slide do themselves.
 */
#pragma once
// The field on the tutorial map with the HUD and its pause menu built, a
// clock moved by hand, and helpers to touch the menu's controls.
#include <gtest/gtest.h>

#include "Script/Game/FieldFixture.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"
#include "Script/Game/HUD/PauseMenus/Equip.h"
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"
#include "Script/Game/HUD/PauseMenus/QuickSlot.h"
#include "Script/Game/HUD/PauseMenus/ShopSlot.h"
#include "Script/Game/HUD/PauseMenus/Skill.h"
#include "Script/Game/HUD/PauseMenus/Status.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/PlatformSpecific/BackButton.h"
#include "Text/NewGameState.h"

namespace pausetest {

using Script::scene;
using Script::Game::Fields::SlotRecord;
using Script::Game::Fields::SlotRef;
namespace PM = Script::Game::HUDParts::PauseMenus;
using json = nlohmann::json;

class PauseMenuTest : public fieldtest::FieldTest {
protected:
    // The order matters: the game mode is set before the HUD loads, and the menu pointer is taken
    // only once the map is entered. Events are recorded last, so nothing sent during the setup is
    // counted.
    void SetUp() override {
        FieldTest::SetUp();
        Text::NewGameState::set("gameMode", "default");
        hud = Script::Game::HUD::load();
        hud->initialize();
        ASSERT_TRUE(enter("Tutorial"));
        menu = hud->PauseMenu.get();
        ASSERT_TRUE(menu && menu->itemSlot);
        items = field->ItemManager.get();
        // The new game's own items and gold are cleared, so a test finds in the bag only what it
        // puts there.
        for (auto& s : items->items) s = SlotRecord::empty();
        items->gold = 0;
        scene.mainScene = "main";
        recordEvents({"pause", "resume", "acquireGold", "taskQuestTrigger", "displayHUD", "achievementEvent"});
    }
    void TearDown() override {
        // The listeners hold a pointer to this fixture, so they must leave the scene before it is
        // destroyed; the HUD then goes before the field it was built on.
        for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
        hud.reset();
        FieldTest::TearDown();
    }
    void recordEvents(std::initializer_list<const char*> names) {
        for (auto* n : names)
            listeners_.emplace_back(n, scene.addEventListener(n, [this, name = std::string(n)](json& e) {
                // The event is copied as it is at this moment, so later changes to it do not reach
                // the record.
                sent.push_back({name, e});
            }));
    }
    int sentCount(const std::string& name) const {
        int n = 0;
        for (auto& [k, e] : sent) n += k == name;
        return n;
    }
    void open(const std::string& tab = "") {
        scene.dispatchEvent("pause");
        // The game scene's answer to "pause".
        if (!field->isPaused) field->pause(false);
        scene.dispatchEvent("displayPauseMenu", tab.empty() ? json::object() : json{{"tab", tab}});
    }
    // index counts from 1, as items->slot() does, so put(1, ...) fills what the page shows in
    // slots[0].
    void put(int index, const std::string& name, double num) {
        items->directAcquireItem(index, SlotRecord::item(name, num, 1), false);
    }
    // A finger on a display object's centre, then released at (x, y) or where it began.
    static std::pair<double, double> centre(const platform::DisplayObject& o) {
        auto b = o.contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void touch(const std::string& phase, double x, double y, int id = 1) {
        platform::TouchEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.id = id;
        // The touch enters at the scene's view with only a position, so whatever lies on top at
        // that point may take it, as with a real finger.
        platform::runtime().touch(*scene.view, e);
    }
    void press(const platform::DisplayObject& o) {
        auto [x, y] = centre(o);
        touch("began", x, y);
        touch("ended", x, y);
    }
    void drag(const platform::DisplayObject& from, const platform::DisplayObject& to) {
        auto [x0, y0] = centre(from);
        auto [x1, y1] = centre(to);
        touch("began", x0, y0);
        // One stop halfway and one on the target: from (100, 100) to (300, 200) the finger passes
        // (200, 150).
        touch("moved", (x0 + x1) / 2, (y0 + y1) / 2);
        touch("moved", x1, y1);
        touch("ended", x1, y1);
    }
    void doubleTap(const platform::DisplayObject& o) {
        auto [x, y] = centre(o);
        for (int i = 1; i <= 2; ++i) {
            touch("began", x, y);
            touch("ended", x, y);
            platform::TapEvent t;
            t.x = x;
            t.y = y;
            // Each release is followed by its own tap event, counted 1 and then 2.
            t.numTaps = i;
            platform::runtime().tap(*scene.view, t);
        }
    }
    // Taps on the dialog box, a half second apart, until its lines are closed; false if they stay.
    bool tapThroughLines(int most = 8) {
        // The limit keeps a dialog that never closes from hanging the test.
        for (int i = 0; i < most && hud->Dialog->isOpen(); ++i) {
            frames(30);
            touch("began", 284, 260);
            touch("ended", 284, 260);
        }
        return !hud->Dialog->isOpen();
    }
    // The open pop-up answered with the button `id`, as a finger would.
    void answer(const std::string& id) {
        frames(2);
        ASSERT_TRUE(hud->PopUp->isOpen()) << "no pop-up to answer";
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(hud->PopUp->buttons.count(id) && hud->PopUp->buttons[id]->isVisible) << hud->PopUp->probe().dump();
        press(*hud->PopUp->buttons[id]);
        frames(2);
    }
    // The slider set to a value by a touch on its track, then confirmed with `id`.
    void slide(int value, const std::string& id) {
        frames(2);
        auto& s = hud->PopUp->slider;
        ASSERT_TRUE(s.group && s.group->isVisible);
        // The value is set through the pop-up's own call; only the button that follows is pressed
        // by touch.
        hud->PopUp->setSliderValue(value);
        answer(id);
    }
    std::string popUpText() const { return hud->PopUp->probe().value("text", json()).is_string() ? hud->PopUp->probe()["text"].get<std::string>() : ""; }

    // The fixture holds the HUD; menu and items are plain pointers into the HUD and the field, of
    // no use after TearDown.
    std::shared_ptr<Script::Game::HUD> hud;
    Script::Game::HUDParts::PauseMenu* menu = nullptr;
    Script::Game::Fields::ItemManager* items = nullptr;
    std::vector<std::pair<std::string, json>> sent;

private:
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace pausetest
