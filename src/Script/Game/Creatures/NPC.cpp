/*
 * Runs a talking figure of a scene: its bodies and touch sensor, its frame step, the quest mark
 * over its head and its conversations. The constructor builds the bodies, behaviour object and
 * state machine once; show() then resets them for each appearance. Each frame moves the sensor,
 * steps the behaviour and re-places the mark. A talk picks its lines by alias (shop, mini-game
 * host or quest) and passes the HUD a closure that continues when the dialog ends. Those closures
 * outlive the call, so they check a token that remove() drops.
 */
#include "Script/Game/Creatures/NPC.h"

#include <cctype>
#include <cmath>

#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Game/Fields/BattleSide.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures {

using json = nlohmann::json;
using Fields::SceneKind;

int NPC::counter = NPC::COUNTER_START;

namespace {
constexpr const char* STAND_IN = "stand-in";

// The heading pair of a record: a list of two words, or one word (story
// scenes often pass "left"), which names the facing alone.
struct Heading {
    std::string facing = "right", side = "front";
    bool bad = false;
};

// A missing or null heading is valid and gives right and front. A wrong word sets only the bad
// flag and leaves the other half as read: ["left", "up"] returns left, front and bad, and show()
// then discards both halves.
Heading readHeading(const json& config) {
    Heading h;
    auto it = config.find("heading");
    if (it == config.end() || it->is_null()) return h;
    auto facingWord = [&](const json& w) {
        if (w.is_string() && (w == "left" || w == "right")) h.facing = w.get<std::string>();
        else h.bad = true;
    };
    if (it->is_string()) {
        facingWord(*it);
    } else if (it->is_array()) {
        if (it->size() > 0) facingWord((*it)[0]);
        if (it->size() > 1) {
            const json& s = (*it)[1];
            if (s.is_string() && (s == "front" || s == "back")) h.side = s.get<std::string>();
            else h.bad = true;
        }
    } else {
        h.bad = true;
    }
    return h;
}

// A value of another type counts as absent, so a number under "alias" neither throws nor gets
// converted.
std::optional<std::string> optionalText(const json& config, const char* key) {
    auto it = config.find(key);
    if (it == config.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
} // namespace

// ---- class-wide -------------------------------------------------------------------

NPCAssets NPC::getData(const std::string& name) {
    return {"Image/NPC/" + name + "/" + name + "-shadow.png", "Image/NPC/" + name + "/sprite.png",
            "Image.NPC." + name + ".sprite", "Image.NPC." + name + ".stats"};
}

bool NPC::hasDescriptor(const std::string& name) {
    // A kind from a map record becomes part of a module name: only plain names.
    if (name.empty() || name.size() > 64) return false;
    // Dots are refused because they separate module names. The cast is needed since isalnum is
    // undefined for negative char values, which bytes beyond ASCII can be.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return platform::data().exists("Image.NPC." + name + ".sprite");
}

std::string NPC::sensorStateOf(const std::string& alias) { return NPCs::TalkRules::isShop(alias) ? "shop" : "talk"; }

// ---- construction -----------------------------------------------------------------

NPC::NPC(const std::string& kind, Fields::World& w)
    : NPC(kind, getData(hasDescriptor(kind) ? kind : STAND_IN), w, hasDescriptor(kind) ? kind : STAND_IN) {
    if (!hasDescriptor(kind))
        platform::log().warning("NPC: the kind \"" + platform::clipped(kind) + "\" has no descriptor; a stand-in stands still there");
}

NPC::NPC(const std::string& kind, const NPCAssets& a, Fields::World& w, const std::string& drawn)
    : Creature(w, a.shadow, a.sprite, a.sheet, a.stats) {
    ++counter;
    // The counter rises first, so each NPC gets its own negative index, shared by its shadow and
    // hit bodies.
    groupIndex = -counter;
    name = kind;
    alias = kind;
    actionSensor = std::make_shared<NPCSensor>();
    // A plain back pointer: the sensor is shared and may outlive the NPC, so remove() must clear
    // it.
    actionSensor->npc = this;
    actionSensor->type = "action-indicator";
    actionSensor->name = "npc-sensor";
    actionSensor->setRadius(COLLISION_RADIUS);
    actionSensor->alpha = 0;
    actionSensor->state = sensorStateOf(alias);
    auto fixture = platform::FixtureDef::circle(COLLISION_RADIUS);
    fixture.isSensor = true;
    sensorBody = platform::physics().addBody(actionSensor, platform::BodyKind::Static, {fixture}, "npc-sensor");
    sensorBody->setQuiet(); // the hero's shadow hears it

    // Event scenes get a dynamic shadow and a kinematic hit body; elsewhere both are static.
    const bool event = world.sceneKind() == SceneKind::Event;
    if (auto b = world.battle().createBody(group, drawn + "-shadow", event ? "dynamic" : "static", groupIndex)) {
        shadowBody = b;
        group->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    // The shadow body is passed in here, so it has to be created first. Either creation may yield
    // nothing, and later code tests hitBody before using it.
    if (auto b = world.battle().createBody(body, drawn + "-body", event ? "kinematic" : "static", groupIndex, shadowBody)) {
        hitBody = b;
        body->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    setType("npc", "npc");
    // The machine is built from the options of the behaviour object, which must therefore exist
    // before it.
    states = NPCs::DefaultState::make(kind);
    fsm = std::make_unique<Machine>(states->options());
}

NPC::~NPC() { remove(); }

// ---- life ---------------------------------------------------------------------------

void NPC::show(const json& config) {
    // Restores the sprite listener and the behaviour in case the last appearance ended paused; it
    // needs no earlier pause.
    resume();
    const double x = platform::JsonReader(config, "NPC " + name)["x"].number(0, -1e7, 1e7);
    const double y = platform::JsonReader(config, "NPC " + name)["y"].number(0, -1e7, 1e7);
    setPosition(x, y);
    // A mark from an earlier appearance goes before the reset, so the NPC starts with none until
    // updateQuestMark() is called.
    if (questMark) {
        removeEffect(*questMark);
        questMark.reset();
    }
    questMarkName.reset();
    states->reset(*this);
    stats->reset();
    // "return" turns the NPC back to its default facing after a talk, "freeze" keeps it from
    // turning during one, and another word lets it turn and stay so.
    flip = optionalText(config, "flip").value_or("return");
    // An absent alias keeps the present one, while an absent section or event trigger clears the
    // old value.
    if (auto a = optionalText(config, "alias")) alias = *a;
    section = optionalText(config, "section");
    eventTrigger = optionalText(config, "eventTrigger");
    // Worked out again because the alias may just have changed between a shop's and another.
    actionSensor->state = sensorStateOf(alias);
    actionSensor->section = section.value_or("");
    const Heading h = readHeading(config);
    // The flag is set only when the key exists, so reading config["heading"] here cannot hit a
    // missing key, which the const operator does not allow.
    if (h.bad) platform::log().warning("NPC " + alias + ": heading " + config["heading"].dump() +
                                       " is no heading; it faces right, front side");
    defaultHeads[0] = h.bad ? "right" : h.facing;
    defaultHeads[1] = h.bad ? "front" : h.side;
    faceDefault();
    fsm->changeAtNextFrame("idle");
    Creature::show({x, y, "idle"});
    if (sprite) sprite->play();
    placeSensor();
}

void NPC::faceDefault() {
    // The call is crossed with the stored word: "right" goes to headingLeft(). talk() crosses in
    // the same way, calling headingRight() for a position to the left, so the two must be changed
    // together.
    if (defaultHeads[0] == "right") headingLeft();
    else headingRight();
}

void NPC::insertTo(platform::Group& layer) {
    // The sensor goes into the layer itself, not into the NPC's group, so it does not follow the
    // NPC; placeSensor() copies the position every frame.
    layer.insert(actionSensor);
    Creature::insertTo(layer);
}

void NPC::pause() {
    if (states) states->pause();
    if (sprite) sprite->onSprite = nullptr;
    listening_ = false;
    Creature::pause();
}

void NPC::resume() {
    if (states) states->resume();
    if (sprite) sprite->onSprite = spriteListener;
    listening_ = true;
    Creature::resume();
}

// Runs once, whether called directly or from the destructor. The token goes first, so that a
// dialog or shop closure arriving later finds it expired and does nothing. The behaviour object is
// released last, after the machine built from its options and the base's own cleanup.
void NPC::remove() {
    if (removedNpc_) return;
    removedNpc_ = true;
    alive_.reset();
    if (states) states->remove();
    if (sprite) sprite->onSprite = nullptr;
    if (sensorBody) {
        // The body may already have left the physics world by another path, so it is not removed
        // twice.
        if (!sensorBody->isRemoved()) platform::physics().removeBody(sensorBody);
        sensorBody.reset();
    }
    if (actionSensor) {
        // From here the sensor answers with an empty id, its own position and inactive, whoever
        // still holds it.
        actionSensor->npc = nullptr;
        actionSensor->removeSelf();
    }
    questMark.reset();
    fsm.reset();
    Creature::remove();
    states.reset();
}

// ---- the sensor -------------------------------------------------------------------------

void NPC::placeSensor() {
    actionSensor->x = getX();
    actionSensor->y = getY();
    if (sensorBody && !sensorBody->isRemoved()) sensorBody->setPosition(getX(), getY());
}

Fields::IndicatorPosition NPC::balloonPoint() const {
    // The absolute scale keeps the balloon above the feet even for a sprite flipped vertically: at
    // y 300, height 80 and scale -0.5 it sits at y 260.
    const double h = sprite ? sprite->height() * std::abs(sprite->yScale) : 0;
    return {nullptr, getX() + actionSensor->offsetX, getY() - h};
}

std::string NPCSensor::sensorId() const { return npc ? npc->alias : ""; }

Fields::IndicatorPosition NPCSensor::getPosition() const {
    return npc ? npc->balloonPoint() : Fields::IndicatorPosition{nullptr, x, y};
}

bool NPCSensor::isActive() {
    if (!npc) return false;
    // For this alias the question is itself the trigger: it starts the run, tells the behaviour it
    // was touched and answers no, so asking has side effects.
    if (npc->alias == "Lizard") {
        npc->setState("run");
        if (npc->sprite) npc->sprite->play();
        if (npc->states) npc->states->touched(*npc);
        return false;
    }
    // In battle the NPC can be used only once the current section has neither enemies nor gates
    // left. A reply object without "count" reads as zero.
    if (npc->world.sceneKind() == SceneKind::Battle) {
        const json ask{{"section", npc->world.battle().section()}};
        const int enemies = scene.dispatchEvent("noEnemiesLeft", ask).value("count", 0);
        const int gates = scene.dispatchEvent("noGatesLeft", ask).value("count", 0);
        return enemies == 0 && gates == 0;
    }
    return true;
}

void NPCSensor::action(Creature&) {
    if (npc) scene.dispatchEvent("playerConversation", {{"mode", true}, {"partner", npc->id}});
}

// ---- frame ----------------------------------------------------------------------------

void NPC::enterFrame(const platform::FrameEvent& event) {
    if (removedNpc_) return;
    placeSensor();
    states->enterFrame(*this, event);
    // The behaviour's step may remove the NPC, which frees the machine, so both are tested again
    // before going on.
    if (removedNpc_ || !fsm) return;
    fsm->enterFrame(this, event);
    Creature::enterFrame(event.time);
    drawStep();
    // The mark is followed only while the NPC's section is the current one; without a section it
    // is not moved here.
    if (questMark && questMark->group && section && *section == world.battle().section()) placeQuestMark();
}

// The lighter step, without the state machine or the creature's own frame. The body image and the
// hit body are therefore brought along by hand.
void NPC::staticEnterFrame(const platform::FrameEvent& event) {
    if (removedNpc_) return;
    placeSensor();
    states->enterFrame(*this, event);
    if (removedNpc_) return;
    followBodyImage();
    if (hitBody && !hitBody->isRemoved()) hitBody->setPosition(getX(), getY());
    drawStep();
    if (questMark && questMark->group && section && *section == world.battle().section()) placeQuestMark();
}

void NPC::spriteEvent(const platform::SpriteEvent& event) {
    if (states) states->spriteEvent(*this, event);
    // The behaviour hears the event first and may remove the NPC while handling it.
    if (!removedNpc_) Creature::spriteEvent(event);
}

// ---- quest marks --------------------------------------------------------------------------

void NPC::updateQuestMark(const std::optional<std::string>& mark) {
    if (mark) {
        // The effect is created once; a later change of mark only switches its state.
        if (!questMark) {
            Component::EffectConfig c;
            c.y = -(animated ? animated->height() : 0);
            c.sequence = *mark;
            questMark = displayEffect("quest/npcmark", c);
        }
        if (questMark) {
            questMark->setState(*mark);
            if (world.layer("filterScene") && questMark->group) {
                placeQuestMark();
                // Must follow placeQuestMark(), which always makes the mark visible; this line
                // hides it again when the NPC belongs to another section.
                questMark->group->isVisible = section && *section == world.battle().section();
            }
        }
        questMarkName = mark;
        scene.dispatchEvent("addMiniNPC", {{"target", id}, {"questMark", *mark}});
    } else if (questMark) {
        removeEffect(*questMark);
        questMark.reset();
        questMarkName.reset();
        scene.dispatchEvent("addMiniNPC", {{"target", id}});
    }
}

// Over the head as drawn, its middle over the head's middle, wherever the mark's layer
// lies: the field moves under the camera, the layer above it does not. A mark that meets one
// of the HUD's top panels is drawn in front of it; only a head too near the screen's top for
// a mark over it has the mark beside it, where there is room clear of the panels.
void NPC::placeQuestMark() {
    auto& mark = *questMark->group;
    mark.isVisible = true;
    auto* behind = world.layer("filterScene");
    auto moveTo = [&](platform::Group* layer, bool atBack) {
        // Skipping a mark already in the layer avoids reinserting it, and so changing its
        // stacking, on every frame.
        if (!layer || mark.parent() == layer) return;
        layer->insert(questMark->group);
        if (atBack) mark.toBack();
    };
    // Each call starts from the rear layer, so a mark raised into the HUD earlier drops back as
    // soon as it is clear.
    moveTo(behind, true);
    auto put = [&](platform::Point at) {
        // Positions are worked out in screen coordinates and converted for the current parent, so
        // put() has to be repeated after a change of layer.
        const auto local = mark.parent() ? mark.parent()->contentToLocal(at.x, at.y) : at;
        mark.x = local.x;
        mark.y = local.y;
    };
    const platform::Point origin = group->localToContent(0, -(animated ? animated->height() : 0));
    // A trial placement: the box can be measured only once the mark is somewhere, and its offset
    // from the origin then serves for the other positions.
    put(origin);
    const platform::Bounds drawn = mark.contentBounds();
    const platform::Bounds body = animated ? animated->contentBounds() : platform::Bounds{};
    const platform::Bounds head = headDrawnAt();
    if (drawn.empty || body.empty || head.empty) return;
    // The mark's box for its origin at `at`, and the origin that puts the box's top left at (x, y).
    const double w = drawn.xMax - drawn.xMin, h = drawn.yMax - drawn.yMin;
    // With the origin at (100, 50) and the box's top left at (90, 30), a box wanted at (120, 10)
    // needs the origin (130, 30).
    auto originFor = [&](double x, double y) { return platform::Point{origin.x + x - drawn.xMin, origin.y + y - drawn.yMin}; };
    auto clear = [&](double x, double y) {
        platform::Bounds b;
        b.add(platform::Point{x, y});
        b.add(platform::Point{x + w, y + h});
        return world.hud().clearOfTopPanels(b) <= y;
    };
    const double screenW = platform::renderer().contentWidth();
    const bool onScreen = body.yMax > 0 && body.yMin < platform::renderer().contentHeight() && body.xMax > 0 && body.xMin < screenW;
    // Its foot a quarter of its height down on the head; kept on the screen while the owner is.
    const double overX = (head.xMin + head.xMax - w) / 2;
    // For a head top at 100 and a mark 20 high this gives 85, so the foot lies at 105.
    double overY = head.yMin + h / 4 - h;
    const bool nearTop = onScreen && overY < 0;
    // Pulls the mark down to the screen's top edge, but its foot no lower than the body's middle.
    // A body from 10 to 70 with a mark 20 high gets 0; one from -50 to 10 gets -40, so the mark
    // leaves the screen with its owner.
    if (nearTop) overY = std::min(0.0, body.yMin + (body.yMax - body.yMin) / 2 - h);
    put(originFor(overX, overY));
    if (!onScreen || clear(overX, overY)) return;
    if (nearTop) {
        // Beside the head, on the side with room on the screen.
        constexpr double GAP = 2;
        const double besideY = std::max(0.0, head.yMin);
        // The left side is tried first, and a side counts only if the whole width fits on the
        // screen and clears the panels.
        for (const double x : {body.xMin - GAP - w, body.xMax + GAP})
            if (x >= 0 && x + w <= screenW && clear(x, besideY)) {
                put(originFor(x, besideY));
                return;
            }
    }
    // Last resort, when no clear place was found: over the head, but in front of the HUD. The
    // position is set again because the parent has changed.
    moveTo(world.layer("HUD"), false);
    mark.toFront();
    put(originFor(overX, overY));
}

platform::Bounds NPC::headDrawnAt() const { return animated ? animated->contentBounds() : platform::Bounds{}; }

void NPC::hideQuestMark() {
    // Lasts only until the next placeQuestMark(), which the frame step calls while the NPC's
    // section is current.
    if (questMark && questMark->group) questMark->group->isVisible = false;
}

// ---- talking ------------------------------------------------------------------------------

std::string NPC::aliasInUse() const { return NPCs::TalkRules::aliasInUse(alias, world); }

void NPC::openDialog(const std::string& speaker, const std::string& partner, std::optional<json> content,
                     std::function<void(std::optional<int>)> sentinel) {
    Fields::HudSide::TalkRequest r;
    r.npc = speaker;
    r.partner = partner;
    r.content = std::move(content);
    r.sentinel = std::move(sentinel);
    world.hud().openDialog(std::move(r));
}

// Chooses the opening lines and the closure to run after them, turns both figures, and opens the
// dialog last. What follows the dialog happens in that closure, not here.
void NPC::talk(const std::string& talkWith, double posX, double posY, std::optional<bool> canBeFlipped) {
    bool hasTalk = false;
    // A sprite without a "talk" sequence keeps its present state, which is why afterTalk() tests
    // the state before returning to idle.
    if (sprite)
        for (auto& s : sprite->sequences()) hasTalk = hasTalk || s.name == "talk";
    if (hasTalk) {
        setState("talk");
        if (sprite) sprite->play();
    }
    if (eventTrigger) {
        auto reply = scene.dispatchEvent("startEvent", {{"eventName", *eventTrigger}});
        // A started event replaces the conversation: neither figure is turned and no dialog opens.
        if (reply.value("result", false)) return;
    }
    // A weak copy, since a strong one would keep the token alive and defeat the check after
    // remove().
    std::weak_ptr<int> alive = alive_;
    auto later = [this, alive](std::function<void()> fn) {
        return [this, alive, fn = std::move(fn)](std::optional<int>) {
            if (alive.lock()) fn();
            (void)this;
        };
    };
    std::optional<json> content;
    std::function<void(std::optional<int>)> sentinel;
    std::string speaker = alias;
    if (auto shop = NPCs::TalkRules::shopOf(alias)) {
        content = shop->beforeShop;
        // Copied so that the closure owns the shop's data when the first dialog ends.
        json shopData = shop->shop;
        json after = shop->afterShop;
        sentinel = later([this, shopData, after, talkWith, alive] {
            scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
            scene.dispatchEvent("pause");
            // The farewell once the shop has closed; at once while no shop can open.
            auto farewell = [this, alive, after, talkWith] {
                if (alive.lock())
                    openDialog(alias, talkWith, after, [this, alive](std::optional<int>) {
                        if (alive.lock()) afterTalk();
                    });
            };
            // When no shop opens, the pause sent just above is undone here and the farewell is
            // spoken directly.
            if (!world.hud().openShop(shopData, farewell)) {
                scene.dispatchEvent("resume");
                farewell();
            }
        });
    } else if (NPCs::TalkRules::isMiniGameHost(alias)) {
        auto reply = scene.dispatchEvent("getBeforeMiniGameDialog", {{"npc", alias}});
        if (reply.contains("dialog")) content = reply["dialog"];
        sentinel = later([this] { afterTalk(); });
    } else {
        // The name is settled once and captured, so the dialog and the quest events after it all
        // use the same one.
        speaker = aliasInUse();
        auto reply = scene.dispatchEvent("getQuestDialog", {{"npc", speaker}, {"partner", talkWith}});
        if (reply.contains("dialog") && !reply["dialog"].is_null()) content = reply["dialog"];
        // The reply is kept whole: its flags are fixed when the talk starts but acted on only
        // after the lines have been read.
        sentinel = later([this, reply, speaker, talkWith, alive] {
            auto flag = [&](const char* k) { return reply.contains(k) && reply[k].is_boolean() && reply[k].get<bool>(); };
            if (flag("activeTrigger")) {
                scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
                const std::string quest = reply.value("questName", std::string());
                world.hud().offerQuest(quest, [this, alive, speaker, talkWith](bool accepted) {
                    if (!alive.lock()) return;
                    // A second request fetches the lines that answer the hero's choice; a refusal
                    // gets its dialog too, but triggers no quest.
                    json again{{"npc", speaker}, {"partner", talkWith}, {"state", accepted ? "accepted" : "rejected"}};
                    auto lines = scene.dispatchEvent("getQuestDialog", again);
                    std::optional<json> c;
                    if (lines.contains("dialog") && !lines["dialog"].is_null()) c = lines["dialog"];
                    openDialog(speaker, talkWith, c, [this, alive, accepted, speaker](std::optional<int> chosen) {
                        if (!alive.lock()) return;
                        if (accepted)
                            scene.dispatchEvent("activeQuestTrigger", {{"npc", speaker}, {"boast", chosen && *chosen == 2}});
                        afterTalk();
                    });
                });
                // afterTalk() must wait for the second dialog, so it is not run now.
                return;
            }
            // At most one of the two is sent, and a finished quest wins over a talk task.
            if (flag("finishedTrigger")) scene.dispatchEvent("finishedQuestTrigger", {{"npc", speaker}});
            else if (flag("taskTrigger")) scene.dispatchEvent("taskQuestTrigger", {{"category", "talk"}, {"npc", speaker}});
            afterTalk();
        });
    }
    talkingAs = speaker;

    // Facing: the hero turns to the NPC unless it stands nearly on its axis.
    if (Creature* player = world.player()) {
        // A quarter of the hero's shadow makes a dead zone on each axis. With a shadow of 40 by 20
        // and the NPC at (200, 100), a hero at (185, 90) gets "downleft", while one at (195, 98)
        // is not turned.
        const double w = player->shadowWidth / 4, h = player->shadowHeight / 4;
        // The word stays "left" on both sides; the side itself is set by headingLeft() or
        // headingRight().
        std::string word = "left";
        if (posX < getX() - w) player->headingLeft();
        else if (posX > getX() + w) player->headingRight();
        else word.clear();
        if (posY < getY() - h) word = "down" + word;
        else if (posY > getY() + h) word = "up" + word;
        if (!word.empty()) player->setHeading(word);
    }
    // An unset choice counts as yes, and at equal x the NPC keeps its facing.
    if (canBeFlipped.value_or(true) && flip != "freeze") {
        if (posX < getX()) headingRight();
        else if (posX > getX()) headingLeft();
    }
    openDialog(speaker, talkWith, content, sentinel);
}

void NPC::afterTalk() {
    if (removedNpc_) return;
    if (flip == "return") faceDefault();
    // If something else changed the state during the talk, that state is left alone.
    if (isState("talk")) {
        setState("idle");
        if (sprite) sprite->play();
    }
}

} // namespace Script::Game::Creatures
