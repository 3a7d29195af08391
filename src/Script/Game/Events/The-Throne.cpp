// The throne room remembered below Hamid's old house: the hero tells again
// of Jafar's demand, the veiled minister, the djinn that took the prince and
// Ziv at his side; zelen is the hero's from here, and the world map follows.
#include "Script/Downloader/EulaManager.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/HamidHallTalk.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// The talk in order; the leading word of a key names its speaker.
const char* const kTalk[] = {
    "zared1", "jafar1", "prince1", "jafar2", "prince2", "jafar3", "jafar4", "jafar5", "jafar6", "jafar7",
    "prince3", "veiled1", "jafar8", "djinn1", "zared2", "zared3", "jafar9", "veiled2", "djinn2", "zared4",
    "prince4", "prince5", "zared5", "jafar10", "djinn3", "djinn4", "djinn5", "veiled3", "veiled4", "djinn6",
    "veiled5", "zared6", "djinn7", "djinn8", "djinn9", "ziv1", "djinn10", "djinn11", "zared7", "djinn12",
    "zared8", "ziv2", "djinn13", "djinn14", "djinn15"};

class TheThroneEvent final : public HamidHallTalk {
public:
    using HamidHallTalk::HamidHallTalk;

    // The palace door leads on only once the ending has played: taken first, it would leave
    // the park for the world map, whence no way leads back to the ending.
    static bool check(EventClass& cls, Fields::World& world) {
        return scene.EulaManager && scene.EulaManager->finishedGame && cls.baseCheck(world);
    }

    void initializeEvent() override { stageHall("The-Throne"); }

    void onEvent() override {
        playTalk("the throne room remembered", kTalk, [this](const std::string& who, const std::string& key) {
            if (who == "zared") armed(key, heroMood(key[5] - '0'));
            else if (who == "jafar") ally("jafar", key, "sad", "left");
            else if (who == "prince") named("prince-manasseh", key, portrait("manasseh", "serious"));
            else if (who == "ziv") djinn("ziv", key, "serious");
            // The minister and the djinn speak without a face, under the names the throne room gave
            // them: one name a person, whichever scene tells of him.
            else named(who == "veiled" ? "minister" : "final-boss", key);
        });
    }

    void finishEvent() override { closeHall(); }

private:
    static const char* heroMood(int n) { return n <= 4 ? "serious" : n == 5 ? "troubled" : "shock"; }
};

} // namespace

const EventModule TheThrone{"The-Throne", true, &TheThroneEvent::check, &makeEvent<TheThroneEvent>};

} // namespace Script::Game::Events
