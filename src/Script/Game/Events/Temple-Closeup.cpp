// A look up the temple grounds: the hero walks up the aisle and the camera
// rises to the top of the grounds, without a word.
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 2650, kHeroY = 1497;
// The walk's end, up the aisle, where the scene leaves him.
constexpr double kUpX = 2645, kUpY = 1280;
// The top of the grounds' section.
constexpr double kTopY = 383;

class TempleCloseupEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        stageTown("Hadjara-Temple-Clue", "hadjara-temple2", "1", kHeroX, kHeroY, "up", kHeroX, kHeroY);
        stage.cameraChase(player());
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "up the aisle");
        walkTo(player(), kUpX, kUpY);
        wait(800);
        setBeat(2, "the top of the grounds");
        stage.cameraPan(kUpX, kTopY, 30, true);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara-temple2", Fields::SceneKind::City, "1", kUpX, kUpY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule TempleCloseup{"Temple-Closeup", true, nullptr, &makeEvent<TempleCloseupEvent>};

} // namespace Script::Game::Events
