// A stranger who knows more of Ziv than the hero does, and Ziv who will not say.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivVoice.h"

namespace Script::Game::Events {

namespace {

class ZivMysteryEvent final : public ZivVoice {
public:
    using ZivVoice::ZivVoice;

    void initializeEvent() override {
        setCurrentEvent("Ziv-Mystery");
        ZivVoice::initializeEvent();
    }
    // The stranger stands before the hero while he talks.
    void castActors() override { getNPC("man-9", cast("Stranger", "freeze", 215, 150, nlohmann::json{"left", "front"})); }

    // His name is shown as he gives it, in every language.
    void stranger(const std::string& key) { showDialog(nullptr, "Mystery Man", line(key)); }

    void onEvent() override {
        setBeat(1, "the stranger");
        stranger("cyrus1");
        ziv("ziv1", "serious");
        ziv("ziv2", "serious");
        stranger("cyrus2");
        stranger("cyrus3");
        ziv("ziv3", "angry");
        stranger("cyrus4");
        stranger("cyrus5");
        ziv("ziv4", "serious");
        ziv("ziv5", "troubled");
        stranger("cyrus6");
        stranger("cyrus7");
        ziv("ziv6", "angry");
        stranger("cyrus8");
        ziv("ziv7", "serious");
        stranger("cyrus9");
        ziv("ziv8", "troubled");
        ziv("ziv9", "serious");
        stranger("cyrus10");
        ziv("ziv10", "troubled");
        ziv("ziv11", "serious");
        ziv("ziv12", "default");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule ZivMystery{"Ziv-Mystery", true, nullptr, &makeEvent<ZivMysteryEvent>};

} // namespace Script::Game::Events
