/*
 * Runs the hero: puts him on each map, turns stick and button events into walking, blows, talks
 * and summons, and handles his damage, healing, pickups and saved record. Much of the work goes to
 * handler objects, which meet through what this class holds: the sprite, the bodies, the velocity
 * and the last position. Input arrives over the scene's event bus, which resume() joins and
 * pause() leaves. After show() on a battle map, drawWeapon() holds the field until its timer and
 * the end of the draw release it. Healing waits as remaining points that enterFrame() pours in bit
 * by bit.
 */
#include "Script/Game/Creatures/Player.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/PaintedOver.h"
#include "platform/Random.h"
#include "platform/Utf8.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/IdleHandler.h"
#include "Script/Game/Creatures/Players/PlayerName.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Avatar.h"
#include "Script/Scene.h"
#include "Script/Tools/KeptRecord.h"
#include "Setting/BattleSetting.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"

namespace Script::Game::Creatures {

using Fields::SceneKind;
using nlohmann::json;

namespace {
// Matches anywhere in the name, so "attack" is also found in longer state names built around that
// word.
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string quantityText(double q, const char* word) {
    return Text::shortestNumber(q) + " " + Text::D().words(word);
}
} // namespace

// ---- creation -----------------------------------------------------------------------

Player::Player(Fields::World& world) : Player(world, std::make_unique<Players::Stats>(STATS_MODULE)) {}

Player::Player(Fields::World& w, std::unique_ptr<Players::Stats> ownStats)
    : Creature(w, SHADOW_IMAGE, "Image/Player/City/sprite.png", "Image.Player.City.sprite", STATS_MODULE, true,
               std::move(ownStats)) {
    // The base class owns the stats object; this is a second, typed view of it that must never be
    // deleted. The cast holds because the constructor accepts nothing but Players::Stats.
    playerStats = static_cast<Players::Stats*>(stats.get());
    playerStats->player = this;
    name = Text::D().name("default-player");
    camel = Text::D().name("default-camel");
    setType("player");
    playerStats->reset();
    initializeBoidVariables();
    AttackHandler = std::make_unique<Players::AttackHandler>();
    CollisionHandler = std::make_unique<Players::CollisionHandler>();
    IdleHandler = std::make_unique<Players::IdleHandler>();
    SkillHandler = std::make_unique<Players::SkillHandler>(*this);
    SpriteHandler = std::make_unique<Players::SpriteHandler>();
    DjinnHandler = std::make_unique<Players::DjinnHandler>(*this);
    // He is dressed only after the handlers exist, because setState() and spriteEvent() use
    // SpriteHandler and IdleHandler without testing them.
    SpriteHandler->change(*this, "City");
    Component::Stats::calculateMovementSpeed(this);
    initializeDamageHistory();
    horizon = Text::NewGameState::flag("horizon", false);
    isPaused = true; // until the field resumes it
}

Player::~Player() {
    // The bus listeners capture this object, so they are taken back before its members go.
    unlisten();
    for (auto* t : {&timerItemText, &drawWeaponTimer})
        if (*t) platform::timers().cancel(*t);
    if (IdleHandler) IdleHandler->stop(*this);
    if (shadowBody_) shadowBody_->onCollision = nullptr;
}

void Player::wearSprite(const std::shared_ptr<platform::Sprite>& sp,
                        const std::shared_ptr<const Players::PlayerDescriptor>& d, const std::string& imagePath) {
    // The old figure goes first, then sheet, descriptor and image path change together. The
    // offsets and attack frames are read from descriptor_, so it must belong to the sprite being
    // worn.
    removeSprite();
    sheet = d;
    descriptor_ = d;
    spritePath = imagePath;
    sp->label = name;
    sp->standInKind = standInKind_;
    sp->xScale = sp->yScale = SPRITE_SCALE;
    sp->timeScale = 1;
    // A copy per event: a listener may hand the sprite to another listener while it runs.
    sp->onSprite = [this](const platform::SpriteEvent& e) {
        auto listener = spriteListener;
        if (listener) listener(e);
    };
    // The opening sequence is "stand-left" where the sheet has it, else the sheet's first one. A
    // sheet without sequences sets none.
    std::string first = sp->sequences().empty() ? "" : sp->sequences().front().name;
    for (auto& s : sp->sequences())
        if (s.name == "stand-left") first = s.name;
    if (!first.empty()) sp->setSequence(first);
    // With something already in the group the figure goes to index 1, above the first child. In an
    // empty group min(1, 0) gives 0, so the index never passes the end.
    animated->insert(std::min<size_t>(1, animated->numChildren()), sp);
    sprite = sp;
    standInFacingMark();
}

// The vertical scale may be negative on a flipped sprite, hence the absolute value: a height of 90
// at a scale of -0.5 gives 45.
double Player::spriteHeight() const { return sprite ? sprite->height() * std::abs(sprite->yScale) : 0; }

bool Player::tutorialState(const char* id) const { return world.hud().tutorialState(id); }

// ---- state and heading ------------------------------------------------------------------

std::string Player::sequenceName(const std::string& state) const { return state + "-" + SpriteHandler->heads; }

// Takes a bare state such as "run" and finds its sequence for the present heading, so callers must
// not add "-left" themselves. It returns false without a sprite, and otherwise what the base class
// answers.
bool Player::setState(const std::string& state, const StateConfig& config) {
    if (!sprite) return false;
    // The sheet's own name of the headed sequence, so a blow builds no name; the sheet is held
    // while its name is read, whatever the sprite's events do to the sprite.
    const platform::SpriteSheetPtr sheet = sprite->sheet();
    const std::string* named = nullptr;
    for (auto& s : sheet->sequences)
        if (isHeadedSequence(s.name, state, SpriteHandler->heads)) {
            named = &s.name;
            break;
        }
    std::string built;
    if (!named) built = sequenceName(state);
    std::string shown = state;
    // A scene's pose plays as its own sequence, standing where the stand stands; for the idle
    // wait the hero stands in it.
    const bool pose = SpriteHandler->isScenePose(named ? *named : built);
    StateConfig placed = config;
    if (pose) {
        shown = "stand";
        // An offset given by the caller wins; x and y are decided separately, so one may come from
        // the caller and the other from the stand.
        placed.x = config.x.value_or(descriptor_->offsetX(sequenceName("stand")));
        placed.y = config.y.value_or(descriptor_->offsetY(sequenceName("stand")));
    } else if (!named) {
        // The key holds both the sheet and the sequence, so each missing pair is logged once,
        // however often the state is asked for.
        platform::log().once(platform::LogLevel::Warning, "player-sequence:" + descriptor_->moduleName + ":" + built,
                             "Player: " + descriptor_->moduleName + " has no sequence \"" + built +
                                 "\"; the hero stands instead");
        shown = "stand";
        built = sequenceName("stand");
    }
    bool ok = Creature::setState(named ? *named : built, placed);
    // Tested again because the change of state can raise sprite events, and those may take the
    // sprite away.
    if (sprite) sprite->fill = overlay;
    // The idle wait follows the state shown, not the one asked for, so a fallback to the stand
    // starts it as a real stand does. A state with "idle" in its name neither starts nor stops it.
    if (contains(shown, "attack")) {
        if (sprite) sprite->timeScale = playerStats->otherNumber("attackSpeed", 1);
        IdleHandler->stop(*this);
    } else if (shown == "stand") {
        IdleHandler->start(*this);
    } else if (!contains(shown, "idle")) {
        IdleHandler->stop(*this);
    }
    return ok;
}

bool Player::isState(std::string_view state) const {
    return sprite && isHeadedSequence(sprite->sequence(), state, SpriteHandler->heads);
}

// A quick no for the question asked over and over: if the last answer was for this sequence and
// this state, and the name did not match, the text is not compared again. Everything else goes to
// isStateAnew().
bool Player::isState(platform::NameId state) const {
    if (!sprite) return false;
    const StateAsked& a = stateAsked_;
    if (a.known && !a.headed && a.sequence == sprite->sequenceId() && a.state == state) return false;
    return isStateAnew(state);
}

// The slow half of the question. What it remembers does not depend on the heading, only on the
// sequence beginning with the state and a hyphen, so a turn cannot make it stale; the heading is
// checked afresh at the end.
[[gnu::noinline]] bool Player::isStateAnew(platform::NameId state) const {
    StateAsked& a = stateAsked_;
    const platform::NameId sequence = sprite->sequenceId();
    if (!a.known || a.sequence != sequence || a.state != state) {
        const std::string_view shown = sprite->sequence(), named = platform::nameOf(state);
        // The hyphen must follow at once: "run" fits "run-left" but not "running-left". The length
        // is compared first so that the index stays inside the name.
        a = {sequence, state, shown.size() > named.size() && shown.starts_with(named) && shown[named.size()] == '-', true};
    }
    return a.headed && isState(platform::nameOf(state));
}

std::string Player::getState() const {
    if (!sprite) return "";
    const std::string& seq = sprite->sequence();
    // Cut at the last hyphen, because states contain hyphens too: "draw-weapon-left" gives
    // "draw-weapon", where a cut at the first would give "draw".
    auto at = seq.rfind('-');
    return at == std::string::npos ? seq : seq.substr(0, at);
}

void Player::setHeading(const std::string& heading) {
    // The state is shown again after the turn, since a heading is part of the sequence name.
    // setSpriteHeading() below turns without this step and leaves the shown sequence alone.
    const std::string state = getState();
    SpriteHandler->heading(heading);
    if (!state.empty()) setState(state);
}

void Player::setSpriteHeading(const std::string& heading) { SpriteHandler->heading(heading); }

// Degrees run from up (0) over the left side to down (180), so only the left half is listed. An
// unknown heading gives an empty result, and setStick() then keeps the old angle.
std::optional<double> Player::getAngle(const std::string& heading) {
    static const std::pair<const char*, double> table[] = {
        {"up", 0}, {"upleft", 45}, {"left", 90}, {"downleft", 135}, {"down", 180}};
    for (auto& [n, a] : table)
        if (heading == n) return a;
    return std::nullopt;
}

void Player::setStick(const std::string& heading, bool isLeft) {
    auto a = getAngle(heading);
    if (!a) return;
    // The right side is the mirror of the left: "upleft" is 45 when facing left and 315 otherwise,
    // and "left" becomes 270.
    stickAngle = isLeft ? *a : 360 - *a;
}

void Player::setScale(double scale) { SpriteHandler->setScale(*this, scale); }

bool Player::moveToTarget(double dx, double dy) {
    Steering::Vector v(dx, dy);
    // A zero vector has no direction to normalize. He keeps his velocity then, and false tells the
    // caller that no move began. Otherwise (3, 4) at a top speed of 100 becomes (60, 80).
    if (v.magnitudeSquared() == 0) return false;
    velocity = v.normalize().mul(maxSpeed);
    setMoveHeading();
    return true;
}

void Player::stopMove(bool unchanged, const std::string& state) {
    // An empty state stands for "stand". The velocity is cleared after the base call, so he ends
    // at rest whatever that call left in it.
    Creature::stopMove(unchanged, state.empty() ? "stand" : state);
    velocity.set(0, 0);
}

void Player::spriteEvent(const platform::SpriteEvent& event) {
    SpriteHandler->sprite(*this, event);
    Creature::spriteEvent(event);
}

// The trackers read the player's own descriptor by name, whatever the sheet's entries.
std::optional<std::pair<double, int>> Player::attackFrameAt(const std::string& sequence,
                                                            const Creatures::SequenceEntries*, int frame) {
    return trackers.isAttackFrame(*descriptor_, sequence, frame);
}

void Player::collision(const platform::ContactEvent& event) { CollisionHandler->collision(*this, event); }

void Player::slashEffect(const std::string& sequence, const Players::SlashRecord& config) {
    Component::EffectConfig c;
    // Each missing offset falls back on the sprite's own, so the slash lies over the figure;
    // without a sprite it is 0.
    c.x = config.x.value_or(sprite ? sprite->x : 0);
    c.y = config.y.value_or(sprite ? sprite->y : 0);
    c.sequence = sequence;
    c.blendMode = platform::BlendMode::Add;
    displayEffect("slash/player/dagger", c);
}

void Player::setEnableCombo(bool flag) { AttackHandler->setEnableCombo(flag); }

std::optional<int> Player::attackHandlerCurrent() const { return AttackHandler->current; }

// ---- life cycle ---------------------------------------------------------------------------

void Player::setLastPosition(double x, double y, const std::optional<std::string>& portal,
                             const std::optional<std::string>& portalID) {
    // The whole record is replaced, so a portal from an earlier arrival does not linger when this
    // one has none.
    lastPosition = ojson{{"x", x}, {"y", y}, {"map", scene.current}, {"type", "City"}, {"section", scene.section}};
    if (portal) lastPosition["portal"] = *portal;
    if (portalID) lastPosition["portalID"] = *portalID;
}

void Player::show(double x, double y) {
    const SceneKind kind = world.sceneKind();
    // The bodies are made on the first showing that has physics and kept from then on, as
    // onClearMap() merely switches them off. The hit body is created with the shadow body as its
    // partner.
    if (!group->physicsBody && scene.Field && scene.Field->Physics) {
        shadowBody_ = scene.Field->Physics->create(group, "player", "player-shadow", "dynamic");
        hitBody_ = scene.Field->Physics->create(body, "player", "player-body", "kinematic", std::nullopt, shadowBody_);
        if (shadowBody_) {
            shadowBody_->setFixedRotation(true);
            group->physicsBody = std::make_shared<Steering::PlatformBody>(shadowBody_);
            shadowBody_->setLinearVelocity(0, 0);
            // A paused hero gets no contacts yet; listen() connects them when the field resumes
            // him.
            if (!isPaused) shadowBody_->onCollision = [this](const platform::ContactEvent& e) { collision(e); };
        }
        if (hitBody_) body->physicsBody = std::make_shared<Steering::PlatformBody>(hitBody_);
    }
    AttackHandler->cancel(*this);
    CollisionHandler->reset(*this);
    IdleHandler->stop(*this);
    SkillHandler->update(*this);
    // Dressed for the kind of map before the base class shows him, so the opening state below is
    // looked up in the right sheet.
    SpriteHandler->change(*this, kind == SceneKind::Battle ? "Battle" : "City");
    SpriteHandler->prepareMoves(); // shown as the scene opens: his moves are read with it
    takeItem.clear();
    headingLeft();
    updateHUD();
    stickMoved_ = false;
    holdDrawFrame_ = false;
    // A town starts a fresh record. A story map changes four fields and leaves the others, such as
    // section and portal, as they were. On battle and world maps nothing is recorded here.
    if (kind == SceneKind::City) {
        setLastPosition(x, y, std::nullopt, std::nullopt);
    } else if (kind == SceneKind::Event) {
        lastPosition["x"] = x;
        lastPosition["y"] = y;
        lastPosition["map"] = scene.current;
        lastPosition["type"] = "City";
    }
    ShowConfig config;
    config.x = x;
    config.y = y;
    config.state = kind == SceneKind::Battle ? "draw-weapon" : "stand";
    Creature::show(config);
    for (auto* b : {&shadowBody_, &hitBody_})
        if (*b) {
            (*b)->setPosition(x, y);
            (*b)->setActive(true);
        }
    if (kind == SceneKind::Battle && sprite) {
        // Held on its first frame until the weapon is drawn.
        sprite->setFrame(1);
        sprite->pause();
        // resume() reads this to stop the sprite again, and the timer in drawWeapon() clears it.
        holdDrawFrame_ = true;
    }
}

void Player::teleport(const std::string& portal, const std::string& portalID, double x, double y) {
    // Contacts gathered at the old place no longer apply after the jump.
    CollisionHandler->reset(*this);
    setPosition(x, y);
    position.set(x, y);
    velocity.set(0, 0);
    if (shadowBody_) {
        shadowBody_->setPosition(x, y);
        shadowBody_->setLinearVelocity(0, 0);
    }
    if (hitBody_) hitBody_->setPosition(x, y);
    // The target moves along with him; left behind, it would steer him back to where he came from.
    setTarget(x, y);
    stickMoved_ = false;
    if (world.sceneKind() == SceneKind::City) setLastPosition(x, y, portal, portalID);
}

// Moves the same copies of his position as teleport() does, the drawn group, the steering and both
// bodies, but keeps velocity, target, contacts and last position. A new copy of the position would
// have to be set in both.
void Player::placeAt(double x, double y) {
    setPosition(x, y);
    position.set(x, y);
    if (shadowBody_) shadowBody_->setPosition(x, y);
    if (hitBody_) hitBody_->setPosition(x, y);
}

void Player::updateMapPosition() {
    if (world.sceneKind() != SceneKind::Places) return;
    // On the world map only the map itself counts, so x and y are stored as 0 and any section or
    // portal is dropped.
    lastPosition = ojson{{"x", 0}, {"y", 0}, {"map", scene.current}, {"type", "Places"}};
}

void Player::onClearMap() {
    DjinnHandler->onMapChange();
    stopMove();
    IdleHandler->stop(*this);
    hide();
    // Off the field until shown on the next map: the next map's triggers are laid
    // while the hero still stands where he left the last one.
    for (auto* b : {&shadowBody_, &hitBody_})
        if (*b) (*b)->setActive(false);
    // The effects are moved out before they are disposed of, so a disposal that reaches back into
    // the member map cannot upset this loop.
    auto held = std::move(effects);
    effects.clear();
    for (auto& [k, e] : held) e->dispose();
}

void Player::restartStats() {
    // Asks for a full bar and relies on updateStats() to cut it to what is missing: at 30 of 100
    // the 100 becomes 70. "immediate" puts it in at once instead of leaving it to fill().
    updateStats({{"category", "var"}, {"immediate", true}, {"value", {{"hp", {{"add", stats->getFullHP()}}}}}});
    updateStats({{"category", "var"}, {"immediate", true}, {"value", {{"sp", {{"add", stats->getFullSP()}}}}}});
    playerStats->resetSpRegen();
    playerStats->resetHpRegen();
    updateHUD();
}

void Player::save(ojson& savedState) const {
    ojson record = ojson::object();
    // The three write into one shared record, so their keys must differ from each other and from
    // those added below.
    playerStats->save(record);
    DjinnHandler->save(record);
    SkillHandler->save(record);
    // The present position, with the map the last town, portal or world-map arrival recorded.
    ojson pos = ojson::object();
    pos["x"] = getX();
    pos["y"] = getY();
    // Fields that are absent or null are left out, so a loaded record never carries an empty
    // portal.
    for (const char* k : {"map", "type", "section", "portal", "portalID"})
        if (auto it = lastPosition.find(k); it != lastPosition.end() && !it->is_null()) pos[k] = *it;
    if (!pos.contains("map")) {
        // Never in a town yet (a game started on a battle map): the map played
        // now, so the slot can be loaded at all.
        pos["map"] = scene.current;
        pos["type"] = Fields::sceneKindName(world.sceneKind());
        pos["section"] = scene.section;
    }
    record["lastPosition"] = std::move(pos);
    record["displayName"] = name;
    record["camelName"] = camel;
    savedState["Player"] = std::move(record);
}

void Player::load(const ojson& loadedState) {
    auto it = loadedState.find("Player");
    // Without a usable record nothing at all is touched. Further down a single missing field costs
    // only that field, which keeps its present value or takes a default.
    if (it == loadedState.end() || !it->is_object()) {
        platform::log().warning("Player record is missing or not a record; the hero stays as it is");
        return;
    }
    const ojson& record = *it;
    playerStats->load(record);
    // The saved record keeps its keys in order and is a different JSON type from the one asked for
    // here, so it is converted by way of text.
    if (status) status->load(*this, json::parse(record.dump()));
    DjinnHandler->load(record);
    playerStats->settleLoadedSoul();
    SkillHandler->load(record);
    if (auto p = record.find("lastPosition"); p != record.end() && p->is_object()) lastPosition = *p;
    else platform::log().warning("Player record: \"lastPosition\" is missing; the present one is kept");
    auto nameOf = [&](const char* key, const char* dictionaryKey) {
        auto n = record.find(key);
        // Three outcomes: a usable name is taken, a refused one is replaced by the default with
        // its reason logged, and a missing, empty or non-text one is replaced as missing.
        if (n != record.end() && n->is_string() && !n->get<std::string>().empty()) {
            // What the name field would not take is not taken from a file either.
            const auto& text = n->get_ref<const std::string&>();
            const auto problem = Players::nameProblem(text);
            if (!problem) return text;
            platform::log().warning(std::string("Player record: \"") + key + "\" " + *problem + "; the default name is used");
            return Text::D().name(dictionaryKey);
        }
        platform::log().warning(std::string("Player record: \"") + key + "\" is missing; the default name is used");
        return Text::D().name(dictionaryKey);
    };
    name = nameOf("displayName", "default-player");
    camel = nameOf("camelName", "default-camel");
    if (sprite) sprite->label = name;
    setState("stand");
    // Healing and pickup texts still waiting belong to the game before the load. Left in place,
    // fill() would pour the old points into the loaded hero.
    remainingHp = remainingSp = 0;
    clearTakenItemText();
}

void Player::newGame() {
    playerStats->newGame();
    if (status) status->newGame(*this);
}

// Pours one step of the waiting healing per call, so the bars rise smoothly. While he lies dead
// the waiting points stay untouched.
void Player::fill() {
    if (isState("die")) return;
    bool moved = false;
    auto pour = [&](double& remaining, const char* stat, double full) {
        if (remaining <= 0) return;
        // A step is a hundredth of the full bar rounded up, or 1 for a bar of 100 or less, and
        // never more than is left. With a full bar of 250 the step is 3, so 7 waiting points go in
        // as 3, 3 and 1.
        double step = full > 100 ? std::ceil(full / 100) : 1;
        step = std::min(step, remaining);
        stats->gain(stat, Component::GainValue{step, 0});
        remaining -= step;
        moved = true;
    };
    pour(remainingHp, "hp", stats->getFullHP());
    pour(remainingSp, "sp", stats->getFullSP());
    if (moved) updateHUD();
}

void Player::enterFrame(platform::FrameEvent& event) {
    // Points from updateStats() are spent here, one step a frame, ahead of the base class's work
    // for the same frame.
    fill();
    DjinnHandler->enterFrame(event);
    world.hud().trailPlayerBars();
    Creature::enterFrame(event.time); // statuses, steering, arrival, hit body, projectiles
    playerStats->isOtherFrame = true;
}

void Player::listen() {
    // A filled list means he is already listening. A second resume() would otherwise register each
    // handler twice, and one press would count as two.
    if (!listeners_.empty()) return;
    auto on = [this](const char* name, platform::EventBus::Listener fn) {
        listeners_.emplace_back(name, scene.addEventListener(name, std::move(fn)));
    };
    on("movePlayer", [this](json& e) { movePlayer(e); });
    on("playerAction", [this](json& e) { playerAction(e); });
    on("playerConversation", [this](json& e) { playerConversation(e); });
    // The event is passed on open to change, because summonDjinn() writes the summoned creature's
    // id into it for the sender.
    on("summonDjinn", [this](json& e) { summonDjinn(e); });
    on("cancelAttack", [this](json&) { cancelAttack(); });
    if (shadowBody_) shadowBody_->onCollision = [this](const platform::ContactEvent& e) { collision(e); };
}

void Player::unlisten() {
    // The bus needs both name and number to take a listener off, which is why listen() stores them
    // in pairs.
    for (auto& [n, i] : listeners_) scene.removeEventListener(n, i);
    listeners_.clear();
    if (shadowBody_) shadowBody_->onCollision = nullptr;
}

// Stops handlers, the draw timer and input as one set. Whatever is added here needs its
// counterpart in resume().
void Player::pause() {
    isPaused = true;
    AttackHandler->pause();
    IdleHandler->pause();
    SkillHandler->pause();
    SpriteHandler->pause();
    DjinnHandler->pause();
    playerStats->pause();
    if (drawWeaponTimer) platform::timers().pause(drawWeaponTimer);
    unlisten();
    Creature::pause();
}

void Player::resume() {
    isPaused = false;
    AttackHandler->resume();
    IdleHandler->resume();
    SkillHandler->resume();
    SpriteHandler->resume();
    DjinnHandler->resume();
    playerStats->resume();
    if (drawWeaponTimer) platform::timers().resume(drawWeaponTimer);
    listen();
    Creature::resume();
    // Must come after the base class has resumed, which may set the sprite playing.
    if (holdDrawFrame_ && sprite) sprite->pause(); // still waiting for the weapon
}

// ---- damage and healing -------------------------------------------------------------------

bool Player::getHit(double point, const BuffRecord* buff, const HitConfig* config) {
    // Protection changes how the base class takes the blow. The sounds, the score or soul cost and
    // the restart of HP regeneration below still happen.
    const bool noEffect = status && status->is("protected");
    HitConfig c = config ? *config : HitConfig{};
    if (isState("die")) return false;
    // During a skill or the weapon draw the blow still reaches the base class but may not change
    // his pose. That is why finishDrawWeapon() has to look for a death that was not shown.
    bool canChangeState = c.canChangeState && !SkillHandler->isOnSkill() && !isDrawingWeapon;
    bool died = false;
    if (noEffect) {
        c.noEffect = true;
        c.canChangeState = canChangeState;
        died = Creature::getHit(point, buff, &c);
    } else {
        c.afterHit = "stand";
        c.directDie = true;
        c.canChangeState = canChangeState;
        died = Creature::getHit(point, buff, &c);
        // A light hit does not break off his combo, and neither does a blow taken under
        // protection.
        if (!c.light) AttackHandler->cancel(*this);
    }
    // The soul guard takes the blow's dungeon score while soul lasts.
    if (!c.passEurysaces && status && (status->is("eurysaces-ed") || status->is("eurysaces-ed-2")) &&
        playerStats->soul > 0) {
        // Spends up to 3 soul: 5 leaves 2, and 2 leaves 0. At 0 the condition above fails, and the
        // next blow counts for the score again.
        playerStats->spendSoul(std::min(3.0, playerStats->soul));
        updateHUD();
    } else {
        // The record is moved into the event and stored back from the reply, so its memory serves
        // the next blow too.
        auto& score = Tools::keptRecord(hitScore_, 1);
        score["damage"] = point;
        score = scene.dispatchEvent("addDungeonScore", std::move(score));
    }
    comboEnd_ = scene.dispatchEvent("hideComboInfo", std::move(Tools::keptRecord(comboEnd_, 0)));
    IdleHandler->stop(*this);
    const auto& b = Setting::BattleSetting::values();
    // The bounds are sorted first, so the draw gets a proper range even if the settings hold them
    // the wrong way round.
    long r = platform::rng().random(std::min(b.playerGetHitSoundMin, b.playerGetHitSoundMax),
                                    std::max(b.playerGetHitSoundMin, b.playerGetHitSoundMax));
    // The numbered sound plays only on a draw of 1, while the impact sound after it comes with
    // every blow.
    if (platform::rng().random(1, 5) == 1) world.playSound("hit" + std::to_string(r));
    world.playSound("melee1");
    playerStats->resetHpRegen();
    if (died) {
        if (status) status->reset(true);
        world.playSound("died");
        world.playSound("dungeon-fail");
        // The direct death was asked for only on the unprotected path, so a protected hero who
        // died is laid down here.
        if (noEffect && canChangeState) setState("die");
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    }
    return died;
}

void Player::onOverDamage() {
    maxEva = true;
    // An earlier window is cancelled before a new one opens. Its timer would otherwise clear
    // maxEva in the middle of the new one.
    if (invulTimer) platform::timers().cancel(invulTimer);
    invulTimer = platform::timers().performWithDelay(
        INVULNERABLE_TIME, [this](const platform::TimerEvent&) { maxEva = false; }, 1, alive_);
    setStatus("stunned", {{"duration", 500}});
    setStatus("invulnerabled", {{"duration", 3000}});
    // The history starts over, so damage that has already had its effect does not count a second
    // time.
    if (damageHistory) std::fill(damageHistory->begin(), damageHistory->end(), 0.0);
}

void Player::hitInfo(double point, bool isCritical) { showHitPoint(isCritical ? "critical-hitted" : "hitted", point); }

// Sorts a change by category. "exp" goes to the experience reckoning, and other categories but
// "var" go straight to the base class. For "var", added HP and SP are taken out and kept for
// fill(), and what remains is passed on.
void Player::updateStats(const json& data) {
    const std::string category = data.value("category", "");
    if (category == "exp") {
        auto e = data.find("exp");
        // A record without a numeric "add" is dropped before anything changes.
        if (e == data.end() || !e->is_object() || !e->contains("add") || !(*e)["add"].is_number()) return;
        double add = (*e)["add"].get<double>();
        // The share from his statuses is worked out on the plain amount and added before any
        // multiplier is handed on.
        if (status) add += status->getPlayerExpChange(add);
        double mul = e->contains("mul") && (*e)["mul"].is_number() ? (*e)["mul"].get<double>() : 0;
        playerStats->gainEXP(Component::GainValue{add, mul});
        Creature::updateStats(data); // of the record it reads only whether the HUD is told
        return;
    }
    if (category != "var") {
        Creature::updateStats(data);
        return;
    }
    // Worked on as a copy, since the caller's record is read-only and entries are removed below.
    json d = data;
    json& value = d["value"];
    if (!value.is_object()) value = json::object();
    const bool immediate = data.value("immediate", false);
    bool bringsNothing = false, emptyHp = false, emptySp = false;
    auto take = [&](const char* stat, double& remaining, bool& empty) {
        auto it = value.find(stat);
        if (it == value.end() || !it->is_object()) return;
        double add = it->value("add", 0.0), mul = it->value("mul", 0.0);
        if (add != 0) {
            // New healing joins what is still waiting, and the sum is cut to what the bar lacks.
            // At 50 of 100 with 30 waiting, 40 more makes 70, which is cut to 50.
            if (remaining > 0) add += remaining;
            double cur = stats->getVariable(stat), full = std::string(stat) == "hp" ? stats->getFullHP() : stats->getFullSP();
            if (cur + add >= full) add = full - cur;
            remaining = add;
            // Removed from the copy so that the base class does not add the same points a second
            // time.
            value.erase(stat);
            // Reached with 0 when the bar is already full; nothing is left waiting then.
            if (add <= 0) {
                bringsNothing = true;
                empty = true;
                remaining = 0;
            } else if (immediate) {
                stats->gain(stat, Component::GainValue{remaining, 0});
                remaining = 0;
            }
        } else if (mul != 0) {
            // A pure multiplier stays in the record for the base class and only has the bar's
            // background emptied.
            empty = true;
        }
    };
    take("hp", remainingHp, emptyHp);
    take("sp", remainingSp, emptySp);
    if (!bringsNothing) Creature::updateStats(d);
    if (emptyHp) scene.dispatchEvent("updatePlayerHUDBackground", {{"object", id}, {"emptyBackgroundHp", true}});
    if (emptySp) scene.dispatchEvent("updatePlayerHUDBackground", {{"object", id}, {"emptyBackgroundSp", true}});
}

// Compares the present value alone, so healing that still waits to be poured in does not count as
// full, here or for SP.
bool Player::isFullHP() const { return stats->getHP() == stats->getFullHP(); }
bool Player::isFullSP() const { return stats->getSP() == stats->getFullSP(); }

void Player::updateHUD() {
    // Field by field, into the room of the last ones: every hit and kill sends them.
    auto& bars = Tools::keptRecord(hudBars_, 1);
    bars["object"] = id;
    bars = scene.dispatchEvent("updatePlayerHUD", std::move(bars));
    auto& points = Tools::keptRecord(hudPoints_, 1);
    auto& notes = Tools::keptMember(points, "notifications", 2);
    // The ability mark needs enough points for the cheapest upgrade: 2 points against a lowest
    // cost of 3 show nothing. For stat points a single one is enough.
    notes["ability-point"] = playerStats->abilityPoint >= SkillHandler->getMinApCost();
    notes["stat-point"] = playerStats->statPoint > 0;
    points = scene.dispatchEvent("updatePlayerHUD", std::move(points));
}

double Player::getMinimumSummonCost() const {
    // Starts from the default, so a djinn's cost can only lower the result. Empty slots and djinns
    // without a known cost are passed over, and with no djinns the default stands.
    double cost = Players::DjinnHandler::DEFAULT_SUMMON_COST;
    for (auto& slot : DjinnHandler->activeDjinns)
        if (!slot.empty())
            if (auto c = DjinnHandler->getSummonCost(slot); c && *c < cost) cost = *c;
    return cost;
}

bool Player::upgradeSkill(const std::string& skill) { return SkillHandler->upgrade(*this, skill); }

// ---- scripted movement --------------------------------------------------------------------

void Player::runOnEvent(double tx, double ty, std::function<void()> onArrive) {
    walkOnEvent(tx, ty, std::move(onArrive), SpriteHandler->getMovementSpeed(*this, true), "run");
}

void Player::dragOnEvent(double tx, double ty, std::function<void()> onArrive, std::optional<double> speed) {
    // The base class gets no callback, because the one set below also has to restore his speed. It
    // does so before calling the caller's, which may already start the next move.
    Creature::dragOnEvent(tx, ty, nullptr, speed);
    onTarget = [this, onArrive = std::move(onArrive)] {
        maxSpeed = SpriteHandler->getMovementSpeed(*this, false);
        if (onArrive) onArrive();
    };
}

void Player::setOnEvent(bool flag) {
    stopMove();
    Creature::setOnEvent(flag);
    // A story scene that takes the hero before his arrival draw begins drops the draw and runs the field itself.
    if (flag && drawWeaponTimer && !drawWeaponTimer->done()) {
        platform::timers().cancel(drawWeaponTimer);
        // The timer is the only thing that starts the draw, so finishDrawWeapon() will not run and
        // the field it would have released is released by the event below.
        drawWeaponTimer.reset();
        scene.dispatchEvent("switchEnterFrame", {{"mode", true}});
    }
}

void Player::changeSprite(const std::string& type) {
    // Read before the change, as the new sprite opens on a sequence of its own choice.
    const std::string state = getState();
    SpriteHandler->change(*this, type);
    if (!state.empty()) setState(state);
    if (scene.Field) {
        auto c = scene.Field->getColorMultiply("Player");
        // The tint is taken from the field again for the new figure, while the overlay keeps its
        // present strength.
        setColorOverlay(c.r, c.g, c.b, overlay.a);
    }
}

// ---- input and actions -----------------------------------------------------------------------

void Player::movePlayer(const json& event) {
    // A missing field or one that is not a number counts as 0, that is, as a stick at rest.
    auto number = [&](const char* k) { return event.contains(k) && event[k].is_number() ? event[k].get<double>() : 0.0; };
    // Only a real push counts as moved; show() and teleport() clear the mark. The event goes on to
    // SpriteHandler either way, so a stick at rest reaches it as well.
    if (number("deltaX") != 0 || number("deltaY") != 0) stickMoved_ = true;
    SpriteHandler->move(*this, event);
}

void Player::playerAction(const json& event) {
    if (tutorialState("ontutorial-orb") || isDead() || !isEnableToAction()) return;
    static const json none;
    const json& data = event.contains("data") ? event["data"] : none; // read where it stands, not copied a press
    // Only the end of a press acts, so holding the button down triggers nothing, and a record of
    // the wrong shape is passed over.
    if (!data.is_object() || !data.contains("phase") || !data["phase"].is_string() ||
        data["phase"].get_ref<const std::string&>() != "ended")
        return;
    // Doors and footpaths do not take the button, so on a battle map he can still strike while
    // standing at one.
    if (actionIndicator && actionIndicator->sensorState() != "door" && actionIndicator->sensorState() != "foot") {
        scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
        stopMove();
        actionIndicator->action(*this);
    } else if (world.sceneKind() == SceneKind::Battle) {
        AttackHandler->attack(*this);
        // The attack lesson ends with the first blow struck.
        static const std::string attackLesson = "ontutorial-attack"; // made once, not a blow
        if (world.hud().tutorialState(attackLesson)) world.hud().endTutorial("attack");
    }
}

void Player::cancelAttack() { AttackHandler->cancel(*this); }

void Player::playerConversation(const json& event) {
    bool mode = event.contains("mode") && event["mode"].is_boolean() && event["mode"].get<bool>();
    if (mode) {
        setState("stand");
        // Must follow setState(), which starts the idle wait for "stand"; in the other order the
        // wait would run through the talk.
        IdleHandler->stop(*this);
        const bool hidden = event.contains("hidden") && event["hidden"].is_boolean() && event["hidden"].get<bool>();
        // The partner turns to the hero and chooses what the talk opens.
        if (!hidden && event.contains("partner") && event["partner"].is_number_integer())
            if (auto* npc = dynamic_cast<NPC*>(Creature::byId(event["partner"].get<int>())))
                npc->talk(name, getX(), getY());
        return;
    }
    IdleHandler->start(*this);
    // playerAction() hid the sign when the talk began, so it is shown again if he still stands at
    // the sensor.
    if (actionIndicator) {
        auto p = actionIndicator->getPosition();
        scene.dispatchEvent("displayActionIndicator", {{"mode", "show"},
                                                       {"state", actionIndicator->sensorState()},
                                                       {"position", {{"x", p.x}, {"y", p.y}}}});
    }
}

bool Player::isEnableToAction() const {
    const std::string s = getState();
    // Searched as parts of the name, so variants of these three states block him as well.
    if (contains(s, "suck-soul") || contains(s, "summon-djinn") || contains(s, "draw-weapon")) return false;
    return !SkillHandler->isOnSkill();
}

bool Player::isEnableToSummon() const {
    const bool mapAllows = world.sceneKind() == SceneKind::Battle || tutorialState("ontutorial-summon");
    return mapAllows && DjinnHandler->isAvailable("ziv") && isEnableToAction() && !isState("summon-djinn") &&
           !SkillHandler->isOnSkill() && world.hud().isSummoning();
}

// Serves both ends of a summon, told apart by "isStart". For a start, true means the request was
// accepted, not that a djinn came: the sender must look at "summoned", which is an id or null. An
// end returns false.
bool Player::summonDjinn(json& event) {
    if (!tutorialState("ontutorial-summon") &&
        (world.sceneKind() != SceneKind::Battle || !DjinnHandler->isAvailable("ziv")))
        return false;
    const bool isStart = event.contains("isStart") && event["isStart"].is_boolean() && event["isStart"].get<bool>();
    auto managers = [](bool pause) {
        if (!scene.Field) return;
        // The three managers are of different types and need the casts to stand in one list. They
        // hold still during the summon while the hero and his djinn go on.
        for (Fields::FieldManager* m : {static_cast<Fields::FieldManager*>(scene.Field->EnemyManager.get()),
                                        static_cast<Fields::FieldManager*>(scene.Field->FieldObjectManager.get()),
                                        static_cast<Fields::FieldManager*>(scene.Field->FieldObstacleManager.get())})
            if (m) pause ? m->pause() : m->resume();
    };
    if (isStart) {
        if (!isEnableToAction() || isState("summon-djinn")) return false;
        int slot = event.contains("target") && event["target"].is_number_integer() ? event["target"].get<int>() : 0;
        Creature* summoned = DjinnHandler->summon(*this, slot);
        // The field is held only when a djinn really came, in step with the change of pose. The
        // ending below checks that pose, so a failed summon resumes nothing.
        if (summoned) {
            managers(true);
            stopMove();
            setState("summon-djinn");
            IdleHandler->stop(*this);
            if (avatar) avatar->crawl("crawl-summon");
        }
        event["summoned"] = summoned ? json(summoned->id) : json();
        return true;
    }
    if (isState("summon-djinn")) {
        managers(false);
        setState("stand");
        IdleHandler->start(*this);
        if (avatar) avatar->summonEnded();
    }
    return false;
}

bool Player::suckOrbs(bool isStart, const std::string& hasAnimated) {
    if (!tutorialState("ontutorial-orb") &&
        (world.sceneKind() != SceneKind::Battle || !DjinnHandler->isAvailable("ziv")))
        return false;
    if (isStart) {
        if (!isEnableToAction()) return false;
        scene.dispatchEvent("startSuckOrbs", {{"isStart", true}});
        stopMove();
        setState("suck-soul");
        IdleHandler->stop(*this);
        if (avatar) avatar->crawl("crawl-soul");
        return true;
    }
    // He may have been knocked out of the pose already, and then the stick and the stand are left
    // alone. The avatar's closing picture plays in both cases.
    if (isState("suck-soul")) {
        scene.dispatchEvent("cancelAttack");
        scene.dispatchEvent("moveStick");
        setState("stand");
        IdleHandler->start(*this);
    }
    if (avatar) avatar->playNow(hasAnimated == "animated" ? "burping" : "hide-soul");
    return true;
}

// Hides the HUD and stops the field's frames, then waits out the delay before the draw is played.
// Whoever cancels the timer without starting it anew must switch the frames on again, as
// setOnEvent() does.
void Player::drawWeapon() {
    SkillHandler->hideSkillSprite();
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    scene.dispatchEvent("switchEnterFrame", {{"mode", false}});
    if (drawWeaponTimer) platform::timers().cancel(drawWeaponTimer);
    drawWeaponTimer = platform::timers().performWithDelay(
        Setting::BattleSetting::values().drawWeaponDelay,
        [this](const platform::TimerEvent&) {
            // Emptied first, so that from here on setOnEvent() no longer takes the draw for one
            // that has yet to begin.
            drawWeaponTimer.reset();
            holdDrawFrame_ = false;
            setState("draw-weapon");
            setStateAfterFinish("draw-weapon", "stand", [this] { finishDrawWeapon(); });
            // From here until finishDrawWeapon() a blow does not change his pose.
            isDrawingWeapon = true;
            scene.dispatchEvent("callAllyFunction", {{"func", "drawWeapon"}});
        },
        1, alive_);
}

void Player::finishDrawWeapon() {
    // A hit that emptied HP during the draw changed no state; the death comes now.
    const bool died = stats->getHP() <= 0;
    // A draw that ends after the hero left for the world map leaves its HUD alone.
    const SceneKind kind = world.sceneKind();
    if (!died && kind != SceneKind::Event && kind != SceneKind::Places) scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    // Sent for a dead hero as well: it undoes the stop from drawWeapon(), and the field would
    // otherwise stand still for good.
    scene.dispatchEvent("switchEnterFrame", {{"mode", true}});
    scene.dispatchEvent("changeAttackButtonState");
    isDrawingWeapon = false;
    if (died) setState("die");
    // A lesson waiting for the drawn weapon shows its hand now.
    if (!died && tutorialState("ontutorial-move")) world.hud().startTutorial("enable-move");
    if (!died && tutorialState("ontutorial-attack")) world.hud().startTutorial("enable-attack");
}

// Takes the given item, or the first of those he stands on when none is given. With neither,
// nothing happens.
void Player::getItem(Fields::PickupItem* specific) {
    Fields::PickupItem* item = specific ? specific : takeItem.first();
    if (!item) return;
    world.playSound("item");
    const std::string itemName = item->itemName();
    // JSON has no place for a pointer, so the address travels as a plain number that tells the
    // receiver which item is meant.
    const auto key = reinterpret_cast<uintptr_t>(item);
    if (itemName == "gold" || itemName == "ruby") {
        const bool gold = itemName == "gold";
        scene.dispatchEvent(gold ? "acquireGold" : "acquireRuby", {{"quantity", item->quantity()}});
        queueItemText.push_back({quantityText(item->quantity(), gold ? "dima" : "ruby"), false});
        // Struck from his list before the release is sent, so that the list never points at an
        // item already gone.
        takeItem.erase(item);
        scene.dispatchEvent("releaseItem", {{"object", key}});
    } else {
        // A drop of several units gives what the bag takes; the rest stays lying.
        const double count = std::max(1.0, std::floor(item->quantity()));
        auto reply = scene.dispatchEvent("acquireItem", {{"item", itemName}, {"count", count}, {"isNewItem", true}, {"single", true}});
        // A full success need not state a number; otherwise the reply says how many fitted, or 0.
        // With 5 lying and 3 stored, the text is shown, 2 stay on the ground and the full bag is
        // announced.
        const double stored = reply.value("result", false) ? count : reply.value("stored", 0.0);
        if (stored > 0) queueItemText.push_back({itemName, true});
        if (stored >= count) {
            takeItem.erase(item);
            scene.dispatchEvent("releaseItem", {{"object", key}});
        } else if (stored > 0) {
            item->leaveOnGround(count - stored);
        }
        if (stored < count) bagFull();
    }
    // The prompts are renewed only when the item came from his own list; an item named by the
    // caller leaves them as they are.
    if (!specific) checkNextItem();
    showNextItemText();
}

void Player::bagFull() {
    // The message wants screen coordinates, which the sprite can convert to. Without one his place
    // on the field has to serve.
    auto p = sprite ? sprite->localToContent(0, 0) : platform::Point{getX(), getY()};
    scene.dispatchEvent("displayQuickMessage", {{"text", Text::D().longText("Equip1")},
                                                {"mode", "text"},
                                                {"x", p.x},
                                                {"y", p.y},
                                                {"isImmediate", true}});
}

// Builds the prompts anew from the first item and the first sensor in reach. The item is handled
// first and hides the action sign, so a sensor found afterwards can bring it back and both can be
// offered together.
void Player::checkNextItem() {
    Fields::PickupItem* item = takeItem.first();
    Fields::ActionSensor* sensor = CollisionHandler->actionIndicatorStack.first();
    if (item) {
        actionIndicator = nullptr;
        scene.dispatchEvent("displayActionIndicator", {{"mode", "invisible"}});
        const std::string n = item->itemName();
        if (n == "gold" || n == "ruby") {
            scene.dispatchEvent("displayAlertMessage",
                                {{"text", quantityText(item->quantity(), n == "gold" ? "dima" : "ruby")}, {"subMode", "collide"}});
        } else {
            scene.dispatchEvent("displayAlertMessage", {{"text", n}, {"mode", "item"}, {"subMode", "collide"}});
            scene.dispatchEvent("showPickupButton");
        }
    } else {
        // With no item left, the line kept in shutSaid returns if there is one; otherwise the
        // lower message is cleared.
        if (CollisionHandler->shutSaid.empty()) scene.dispatchEvent("clearLowerAlertMessage");
        else scene.dispatchEvent("displayAlertMessage", {{"text", CollisionHandler->shutSaid}});
        scene.dispatchEvent("hidePickupButton");
    }
    if (sensor) {
        const std::string state = sensor->sensorState();
        // Doors and footpaths get their sign below but do not become the target of the action
        // button.
        if (state != "foot" && state != "door") {
            actionIndicator = sensor;
            scene.dispatchEvent("leavePortalBar");
        }
        auto p = sensor->getPosition();
        scene.dispatchEvent("displayActionIndicator", {{"mode", "show"},
                                                       {"state", state},
                                                       {"position", {{"x", p.x}, {"y", p.y}}},
                                                       {"nextAction", sensor->sensorId()}});
    } else {
        actionIndicator = nullptr;
        scene.dispatchEvent("leavePortalBar");
        scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
    }
}

void Player::showNextItemText() {
    // The timer doubles as the sign that a text is showing, so texts come one after another: of
    // two queued at once, the second appears ITEM_TEXT_DELAY later.
    if (queueItemText.empty() || timerItemText) return;
    const auto& t = queueItemText.front();
    if (t.isItem) scene.dispatchEvent("displayQuickMessage", {{"text", t.text}, {"mode", "item"}, {"subMode", "acquire"}});
    else scene.dispatchEvent("displayQuickMessage", {{"text", t.text}, {"mode", "text"}});
    timerItemText = platform::timers().performWithDelay(
        ITEM_TEXT_DELAY,
        [this](const platform::TimerEvent&) {
            // Emptied before the call below, which would otherwise take the old text for still
            // showing and stop the queue.
            timerItemText.reset();
            if (!queueItemText.empty()) queueItemText.pop_front();
            showNextItemText();
        },
        1, alive_);
}

void Player::clearTakenItemText() {
    queueItemText.clear();
    // Cancelled along with the queue, so an old timer cannot cut short a text queued afterwards.
    if (timerItemText) platform::timers().cancel(timerItemText);
    timerItemText.reset();
}

// ---- probe ----------------------------------------------------------------------------------

json Player::probe() const {
    // "state" is the full sequence name, such as "stand-left", while "creatureState" leaves out
    // the heading. Without a sprite both are empty and the frame is 0.
    json j{{"id", id},
           {"x", getX()},
           {"y", getY()},
           {"visible", group && group->isVisible},
           {"spriteVisible", sprite && sprite->isVisible},
           {"velocity", {{"x", velocity.x}, {"y", velocity.y}}},
           {"state", sprite ? sprite->sequence() : ""},
           {"creatureState", getState()},
           {"frame", sprite ? sprite->frameIndex() : 0},
           {"isPlaying", sprite && sprite->isPlaying()},
           {"heading", SpriteHandler->heads},
           {"isHeadingLeft", isHeadingLeft},
           {"hp", stats->getHP()},
           {"sp", stats->getSP()},
           {"fullHp", stats->getFullHP()},
           {"fullSp", stats->getFullSP()},
           {"remainingHp", remainingHp},
           {"remainingSp", remainingSp},
           {"level", playerStats->level()},
           {"exp", playerStats->exp},
           {"statPoint", playerStats->statPoint},
           {"abilityPoint", playerStats->abilityPoint},
           {"soul", playerStats->soul},
           {"maxEva", maxEva},
           {"isDrawingWeapon", isDrawingWeapon},
           {"combo", {{"current", AttackHandler->current}, {"last", AttackHandler->last}}},
           {"target", AttackHandler->target ? json{{"x", AttackHandler->target->x}, {"y", AttackHandler->target->y}} : json()},
           {"lastPosition", json::parse(lastPosition.dump())},
           {"skills", SkillHandler->probe()}};
    j["djinn"] = DjinnHandler->probe();
    j["djinn"]["isSummonning"] = world.hud().isSummoning();
    j["djinn"]["enemiesHeld"] = world.battle().isOnSummon();
    j["unaffected"] = stats->unaffected;
    j["statuses"] = status ? status->activeNames() : std::vector<std::string>{};
    j["bleedLevel"] = status ? status->getBleededLv() : 0;
    // What the hero may act on: freed sensors never count.
    j["actionIndicator"] = actionIndicator ? json(actionIndicator->sensorId()) : json();
    j["actionSensors"] = CollisionHandler->actionIndicatorStack.size();
    j["name"] = name;
    j["camel"] = camel;
    // The names of the stat modifiers in force (worn equipment: slot-item).
    json mods = json::array();
    for (auto& [id, m] : stats->modifiers) mods.push_back(id);
    j["modifiers"] = mods;
    // Turned into text and read back, because the equipment is held in the ordered JSON type.
    j["equipments"] = json::parse(playerStats->equipments.dump());
    j["effects"] = effectsProbe();
    // His figure as drawn on the screen, and the first picture painted over its middle, or
    // else the HUD's panel or control that meets it.
    const platform::Bounds drawn = sprite ? platform::shownBounds(*sprite) : platform::Bounds{};
    j["drawnAt"] = drawn.empty ? json() : json{{"xMin", drawn.xMin}, {"yMin", drawn.yMin}, {"xMax", drawn.xMax}, {"yMax", drawn.yMax}};
    // Tested at the middle of his drawn bounds: from 100 to 140 across, that is 120. Something
    // covering only his edge is missed here, and the HUD is then asked about the whole figure.
    std::string over = drawn.empty ? "" : platform::paintedOver(*sprite, {(drawn.xMin + drawn.xMax) / 2, (drawn.yMin + drawn.yMax) / 2});
    if (over.empty()) over = world.hud().partOver(drawn);
    j["coveredBy"] = over;
    return j;
}

} // namespace Script::Game::Creatures
