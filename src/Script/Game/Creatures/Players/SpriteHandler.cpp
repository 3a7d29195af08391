/*
 * Dresses the hero in the sheets of a map kind, then turns sprite events and stick input into
 * footprints, sounds, states and velocity. `change` has to come first: it builds the sprite, hands
 * it to the player and fills the lists that `isScenePose` and `prepareMoves` read. Stick input
 * goes through `move`, which asks `isEnableToMove` whether the hero may walk, and otherwise lets
 * it turn during an attack or holds it still. The zone calls set the trail that `sprite` puts into
 * its footprints.
 */
#include "Script/Game/Creatures/Players/SpriteHandler.h"

#include <cmath>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Players {

namespace {
// One picture with the data module that describes its frames and sequences. The order in a list
// matters: `change` makes the first pair the main descriptor.
struct SheetPair {
    const char* image;
    const char* module;
    bool poses = false; // the scenes' poses
};

// The scenes' poses sit on sheets of their own, last: a sheet's picture is only read when
// one of its sequences is shown, so walking about town never loads them.
std::vector<SheetPair> sheetsOf(const std::string& type) {
    if (type == "Battle")
        return {{"Image/Player/Battle/sprite.png", "Image.Player.Battle.sprite"},
                {"Image/Player/Battle/sprite2.png", "Image.Player.Battle.sprite2"},
                {"Image/Player/Battle/sprite3.png", "Image.Player.Battle.sprite3", true}};
    if (type == "City" || type == "Event")
        return {{"Image/Player/City/sprite.png", "Image.Player.City.sprite"},
                {"Image/Player/City/sprite2.png", "Image.Player.City.sprite2"},
                {"Image/Player/City/sprite3.png", "Image.Player.City.sprite3", true}};
    if (type == "Event-NewRabab")
        return {{"Image/Player/Event/sprite.png", "Image.Player.Event.sprite"},
                {"Image/Player/Event/sprite2.png", "Image.Player.Event.sprite2", true},
                {"Image/Player/Event/sprite3.png", "Image.Player.Event.sprite3", true},
                {"Image/Player/Event/sprite4.png", "Image.Player.Event.sprite4", true}};
    // An empty list tells `change` that the type is unknown.
    return {};
}
} // namespace

// The first sheet's picture is not in this list, and before `change` has run the list is empty.
void SpriteHandler::prepareMoves() const {
    for (const auto& sheet : moveSheets) platform::readyPicture(sheet);
}

bool SpriteHandler::isScenePose(const std::string& sequence) const { return scenePoses.count(sequence) > 0; }

// The names cover up, down and the left side; a name such as "right" is refused, and `heading`
// then keeps the old one.
bool SpriteHandler::isHeading(const std::string& h) {
    for (const char* n : HEADINGS)
        if (h == n) return true;
    return false;
}

const std::string& SpriteHandler::heading(const std::string& h) {
    if (isHeading(h)) heads = h;
    return heads;
}

void SpriteHandler::change(Player& player, const std::string& type) {
    auto sheets = sheetsOf(type);
    if (sheets.empty()) {
        platform::log().warning("Player: no sprite set for \"" + type + "\"; the sprite stays as it is");
        return;
    }
    auto first = PlayerDescriptor::load(sheets.front().module);
    // Stand-in frames are as large as the body box once drawn at the sprite scale.
    double fw = 48, fh = 96;
    // Dividing by the sprite scale cancels the scaling at drawing time: at a scale of 0.5, a box
    // 24 wide needs a frame 48 wide. Without a usable box the frame stays 48 by 96.
    if (first->hitBoundary && !first->hitBoundary->isEmpty()) {
        fw = first->hitBoundary->width / Creature::SPRITE_SCALE;
        fh = first->hitBoundary->height / Creature::SPRITE_SCALE;
    }
    auto sp = std::make_shared<platform::Sprite>();
    sp->path = sheets.front().image;
    auto frames = first->platformFrames(fw, fh);
    auto sequences = first->platformSequences();
    // Every sequence carries the path of its own picture, since the one sprite ends up with
    // sequences from several sheets.
    for (auto& s : sequences) s.sheetPath = sheets.front().image;
    // Further sheets add their frames and sequences; every lookup stays with the first descriptor.
    scenePoses.clear();
    moveSheets.clear();
    for (size_t i = 1; i < sheets.size(); ++i) {
        // Marks where the next sheet's sequences begin. If there were 40 before and 52 after,
        // entries 40 to 51 are that sheet's and become the scene poses.
        const size_t before = sequences.size();
        appendSheet(frames, sequences, sheets[i].module, sheets[i].image, fw, fh);
        if (sheets[i].poses)
            for (size_t k = before; k < sequences.size(); ++k) scenePoses.insert(sequences[k].name);
        else
            moveSheets.push_back(sheets[i].image);
    }
    // The lists are moved away here, so the pose names have to be collected before this.
    sp->setSheet(std::move(frames), std::move(sequences));
    player.wearSprite(sp, first, sheets.front().image);
    heads = "left";
}

void SpriteHandler::sprite(Player& player, const platform::SpriteEvent& event) {
    // 1. Footprints.
    if (auto p = player.descriptor()->getTrailPoint(event.sequence, event.frame)) {
        // Field by field, the config moved in: a list of pairs would build it twice a step.
        nlohmann::json footprint = nlohmann::json::object();
        footprint["type"] = "sand-trail";
        footprint["object"] = "sand-trail";
        auto& config = footprint["config"] = nlohmann::json::object();
        config["order"] = "bottom";
        // The trail point is relative to the hero, so the hero's position is added to place the
        // print on the field.
        config["x"] = p->x + player.getX();
        config["y"] = p->y + player.getY();
        config["sequence"] = trail;
        config["scale"] = player.group->xScale;
        scene.dispatchEvent("addFieldObject", std::move(footprint));
    }
    // 2. The end of the death animation: the dungeon decides what it means.
    if (event.phase == "ended" && player.getState() == "die" && event.sequence == player.sequenceName("die") &&
        !player.SkillHandler->isOnSkill())
        scene.dispatchEvent("checkDungeonProgress", {{"playerIsDead", true}});
    // 3. Footsteps while running.
    if (player.getState() == "run") {
        // The two steps of the running cycle fall on frames 3 and 7; walking makes no sound here.
        if (event.frame == 3) player.world.playSound("step1");
        else if (event.frame == 7) player.world.playSound("step2");
    }
    // 4. The combo.
    player.AttackHandler->sprite(player, event);
}

// A scene pose lifts just the check of the state. A hero who is dead, using a skill, paralyzed or
// immobilized stays put even in a pose.
bool SpriteHandler::isEnableToMove(Player& player) const {
    const std::string s = player.getState();
    // A scene's pose is a stand: a hero a scene left in one walks off as from the stand.
    const bool posed = player.sprite && isScenePose(player.sprite->sequence());
    if (!posed && s != "idle" && s != "idle-dirty" && s != "stand" && s != "walk" && s != "run") return false;
    if (player.isDead() || player.SkillHandler->isOnSkill()) return false;
    return !(player.status && (player.status->isParalyzed() || player.status->isImmobilized()));
}

double SpriteHandler::getMovementSpeed(Player& player, bool run) const {
    double walk = player.stats->otherNumber("walkSpeed", 0);
    return run ? 2 * walk : walk;
}

void SpriteHandler::move(Player& player, const nlohmann::json& event) {
    auto kind = player.world.sceneKind();
    if (kind == Fields::SceneKind::Event || kind == Fields::SceneKind::Places) return;
    // A value that is missing, not a number or not finite reads as 0, so a damaged event counts as
    // a stick at rest.
    auto number = [&](const char* k) {
        auto it = event.find(k);
        return it != event.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : 0.0;
    };
    const double dx = number("deltaX"), dy = number("deltaY");
    const bool run = event.contains("run") && event["run"].is_boolean() && event["run"].get<bool>();
    const std::string h = event.contains("heading") && event["heading"].is_string() ? event["heading"].get<std::string>() : "";
    if (isEnableToMove(player)) {
        // An empty or unknown heading leaves the present one, as `heading` ignores it.
        if (dx != 0 || dy != 0) {
            if (!player.horizon) heading(h);
            player.maxSpeed = getMovementSpeed(player, run);
            player.setState(run ? "run" : "walk");
            player.moveToTarget(dx, dy);
        } else if (player.getState() == "walk" || player.getState() == "run") {
            // Reached just from walking or running, so a hero already idle is not pushed back to
            // "stand" by each event with the stick at rest.
            player.setState("stand");
            player.velocity.set(0, 0);
        }
    } else if (player.AttackHandler->isAttack(player)) {
        // An attacking hero stands still but may turn, and the sideways input is handed to the
        // attack handler.
        player.velocity.set(0, 0);
        if (!player.horizon) heading(h);
        player.AttackHandler->deltaX = dx;
    } else {
        player.velocity.set(0, 0);
    }
}

void SpriteHandler::setScale(Player& player, double scale) {
    player.group->xScale = player.group->yScale = scale;
    // Comes after the new scale is set, so the speed is worked out for the hero as it now is.
    Component::Stats::calculateMovementSpeed(&player);
}

// Called on entering a zone. Only the first of overlapping zones changes the trail and the shadow;
// the count goes down for each one.
void SpriteHandler::setTrailOff(Player& player) {
    if (counter == 0) {
        trail = "watertrail";
        if (player.shadow) player.shadow->fill = platform::Color{0, 0, 1, 0.5};
    }
    --counter;
}

// Called on leaving a zone. After entering two, the count is -2; leaving one gives -1 and the
// water trail stays, leaving the other gives 0 and sand returns. A surplus call is held at 0, so
// the next zone entered still counts as the first.
void SpriteHandler::setTrailOn(Player& player) {
    ++counter;
    if (counter >= 0) {
        counter = 0;
        trail = "sandtrail";
        if (player.shadow) player.shadow->fill = platform::Color{1, 1, 1, 1};
    }
}

} // namespace Script::Game::Creatures::Players
