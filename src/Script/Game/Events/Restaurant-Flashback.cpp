// The beaten champion keeps his word: in the same restaurant, one afternoon,
// Jameel quarrelled with Hamid and sat down with a veiled man. Back at the
// table, the champion tells where Hamid may be found.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/RestaurantScene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays one conversation in three stretches, each under its own current event name: the champion's
// table, the afternoon he tells of, and the table again. Jameel, Hamid and the veiled man are cast
// at the start and wait at x 1453, well to the right of the table, until they are needed. onEvent
// changes between past and present by fading to black, moving figures, camera and time of day, and
// fading in again. finishEvent then unlocks the champion and rebuilds the room where the player
// stands.
class RestaurantFlashbackEvent final : public RestaurantScene {
public:
    using RestaurantScene::RestaurantScene;
    CreatureHandle dunia, thin, jameel, hamid, veil;
    std::vector<CreatureHandle> diners;

    void initializeEvent() override {
        // The scene opens under the name of the event before it because its lines carry on that
        // numbering: champ13, zared21, ziv8, dunia10 and thin6 follow champ12, zared20, ziv7,
        // dunia9 and thin5. The name has to be set before the first line is spoken.
        setCurrentEvent("Restaurant-Champ");
        setBackground("restaurant", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 820, 522);
        setHeading(player(), "right");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 750, 502);
        setHeading(avatar, "right");
        stage.cameraSetPosition(820, 522);
        stage.changePeriod("noon", true);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 747, 532));
        champ = getNPC("champion", cast("Champ", "return", 817, 428));
        thin = getNPC("man-2", cast("thin-man", "return", 900, 444, {"left", "front"}));
        jameel = getNPC("jameel", cast("Jameel", "return", 1453, 1573));
        hamid = getNPC("hamid", cast("Hamid", "return", 1453, 1353, {"left", "front"}));
        veil = getNPC("veiled-man", cast("Veil", "return", 1453, 1200));
        diners = castDiners(kAfterDiners);
        Event::initializeEvent();
    }

    void jameelSays(const std::string& key, const std::string& expression) { ally("jameel", key, expression, "left"); }
    void hamidSays(const std::string& key) { named("hamid", key); }
    void veilSays(const std::string& key) { named("veil", key); }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void once(Creature* c, const std::string& state) { startAnimation(c, state); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the champion's word");
        loop(dunia, "idle-upright");
        dragTo(player(), 790, 502, 100);
        loop(champ, "serious");
        champSays("champ13");
        ziv("ziv8", "cocky");
        armed("zared21", "serious");
        setHeading(player(), "upright");
        thinSays("thin6");
        champSays("champ14", "angry");
        duniaSays("dunia10", "default");
        champSays("champ15", "serious");
        duniaSays("dunia11", "troubled");
        champSays("champ16");

        setBeat(2, "that afternoon");
        // The keys start over from here with hamid1 and jameel1, and once more under the name set
        // in beat 6. So champ1 is spoken twice in this method, and the current event name is what
        // tells the two apart.
        setCurrentEvent("Restaurant-Flashback");
        stage.fadeOut("black", 1000, true);
        wait(1000);
        for (Creature* d : diners) fadeFigure(d, 0, 100);
        auto earlier = castDiners(kFlashbackDiners);
        // Index 1 is the man-5 of kFlashbackDiners. The size is tested first because reading past
        // the end of a vector is undefined, and the handle itself is tested before it is
        // dereferenced.
        if (earlier.size() > 1 && earlier[1]) stage.moveToTopLayer(*earlier[1]);
        setPosition(player(), 1453, 1515);
        setPosition(dunia, 1453, 1573);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(575, 520);
        // The camera was just put at 575, 520, the spot Jameel is given on the next line, so the
        // view is already on him when the light returns.
        stage.cameraChase(jameel);
        setPosition(jameel, 575, 520);
        setPosition(hamid, 620, 520);
        setPosition(veil, 465, 470);
        loop(veil, "sit");
        stage.playMusic("emo_mysterious", 2000);
        showTransitionText(Text::D().longText("TransitionText7"), 1000, 3000);
        loop(hamid, "rebuttal");
        loop(champ, "idle");
        loop(jameel, "angry");
        stage.changePeriod("afternoon", true);
        changeSprite(player(), "City");
        setPosition(player(), 550, 4538);
        setHeading(player(), "up");
        setPosition(avatar, 500, 4632);
        setHeading(avatar, "right");
        stage.fadeIn("black", 1000, true);

        setBeat(3, "the quarrel");
        once(hamid, "pre-rebut1");
        loop(hamid, "rebuttal");
        hamidSays("hamid1");
        jameelSays("jameel1", "angry");
        jameelSays("jameel2", "angry");
        once(hamid, "pre-angry");
        loop(hamid, "angry");
        hamidSays("hamid2");

        setBeat(4, "the veiled man");
        setHeading(hamid, "right");
        loop(hamid, "walk");
        // Hamid leaves in two stages, from 620 to 815 here and on to 1015 after jameel3. Beat 5
        // then puts him back at the place where he was cast.
        dragTo(hamid, 815, 520, 100, false);
        wait(800);
        loop(jameel, "idle");
        wait(1000);
        setHeading(jameel, "left");
        loop(jameel, "walk-front-left");
        dragTo(jameel, 505, 520, 100);
        loop(jameel, "idle");
        jameelSays("jameel3", "troubled");
        loop(hamid, "walk");
        dragTo(hamid, 1015, 520, 100, false);
        jameelSays("jameel4", "serious");
        veilSays("veil1");
        veilSays("veil2");
        jameelSays("jameel5", "serious");
        jameelSays("jameel6", "troubled");
        veilSays("veil3");
        veilSays("veil4");
        veilSays("veil5");
        jameelSays("jameel8", "serious");

        setBeat(5, "a laugh");
        setPosition(hamid, 1453, 1353);
        setHeading(jameel, "right");
        stage.cameraChase(jameel);
        // The name of the state does not tell the direction. The same loop went with Jameel's move
        // left from 575 to 505, and now, with his heading set to the right, it goes with the drag
        // from 505 to 780.
        loop(jameel, "walk-front-left");
        dragTo(jameel, 780, 520, 100);
        loop(jameel, "idle");
        // The champion's figure stays at 817, 428 through past and present; what changes is his
        // loop, from idle to this laugh, and to serious before the light comes back in beat 6.
        champSays("champ1", "laugh");
        jameelSays("jameel9", "default");

        setBeat(6, "back at the table");
        setCurrentEvent("Restaurant-After");
        stage.fadeOut("black", 1000, true);
        wait(1000);
        stage.fadeOutMusic(2000);
        for (Creature* d : earlier) fadeFigure(d, 0, 100);
        setPosition(jameel, 1453, 520);
        setPosition(veil, 1453, 520);
        // Still under black, the player returns to 790, 502, where beat 1 left him, and Dunia to
        // the spot where she was cast, so the talk resumes from the same places.
        setPosition(player(), 790, 502);
        setPosition(dunia, 747, 532);
        stage.setAvatarVisible(true);
        stage.cameraSetPosition(790, 502);
        stage.changePeriod("noon", true);
        loop(champ, "serious");
        stage.fadeIn("black", 1000, true);

        setBeat(7, "where Hamid went");
        thinSays("thin1");
        champSays("champ1", "angry");
        armed("zared1", "serious");
        champSays("champ2", "serious");
        champSays("champ3");
        armed("zared2", "confuse");
        champSays("champ4", "talk");
        champSays("champ5");
        duniaSays("dunia1", "troubled");
        champSays("champ6", "idle");
        armed("zared3", "serious");
        duniaSays("dunia2", "default");
        duniaSays("dunia3", "shy");
        champSays("champ7", "laugh");
        champSays("champ8");
        armed("zared4", "light");
        duniaSays("dunia4", "happy");
        loop(champ, "idle");
        ziv("ziv1", "cocky");
        armed("zared5", "serious");

        setBeat(8, "on to Hamid");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        unlockChar("champion");
        stage.changePeriod("noon", true);
        // The coordinates match the player's place in beats 6 to 8; if he is moved there, they
        // have to follow.
        rebuildAt("restaurant", Fields::SceneKind::City, "1", 790, 502);
        Event::finishEvent();
    }
};

} // namespace

const EventModule RestaurantFlashback{"Restaurant-Flashback", true, nullptr, &makeEvent<RestaurantFlashbackEvent>};

} // namespace Script::Game::Events
