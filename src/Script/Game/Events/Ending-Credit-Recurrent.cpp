// The end of the story: the companions part in the palace park, the game is
// marked finished (written at once, so the title offers its credits even if
// the app closes during the roll), the credits roll, the cast talks over
// their picture and the hero and Lila have the last words. Then the world
// map, unsaved, and the prompt to load a slot: the only way on.
#include <iterator>
#include <memory>
#include <string>

#include "Script/Downloader/EulaManager.h"
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/CreditRoll.h"
#include "Script/Game/Events/EndingTalk.h"
#include "Script/Game/Events/EventList.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "platform/Log.h"

namespace Script::Game::Events {

namespace {

constexpr double kFigureFade = 2000;

// The talk over the cast's picture: a number is a pause in ms, "-name" and
// "+name" fade that figure out and in, "who:key" a key said by another.
const char* const kEndingTalk[] = {
    "jafar1", "jafar2", "zared1", "800", "jafar3", "lila1", "jafar4", "800", "jafar5", "jafar6", "800",
    "dunia1", "jafar7", "jafar8", "zared2", "800", "jafar9", "jameel1", "jafar10", "lila2", "jafar11", "800",
    "-colored-Jafar", "3500",
    "jameel2", "balir1", "lila3", "lila4", "800", "balir2", "lila5", "balir3", "1200", "zared2_1", "800",
    "jameel:everyone", "800", "dunia:everyone", "800", "balir4", "lila6", "balir5", "balir6", "-colored-balir", "3500",
    "jameel3", "zared3", "-colored-jameel", "-colored-zared", "3500",
    "dunia2", "500", "lila7", "2000", "ziv1", "500", "dunia3", "500", "lila8", "500", "lila9", "dunia4", "800",
    "lila10", "ziv2", "800", "dunia4_1", "lila11", "800", "dunia5", "ziv3", "lila12", "ziv4", "ziv5", "500",
    "dunia6", "lila13", "dunia7", "ziv6", "azalea1", "ziv7", "azalea2", "azalea3", "ziv8", "800",
    "azalea4", "ziv9", "azalea5", "800", "ziv10", "azalea6", "800",
    "ziv11", "azalea7", "azalea8", "ziv12", "azalea9", "ziv13", "ziv14", "ziv15", "1500",
    "+colored-jameel", "+colored-zared", "2000",
    "jameel19", "jameel20", "ziv16", "azalea10", "800", "jameel21", "jameel22", "dunia8", "dunia9", "800",
    "lila14", "ziv17", "1000", "-colored-djinn", "1000",
    "jameel23", "zared16", "jameel24", "jameel25", "zared17", "dunia10", "-colored-lila", "-colored-zared", "1500"};

const char* const kLastWords[] = {"zared18", "700",  "lila15", "700", "zared19", "2000", "lila16", "1200", "zared20",
                                  "zared21", "700",  "lila17", "700", "lila18",  "700",  "lila19", "4500"};

class EndingCreditEvent final : public EndingTalk {
public:
    using EndingTalk::EndingTalk;

    // The ending replays from any save made before it, but not in a save where the throne
    // room's talk, which only the finished game plays, has already had the palace door: the
    // door is only a door then, and does not fall through to the ending.
    static bool check(EventClass& cls, Fields::World& world) { return !world.hasStarted("The-Throne") && cls.baseCheck(world); }

    void initializeEvent() override {
        setCurrentEvent("outside-the-palace", 3);
        stage.changePeriod("noon", true);
        setBackground("palace-park-noon", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 1280, 577);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        // Every actor stands in front of the park's gate.
        stage.moveObjectToLayer("entry-gate", "center");
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        theFarewell();
        markGameFinished();
        theCredits();
        theCastsPicture();
        theLastWords();
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        scene.alreadyEnding = true;
        closeOnMap({{"target", "Dulshara"},
                    {"type", "Places"},
                    {"lastScene", "DungeonWall"},
                    {"withoutLoadingScreen", true},
                    {"sentinel", "ending"}});
        Event::finishEvent();
    }

    // The story's achievement and the app-wide mark, written now: a run that
    // stops during the roll still offers the credits at the title.
    static void markGameFinished() {
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_7_CLEAR_SHAMMAS"}}}});
        if (!scene.EulaManager) {
            platform::log().warning("Ending-Credit-Recurrent: no app-wide record to mark the game finished in");
            return;
        }
        scene.EulaManager->finishedGame = true;
        if (scene.IndependentSave) scene.IndependentSave->save();
    }

private:
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void preclimb() {
        changeSprite(player(), "Event-NewRabab");
        startAnimation(player(), "preclimb-a", false, false);
    }

    void theFarewell() {
        setBeat(1, "the avatar");
        CreatureHandle lila = getNPC("lila", cast("Lila-Final-downleft", "return", 1044, 545));
        CreatureHandle jameel = getNPC("jameel", cast("Jameel-Final", "return", 1106, 604));
        CreatureHandle dunia = getNPC("dunia-city", cast("Final-upright", "return", 1075, 658));
        CreatureHandle alzirr = getNPC("avatar", cast("Alzirr", "return", 1133, 622, {"left", "front"}));
        if (alzirr) {
            stage.moveToLayer(*alzirr, "upper");
            setVisible(alzirr, false);
        }
        walkTo(player(), 1215, 577);
        setHeading(player(), "left");
        CreatureHandle ziv = showSoul(1245, 560, "left");
        withBust("ziv1", "serious");
        withBust("jameel1");
        withBust("ziv2", "serious");
        withBust("jameel2", "light");
        withBust("dunia1");
        withBust("jameel3");
        withBust("jameel4");
        startAnimation(player(), "idle-event", false, false);
        withBust("zared1");

        setBeat(2, "Alzirr");
        stage.cameraShake(300);
        withBust("ziv3", "shock");
        withBust("ziv4", "serious");
        withBust("ziv5", "serious");
        withBust("jameel5");
        setVisible(alzirr, true);
        startAnimation(alzirr, "alzirr-show");
        loop(alzirr, "alzirr-idle");
        withBust("ziv6", "serious");
        dragTo(ziv, 1740, 600, 80, false);
        dragTo(alzirr, 1740, 622, 80, false);
        setHeading(player(), "right");
        wait(1500);
        if (alzirr) stage.moveToLayer(*alzirr, "sorted");
        wait(500);

        setBeat(3, "Jameel and Dunia");
        setHeading(player(), "left");
        withBust("jameel6");
        withBust("jameel7");
        preclimb();
        withBust("zared2", "troubled");
        withBust("zared3", "troubled");
        changeSprite(player(), "City");
        withBust("zared4", "troubled");
        withBust("jameel8");
        walkTo(dunia, 1120, 640);
        withBust("dunia2", "shock");
        withBust("jameel9", "light");
        withBust("jameel10", "light");
        withBust("dunia3", "happy");
        withBust("jameel11", "light");
        withBust("zared5", "light");
        startAnimation(jameel, "angry", false, false);
        withBust("jameel12", "serious");
        withBust("jameel13", "light");
        withBust("jameel14");
        runTo(player(), 1160, 590);
        withBust("zared6", "confuse");
        withBust("dunia4", "happy");

        setBeat(4, "they leave");
        walkTo(jameel, 600, 604, false);
        walkTo(dunia, 600, 658, false);
        wait(1000);

        setBeat(5, "Lila");
        walkTo(lila, 1110, 570);
        withBust("lila1");
        for (const char* key : {"zared7", "zared8", "zared9"}) withBust(key, "troubled");
        stage.cameraShake(200);
        dragTo(player(), 1190, 580, 120);
        withBust("lila2");
        withBust("zared10", "shock");
        withBust("lila3", "serious");
        preclimb();
        wait(800);
        changeSprite(player(), "City");
        withBust("zared11", "shock");
        withBust("lila4");
        withBust("lila5");
        walkTo(player(), 1150, 575);
        withBust("zared12");
        withBust("zared13");
        withBust("lila6");
        withBust("lila7");
        setHeading(lila, "left");
        withBust("lila8");
        withBust("zared14");
        setHeading(lila, "right");
        withBust("lila9");
        withBust("lila10");
        setHeading(lila, "left");
        setHeading(player(), "left");

        setBeat(6, "the park fades");
        stage.cameraPan(277, 610, 30, false);
        stage.fadeOut("black", 3000, true);
        stage.cameraSetPosition(568, 0);
    }

    void theCredits() {
        setBeat(7, "the credits");
        frame_ = world.hud().openCreditFrame();
        stage.playMusic("hud_closing_credit", 500);
        setCurrentEvent("credit", 3);
        CreditRoll::play(*frame_, frame_->middleX(), [this](double ms) { wait(ms); }, [] { return false; });
        frame_->widen(4000);
        wait(4000);
    }

    // The ending maps are pictures: the hero is one of the painted, not a figure on them. He
    // stands unseen in the picture's middle, where the camera that follows him shows it whole.
    void picture(const std::string& map) {
        setBackground(map, Fields::SceneKind::City, "1", std::nullopt, std::nullopt, stage.noonOrNightPeriod());
        setPosition(player(), 284, 180);
        setVisible(player(), false);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(284, 180);
    }

    void play(const char* const* steps, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const std::string step = steps[i];
            if (step[0] >= '0' && step[0] <= '9') wait(std::stod(step));
            else if (step[0] == '-' || step[0] == '+') stage.fadeObject(step.substr(1), step[0] == '+' ? 1 : 0, kFigureFade);
            else if (auto colon = step.find(':'); colon != std::string::npos)
                withoutBust(step.substr(colon + 1), step.substr(0, colon));
            else withoutBust(step);
        }
    }

    void theCastsPicture() {
        setBeat(8, "the cast's picture");
        picture("ending");
        stage.fadeIn("black", 1000, true);
        frame_->fade(0, 4000);
        setCurrentEvent("ending", 3);
        play(kEndingTalk, std::size(kEndingTalk));
        frame_.reset();
        stage.fadeOut("black", 1000, true);
    }

    void theLastWords() {
        setBeat(9, "the last words");
        setCurrentEvent("ending", 3);
        picture("post-ending");
        stage.glowAboveHUD("post-credit-bokeh1", 1);
        stage.glowAboveHUD("post-credit-bokeh2", 0);
        stage.fadeIn("black", 1000, true);
        wait(3000);
        play(kLastWords, std::size(kLastWords));
    }

    std::unique_ptr<CreditFrame> frame_;
};

} // namespace

const EventModule EndingCreditRecurrent{"Ending-Credit-Recurrent", true, &EndingCreditEvent::check, &makeEvent<EndingCreditEvent>};

} // namespace Script::Game::Events
