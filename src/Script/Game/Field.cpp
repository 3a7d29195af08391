#include "Script/Game/Field.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

namespace Script::Game {

std::shared_ptr<Field> Field::load() {
    if (scene.Field) return scene.Field;
    auto f = std::make_shared<Field>();
    f->name = kName;
    if (scene.view) scene.view->insert(f);
    scene.Field = f;
    return f;
}

void Field::newGame(const std::string& mapName, const std::string& sceneType) {
    scene.map = mapName;
    scene.type = sceneType;
    ready = true;
    scene.log("Field:newGame", mapName, sceneType);
}

void Field::newGame() {
    scene.map = "Tutorial";
    scene.type = "Event";
    ready = true;
    auto reply = scene.dispatchEvent("startEvent", {{"eventName", "Tutorial-Walk"}});
    if (!reply.value("result", false)) {
        // No story runtime yet to build the first scene: go on as if it had.
        scene.log("Field:newGame", "Tutorial-Walk did not start");
        Tools::Utils::runInMainThread([] { Tools::Utils::checkSignal("new-game-finished"); }, true);
    }
}

void Field::enterFrame(platform::FrameEvent&) {
    if (!ready) return;
    ++frameSteps;
    if (scene.IndependentSave && scene.IndependentSave->rubyDispenser) scene.IndependentSave->rubyDispenser->enterFrame();
}

void Field::pause(bool) {
    isPaused = true;
    Tools::Utils::pause();
    if (scene.IndependentSave) {
        if (scene.IndependentSave->rubyDispenser) scene.IndependentSave->rubyDispenser->pause();
        scene.IndependentSave->save();
    }
}

void Field::resume(bool, bool) {
    isPaused = false;
    Tools::Utils::resume();
}

void Field::removeAll() {
    ready = false;
    scene.map.clear();
}

} // namespace Script::Game
