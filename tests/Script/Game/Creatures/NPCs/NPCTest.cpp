// The townsperson: placement and facing from its record, the stand-in for a
// record that names nothing we can draw, the talk decisions and turns, quest
// marks by section, the manager's calls and the physics group numbering.
#include "NPCFixture.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCParted.h"

namespace npctest {
namespace {

// Puts townspeople into a fake town and checks how they stand, talk, show quest marks, offer their
// sensor and leave. Most tests follow one path: add() builds an NPC from a record, talk() sends
// scene events or opens a talk on the fake HUD, and the test ends that talk by calling its
// sentinel. Answers to scene events are laid in replies before the call that sends them. Tests
// that loop over cases clear what they index or count, and several empty the manager, so that one
// case cannot pass on another's leftovers.
TEST_F(NPCTest, TheRecordsHeadingSetsTheFacingAndANonsenseHeadingStandsInAsRightWithOneLine) {
    struct Case {
        // Null means that the record is given no heading at all, not a heading of null.
        json heading;
        std::string facing, side;
        // How many log lines of warning level or above mention the heading.
        size_t warnings;
    };
    // A list is taken only as a whole: in ["left", "upside"] the first word is good, but the bad
    // second one throws out both, leaving right and front. A missing heading gives the same result
    // without a warning.
    const Case cases[] = {
        {json::array({"left", "front"}), "left", "front", 0},
        {json::array({"right", "back"}), "right", "back", 0},
        {"left", "left", "front", 0}, // one word names the facing (it used to face right)
        {"right", "right", "front", 0},
        {nullptr, "right", "front", 0},
        {"sideways", "right", "front", 1},
        {json::array({"up", "front"}), "right", "front", 1},
        {json::array({"left", "upside"}), "right", "front", 1},
        {42, "right", "front", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading.dump());
        platform::log().clear();
        json r{{"alias", "Beggar-Old"}};
        if (!c.heading.is_null()) r["heading"] = c.heading;
        NPC* n = add("beggar-1", r);
        ASSERT_TRUE(n);
        // Read through facing(), which answers "right" when isHeadingLeft is set; comparing with
        // the flag directly would turn the table round.
        EXPECT_EQ(facing(*n), c.facing);
        EXPECT_EQ(n->defaultHeads[1], c.side);
        EXPECT_EQ(warningsAbout("heading"), c.warnings);
        EXPECT_EQ(n->getState(), "idle");
    }
}

TEST_F(NPCTest, AKindWithoutADescriptorIsAStandInStandingStillWithOneLogLine) {
    for (const std::string kind : {"no-such-townsman", "../../secret", ""}) {
        SCOPED_TRACE(kind);
        platform::log().clear();
        NPC* n = add(kind, {{"alias", "Ghost"}, {"x", 410}, {"y", 220}});
        ASSERT_TRUE(n);
        EXPECT_EQ(n->name, kind);
        EXPECT_EQ(n->sheet->moduleName, "Image.NPC.stand-in.sprite");
        EXPECT_EQ(n->getState(), "idle");
        EXPECT_EQ(warningsAbout("no descriptor"), 1u);
        // The missing kind must be reported by one message only, not again by the creature's own
        // descriptor check.
        EXPECT_EQ(warningsAbout("Creature descriptor"), 0u);
        // Half a second of frames in which a kind that walks would have left its place.
        frames(30);
        EXPECT_EQ(n->getX(), 410);
        EXPECT_EQ(n->getY(), 220);
    }
}

TEST_F(NPCTest, ATalkTurnsBothSidesAndFreezeOrReturnDecideTheFacingAfterwards) {
    struct Case {
        std::string flip;
        // Where the talker stands. At x 305 he is 5 units off the NPC's axis, inside the band, so
        // the NPC does not turn; at 250 he is 50 off, and being also 50 below, he is told
        // "upleft".
        double heroX, heroY;
        // The NPC's facing while the talk is open, its facing once the talk has ended, and the one
        // heading the hero is given.
        std::string during, after, heroWord;
    };
    // The NPC stands at (300, 300) facing right by default; the hero's shadow is 40 x 16.
    const Case cases[] = {
        {"return", 200, 300, "left", "right", "left"},    // from the left: it turns, and back afterwards
        {"return", 400, 300, "right", "right", "left"},   // from the right it already faces him
        {"sit", 200, 300, "left", "left", "left"},        // any other word turns and stays
        {"freeze", 200, 300, "right", "right", "left"},   // never turns
        {"return", 305, 250, "right", "right", "down"},   // within the band: only "down" for the hero
        {"return", 250, 350, "left", "right", "upleft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flip + " " + std::to_string(c.heroX) + "," + std::to_string(c.heroY));
        NPC* n = add("beggar-1", {{"alias", "Beggar-Old"}, {"flip", c.flip}, {"heading", {"right", "front"}}});
        // Both lists are emptied because the checks below read entry 0 and expect exactly one.
        hero->headings.clear();
        world.hudSide.talks.clear();
        n->talk("zared", c.heroX, c.heroY);
        EXPECT_EQ(facing(*n), c.during);
        ASSERT_EQ(hero->headings.size(), 1u);
        EXPECT_EQ(hero->headings[0], c.heroWord);
        ASSERT_EQ(world.hudSide.talks.size(), 1u);
        EXPECT_EQ(world.hudSide.talks[0].npc, "Beggar-Old");
        EXPECT_EQ(world.hudSide.talks[0].partner, "zared");
        EXPECT_FALSE(world.hudSide.talks[0].content) << "the table's script plays";
        // Ends the talk with no option chosen. Only now does a "return" NPC turn back.
        world.hudSide.talks[0].sentinel(std::nullopt);
        EXPECT_EQ(facing(*n), c.after);
        manager->removeAll();
    }
}

TEST_F(NPCTest, AStoryEventThatStartsTakesTheTalkAndOneThatDoesNotFallsThrough) {
    NPC* n = add("blacksmith-1", {{"alias", "Young-Man"}, {"eventTrigger", "BM-Quest"}});
    // With a true result the event takes over: no talk opens on the HUD, and so nothing puts the
    // NPC back to idle.
    replies["startEvent"] = {{"result", true}};
    n->talk("zared", 200, 300);
    ASSERT_EQ(records["startEvent"].size(), 1u);
    EXPECT_EQ(records["startEvent"][0]["eventName"], "BM-Quest");
    EXPECT_TRUE(world.hudSide.talks.empty());
    EXPECT_EQ(n->getState(), "talk") << "the talk pose stays while the event runs";
    replies["startEvent"] = {{"result", false}};
    // The NPC is still in its talk pose from the first call, and that does not keep it from
    // talking again. This time the talk goes to the HUD, and ending it restores idle.
    n->talk("zared", 200, 300);
    ASSERT_EQ(world.hudSide.talks.size(), 1u);
    world.hudSide.talks[0].sentinel(std::nullopt);
    EXPECT_EQ(n->getState(), "idle");
}

// The path is long: the dialog is asked for, played and ended, then the quest is offered; the
// answer asks for a second dialog, and the option picked at its end decides the boast. Every step
// is started by the test, through a sentinel or pendingOffer.
TEST_F(NPCTest, AQuestOfferAcceptedWithTheSecondOptionBoastsAndARefusalSendsNothing) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        records.clear();
        world.hudSide.talks.clear();
        NPC* n = add("man-1", {{"alias", "Townsman"}});
        replies["getQuestDialog"] = {{"activeTrigger", true}, {"questName", "side-quest-1"}, {"dialog", json::array({{{"text", "help"}}})}};
        n->talk("zared", 200, 300);
        ASSERT_EQ(world.hudSide.talks.size(), 1u);
        // The quest's own lines are passed along, unlike a plain talk, which leaves the content
        // empty so that the table's script plays.
        EXPECT_TRUE(world.hudSide.talks[0].content);
        world.hudSide.talks[0].sentinel(std::nullopt);
        ASSERT_EQ(world.hudSide.offers.back(), "side-quest-1");
        world.hudSide.pendingOffer(accept);
        ASSERT_EQ(records["getQuestDialog"].size(), 2u);
        // The second request differs from the first by its state, which selects the lines for the
        // answer just given.
        EXPECT_EQ(records["getQuestDialog"][1]["state"], accept ? "accepted" : "rejected");
        ASSERT_EQ(world.hudSide.talks.size(), 2u);
        // The second option is picked in both runs, so only the acceptance can make the difference
        // in what is sent.
        world.hudSide.talks[1].sentinel(2);
        if (accept) {
            ASSERT_EQ(records["activeQuestTrigger"].size(), 1u);
            EXPECT_EQ(records["activeQuestTrigger"][0]["npc"], "Townsman");
            EXPECT_EQ(records["activeQuestTrigger"][0]["boast"], true);
        } else {
            EXPECT_TRUE(records["activeQuestTrigger"].empty());
        }
        manager->removeAll();
    }
    // Replaces the whole reply, so the earlier activeTrigger is gone and ending the talk reports a
    // finished quest instead of making an offer.
    replies["getQuestDialog"] = {{"finishedTrigger", true}};
    NPC* n = add("man-1", {{"alias", "Townsman"}});
    n->talk("zared", 200, 300);
    // The last talk is taken because the list still holds the two from the refused run.
    world.hudSide.talks.back().sentinel(std::nullopt);
    ASSERT_EQ(records["finishedQuestTrigger"].size(), 1u);
    EXPECT_EQ(records["finishedQuestTrigger"][0]["npc"], "Townsman");
}

TEST_F(NPCTest, TheDjinnCheatTalksAsTheFirstOpenSideQuestAndHethieStandsInUntilHerQuestIsDone) {
    struct Case {
        std::string alias;
        // Pairs of quest and set. One quest may stand in several sets at once, as side-quest-12
        // does in the last case, where finished outweighs available.
        std::set<std::pair<std::string, std::string>> sets;
        // When true, "Golem-End" counts as started; the Djinn then speaks under his plain alias
        // even with a side quest available.
        bool golemEnd;
        std::string speaker;
    };
    const Case cases[] = {
        {"Djinn-Cheat", {{"side-quest-13", "available"}, {"side-quest-20", "available"}}, false, "Djinn-Cheat-Zuhal1"},
        {"Djinn-Cheat", {{"side-quest-5", "available"}}, true, "Djinn-Cheat"},
        {"Djinn-Cheat", {{"side-quest-5", "active"}}, false, "Djinn-Cheat-Tariq1"},
        {"Djinn-Cheat", {{"side-quest-24", "active"}, {"side-quest-26", "finished"}}, false, "Djinn-Cheat-Hadjara2"},
        {"Hethie-3", {}, false, "Hethie-5"},
        {"Hethie-3", {{"side-quest-12", "finished"}}, false, "Hethie-3"},
        {"Hethie-3", {{"side-quest-12", "available"}}, false, "Hethie-5"},
        // Her furs brought once: the repeatable errand is offered again and stays finished.
        {"Hethie-3", {{"side-quest-12", "available"}, {"side-quest-12", "finished"}}, false, "Hethie-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speaker);
        world.questSets = c.sets;
        world.started = c.golemEnd ? std::vector<std::string>{"Golem-End"} : std::vector<std::string>{};
        records.clear();
        NPC* n = add("man-1", {{"alias", c.alias}});
        n->talk("zared", 200, 300);
        ASSERT_EQ(records["getQuestDialog"].size(), 1u);
        // The speaker is seen in the request for the dialog; the alias in the NPC's record is not
        // what is checked.
        EXPECT_EQ(records["getQuestDialog"][0]["npc"], c.speaker);
        manager->removeAll();
    }
}

TEST_F(NPCTest, QuestMarksShowOnlyInTheirSectionAndAnAliasRequestReachesTheFirstUnlessMultiple) {
    NPC* a = add("beggar-1", {{"alias", "Twin"}, {"section", "1"}});
    NPC* b = add("beggar-2", {{"alias", "Twin"}, {"section", "2"}});
    // Without "multiple" the call stops at the first NPC of that alias, so b stays without a mark
    // until the flag is added below.
    json e{{"npc", "Twin"}, {"func", "updateQuestMark"}, {"params", {"quest-available"}}};
    Script::scene.dispatchEvent("callNPCFunction", e);
    EXPECT_EQ(a->questMarkName, "quest-available");
    EXPECT_FALSE(b->questMarkName);
    e["multiple"] = true;
    e["params"] = {"quest-progress"};
    Script::scene.dispatchEvent("callNPCFunction", e);
    EXPECT_EQ(a->questMarkName, "quest-progress");
    EXPECT_EQ(b->questMarkName, "quest-progress");
    // The name of the mark changes at once, but whether it is visible is looked at after a frame,
    // here and again after the section changes.
    frame();
    ASSERT_TRUE(a->questMark && b->questMark);
    EXPECT_TRUE(a->questMark->group->isVisible);
    EXPECT_FALSE(b->questMark->group->isVisible) << "section 2 is not the current one";
    world.battleSide.sec = "2";
    frame();
    EXPECT_FALSE(a->questMark->group->isVisible);
    EXPECT_TRUE(b->questMark->group->isVisible);
    // Taken away: the minimap hears of it.
    records["addMiniNPC"].clear();
    // Empty parameters take the mark away. This event has no "multiple", so only the first twin
    // loses his, and the one addMiniNPC record that follows carries no questMark.
    Script::scene.dispatchEvent("callNPCFunction", {{"npc", "Twin"}, {"func", "updateQuestMark"}, {"params", json::array()}});
    EXPECT_FALSE(a->questMark);
    ASSERT_EQ(records["addMiniNPC"].size(), 1u);
    EXPECT_FALSE(records["addMiniNPC"][0].contains("questMark"));
}

TEST_F(NPCTest, GroupIndicesCountFromOneHundredAndStartOverWithTheMap) {
    NPC* a = add("cat", {{"alias", "Cat"}});
    NPC* b = add("cat", {{"alias", "Cat"}});
    // The index is -100 less the number of NPCs added so far, so the first gets -101 and the
    // second -102. removeAll() starts the count again.
    EXPECT_EQ(a->groupIndex, -101);
    EXPECT_EQ(b->groupIndex, -102);
    // Two NPCs share the alias; the one added first is found. An unknown alias gives null.
    EXPECT_EQ(manager->getNPCByAlias("Cat"), a);
    EXPECT_EQ(manager->getNPCByAlias("Dog"), nullptr);
    manager->removeAll();
    EXPECT_TRUE(manager->npcs.empty());
    EXPECT_EQ(add("cat", {{"alias", "Cat"}})->groupIndex, -101);
}

TEST_F(NPCTest, TheSensorIsActiveInTownsOnClearedBattleSectionsAndNeverForTheLizard) {
    NPC* n = add("beggar-1", {{"alias", "Beggar-Old"}});
    EXPECT_EQ(n->actionSensor->sensorState(), "talk");
    EXPECT_EQ(n->actionSensor->radius(), NPC::COLLISION_RADIUS);
    EXPECT_TRUE(n->actionSensor->isActive());
    world.kind = Script::Game::Fields::SceneKind::Battle;
    // In a battle the sensor asks how many enemies are left in the NPC's section: one left keeps
    // it inactive, none opens it. The answer is asked for on each query, so changing the reply is
    // enough.
    replies["noEnemiesLeft"] = {{"count", 1}};
    EXPECT_FALSE(n->actionSensor->isActive());
    ASSERT_FALSE(records["noEnemiesLeft"].empty());
    EXPECT_EQ(records["noEnemiesLeft"].back()["section"], "1");
    replies["noEnemiesLeft"] = {{"count", 0}};
    EXPECT_TRUE(n->actionSensor->isActive());
    world.kind = Script::Game::Fields::SceneKind::City;
    n->actionSensor->action(*hero);
    ASSERT_EQ(records["playerConversation"].size(), 1u);
    EXPECT_EQ(records["playerConversation"][0]["partner"], n->id);
    auto p = n->actionSensor->getPosition();
    // The sensor's point lies 15 units to the right of the NPC and above it, y growing downwards.
    EXPECT_EQ(p.x, n->getX() + 15);
    EXPECT_LT(p.y, n->getY());

    NPC* lizard = add("lizard", {{"alias", "Lizard"}, {"x", 500}});
    // Inactive even though the town would allow it. The state is read after this query, by which
    // time the lizard is running.
    EXPECT_FALSE(lizard->actionSensor->isActive());
    EXPECT_EQ(lizard->getState(), "run");
}

TEST_F(NPCTest, ALizardThatHasStoppedIsGoneBeyond568UnitsButOneThatNeverStoppedStays) {
    struct Case {
        // 0 means that the lizard is never made to stop; otherwise the x at which it stops and is
        // measured.
        double stopAt, heroX;
        bool gone;
    };
    // The lizard runs from x 300; the hero stands at heroX when it is tested.
    const Case cases[] = {
        {0, 300 + 568, false},     // never stopped: not removed however far
        {500, 500 + 568, false},   // exactly 568: not yet
        {500, 500 + 569, true},
        {500, 500 - 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroX);
        NPC* l = add("lizard", {{"alias", "Lizard"}});
        hero->setPosition(250, 300);
        // Called for its effect on the lizard; the answer is not used.
        l->actionSensor->isActive(); // the hero walks in: it runs
        if (c.stopAt > 0) {
            // Run past a threshold: the draw of 150..300 gives 150, the counter grows by 1.
            platform::rng().setSequence({0.0, 0.0});
            l->setPosition(c.stopAt, 300);
            // The sprite event is handed over directly, without waiting for the animation to reach
            // that frame; this is the step where the run may end.
            l->spriteEvent({"next", 2, "run"});
            EXPECT_EQ(l->getState(), "idle");
        }
        hero->setPosition(c.heroX, 300);
        // Set again so that the distance is exact: with the lizard at 500, a hero at 1068 is 568
        // away and it stays, at 1069 it goes. The hero at -100 shows that the other side counts
        // too.
        l->setPosition(c.stopAt > 0 ? c.stopAt : 300, 300);
        l->spriteEvent({"next", 1, l->getState()});
        // Read before the next frame, because in that frame the manager takes a marked lizard out
        // of its list.
        EXPECT_EQ(l->willRemoved(), c.gone);
        frame();
        EXPECT_EQ(manager->npcs.empty(), c.gone);
        manager->removeAll();
        platform::rng().clearSequence();
    }
}

} // namespace
} // namespace npctest

namespace npctest {
namespace {

using Script::Game::Creatures::NPCParted;

TEST_F(NPCTest, APartedTownsmanShowsTheSideHisRecordNamesAndTurnsToATalkerFromBelow) {
    NPC* n = add("man-1", {{"alias", "Townsman"}, {"heading", {"left", "back"}}, {"flip", "return"}});
    // The manager hands back a plain NPC pointer; the cast gives null if the kind was not built as
    // a parted one.
    auto* p = dynamic_cast<NPCParted*>(n);
    ASSERT_TRUE(p) << "the parted list names man-1";
    EXPECT_FALSE(p->front->isVisible);
    EXPECT_TRUE(p->back->isVisible);
    EXPECT_FALSE(p->sprite->isVisible) << "the whole sprite stays hidden";
    // From below (greater y) he shows his front; from far to the side, his side head.
    p->talk("zared", 200, 340);
    // The talker is 40 units below and 100 to the side, so the front replaces the back while the
    // head stays in profile.
    EXPECT_TRUE(p->front->isVisible);
    EXPECT_EQ(p->probe()["head"], "side");
    world.hudSide.talks.back().sentinel(std::nullopt);
    EXPECT_TRUE(p->back->isVisible) << "flip return: back to his back";
    // Nearly on his axis he looks the talker in the face.
    p->talk("zared", 305, 340);
    // The names of the front parts now visible. At x 305 the talker is 5 units off the axis, so
    // the face must be listed and the side head must not: the two are exchanged, not drawn
    // together.
    auto visible = p->probe()["front"];
    EXPECT_NE(std::find(visible.begin(), visible.end(), "head-face"), visible.end());
    EXPECT_EQ(std::find(visible.begin(), visible.end(), "head-side"), visible.end());
    world.hudSide.talks.back().sentinel(std::nullopt);
    EXPECT_EQ(p->probe()["head"], "side") << "the default head again";
    // The balloon sits at the height of the parts.
    EXPECT_DOUBLE_EQ(p->actionSensor->getPosition().y, p->getY() - p->parts->height());
}

TEST_F(NPCTest, APartedNPCBobsItsMovingPartsOneUnitWhileItsFeetStayStill) {
    auto* p = dynamic_cast<NPCParted*>(add("man-1", {{"alias", "Townsman"}, {"heading", {"right", "front"}}}));
    ASSERT_TRUE(p);
    // Returns a reference, so each call reads the part's present position. If no name matches, the
    // first front part is returned, so the names used here have to exist.
    auto findPart = [&](const std::string& n) -> NPCParted::Part& {
        for (auto& part : p->frontParts)
            if (part.frameName == n) return part;
        return p->frontParts.front();
    };
    // The resting heights, taken before the first frame has moved anything.
    const double torso = findPart("torso-front").image->y, legs = findPart("legs").image->y;
    double highest = torso, lowest = torso;
    for (int i = 0; i < 150; ++i) { // 2.5 s
        frame();
        highest = std::max(highest, findPart("torso-front").image->y);
        lowest = std::min(lowest, findPart("torso-front").image->y);
        EXPECT_EQ(findPart("legs").image->y, legs);
    }
    // The torso goes from its resting y to one unit more, that is, downwards, and never above
    // rest. The tolerance allows for positions being sampled once a frame, which can miss the
    // exact turning point.
    EXPECT_NEAR(highest - torso, 1, 0.05);
    EXPECT_NEAR(lowest, torso, 0.05);
    // Paused, nothing moves.
    manager->pause();
    // Taken after the pause: the torso may have been stopped anywhere in its movement, so its
    // resting height would be the wrong thing to compare with.
    const double held = findPart("torso-front").image->y;
    frames(30);
    EXPECT_EQ(findPart("torso-front").image->y, held);
}

} // namespace
} // namespace npctest
