// Outside the palace, after the credits: the guards and the rebels who now
// stand watch beside them, Jafar's offer to the hero, Balir among the guards,
// Lila among the rebels, Jafar and Balir off to the council, the companions'
// goodbyes and, last, the hero and Lila; zelen is the hero's from here.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/HamidHallTalk.h"

namespace Script::Game::Events {

namespace {

// The talk in order; the leading word of a key names its speaker, and the
// guards' three kinds of key all speak as guards.
const char* const kTalk[] = {
    "guard1", "otherguard1", "member1", "member2", "lila1", "zared1", "zared2", "zared3", "guard2", "otherguard2",
    "jafar1", "jafar2", "jafar3", "jafar4", "jafar5", "jafar6", "guard3", "guard4", "otherguard3", "guard5", "guard6",
    "ziv1", "zared4", "zared5", "zared6", "ziv2", "zared7", "zared8", "ziv3",
    "balir1", "guard7", "balir2", "balir3", "balir4", "guard8", "member1", "balir5", "balir6", "balir7", "balir8",
    "balir9", "balir10", "jafar7", "jafar8", "jafar9", "jafar10", "jafar11", "jafar12", "balir11", "guard9", "guard10",
    "guard11", "guard12",
    "lila1", "member2", "lila2", "member3", "lila3", "member4", "lila4", "member5", "member6", "lila5", "member7",
    "jafar13", "balir12", "jafar14", "balir13", "balir14", "balir15", "jafar15", "balir16", "jafar16", "balir17",
    "jafar17", "balir18", "balir19", "jafar18", "balir20", "jafar19", "balir21", "jafar20", "jafar21",
    "ziv4", "jameel1", "ziv5", "jameel2", "dunia1", "jameel3", "dunia2", "jameel4", "jameel5", "zared9", "ziv6", "ziv7",
    "ziv8", "jameel6", "ziv9", "jameel7", "zared10", "jameel8", "zared11", "dunia3", "jameel9", "dunia4", "dunia5",
    "zared12", "zared13", "jameel10", "jameel11", "jameel12", "jameel13",
    "zared14", "lila6", "zared15", "zared16", "lila7", "zared17", "lila8", "zared18", "lila9", "lila10", "zared19",
    "zared20", "lila11", "zared21", "zared22"};

class OutsideThePalaceEvent final : public HamidHallTalk {
public:
    using HamidHallTalk::HamidHallTalk;

    void initializeEvent() override { stageHall("outside-the-palace"); }

    void onEvent() override {
        playTalk("outside the palace", kTalk, [this](const std::string& who, const std::string& key) {
            if (who == "zared") armed(key);
            else if (who == "lila") lilaSays(key);
            else if (who == "jafar") ally("jafar", key, "serious", "left");
            else if (who == "balir") named("balir", key, portrait("balir", "serious"), "left");
            else if (who == "ziv") djinn("ziv", key, "cocky", "left");
            else if (who == "jameel") ally("jameel", key, "light", "left");
            else if (who == "dunia") duniaSays(key, "happy", "left");
            else named("guard", key);
        });
    }

    void finishEvent() override { closeHall(); }
};

} // namespace

const EventModule OutsideThePalace{"Outside-the-Palace", true, nullptr, &makeEvent<OutsideThePalaceEvent>};

} // namespace Script::Game::Events
