// The field's frame: one table of steps per scene kind. The loop and the
// probe's `frameOrder` both read these tables, so they cannot drift apart.
#include "Script/Game/Field.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Script/Scene.h"
#include "Script/Tools/BonefxWrapper.h"

namespace Script::Game {

using Fields::SceneKind;

namespace {
// A crowd's auras given back on one frame are freed over the next second or so.
constexpr size_t kAurasFreedAFrame = 64;
} // namespace

void Field::enterFrame(platform::FrameEvent& event) {
    frameOrder.clear();
    if (!ready) return;
    ++frameSteps;
    // The table of the kind the frame began in, even if a step changes it.
    for (const FrameStep& step : frameTable(scene.type)) {
        if (step.when && !step.when(*this)) continue;
        step.run(*this, event);
        frameOrder.push_back(step.name);
    }
}

const std::vector<FrameStep>& Field::frameTable(SceneKind kind) {
    using Steps = std::vector<FrameStep>;
    using E = platform::FrameEvent;
    auto join = [](std::initializer_list<const Steps*> parts) {
        Steps all;
        for (const Steps* p : parts) all.insert(all.end(), p->begin(), p->end());
        return all;
    };
    // Every kind: the ruby count-down and the bookkeeping of the depth sort.
    static const Steps housekeeping{
        {"rubyDispenser", [](const Field&) { return scene.IndependentSave && scene.IndependentSave->rubyDispenser; },
         [](Field&, E&) { scene.IndependentSave->rubyDispenser->enterFrame(); }},
        {"checkRemove", [](const Field& f) { return f.somethingRemove; },
         [](Field& f, E&) {
             f.checkRemove();
             f.Sorter->removeUnused();
             f.somethingRemove = false;
         }},
        {"aurasGivenBack", [](const Field&) { return Tools::BonefxWrapper::givenBackCount() > 0; },
         [](Field&, E&) { Tools::BonefxWrapper::freeGivenBack(kAurasFreedAFrame); }},
        {"prepareRelativeY", [](const Field& f) { return f.somethingAdd; },
         [](Field& f, E&) {
             f.Sorter->removeUnused();
             f.Sorter->prepareRelativeY();
             f.somethingAdd = false;
         }},
    };
    static constexpr auto sort = [](Field& f, E&) {
        f.Sorter->sort();
        ++f.sortRuns;
    };
    // Maps sort once every FRAME_DELAY counted frames; scenes every frame, after placing the parallax.
    static const Steps sortSometimes{
        {"Sorter", [](const Field&) { return frameCounter % FRAME_DELAY == 5; }, sort},
    };
    static const Steps sortAlways{
        {"parallaxInstant", nullptr,
         [](Field& f, E&) {
             if (auto* par = f.layer("bottomPar")) f.Camera->paralaxPosition(*par, true);
         }},
        {"Sorter", nullptr, sort},
    };
    static const Steps camera{
        {"Camera", nullptr,
         [](Field& f, E& e) {
             f.Camera->enterFrame(e);
             f.lineFraming.step(f);
         }},
    };
    // The world's own steps; `when` null runs them every frame.
    auto world = [](bool (*when)(const Field&)) {
        return Steps{
            {"parallax", when,
             [](Field& f, E&) {
                 if (auto* par = f.layer("bottomPar")) f.Camera->paralaxPosition(*par);
             }},
            {"Player", when, [](Field& f, E& e) { f.Player->enterFrame(e); }},
            {"EnemyManager", when, [](Field& f, E& e) { f.EnemyManager->enterFrame(e); }},
            {"ItemManager", when, [](Field& f, E& e) { f.ItemManager->enterFrame(e); }},
            {"SummonGateManager", when, [](Field& f, E& e) { f.SummonGateManager->enterFrame(e); }},
            {"AllyManager", when, [](Field& f, E& e) { f.AllyManager->enterFrame(e); }},
            {"frameCounter", when, [](Field&, E&) { ++frameCounter; }},
            {"AvatarManager", when, [](Field& f, E& e) { f.AvatarManager->enterFrame(e); }},
            {"NPCManager", when, [](Field& f, E& e) { f.NPCManager->enterFrame(e); }},
            {"FieldObjectManager", when, [](Field& f, E& e) { f.FieldObjectManager->enterFrame(e); }},
        };
    };
    // An event entered from the world map without the loading screen moves only the camera.
    static const Steps worldOnMaps = world(nullptr);
    static const Steps worldInEvents = world([](const Field& f) {
        return f.EventManager->curEventUseLoading || f.EventManager->lastSceneType != SceneKind::Places;
    });
    // A door's arrow follows whether the door acts, a few times a second.
    static const Steps doorArrows{
        {"doorArrows", [](const Field&) { return frameCounter % FRAME_DELAY == 10; },
         [](Field& f, E&) { f.BuildingManager->showDoorArrows(); }},
    };
    // What the sort left drawn over the hero clears while he stands there.
    static const Steps seeThrough{
        {"seeThrough", nullptr, [](Field& f, E&) { f.seeThrough.step(f); }},
    };
    static const Steps places{
        {"PlaceManager", nullptr, [](Field& f, E& e) { f.PlaceManager->enterFrame(e); }},
    };

    static const Steps onMaps = join({&housekeeping, &sortSometimes, &camera, &worldOnMaps, &doorArrows, &seeThrough});
    static const Steps inEvents = join({&housekeeping, &sortAlways, &camera, &worldInEvents});
    static const Steps onWorldMap = join({&housekeeping, &sortAlways, &camera, &places});
    switch (kind) {
    case SceneKind::Battle:
    case SceneKind::City: return onMaps;
    case SceneKind::Event: return inEvents;
    case SceneKind::Places: return onWorldMap;
    case SceneKind::None: break;
    }
    return housekeeping;
}

} // namespace Script::Game
