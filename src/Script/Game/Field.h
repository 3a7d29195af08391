#pragma once
// The field: the root of the game world, the lowest layer of the game scene.
// This is its least form: it takes the calls of the game scene and the back
// key (new game, per-frame step, pause, resume, clear) and keeps the state
// they read, so the full field can take its place without touching callers.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game {

class Field : public platform::Group {
public:
    static constexpr const char* kName = "Field";

    // Loading the module: made once, inserted into the scene as its next layer
    // and registered as `Field` of the scene.
    static std::shared_ptr<Field> load();

    bool ready = false;     // a map has been entered
    bool isPaused = false;
    long frameSteps = 0;    // per-frame steps run (the probe reads it)

    // With a map name: enter that map of that scene type directly. Without:
    // a new game from the story's first event ("Tutorial-Walk").
    void newGame(const std::string& mapName, const std::string& sceneType);
    void newGame();
    void enterFrame(platform::FrameEvent& event);
    // The per-frame step of drifting clouds while a map loads.
    void cloudEnterFrame() {}
    void pause(bool isPartial = false);
    void resume(bool isPartial = false, bool isExcDunMan = false);
    void removeAll();
    void setAlpha(double a) { alpha = a; }
};

} // namespace Script::Game
