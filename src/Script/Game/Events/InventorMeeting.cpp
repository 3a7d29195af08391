/*
 * Supplies the setting, the cast and the talk of a council that can be played in two forms. A
 * derived class calls stageHouse and castCouncil before council, which drives the six handles
 * castCouncil stores. The flag later_ picks the form: small speaking helpers swap the faces, and
 * council itself branches where the forms differ in moves or lines. The order of the beats is the
 * same in both.
 */
#include "Script/Game/Events/InventorMeeting.h"

#include "Script/Game/Creatures/NPCParted.h"

namespace Script::Game::Events {

namespace {
// The camera's rest above the group, and the middle of the group it comes back to.
constexpr double kCameraX = 393, kCameraY = 360;
// Every pan back from Manasseh during the second beat ends here.
constexpr double kMiddleX = 440, kMiddleY = 420;
// Manasseh stands apart at first, down by the wall, then joins the others.
constexpr double kApartX = 560, kApartY = 560;
// From his place apart this is 60 units to the left and 105 up.
constexpr double kJoinX = 500, kJoinY = 455;
} // namespace

// Casts nobody and does not fade in; both are left to the caller.
void InventorMeeting::stageHouse() {
    setCurrentEvent("Meeting-in-Hadjara", 3);
    stage.changePeriod("noon", true);
    setBackground("hadjara-inventor", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
    changeSprite(player(), "City");
    setPosition(player(), kSpotX, kSpotY);
    setHeading(player(), "upright");
    stage.setAvatarVisible(false);
    stage.cameraChase(nullptr);
    stage.cameraSetPosition(kCameraX, kCameraY);
}

// Has to run before council, which uses all six handles.
void InventorMeeting::castCouncil() {
    balir = getNPC("balir", cast("Balir", "return", 423, 364, "right"));
    lila = getNPC("lila", cast("Lila", "return", 400, 430, {"left", "front"}));
    jameel = getNPC("jameel", cast("Jameel", "return", 482, 392, {"left", "back"}));
    rebelNear = getNPC("rebel-11", cast("NPC", "return", 425, 485, {"left", "back"}));
    rebelFar = getNPC("rebel-13", cast("NPC", "return", 470, 515, {"left", "back"}));
    // The two forms cast him under different names, but with the same look and place, so the rest
    // of the code can treat him alike.
    manasseh = getNPC(later_ ? "manasseh" : "goltas", cast("Manasseh", "return", kApartX, kApartY, {"left", "front"}));
    loops(balir, "idle-downleft");
    loops(lila, "stand-upleft");
    loops(jameel, "idle-downleft");
    // moveToLayer takes the creature itself, so an empty handle must not be dereferenced.
    if (lila) stage.moveToLayer(*lila, "upper");
}

// Hides the base method of the same name, and the qualified call is what keeps it from calling
// itself. The first form drops the face asked for: "happy" for "lila10" becomes "default".
void InventorMeeting::lilaSays(const char* key, const char* expression) {
    Event::lilaSays(key, later_ ? expression : "default");
}
// Works like lilaSays but falls back to "serious", so the "cool" of "balir3" shows in the later
// form alone.
void InventorMeeting::balirSays(const char* key, const char* expression) {
    named("balir", key, portrait("balir", later_ ? expression : "serious"));
}
void InventorMeeting::prince(const char* key) { named("prince", key, portrait("manasseh", "serious")); }
// The later form speaks through ally with a face; the first gives showDialog just a name and the
// line.
void InventorMeeting::jameelSays(const char* key) {
    if (later_) ally("jameel", key, "serious", "left");
    else showDialog(nullptr, "/a[jameel]", line(key));
}

// Leaves her looping "idle-downleft2". The talk sets a standing pose again after each glance, and
// a new call needs the same.
void InventorMeeting::lilaGlances() {
    startAnimation(lila, "idle-downleft1");
    loops(lila, "idle-downleft2");
}

void InventorMeeting::rebelsTurn(const std::string& heading, const std::string& parts) {
    for (Creature* rebel : {rebelNear, rebelFar}) {
        setHeading(rebel, heading);
        // The cast yields null for a creature of another kind, which then gets the heading without
        // the turn of the head.
        if (auto* parted = dynamic_cast<Creatures::NPCParted*>(rebel)) parted->setHeads({{"parts", parts}});
    }
}

// Takes seven numbers in a row: called with 3 it uses 3 to 9, so the caller's next beat is 10.
void InventorMeeting::council(int firstBeat) {
    setBeat(firstBeat, "lila opens the council");
    lilaSays("lila1", "default");
    lilaSays("lila2", "default");
    lilaSays("lila3", "default");
    loops(balir, "swag");
    balirSays("balir3", "cool");
    lilaGlances();
    lilaSays("lila4", "serious");
    loops(lila, "stand-upleft");
    lilaSays("lila5", "serious");
    lilaSays("lila6", "serious");
    loops(balir, "idle-downleft");
    balirSays("balir4", "cool");
    // The keys pass from "lila6" to "lila9" in both forms, so their numbers do not count the
    // lines.
    lilaSays("lila9", "serious");
    balirSays("balir5", "cool");

    setBeat(firstBeat + 1, "the prince comes forward");
    setHeading(lila, "right");
    setHeading(player(), "right");
    loops(lila, "stand-downleft");
    rebelsTurn("right", "front");
    lilaSays("lila10", "happy");
    // Does nothing in the first form, where he is moved by dragTo with no walking pose.
    manassehLoops("stand-upleft");
    stage.cameraPan(kApartX, kApartY, 100, false);
    wait(1000);
    balirSays("balir6", "cool");
    stage.cameraPan(kMiddleX, kMiddleY, 20, false);
    manassehLoops("walk");
    dragTo(manasseh, kJoinX, kJoinY, 50, false);
    named("rebel", "member1");
    stage.cameraPan(kMiddleX, kMiddleY, 25, false);
    wait(500);
    rebelsTurn("left", "back");
    // Repeats the target and speed of the drag above, this time without the closing false, before
    // his standing pose is set.
    dragTo(manasseh, kJoinX, kJoinY, 50);
    manassehLoops("stand-upleft");
    stage.cameraPan(kMiddleX, kMiddleY, 30, false);

    setBeat(firstBeat + 2, "what the rebels have");
    prince("prince3");
    named("rebel", "member2");
    lilaSays("lila11", "default");
    lilaSays("lila12", "default");
    lilaSays("lila13", "default");
    setHeading(player(), "upright");
    loops(balir, "swag");
    balirSays("balir7", "cool");
    balirSays("balir8", "cool");

    setBeat(firstBeat + 3, "the plan");
    setHeading(lila, "left");
    loops(lila, "stand-upleft");
    loops(balir, "idle-downleft");
    lilaSays("lila14", "serious");
    lilaSays("lila15", "serious");
    balirSays("balir9", "serious");
    lilaGlances();
    lilaSays("lila16", "serious");
    loops(balir, "idle");
    balirSays("balir10", "serious");
    loops(lila, "stand-upleft");
    lilaSays("lila17", "serious");
    loops(balir, "swag");
    balirSays("balir11", "serious");
    loops(balir, "idle-downleft");
    lilaGlances();
    setHeading(player(), "right");
    lilaSays("lila18", "serious");
    lilaSays("lila19", "serious");
    // Three poses with a wait of 2000 each hold the talk for 6000 before Balir answers.
    for (const char* pace : {"swag", "idle", "swag"}) {
        loops(balir, pace);
        wait(2000);
    }
    loops(balir, "idle-downleft");
    balirSays("balir12", "serious");

    setBeat(firstBeat + 4, "the prince's word");
    setHeading(lila, "right");
    setHeading(player(), "right");
    wait(2000);
    loops(lila, "stand-downleft");
    prince("prince4");
    lilaSays("lila20", "serious");
    // Both branches wait 3000, so the pause before "prince5" is equally long: he either thinks, or
    // turns away and back. Each branch also restores his stance before he speaks.
    if (later_) {
        loops(manasseh, "think");
        wait(3000);
        loops(manasseh, "stand-upleft");
    } else {
        setHeading(manasseh, "right");
        wait(3000);
        setHeading(manasseh, "left");
    }
    prince("prince5");
    lilaSays("lila21", "mad");
    prince("prince6");
    loops(balir, "swag");
    balirSays("balir13", "serious");
    prince("prince7");

    setBeat(firstBeat + 5, "jameel");
    lilaGlances();
    loops(jameel, "angry");
    balirSays("balir14", "serious");
    loops(lila, "stand-upleft");
    loops(balir, "idle-downleft");
    jameelSays("jameel1");
    setHeading(manasseh, "right");
    prince("prince8");
    jameelSays("jameel2");
    // Set before the punch is played; nothing later in the talk changes the scale again.
    setFigureScale(jameel, 0.8);
    startAnimation(jameel, "angry-punchback");
    loops(jameel, "angry-upset");
    jameelSays("jameel3");

    setBeat(firstBeat + 6, "agreed");
    lilaGlances();
    wait(1200);
    loops(lila, "stand-downleft");
    setHeading(manasseh, "left");
    lilaSays("lila22", "default");
    lilaSays("lila23", "default");
    loops(balir, "swag");
    balirSays("balir15", "cool");
    prince("prince9");
    // The later form goes straight from "prince9" to "prince11".
    if (!later_) prince("prince10");
    prince("prince11");
}

} // namespace Script::Game::Events
