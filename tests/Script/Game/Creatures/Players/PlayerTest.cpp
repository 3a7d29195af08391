// The hero's life: healing poured in per frame, hits (protected, while the
// weapon is drawn, under the soul guard), state names, and where a save says
// the game resumes.
#include "Script/Game/Creatures/Players/PlayerFixture.h"
#include "Script/Game/Creatures/Players/PlayerRecordKeys.h"

#include <functional>

#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"

using namespace playertest;

namespace {

class PlayerHeal : public PlayerFixture {
protected:
    // Writes the numbers past the usual update path, so setting up a case neither sends events nor
    // queues a heal.
    void setBar(double full, double hp) {
        player->stats->extendedStats["fullhp"] = full;
        player->stats->variableStats["hp"] = hp;
    }
    void heal(double add, bool immediate = false) {
        player->updateStats({{"category", "var"}, {"immediate", immediate}, {"value", {{"hp", {{"add", add}}}}}});
    }
    // The HP gained in each frame until nothing is pending.
    std::vector<double> pour() {
        std::vector<double> steps;
        // Bounded at 1000 frames, so a heal that never drains fails the test rather than hanging
        // it.
        for (int i = 0; i < 1000 && player->remainingHp > 0; ++i) {
            double before = player->stats->getHP();
            frame();
            steps.push_back(player->stats->getHP() - before);
        }
        return steps;
    }
};

TEST_F(PlayerHeal, PendingHealPoursAHundredthOfTheBarPerFrame) {
    // The step is a hundredth of the full bar rounded up. Full 500 gives 5, and the heal of 500 is
    // first cut to the missing 30, hence 6 frames. Full 250 gives 2.5, so 3: 33 frames pour 99 and
    // the 34th the last 1. Full 80 gives 0.8, so 1 for 20 frames.
    struct Case {
        const char* what;
        double full, hp, heal;
        double step;     // per frame
        double lastStep; // the last frame's
        size_t frames;
    } cases[] = {
        {"500 HP missing 30, a heal of 500", 500, 470, 500, 5, 5, 6},
        {"full 250, a heal of 100", 250, 100, 100, 3, 1, 34},
        {"full 80, a heal of 20", 80, 40, 20, 1, 1, 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        setBar(c.full, c.hp);
        heal(c.heal);
        EXPECT_EQ(player->stats->getHP(), c.hp) << "nothing lands before the frames pour it";
        auto steps = pour();
        // Must stop on a mismatch, as back() below needs at least one step.
        ASSERT_EQ(steps.size(), c.frames);
        // Written as `i + 1 < size` because `size - 1` would wrap around for an empty list.
        for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], c.step) << i;
        EXPECT_EQ(steps.back(), c.lastStep);
        EXPECT_EQ(player->stats->getHP(), std::min(c.full, c.hp + c.heal));
        EXPECT_EQ(player->remainingHp, 0);
    }
}

TEST_F(PlayerHeal, HealsAddUpToWhatTheBarLacksAndNeverOverfill) {
    setBar(500, 300);
    heal(120);
    frame(); // 5 poured, 115 pending
    heal(150);
    // The bar stands at 305 and lacks 195, while 115 + 150 = 265 would be pending.
    EXPECT_EQ(player->remainingHp, 195) << "the sum is cut to what the bar lacks";
    sent.clear();
    // Takes the pending heal along: the 40 alone would give 345, yet the bar is full at once and
    // nothing is left to pour.
    heal(40, true);
    EXPECT_EQ(player->stats->getHP(), 500) << "an immediate heal lands in the same call";
    EXPECT_EQ(player->remainingHp, 0);
    // On a full bar a heal leaves nothing pending.
    heal(40);
    EXPECT_EQ(player->remainingHp, 0);
    ASSERT_FALSE(sent["updatePlayerHUDBackground"].empty());
    EXPECT_EQ(sent["updatePlayerHUDBackground"].back().value("emptyBackgroundHp", false), true);
}

TEST_F(PlayerHeal, EachFrameTrailsTheHUDBarsByACallAndSendsNoEvent) {
    setBar(500, 300);
    sent.clear();
    // Zeroed here so that only the three frames below are counted, one call each.
    world.hudSide.playerTrails = 0;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(world.hudSide.playerTrails, 3);
    EXPECT_TRUE(sent["updatePlayerHUDBackground"].empty()) << "events are for what happens, not for every frame";
}

TEST_F(PlayerHeal, NoFillWhileDead) {
    setBar(500, 200);
    heal(100);
    player->setState("die");
    frame();
    EXPECT_EQ(player->stats->getHP(), 200);
    // Death stops the pouring but does not discard the pending amount.
    EXPECT_EQ(player->remainingHp, 100);
}

class PlayerHit : public PlayerFixture {};

TEST_F(PlayerHit, AProtectedHitThatEmptiesHPKills) {
    standOnBattleMap();
    player->setStatus("protected", {{"duration", 10000}, {"decreasePercentage", 0}});
    // Five HP against a hit of 50. The protection must not keep the emptied bar from leading to
    // the death state.
    player->stats->variableStats["hp"] = 5;
    Script::Game::Creatures::HitConfig c;
    EXPECT_TRUE(player->getHit(50, nullptr, &c));
    EXPECT_EQ(player->getState(), "die");
    EXPECT_FALSE(player->getHit(50)) << "a dead hero ignores hits";
}

TEST_F(PlayerHit, AHitThatEmptiesHPDuringTheDrawKillsWhenTheDrawEnds) {
    world.kind = SceneKind::Battle;
    player->show(100, 100);
    player->drawWeapon();
    // isDrawingWeapon turns true only some frames after drawWeapon(), so the test steps until it
    // does. The assertion below catches a draw that never began.
    for (int i = 0; i < 600 && !player->isDrawingWeapon; ++i) frame();
    frame();
    ASSERT_TRUE(player->isDrawingWeapon);
    player->stats->variableStats["hp"] = 5;
    player->getHit(50);
    // HP is already gone here, but the death waits: a change of state now would cut the draw
    // short. The end of the draw has to look at HP and choose "die" over "stand".
    EXPECT_EQ(player->getState(), "draw-weapon") << "no state changes while the weapon is drawn";
    ASSERT_TRUE(runUntil("die-left")) << player->sprite->sequence() << " " << player->sprite->frameIndex();
    EXPECT_FALSE(player->isDrawingWeapon);
    // The HUD stays hidden for a dead hero; the frame loop runs so the death plays out.
    for (auto& e : sent["displayHUD"]) EXPECT_NE(e.value("mode", ""), "default");
    // The draw switches the frame loop off, so it must be on again at the end even though the hero
    // dies.
    ASSERT_FALSE(sent["switchEnterFrame"].empty());
    EXPECT_EQ(sent["switchEnterFrame"].back().value("mode", false), true);
}

TEST_F(PlayerHit, TheSoulGuardTakesTheDungeonScoreWhileSoulLasts) {
    standOnBattleMap();
    player->setStatus("eurysaces-ed", {{"duration", 100000}});
    ASSERT_TRUE(player->status->is("eurysaces-ed"));
    // Two soul against a hit of 5: the hit takes both and still costs no score, so partly covered
    // counts as covered. The next hit finds no soul and reports its full damage of 5.
    player->playerStats->soul = 2;
    player->getHit(5);
    EXPECT_EQ(player->playerStats->soul, 0);
    EXPECT_TRUE(sent["addDungeonScore"].empty());
    player->getHit(5);
    ASSERT_EQ(sent["addDungeonScore"].size(), 1u);
    EXPECT_EQ(sent["addDungeonScore"][0]["damage"], 5);
}

TEST_F(PlayerHit, ALightHitLeavesTheComboRunning) {
    standOnBattleMap();
    tap();
    ASSERT_EQ(player->AttackHandler->current, 1);
    // The two hits deal the same damage and differ in this flag alone. The light one leaves the
    // attack at 1, the plain one sets it back to 0.
    Script::Game::Creatures::HitConfig light;
    light.light = true;
    player->getHit(1, nullptr, &light);
    EXPECT_EQ(player->AttackHandler->current, 1);
    player->getHit(1);
    EXPECT_EQ(player->AttackHandler->current, 0);
}

// The HUD is told from the room of the last records: each holds only what this
// update sends, though a listener wrote into the last ones.
TEST_F(PlayerHit, EachHUDUpdateSendsOnlyItsOwnFields) {
    // Leaves foreign fields in the event, at the top and inside "notifications". The recorder was
    // registered earlier and has copied the event by then, so the extra fields can reach `sent`
    // only by surviving into a later update.
    const int scribbler = Script::scene.addEventListener("updatePlayerHUD", [](json& e) {
        e["scribbled"] = true;
        if (e.contains("notifications")) e["notifications"]["quest"] = true;
    });
    // Two rounds are needed, because fields left over from the first would show in the second.
    // Going from 0 to 3 points also proves that "stat-point" is worked out anew.
    for (int points : {0, 3}) {
        player->playerStats->statPoint = points;
        sent.clear();
        player->updateHUD();
        ASSERT_EQ(sent["updatePlayerHUD"].size(), 2u);
        // Compares the whole record, so a single field too many fails. One update sends two
        // events, the object first and the notifications second.
        EXPECT_EQ(sent["updatePlayerHUD"][0], (json{{"name", "updatePlayerHUD"}, {"object", player->id}}));
        const bool ap = player->playerStats->abilityPoint >= player->SkillHandler->getMinApCost();
        EXPECT_EQ(sent["updatePlayerHUD"][1],
                  (json{{"name", "updatePlayerHUD"}, {"notifications", {{"ability-point", ap}, {"stat-point", points > 0}}}}))
            << "with " << points << " stat points";
    }
    Script::scene.removeEventListener("updatePlayerHUD", scribbler);
}

class PlayerStates : public PlayerFixture {};

TEST_F(PlayerStates, StateNamesJoinTheHeading) {
    standOnBattleMap();
    // Turns the heading without touching the shown sequence; setState() then joins the two.
    // setHeading() further down does both at once and keeps the state.
    player->setSpriteHeading("upleft");
    player->setState("after-3");
    EXPECT_EQ(player->sprite->sequence(), "after-3-upleft");
    // The state's own name has a dash in it, so only the heading may be taken off
    // "after-3-upleft".
    EXPECT_EQ(player->getState(), "after-3");
    EXPECT_TRUE(player->isState("after-3"));
    player->setHeading("down");
    EXPECT_EQ(player->sprite->sequence(), "after-3-down");
    struct Stick {
        const char* heading;
        bool left;
        double angle;
    } sticks[] = {{"upleft", false, 315}, {"down", true, 180}, {"up", false, 360}, {"left", true, 90}};
    // Headings are named for the left side only, and the flag tells the sides apart. "left" on the
    // left is 90; "upleft" on the other side is 315, which is 360 - 45, and "up" there is 360
    // rather than 0. A name such as "upright" therefore has no angle.
    for (auto& s : sticks) {
        player->setStick(s.heading, s.left);
        EXPECT_EQ(player->stickAngle, s.angle) << s.heading;
    }
    EXPECT_FALSE(Player::getAngle("upright"));
}

// Asked by its id (as every foe asks whether he is dead, each frame), a state follows his
// sequence and his heading as each changes, never an answer kept from before.
TEST_F(PlayerStates, AStateAskedByItsIdFollowsTheSequenceAndTheHeading) {
    standOnBattleMap();
    const platform::NameId after = platform::nameId("after-3"), stand = platform::nameId("stand");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool isAfter, isStand;
    };
    // The steps build on one another and must stay in this order. In the third the heading is
    // "down" while the sprite still shows "after-3-upleft": the state asked for would be
    // "after-3-down", so the answer is no until the state is set again. An answer remembered from
    // the step before would fail there.
    const Step steps[] = {
        {"the state set", [&] { player->setSpriteHeading("upleft"), player->setState("after-3"); }, true, false},
        {"asked again", [] {}, true, false},
        {"the heading turned, the sequence not yet", [&] { player->setSpriteHeading("down"); }, false, false},
        {"the state set again on the new heading", [&] { player->setState("after-3"); }, true, false},
        {"another state", [&] { player->setState("stand"); }, false, true},
        {"turned and set with the heading", [&] { player->setHeading("up"); }, false, true},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(player->isState(after), s.isAfter) << s.what << " (" << player->sprite->sequence() << ")";
        EXPECT_EQ(player->isState(stand), s.isStand) << s.what << " (" << player->sprite->sequence() << ")";
        // The lookup by id and the one by text must agree at every step.
        EXPECT_EQ(player->isState(after), player->isState(std::string_view("after-3"))) << s.what;
        // A state whose name begins the shown one's ("after" of "after-3-up") is not it.
        EXPECT_FALSE(player->isState(platform::nameId("after"))) << s.what;
    }
}

TEST_F(PlayerStates, BattleArrivalHoldsTheDrawUntilTheDelayThenStands) {
    world.kind = SceneKind::Battle;
    player->show(100, 100);
    EXPECT_EQ(player->sprite->sequence(), "draw-weapon-left");
    EXPECT_EQ(player->sprite->frameIndex(), 1);
    EXPECT_FALSE(player->sprite->isPlaying());
    // Showing the hero only put him on the first entry of the draw, stopped. This call starts the
    // delay and switches the frame loop off until the draw is over.
    player->drawWeapon();
    ASSERT_FALSE(sent["switchEnterFrame"].empty());
    EXPECT_EQ(sent["switchEnterFrame"].back()["mode"], false);
    const double delay = Setting::BattleSetting::values().drawWeaponDelay;
    // Ends 20 ms early, more than the frame of 16.7 ms that runMs() may overshoot, so the delay
    // has not run out yet.
    runMs(delay - 20);
    EXPECT_FALSE(player->sprite->isPlaying()) << "held through the delay";
    EXPECT_FALSE(player->isEnableToAction());
    ASSERT_TRUE(runUntil("stand-left"));
    // The end of the draw brings back the HUD and the frame loop and calls the allies exactly
    // once.
    EXPECT_EQ(sent["displayHUD"].back()["mode"], "default");
    EXPECT_EQ(sent["switchEnterFrame"].back()["mode"], true);
    EXPECT_EQ(sent["callAllyFunction"].size(), 1u);
    EXPECT_FALSE(player->isDrawingWeapon);
    EXPECT_TRUE(player->isEnableToAction());
}

TEST_F(PlayerStates, StickWalksAndRunsAlongTheBearing) {
    standOnBattleMap();
    const double walk = player->stats->otherNumber("walkSpeed", 0);
    // Without this, a missing walk speed would read as 0 and the velocity checks would compare
    // zeros.
    ASSERT_GT(walk, 0);
    // The direction has length 1 (0.36 + 0.64), so the speed along it is the walk speed itself.
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", -0.6}, {"deltaY", 0.8}, {"run", false}, {"heading", "downleft"}});
    EXPECT_EQ(player->sprite->sequence(), "walk-downleft");
    EXPECT_NEAR(player->velocity.x, -0.6 * walk, 1e-9);
    EXPECT_NEAR(player->velocity.y, 0.8 * walk, 1e-9);
    EXPECT_FALSE(player->isHeadingLeft) << "the mirrored side follows a leftward move";
    // To the right the heading is still called "left" and the sprite is mirrored, which
    // isHeadingLeft stands for here. Running doubles the speed.
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", true}, {"heading", "left"}});
    EXPECT_EQ(player->sprite->sequence(), "run-left");
    EXPECT_NEAR(player->velocity.x, 2 * walk, 1e-9);
    EXPECT_TRUE(player->isHeadingLeft);
    // A stick at rest stops him at once, even with `run` still set.
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", 0}, {"deltaY", 0}, {"run", true}, {"heading", "left"}});
    EXPECT_EQ(player->sprite->sequence(), "stand-left");
    EXPECT_EQ(player->velocity.magnitudeSquared(), 0);
    world.kind = SceneKind::Event;
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
    EXPECT_EQ(player->velocity.magnitudeSquared(), 0) << "story scenes ignore the stick";
}

TEST_F(PlayerStates, SavingOnABattleMapKeepsTheLastTown) {
    world.kind = SceneKind::City;
    Script::scene.current = "Tariq";
    Script::scene.section = "2";
    // Showing him in the town is what makes it the remembered one. The battle map shown next must
    // not replace it.
    player->show(10, 20);
    world.kind = SceneKind::Battle;
    Script::scene.current = "Tutorial";
    Script::scene.section = "1";
    player->show(300, 400);
    ordered_json slot = ordered_json::object();
    player->save(slot);
    const auto& pos = slot["Player"]["lastPosition"];
    // The record mixes two sources: the coordinates are those on the battle map, while map, type
    // and section name the last town.
    EXPECT_EQ(pos["x"], 300);
    EXPECT_EQ(pos["y"], 400);
    EXPECT_EQ(pos["map"], "Tariq");
    EXPECT_EQ(pos["type"], "City");
    EXPECT_EQ(pos["section"], "2");
    EXPECT_FALSE(pos.contains("portal"));
}

TEST_F(PlayerStates, TheRecordComesBackWholeInItsOrder) {
    // The weapon a new game hands out must be known to the world, or loading would warn and the
    // last check would fail.
    world.items["bone-shiv"] = {{"effects", {{"add", {{"atk", 3}}}}}};
    world.kind = SceneKind::City;
    Script::scene.current = "Tariq";
    player->newGame();
    player->show(10, 20);
    // Arriving by a door is what puts "portal" into the saved position.
    player->teleport("door-1", "a", 50, 60);
    player->playerStats->soul = 17;
    player->playerStats->statPoint = 4;
    player->playerStats->arenaState = {"sand-pit"};
    player->name = "Layla";
    ordered_json slot = ordered_json::object();
    player->save(slot);
    std::vector<std::string> keys;
    for (auto& [k, v] : slot["Player"].items()) keys.push_back(k);
    EXPECT_EQ(keys, playertest::playerRecordKeys());
    EXPECT_EQ(slot["Player"]["lastPosition"]["portal"], "door-1");
    // A second hero in the same world with nothing set but what load() gives him, so a value
    // missing from the record cannot hide behind the old one.
    Player fresh(world);
    fresh.load(slot);
    ordered_json again = ordered_json::object();
    fresh.setPosition(50, 60); // the field puts the hero where the record says
    fresh.save(again);
    // ordered_json keeps the order of its keys, so comparing the text checks both the values and
    // their order.
    EXPECT_EQ(again.dump(), slot.dump());
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(PlayerStates, ABrokenRecordLoadsWithDefaultsAndKeepsTheRest) {
    world.items["bone-shiv"] = {{"effects", {{"add", {{"atk", 3}}}}}};
    player->newGame();
    ordered_json slot = ordered_json::object();
    player->save(slot);
    auto& r = slot["Player"];
    // Each line breaks one field in its own way: missing, above the top, below zero, wrong type,
    // unknown item. "dex" and "exp" are good and must load in spite of their neighbours.
    r.erase("camelName");
    r["level"] = 9999;
    r["soul"] = -12;
    r["str"] = "strong";
    r["dex"] = 7;
    r["equipments"]["amulet"] = {{"name", "no-such-amulet"}};
    r["exp"] = 1234;
    Player fresh(world);
    // Read before load(), since a mistyped stat keeps what the fresh hero had, not what the old
    // one saved.
    const double strBefore = fresh.stats->getBase("str");
    fresh.load(slot);
    EXPECT_EQ(fresh.camel, Text::D().name("default-camel"));
    EXPECT_EQ(fresh.playerStats->level(), fresh.playerStats->topLevel());
    EXPECT_EQ(fresh.playerStats->soul, 0);
    EXPECT_EQ(fresh.stats->getBase("str"), strBefore) << "a mistyped stat keeps its value";
    EXPECT_EQ(fresh.stats->getBase("dex"), 7);
    EXPECT_EQ(fresh.playerStats->exp, 1234);
    EXPECT_TRUE(fresh.playerStats->equipments.contains("weapon"));
    EXPECT_TRUE(fresh.playerStats->equipments.contains("amulet")) << "an unknown item stays in its slot";
    // A modifier is named by slot and item. The unknown amulet keeps its slot but gets none, as
    // there are no effects to apply.
    EXPECT_TRUE(fresh.stats->modifiers.count("weapon-bone-shiv"));
    EXPECT_FALSE(fresh.stats->modifiers.count("amulet-no-such-amulet"));
    EXPECT_GE(warnings(), 4u);
}

// The slots at the ends of the roulette are kept and the names just past them dropped.
TEST_F(PlayerStates, QuickSlotsOneToEightAreKeptAndTheirNeighboursDropped) {
    player->newGame();
    ordered_json slot = ordered_json::object();
    player->save(slot);
    const std::string last = std::to_string(Script::Game::Creatures::Players::Stats::QUICK_SLOTS);
    // Ties the "8" and "9" below to the constant: if the number of slots changes, the test stops
    // here.
    ASSERT_EQ(last, "8");
    ordered_json& quicks = slot["Player"]["quicks"];
    quicks = ordered_json::object();
    // Besides the neighbours "0" and "9" this tries ":", the character right after "9", which a
    // check by digit arithmetic would read as 10.
    for (const char* key : {"0", "1", "8", "9", ":"}) quicks[key] = {{"name", "remedy"}, {"num", 2}};
    Player fresh(world);
    fresh.load(slot);
    std::vector<std::string> kept;
    for (auto& [k, v] : fresh.playerStats->quicks.items()) kept.push_back(k);
    EXPECT_EQ(kept, (std::vector<std::string>{"1", "8"}));
}

TEST_F(PlayerStates, AMissingSequenceLogsOnceAndStands) {
    // Works on a copy of the sheet with one sequence taken out, and puts it in place before the
    // hero is shown on the battle map.
    auto sheet = *platform::data().get("Image.Player.Battle.sprite");
    auto& seqs = sheet["sequenceData"];
    for (auto it = seqs.begin(); it != seqs.end();)
        it = (*it)["name"] == "attack-2-left" ? seqs.erase(it) : it + 1;
    platform::data().put("Image.Player.Battle.sprite", sheet);
    standOnBattleMap();
    // Drops what was logged on the way, so the count below covers the two requests. The second one
    // must fall back to the stand without logging again.
    platform::log().clear();
    player->setState("attack-2");
    EXPECT_EQ(player->sprite->sequence(), "stand-left");
    player->setState("attack-2");
    EXPECT_EQ(warnings(), 1u);
}

// A scene's pose on the hero plays its own frames on its own clock: one played once ends on
// its own last frame, a looping one keeps its own pass, and the hero a scene leaves in a
// pose walks off as from the stand.
TEST_F(PlayerStates, AScenePosePlaysOnItsOwnClockAndTheHeroWalksOffFromIt) {
    world.kind = SceneKind::City;
    player->changeSprite("City");
    player->show(100, 100);
    player->setHeading("left");
    ASSERT_TRUE(player->SpriteHandler->isScenePose("show-dagger-left"));
    std::vector<std::pair<std::string, double>> ends; // sequence and time of each end or pass
    const double from = platform::frameClock().nowMs();
    // The hero's own handler is kept and called from both replacements, so he still reacts to his
    // sprite as usual while the test listens in.
    auto hero = player->sprite->onSprite;
    player->sprite->onSprite = [&, hero](const platform::SpriteEvent& e) {
        if (e.phase == "ended" || e.phase == "loop") ends.emplace_back(e.sequence + " " + e.phase, platform::frameClock().nowMs() - from);
        hero(e);
    };
    player->setState("show-dagger");
    EXPECT_EQ(player->getState(), "show-dagger");
    EXPECT_EQ(player->sprite->path, "Image/Player/City/sprite3.png");
    const auto* show = player->sprite->current();
    ASSERT_TRUE(show && show->loopCount == 1);
    // A pose ends when its last entry begins, not when that entry has run out: four entries in 400
    // ms would end at 300.
    const double showLast = show->time / static_cast<double>(show->frames.size()) * static_cast<double>(show->frames.size() - 1);
    runMs(1000);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, "show-dagger-left ended");
    EXPECT_NEAR(ends[0].second, showLast, 1000.0 / 60) << "on its own last frame, not the stand's";
    // Frame numbers start at 1, so the last one equals the number of entries.
    EXPECT_EQ(player->sprite->frameIndex(), static_cast<int>(show->frames.size()));

    // A looping pose steps at its own pace, pass after pass.
    std::vector<double> steps;
    // Set before the state changes, so that the event of the first entry is caught as well.
    player->sprite->onSprite = [&, hero](const platform::SpriteEvent& e) {
        EXPECT_EQ(e.sequence, "hold-dagger-left");
        steps.push_back(platform::frameClock().nowMs());
        hero(e);
    };
    player->setState("hold-dagger");
    const auto* hold = player->sprite->current();
    ASSERT_TRUE(hold && hold->name == "hold-dagger-left" && hold->loopCount == 0);
    const double entry = hold->time / static_cast<double>(hold->frames.size());
    // The first entry shows at once and four more follow at 1 to 4 times `entry`, which makes
    // five. The extra 50 ms let the last one arrive despite whole frames.
    runMs(4 * entry + 50);
    ASSERT_EQ(steps.size(), 5u) << "its first entry, then one each " << entry << " ms";
    for (size_t k = 1; k < steps.size(); ++k) EXPECT_NEAR(steps[k] - steps[k - 1], entry, 1000.0 / 60) << k;
    EXPECT_TRUE(player->sprite->isPlaying());
    // The replacement refers to locals of this test, but the hero lives on until TearDown(), so
    // his own handler goes back in.
    player->sprite->onSprite = hero;
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
    EXPECT_EQ(player->sprite->sequence(), "walk-left");
}

} // namespace
