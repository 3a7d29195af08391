/*
 * Enters maps on a Field and checks what stands in the layers, which steps run in a frame, and how
 * changes of section or map succeed, are refused or fail. The tests act on the field by direct
 * calls and by events dispatched through the shared scene, and frame() or frames(n) lets the
 * delayed work happen. A map has to be entered before the frame steps do anything, and whatever
 * steers the read, such as lastPeriod or startedEvent, has to be set before that entry. The
 * object() helper finds a picture by layer, name and sequence, so that a test can ask whether the
 * read put it there.
 */
#include "FieldFixture.h"
#include "Script/Game/FieldObjects/Picture.h"

#include <algorithm>

#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Portal.h"
#include "Script/PlatformSpecific/IndependentSave.h"

using namespace fieldtest;
using Script::scene;
using Script::Game::FieldObjects::DecorInfo;

namespace {

// The decor (still or animated) of a name and sequence in a layer.
const platform::DisplayObject* object(const Script::Game::Field& f, const std::string& layer, const std::string& name,
                                      const std::string& sequence = "") {
    // The lookup uses at(), so a layer name the field lacks throws instead of quietly adding an
    // empty layer. Children that are not decor fail the cast and are skipped, and the first match
    // wins. With the default empty sequence, "kota" alone does not find the "kota" whose sequence
    // is "kain1".
    for (auto& c : f.layers.at(layer)->children())
        if (auto* o = dynamic_cast<const DecorInfo*>(c.get()); o && c->name == name && o->sequence == sequence)
            return c.get();
    // Null means absent, and the tests rely on that for pictures that must not be there. A pointer
    // that is found belongs to the layer, so look it up again after a change of section or map.
    return nullptr;
}

TEST_F(FieldTest, TutorialSectionOneStandsInItsLayers) {
    ASSERT_TRUE(enter("Tutorial"));
    EXPECT_TRUE(field->ready);
    EXPECT_EQ(scene.current, "Tutorial");
    EXPECT_EQ(scene.section, "1");
    ASSERT_TRUE(scene.sectionData);
    EXPECT_EQ(scene.sectionData->width, 749);
    auto* night = object(*field, "top", "tutorial-1-malam");
    ASSERT_TRUE(night);
    EXPECT_EQ(night->blendMode, platform::BlendMode::Multiply);
    EXPECT_EQ(night->standInKind, "compositing");
    // The expected x is 169 plus half of 752, which is 545.
    EXPECT_DOUBLE_EQ(night->x, 169 + 752 / 2.0);
    EXPECT_TRUE(object(*field, "top", "kota", "asep-tutorial1"));
    EXPECT_TRUE(object(*field, "top", "kota", "kain1"));
    auto* lamp = object(*field, "upper", "Lampu-01");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->blendMode, platform::BlendMode::Add);
    EXPECT_EQ(lamp->standInKind, "lamp");
    // Pictures of other sections wait for their section.
    EXPECT_FALSE(object(*field, "top", "tutorial-2-malam"));
    // The door, in the bottom layer, drawn as a green outline with its id.
    auto& bottom = field->layers["bottom"]->children();
    // The bottom layer holds other kinds of children too, so the cast picks out the portal sensors
    // before id and section are compared. Both are needed to name one door: a door is identified
    // here by its id together with the section it stands in.
    auto door = std::find_if(bottom.begin(), bottom.end(), [](auto& c) {
        auto* s = dynamic_cast<const Script::Game::PortalSensor*>(c.get());
        return s && s->id == "tutorial" && s->section == "1";
    });
    // This must be an ASSERT, because the iterator is dereferenced below and end() cannot be.
    ASSERT_NE(door, bottom.end());
    EXPECT_EQ((*door)->standInKind, "portal");
    EXPECT_DOUBLE_EQ((*door)->x, 884.5);
    EXPECT_DOUBLE_EQ((*door)->width(), 63);
    EXPECT_EQ(field->BuildingManager->portals.size(), 8u);
    EXPECT_DOUBLE_EQ(field->Player->getX(), 337);
    EXPECT_DOUBLE_EQ(field->Player->getY(), 382.5);
    // The walls arrive a millisecond after the read.
    frame();
    // The body exists only after the frame above. Testing it straight after enter() would look at
    // a null pointer, and the two checks below dereference it.
    ASSERT_TRUE(field->Background->physicBody);
    EXPECT_EQ(field->Background->physicBody->kind(), platform::BodyKind::Static);
    EXPECT_TRUE(field->Background->physicBody->isActive());
}

TEST_F(FieldTest, NothingRunsBeforeAMapIsEntered) {
    // Both flags are raised by hand so that a frame would have work to do. The removal flag is
    // still up after three frames, which shows that the frame returned before its housekeeping and
    // did not merely find nothing to do.
    field->somethingAdd = field->somethingRemove = true;
    frames(3);
    EXPECT_EQ(field->frameSteps, 0);
    EXPECT_TRUE(field->frameOrder.empty());
    EXPECT_TRUE(field->somethingRemove);
}

TEST_F(FieldTest, ManagersRunInTheirOrder) {
    ASSERT_TRUE(enter("Tutorial"));
    // Announcing a removal gives the frame its housekeeping, so the expected list can begin with
    // checkRemove and prepareRelativeY.
    field->somethingRemoved();
    frame();
    // The order is copied into a vector so that an entry can be erased and the rest compared
    // without touching the field's own record.
    std::vector<std::string> order(field->frameOrder.begin(), field->frameOrder.end());
    std::vector<std::string> battle{"checkRemove", "prepareRelativeY", "Camera", "parallax", "Player", "EnemyManager",
                                    "ItemManager", "SummonGateManager", "AllyManager", "frameCounter",
                                    "AvatarManager", "NPCManager", "FieldObjectManager", "seeThrough"};
    // The sort may fall on this frame too.
    order.erase(std::remove(order.begin(), order.end(), "Sorter"), order.end());
    EXPECT_EQ(order, battle);
    // An event started from the world map without the loading screen runs only the camera.
    scene.type = Script::Game::Fields::SceneKind::Event;
    // The short frame needs all three settings together: an Event scene, an event that does not
    // use the loading screen, and Places as the scene before it. The table in the next test shows
    // that an Event coming from a City with loading runs the whole world.
    field->EventManager->curEventUseLoading = false;
    field->EventManager->lastSceneType = Script::Game::Fields::SceneKind::Places;
    long counter = Script::Game::Field::frameCounter;
    frame();
    EXPECT_EQ(std::vector<std::string>(field->frameOrder.begin(), field->frameOrder.end()),
              (std::vector<std::string>{"parallaxInstant", "Sorter", "Camera"}));
    // The counter stands still because the short frame has no frameCounter step.
    EXPECT_EQ(Script::Game::Field::frameCounter, counter);
}

TEST_F(FieldTest, EachSceneKindRunsItsStepsInItsOrder) {
    using Names = std::vector<std::string>;
    // These three steps open every row of the table, whatever the kind of scene.
    const Names housekeeping{"rubyDispenser", "checkRemove", "prepareRelativeY"};
    const Names world{"Camera", "parallax", "Player", "EnemyManager", "ItemManager", "SummonGateManager", "AllyManager",
                      "frameCounter", "AvatarManager", "NPCManager", "FieldObjectManager"};
    // Flattens the groups into one list, so a row reads as its phases in order and a shared group
    // is written once.
    auto join = [](std::initializer_list<Names> parts) {
        Names all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* type;
        bool fromWorldMap; // an event entered from the world map without the loading screen
        long counter;      // the frame counter before the frame (the sort falls on 5 of every 20)
        Names order;
    };
    // The sort on maps depends on the counter: 5 and 25 both leave 5 when divided by 20, so Sorter
    // is expected there, while 6 and 7 give none. Event and Places rows expect Sorter at 6,
    // because those scenes sort whatever the counter says. The two Places rows are equal, so how
    // the last event was entered changes nothing for that kind.
    const Case cases[] = {
        {"Battle", false, 5, join({housekeeping, {"Sorter"}, world, {"seeThrough"}})},
        {"Battle", false, 6, join({housekeeping, world, {"seeThrough"}})},
        {"City", false, 25, join({housekeeping, {"Sorter"}, world, {"seeThrough"}})},
        {"City", false, 7, join({housekeeping, world, {"seeThrough"}})},
        {"Event", false, 6, join({housekeeping, {"parallaxInstant", "Sorter"}, world})},
        {"Event", true, 6, join({housekeeping, {"parallaxInstant", "Sorter", "Camera"}})},
        {"Places", false, 6, join({housekeeping, {"parallaxInstant", "Sorter", "Camera", "PlaceManager"}})},
        {"Places", true, 6, join({housekeeping, {"parallaxInstant", "Sorter", "Camera", "PlaceManager"}})},
    };
    ASSERT_TRUE(enter("Tutorial"));
    // The rows here start with rubyDispenser, which the test above, without this call, does not
    // list.
    Script::PlatformSpecific::IndependentSave::get()->init();
    for (const auto& c : cases) {
        scene.type = Script::Game::Fields::sceneKindFromName(c.type);
        field->EventManager->curEventUseLoading = !c.fromWorldMap;
        field->EventManager->lastSceneType = c.fromWorldMap ? Script::Game::Fields::SceneKind::Places : Script::Game::Fields::SceneKind::City;
        // The counter is static and moves on with each world frame, so it is set anew for every
        // row; otherwise a row would depend on those before it.
        Script::Game::Field::frameCounter = c.counter;
        // Both announcements are made again for each row, so all rows start with the same work
        // pending. The Battle row at 6 still expects no Sorter, so a pending addition does not
        // bring the sort forward.
        field->somethingAdd = true;
        field->somethingRemoved();
        frame();
        EXPECT_EQ(Names(field->frameOrder.begin(), field->frameOrder.end()), c.order)
            << c.type << (c.fromWorldMap ? " from the world map" : "") << " at counter " << c.counter;
        // Only the steps of the world count frames.
        bool counts = std::find(c.order.begin(), c.order.end(), "frameCounter") != c.order.end();
        // For example, Battle goes from 5 to 6, while the Places rows stay at 6.
        EXPECT_EQ(Script::Game::Field::frameCounter, c.counter + (counts ? 1 : 0)) << c.type;
    }
}

TEST_F(FieldTest, DepthSortRunsEveryTwentiethFrameOnMapsAndEveryFrameInScenes) {
    ASSERT_TRUE(enter("Tutorial"));
    // Only the difference is compared, since entering the map may already have sorted. Any 40
    // frames in a row contain exactly two whose counter leaves 5 when divided by 20, so the result
    // does not depend on where the counter starts.
    long before = field->sortRuns;
    frames(40);
    EXPECT_EQ(field->sortRuns - before, 2);
    scene.type = Script::Game::Fields::SceneKind::Event;
    before = field->sortRuns;
    frames(10);
    EXPECT_EQ(field->sortRuns - before, 10);
}

TEST_F(FieldTest, AnObjectAddedToSortedIsPlacedAtOnce) {
    ASSERT_TRUE(enter("Tutorial"));
    auto low = std::make_shared<Script::Game::Fields::FieldDisplay<platform::Rect>>();
    low->type = "effect";
    low->y = 10000; // below everything: drawn in front
    // No frame runs between this call and the checks. The object must therefore be put in its
    // place by the call itself, not by the next sort, which on a map could be up to 20 frames
    // away.
    field->somethingAdded("sorted", low);
    EXPECT_EQ(field->layers["sorted"]->children().back(), low);
    // The sorter is asked by raw address, which stays valid because the test holds its own shared
    // pointer.
    EXPECT_TRUE(field->Sorter->contains(low.get()));
}

TEST_F(FieldTest, SectionChangeMovesThePlayerToTheDoorBackAndSwapsPictures) {
    ASSERT_TRUE(enter("Tutorial"));
    auto reply = scene.dispatchEvent("changeSection", {{"target", "2"}, {"source", "1"}, {"portalID", "tutorial"}});
    // The default is chosen to fail: a reply without the key reads as refused here. Where a
    // refusal is expected, the default is false for the same reason.
    EXPECT_FALSE(reply.value("refused", true));
    // The event only starts the change. The section, the player's place and the pictures are
    // checked after the frames below, once this flag has dropped.
    EXPECT_TRUE(field->changingSection);
    frames(8); // 100 ms
    EXPECT_FALSE(field->changingSection);
    EXPECT_EQ(scene.section, "2");
    EXPECT_DOUBLE_EQ(field->Player->getX(), 1540);
    EXPECT_DOUBLE_EQ(field->Player->getY(), 1490);
    EXPECT_FALSE(object(*field, "top", "tutorial-1-malam"));
    EXPECT_TRUE(object(*field, "top", "tutorial-2-malam"));
    EXPECT_TRUE(field->DungeonManager->rooms["2"]);
    // A section the map lacks is refused where the player stands.
    reply = scene.dispatchEvent("changeSection", {{"target", "9"}, {"source", "2"}, {"portalID", "x"}});
    EXPECT_TRUE(reply.value("refused", false));
    EXPECT_EQ(scene.section, "2");
    // The refusal must also leave a log line naming the section asked for, so that a wrong target
    // in map data can be traced.
    EXPECT_TRUE(logged("changeSection to \"9\" refused"));
}

TEST_F(FieldTest, MapChangeReadsUnderTheLoadingScreenWithItsSteps) {
    auto loading = Script::Game::LoadingScreen::load();
    scene.LoadingScreen = loading;
    // The time of day is read while the map is built and decides which pictures are made, so it
    // has to be set before the change.
    field->lastPeriod = "noon";
    ASSERT_TRUE(enter("Tutorial"));
    // Unlike a direct enter(), this change runs over several frames: the reply comes at once with
    // the loading screen up, and the new map is in place only after the frames below.
    auto reply = scene.dispatchEvent("changeMap", {{"target", "Tutorial-soul"}, {"type", "Battle"}, {"section", "2"},
                                                   {"portal", "1"}, {"portalID", "pintu1"}});
    EXPECT_FALSE(reply.value("refused", true));
    EXPECT_TRUE(loading->isShown());
    frames(30);
    EXPECT_FALSE(loading->isShown());
    EXPECT_EQ(scene.current, "Tutorial-soul");
    EXPECT_EQ(scene.section, "2");
    EXPECT_DOUBLE_EQ(field->Player->getX(), 1090);
    // 3 %, one per background entry, 83 %, 100 %.
    std::vector<std::pair<double, double>> expected{{3, 3}, {1, 4}, {1, 5}, {83, 83}, {100, 100}};
    // Stops on a wrong count, because the loop below indexes both lists by the same i.
    ASSERT_EQ(loading->steps.size(), expected.size());
    // Only the second number of each pair is compared, the bar's running total. It begins at 3,
    // two background entries take it to 4 and 5, and then it jumps to 83 and 100.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(loading->steps[i].second, expected[i].second, 1e-9) << i;
    // After the change the bar is back near empty, ready for the next use of the same screen.
    EXPECT_NEAR(loading->barPercent(), 0.01, 1e-9);
    // A finished change must leave nothing still waiting on a signal.
    EXPECT_EQ(Script::Tools::Utils::waitingOnSignalCount(), 0u);
    // Noon: the shadows but not the night composite; the blurred rocks never.
    EXPECT_TRUE(object(*field, "top", "tut-soul-shadow"));
    EXPECT_TRUE(object(*field, "top", "tut-soul-shadow2"));
    EXPECT_FALSE(object(*field, "topPar", "tut-soul-comp"));
    EXPECT_FALSE(object(*field, "topPar", "batu-tegak"));
    EXPECT_FALSE(object(*field, "topPar", "batu-tinggi"));
}

TEST_F(FieldTest, NightBringsTheCompositeOfTutorialSoul) {
    field->lastPeriod = "night";
    ASSERT_TRUE(enter("Tutorial-soul", "Battle", std::string("2")));
    EXPECT_TRUE(object(*field, "topPar", "tut-soul-comp"));
    // These rocks are absent at night as well as at noon, so the time of day is not what keeps
    // them out.
    EXPECT_FALSE(object(*field, "topPar", "batu-tegak"));
    auto* shadow = object(*field, "top", "tut-soul-shadow");
    ASSERT_TRUE(shadow);
    EXPECT_DOUBLE_EQ(shadow->alpha, 0.4);
}

TEST_F(FieldTest, ChangesToNowhereAreRefusedAndTheGameStaysPut) {
    auto loading = Script::Game::LoadingScreen::load();
    scene.LoadingScreen = loading;
    ASSERT_TRUE(enter("Tutorial"));
    struct Case {
        nlohmann::json event;
        const char* line;
    } cases[] = {
        {{{"target", "Atlantis"}, {"type", "Battle"}}, "Data module missing: Image.Battle.Atlantis"},
        {{{"target", "Tutorial-soul"}, {"type", "Battle"}, {"section", "7"}}, "no section \"7\""},
        {{{"target", "Tutorial"}, {"type", "Spaceship"}}, "not a map type"},
    };
    for (const auto& c : cases) {
        auto reply = scene.dispatchEvent("changeMap", c.event);
        EXPECT_TRUE(reply.value("refused", false)) << c.event.dump();
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
    // Thirty frames are enough for a real change in the test above, so a refused one that had
    // started anyway would show itself here.
    frames(30);
    EXPECT_FALSE(loading->isShown());
    EXPECT_TRUE(field->ready);
    EXPECT_EQ(scene.current, "Tutorial");
}

TEST_F(FieldTest, AMissingArrivalDoorFallsBackToTheStartPoint) {
    Script::Game::MapEntry e;
    e.name = "Tutorial-soul";
    e.type = Script::Game::Fields::SceneKind::Battle;
    // A door that cannot be found does not make initialize fail. The map is still read, the player
    // is put at 641 and the log says why.
    e.portal = "nowhere";
    e.id = "pintu9";
    // Without the loading screen the read is finished when initialize returns, so the checks need
    // no frames.
    e.isLoading = false;
    ASSERT_TRUE(field->initialize(e));
    EXPECT_DOUBLE_EQ(field->Player->getX(), 641);
    EXPECT_TRUE(logged("has no door"));
}

TEST_F(FieldTest, ExcludePriorDropsEarlierSectionsButKeepsTheDoorForward) {
    Script::Game::MapEntry e;
    e.name = "Tutorial";
    e.type = Script::Game::Fields::SceneKind::Battle;
    e.section = "2";
    // Entering section 2 with this option leaves out the objects of section 1. Doors follow a
    // finer rule: the one leading from 1 to 2 is kept, and any door leading to 1 is dropped.
    e.option = "exclude-prior";
    e.isLoading = false;
    ASSERT_TRUE(field->initialize(e));
    for (const auto* o : field->MapReader->objects) EXPECT_NE(o->section, "1") << o->name;
    bool doorFromOne = false, doorBackToOne = false;
    for (const auto& p : field->BuildingManager->portals) {
        if (p->source == "1" && p->target == "2") doorFromOne = true;
        if (p->target == "1") doorBackToOne = true;
    }
    EXPECT_TRUE(doorFromOne);
    EXPECT_FALSE(doorBackToOne);
}

TEST_F(FieldTest, StoryGatesChooseTheTriggers) {
    ASSERT_TRUE(enter("Tutorial"));
    // Collects the events waiting on enemies first and the collision triggers after them, and the
    // comparison below depends on that order. It reads the manager at each call, so the same
    // lambda serves before and after the map is entered again.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& [section, list] : field->EventManager->enemyRemainderTriggers)
            for (const auto& [event, remainder] : list) out.push_back(event);
        for (const auto& t : field->EventManager->collisionTriggers) out.push_back(t->value);
        return out;
    };
    EXPECT_TRUE(names().empty());
    // Uses count() because operator[] would add an empty entry for the section and so change what
    // is being tested.
    EXPECT_FALSE(field->EnemyManager->conditionTriggers.count("2"));
    // Triggers are chosen while the map is read, so marking the events as started has no effect on
    // the map already standing. It must be cleared and entered again.
    field->EventManager->startedEvent = {"Tutorial-Fight", "Tutorial-Split-Tutorial-Dagger"};
    field->clearMap();
    ASSERT_TRUE(enter("Tutorial"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Tutorial-Fight-End", "Get-Dagger"}));
    EXPECT_TRUE(field->EnemyManager->conditionTriggers["2"].count("fight-1"));
    EXPECT_FALSE(field->EnemyManager->conditionTriggers.count("3"));
    EXPECT_TRUE(field->EnemyManager->conditionTriggers["5"].count("dagger-1")) << "the guards that corner the hero fight";
}

TEST_F(FieldTest, TheClothFadesWithItsSetOnce) {
    ASSERT_TRUE(enter("Tutorial"));
    auto* cloth = const_cast<platform::DisplayObject*>(object(*field, "top", "kota", "kain1"));
    ASSERT_TRUE(cloth);
    // Fades of one set are balanced against each other. Two fades out bring the cloth to 0.5, the
    // first fade in leaves it there because one request is still open, and the second brings it
    // back to 1.
    scene.dispatchEvent("fadeOutBuilding", {{"target", "tutorial-rumahroom1"}});
    scene.dispatchEvent("fadeOutBuilding", {{"target", "tutorial-rumahroom1"}});
    // The alpha changes over time, so the frames let a fade run out before it is compared.
    frames(40);
    EXPECT_NEAR(cloth->alpha, 0.5, 1e-9);
    scene.dispatchEvent("fadeInBuilding", {{"target", "tutorial-rumahroom1"}});
    frames(40);
    EXPECT_NEAR(cloth->alpha, 0.5, 1e-9);
    scene.dispatchEvent("fadeInBuilding", {{"target", "tutorial-rumahroom1"}});
    frames(40);
    EXPECT_NEAR(cloth->alpha, 1, 1e-9);
    // A tag nothing carries does nothing.
    scene.dispatchEvent("fadeOutBuilding", {{"target", "nobody"}});
}

TEST_F(FieldTest, TouchesReachTheControlsOnlyOnMaps) {
    int stick = 0, action = 0;
    scene.addEventListener("stickTouch", [&](nlohmann::json&) { ++stick; });
    scene.addEventListener("actionTouch", [&](nlohmann::json& e) {
        EXPECT_EQ(e["data"]["phase"], "began");
        ++action;
    });
    ASSERT_TRUE(enter("Tutorial"));
    platform::TouchEvent t;
    t.phase = "began";
    EXPECT_TRUE(field->touch(t));
    // The second touch arrives in a story scene. touch() still returns true for it, yet neither
    // listener hears it, so both counts stay at 1.
    scene.type = Script::Game::Fields::SceneKind::Event;
    EXPECT_TRUE(field->touch(t));
    EXPECT_EQ(stick, 1);
    EXPECT_EQ(action, 1);
}

TEST_F(FieldTest, PartialPauseStopsTheWorldButNotThePlayer) {
    ASSERT_TRUE(enter("Tutorial"));
    // The argument asks for the partial pause: physics and the enemies stop while the player goes
    // on. The full pause below, with false, stops the player too.
    field->pause(true);
    EXPECT_TRUE(platform::physics().isPaused());
    EXPECT_TRUE(field->EnemyManager->isPaused);
    EXPECT_FALSE(field->Player->isPaused);
    // The second argument stands for a dead player. Physics resumes, but the DungeonManager stays
    // paused.
    field->resume(true, true);
    EXPECT_FALSE(platform::physics().isPaused());
    EXPECT_TRUE(field->DungeonManager->isPaused); // left paused over a dead player
    field->pause(false);
    EXPECT_TRUE(field->Player->isPaused);
    field->resume(false, false);
    EXPECT_FALSE(field->Player->isPaused);
}

} // namespace

namespace {

TEST_F(FieldTest, TheGridCoversTheMapInBinsOfAboutAHundred) {
    ASSERT_TRUE(enter("Tutorial"));
    ASSERT_TRUE(scene.db);
    // The map is 3713 by 1725, so 37 columns are about 100.4 wide and 17 rows about 101.5 high.
    EXPECT_EQ(scene.db->lq->divx, 37);
    EXPECT_EQ(scene.db->lq->divy, 17);
    // The map's last pixel is in the last bin, never past it; a point off the map is in none.
    EXPECT_EQ(scene.db->lq->binFor(3712.9, 1724.9), &scene.db->lq->bins.back());
    EXPECT_EQ(scene.db->lq->binFor(-50, 99999), &scene.db->lq->other);
    // Entering another map has to replace the grid; with the old one the column count would still
    // be 37.
    ASSERT_TRUE(enter("Tutorial-soul"));
    EXPECT_EQ(scene.db->lq->divx, 18);
}

TEST_F(FieldTest, TheNightCompositeOfSectionOneShowsAtNoonToo) {
    // Set to noon on purpose: the composite of Tutorial-soul is left out at this hour, whereas
    // this one is expected all the same.
    field->lastPeriod = "noon";
    ASSERT_TRUE(enter("Tutorial"));
    EXPECT_TRUE(object(*field, "top", "tutorial-1-malam"));
}

TEST_F(FieldTest, AMapThatFailsToReadLeavesTheSceneAsItWas) {
    ASSERT_TRUE(enter("Tutorial"));
    // The width is text where a number is needed, so the module is found but reading it fails.
    // That is a later failure than a missing module.
    platform::data().put("Image.City.Broken.Broken", nlohmann::ordered_json::parse(R"({"width": "wide"})"));
    EXPECT_FALSE(enter("Broken", "City"));
    EXPECT_EQ(scene.current, "Tutorial");
    // The failed map was asked for as City. Finding Battle here shows that the kind of scene, like
    // its name, does not stay at that of a map that could not be read.
    EXPECT_EQ(scene.type, Script::Game::Fields::SceneKind::Battle);
    // The data store is shared by the tests, so its cache is emptied before the next one.
    platform::data().clearCache();
}

} // namespace

namespace {

TEST_F(FieldTest, AFailingChangeNeverLeavesTheGameUnderTheLoadingScreen) {
    auto loading = Script::Game::LoadingScreen::load();
    scene.LoadingScreen = loading;
    ASSERT_TRUE(enter("Tutorial"));
    int sentinelCalls = 0;
    bool switchedBack = false;
    scene.addEventListener("switchEnterFrame", [&](nlohmann::json& e) { switchedBack = e.value("mode", false); });
    // The callback runs once, after the change has begun, and throws. The exception must end in
    // the log and not stop the steps that take the loading screen down.
    ASSERT_TRUE(field->changeMap({{"target", "Tutorial-soul"}, {"type", "Battle"}}, [&] {
        ++sentinelCalls;
        throw std::runtime_error("the story broke");
    }));
    EXPECT_TRUE(loading->isShown());
    frames(30);
    EXPECT_EQ(sentinelCalls, 1);
    EXPECT_FALSE(loading->isShown());
    EXPECT_TRUE(logged("the story broke"));
    frames(150); // the battle map's weapon draw holds the field until it ends
    EXPECT_TRUE(switchedBack); // input and the full frame loop come back
}

} // namespace

namespace {

// The view follows the hero at his own top speed, so a running hero stays near
// the middle of the screen instead of trailing toward its edge.
TEST_F(FieldTest, TheCameraFollowsTheHeroAtHisOwnTopSpeed) {
    ASSERT_TRUE(enter("Tutorial"));
    auto followed = field->Camera->followed();
    ASSERT_TRUE(followed);
    // Two different speeds are tried on the same followed object, so a fixed number or one copied
    // when the camera began to follow would fail.
    for (double top : {150.0, 420.0}) {
        field->Player->maxSpeed = top;
        EXPECT_EQ(followed->maxSpeed(), std::optional<double>(top));
    }
}

} // namespace
