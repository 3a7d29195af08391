/*
 * Runs one creature of a map, from building its display to taking it down. The constructor makes
 * shadow, body and sprite, show starts a life, and enterFrame then steers, fires arrivals, steps
 * the statuses and asks for projectile checks. States are sprite sequences: setState switches
 * them, and the sprite's events come back through spriteEvent, which drives follow-ups, lunges,
 * attacks and throws. getHit works the other way, turning damage into HP loss and a new state. The
 * drawn group and the separate body must stay at the same place, and remove or dispose must empty
 * the projectile and effect maps before ending what was in them.
 */
#include "Script/Game/Creature.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/StandIn.h"
#include "platform/Transitions.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Fields/BoundaryCheck.h"
#include "Script/Game/Fields/PopUpRecord.h"
#include "Script/Scene.h"

namespace Script::Game {

using Steering::Vector;
using Creatures::Component::ColorModifier;
using Creatures::Component::ColorStack;
using Creatures::Component::DisplayEffect;
using Creatures::Component::EffectConfig;
using Creatures::Component::GainValue;
using Creatures::Component::Projectile;
using Creatures::Component::ProjectileConfig;
using Creatures::Component::Stats;
using Creatures::Component::StatId;
using Creatures::Component::StatsModifier;

namespace {
// Plain pointers, owned elsewhere: the constructor enters a creature and the destructor takes it
// out, so an entry lasts as long as its object. Being a local static, the map is built at its
// first use.
std::unordered_map<int, Creature*>& registry() {
    static std::unordered_map<int, Creature*> r;
    return r;
}
// Ids start at 1 and are not given out again, so an old id cannot come to mean a newer creature.
int nextId() {
    static int n = 0;
    return ++n;
}

// Statuses whose hit still plays the hit reaction.
bool keepsReaction(const std::string& status) {
    static const char* names[] = {"bleeded", "blinded", "burned", "cursed", "freezed", "hexed", "poisoned", "stunned"};
    for (auto* n : names)
        if (status == n) return true;
    // With another status getHit applies the status and leaves out the hit state and its tint.
    return false;
}

std::string standInKindOf(const std::string& type) {
    if (type == "summongate") return "gate";
    if (type == "player" || type == "ally" || type == "enemy" || type == "npc" || type == "avatar" ||
        type == "breakable")
        return type;
    return "enemy";
}
} // namespace

// Gives null once the creature is destroyed, so code that outlives a frame can keep the id and ask
// again instead of holding a pointer.
Creature* Creature::byId(int id) {
    auto it = registry().find(id);
    return it == registry().end() ? nullptr : it->second;
}

// ---- construction --------------------------------------------------------------

Creature::Creature(Fields::World& world_, const std::string& shadowPath_, const std::string& spritePath_, const std::string& sheetModule,
                   const std::string& statsModule, bool withoutSprite,
                   std::unique_ptr<Stats> ownStats)
    : Steering::Boid(), id(nextId()), world(world_) {
    registry()[id] = this;
    shadowPath = shadowPath_;
    spritePath = spritePath_;
    withoutSprite_ = withoutSprite;
    sheet = Creatures::CreatureDescriptor::load(sheetModule);
    // The descriptor was loaded above; the raw module is read again just for its "shadow" record.
    // Without one the sizes stay as they were and createDisplay derives them.
    if (auto module = platform::data().get(sheetModule); module && module->is_object()) {
        platform::JsonReader<nlohmann::ordered_json> in(*module, sheetModule);
        if (in["shadow"].exists()) {
            shadowWidth = in["shadow"]["width"].number(0, 1, 1000);
            shadowHeight = in["shadow"]["height"].number(0, 1, 1000);
        }
    }
    // A caller with its own kind of stats hands them in ready made; statsModule is then not read
    // here.
    stats = ownStats ? std::move(ownStats) : std::make_unique<Stats>(statsModule);
    group->creature = this;
    group->isVisible = false;
    // The stack decides which colour counts and paints it through setColor. The callback holds
    // this creature's bare pointer, which is why the destructor clears the stack.
    colorStack = std::make_unique<ColorStack>([this](const ColorModifier& m) { setColor(m.rgba, m.hasAlpha); });
    status = std::make_shared<Creatures::Component::Status>(world);
    spriteListener = createSpriteListener();
    // createDisplay comes first: loadSprite inserts into the "animated" group and places its
    // facing mark by the shadow's size, and both are made there.
    createDisplay();
    if (!withoutSprite) loadSprite();
}

Creature::~Creature() {
    registry().erase(id);
    // The display may outlive us in a layer: nothing there may call back.
    if (sprite) {
        sprite->onSprite = nullptr;
        sprite->pause();
    }
    if (group) group->creature = nullptr;
    if (body) body->creature = nullptr;
    if (colorStack) colorStack->clear();
    // The timer callbacks may hold a bare pointer to the creature, as the damage history's does,
    // so none may fire after this.
    if (damageTimer) platform::timers().cancel(damageTimer);
    if (invulTimer) platform::timers().cancel(invulTimer);
    token.reset();
}

void Creature::createDisplay() {
    // The shadow's size is the data's, never its picture's: it sets the creature's
    // reach (an arrival, a crowd, where an orb lands), which must be the same with
    // the art as without. The sheet's "shadow" record where it has one (read in the
    // constructor), else the size its hit box implies.
    int w = 0, h = 0;
    const bool hasFile = !shadowPath.empty() && platform::imageFileSize(shadowPath, w, h);
    // One missing side replaces both. A hit box 100 wide gives a 100 x 35 shadow, one 20 wide
    // gives 20 x 10 because of the lower bound, and no hit box gives 60 x 21.
    if (shadowWidth <= 0 || shadowHeight <= 0) {
        shadowWidth = sheet->hitBoundary && sheet->hitBoundary->width > 0 ? sheet->hitBoundary->width : 60;
        shadowHeight = std::max(10.0, shadowWidth * 0.35);
    }
    if (hasFile) {
        shadow = platform::newImage(nullptr, shadowPath, shadowWidth, shadowHeight);
    } else {
        auto ellipse = platform::newCircle(nullptr, 0, 0, 1);
        ellipse->setSize(shadowWidth, shadowHeight);
        ellipse->fill = platform::standInStyle("shadow").fill;
        ellipse->standInKind = "shadow";
        ellipse->name = "shadow";
        shadow = ellipse;
    }
    // The drawn shadow multiplies; the stand-in ellipse is a translucent grey,
    // which a multiply would lighten rather than darken.
    shadow->blendMode = hasFile ? platform::BlendMode::Multiply : platform::BlendMode::Normal;
    shadow->alpha = 0.8;

    // The body is a group of its own, unseen at alpha 0, and not a child of the drawn group. It
    // does not move along by itself: setPosition and followBodyImage copy the place over.
    body = makePart<Steering::BoidGroup>();
    body->name = "body";
    body->alpha = 0;
    body->creature = this;

    // Everything that mirrors with the heading goes in here. The shadow is inserted first so that
    // the sprite can be put right above it.
    animated = platform::newGroup(group.get());
    animated->name = "animated";
    animated->insert(shadow);
    showHeading();
}

// Makes the mark anew at each call, so it can follow a changed sprite or shadow. The old mark goes
// even when no new one is needed.
void Creature::standInFacingMark() {
    if (facingMark) {
        facingMark->removeSelf();
        facingMark.reset();
    }
    int w = 0, h = 0;
    if (!sprite || platform::imageFileSize(spritePath, w, h)) return;
    // An arrow at the feet pointing the way the creature faces; it mirrors with `animated`
    // and, unmirrored, points left as the art faces.
    double s = std::clamp(shadowHeight * 0.6, 6.0, 14.0);
    // The size follows the shadow within 6 to 14: a height of 21 gives 12.6, while 35 would give
    // 21 and is cut to 14. The arrow's centre lies 0.6 of its size beyond the shadow's left edge.
    auto arrow = platform::newPolygon(animated.get(), -(shadowWidth / 2 + s * 0.6), 0,
                                      {{s / 2, -s / 2}, {-s / 2, 0}, {s / 2, s / 2}});
    arrow->name = "facing";
    arrow->fill = platform::standInStyle(standInKind_).outline;
    facingMark = arrow;
}

// Replaces the sprite whole. The sheet and its poses must be on the new sprite before a sequence
// is chosen, and the member is set last, once the picture is in its group.
void Creature::loadSprite() {
    removeSprite();
    auto sp = makePart<platform::Sprite>();
    sp->path = spritePath;
    sp->label = name;
    sp->standInKind = standInKind_;
    const auto [fw, fh] = standInCell();
    sp->setSheet(sheet->platformSheet(fw, fh));
    addScenePoses(*sp, fw, fh);
    // Looked at after the poses had their chance to join; joinScenePoses adds none to an empty
    // sheet, so a kind with poses alone also gets the still "idle".
    if (sp->sequences().empty()) {
        platform::log().once(platform::LogLevel::Warning, "no-sequences:" + sheet->moduleName,
                             "Creature descriptor " + sheet->moduleName + " has no sequences; a still \"idle\" stands in");
        platform::SpriteSequence idle;
        idle.name = "idle";
        idle.frames = {0};
        sp->setSheet(sp->sheetFrames(), {idle});
    }
    sp->xScale = sp->yScale = SPRITE_SCALE;
    // Reads spriteListener at each event instead of copying it, so a listener exchanged later
    // takes effect without loading the sprite again.
    sp->onSprite = [this](const platform::SpriteEvent& e) {
        if (spriteListener) spriteListener(e);
    };
    sp->setSequence(defaultSequence());
    // Index 1 is right above the shadow and below effects already shown; the minimum keeps the
    // index valid if the group is empty.
    animated->insert(std::min<size_t>(1, animated->numChildren()), sp);
    sprite = sp;
    // Needs the sprite member set, as it draws nothing without one.
    standInFacingMark();
}

namespace {
// A kind's sheet with its poses, shared by every creature of the kind while one lives.
struct PosedSheet {
    // Weak, so the cache does not keep a sheet in memory: when its last user goes, the lock in
    // joinScenePoses fails and the sheet is built again.
    std::weak_ptr<const platform::SpriteSheet> sheet;
    std::set<std::string> poses;
};
// Keyed by the poses module and the cell's width and height, since the frames are cut for that
// cell size.
std::map<std::tuple<std::string, double, double>, PosedSheet>& posedSheets() {
    static std::map<std::tuple<std::string, double, double>, PosedSheet> made;
    return made;
}
} // namespace

std::pair<double, double> Creature::standInCell() const {
    if (sheet->hitBoundary && !sheet->hitBoundary->isEmpty())
        return {sheet->hitBoundary->width / SPRITE_SCALE, sheet->hitBoundary->height / SPRITE_SCALE};
    return {90, 120};
}

// The kind's scene poses ("Image.NPC.achmed.poses" beside "Image.NPC.achmed.sprite") join
// its sheet last; their picture is only read when a pose is shown.
void Creature::addScenePoses(platform::Sprite& sp, double frameWidth, double frameHeight) {
    // Cleared before the early return too, so that poses of an earlier sprite do not linger on one
    // without any.
    scenePoses_.clear();
    const std::string suffix = ".sprite", image = "sprite.png";
    const std::string& module = sheet->moduleName;
    // Both names must follow the pattern, the module with something before ".sprite"; the length
    // tests come first so that the subtractions cannot wrap below zero.
    if (module.size() <= suffix.size() || module.compare(module.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        spritePath.size() < image.size() || spritePath.compare(spritePath.size() - image.size(), image.size(), image) != 0)
        return;
    joinScenePoses(sp, module.substr(0, module.size() - suffix.size()) + ".poses",
                   spritePath.substr(0, spritePath.size() - image.size()) + "poses.png", frameWidth, frameHeight);
}

// Adds the poses of a module named by the caller to the sprite in use. They are lost when
// loadSprite makes a new sprite and must then be put on again.
void Creature::wearScenePoses(const std::string& posesModule, const std::string& posesImage) {
    if (!sprite) return;
    const auto [fw, fh] = standInCell();
    joinScenePoses(*sprite, posesModule, posesImage, fw, fh);
}

// Builds a joined sheet once and shares it with later callers of the same key, also setting which
// names count as poses for this creature.
void Creature::joinScenePoses(platform::Sprite& sp, const std::string& poses, const std::string& posesImage, double frameWidth,
                              double frameHeight) {
    if (sp.sequences().empty() || !platform::data().exists(poses)) return;
    // A first request creates an empty entry here, whose lock fails, so it falls through to the
    // building below.
    PosedSheet& kept = posedSheets()[{poses, frameWidth, frameHeight}];
    if (auto shared = kept.sheet.lock()) {
        sp.setSheet(shared);
        // The joining loop is skipped on this path, so the pose names have to come from the kept
        // record.
        scenePoses_ = kept.poses;
        return;
    }
    auto frames = sp.sheetFrames();
    auto sequences = sp.sequences();
    // Once two pictures are in one sheet, each sequence must say which it is drawn from; until now
    // an empty path meant the sprite's own.
    for (auto& s : sequences)
        if (s.sheetPath.empty()) s.sheetPath = spritePath;
    const size_t before = sequences.size();
    Creatures::appendSheet(frames, sequences, poses, posesImage, frameWidth, frameHeight);
    // A pose of a name the first sheet has is never drawn: its state is the real one.
    std::set<std::string> own;
    for (size_t k = 0; k < before; ++k) own.insert(sequences[k].name);
    // With "idle" and "walk" in the first sheet and "walk" and "sit" among the poses, only "sit"
    // is entered.
    for (size_t k = before; k < sequences.size(); ++k)
        if (!own.count(sequences[k].name)) scenePoses_.insert(sequences[k].name);
    auto made = std::make_shared<const platform::SpriteSheet>(platform::SpriteSheet{std::move(frames), std::move(sequences)});
    // The entry holds the sheet weakly; the local pointer keeps it alive until the sprite takes it
    // on the next line.
    kept = {made, scenePoses_};
    sp.setSheet(made);
}

// The callback is cut first so that pausing or removing cannot come back as a sprite event.
// Afterwards isState is false for every name and setState refuses, until loadSprite runs again.
void Creature::removeSprite() {
    if (!sprite) return;
    sprite->onSprite = nullptr;
    sprite->pause();
    sprite->removeSelf();
    sprite.reset();
    if (facingMark) {
        facingMark->removeSelf();
        facingMark.reset();
    }
}

// Prefers "idle", then the sheet's first sequence; an empty name means there is no sprite or it
// has no sequences.
std::string Creature::defaultSequence() const {
    if (!sprite) return "";
    for (auto& s : sprite->sequences())
        if (s.name == "idle") return s.name;
    return sprite->sequences().empty() ? "" : sprite->sequences().front().name;
}

// The absolute value keeps the result positive for a picture flipped upside down: height 120 at a
// scale of -0.5 still gives 30.
double Creature::spriteHalfHeight() const {
    if (!sprite) return 0;
    return sprite->height() * std::abs(sprite->yScale) / 2;
}

void Creature::setType(const std::string& type, const std::string& standInKind) {
    group->type = type;
    body->type = type;
    standInKind_ = standInKind.empty() ? standInKindOf(type) : standInKind;
    if (sprite) sprite->standInKind = standInKind_;
    if (facingMark) facingMark->fill = platform::standInStyle(standInKind_).outline;
}

void Creature::initializeBoidVariables() {
    applyBoidVariables(stats->movementSpeed, stats->maxForce, shadowWidth, shadowHeight);
}

// ---- placement -------------------------------------------------------------------

void Creature::setPosition(double x, double y) {
    // Three places hold the position: the drawn group, the body and the steering's own vector.
    // They have to be set together.
    group->x = x;
    group->y = y;
    body->x = x;
    body->y = y;
    // A move ordered in the same frame steers from here, not from the last frame's place.
    position.set(x, y);
}

// With a value it sets the flag first; without one it just reads. isDead has the same form.
bool Creature::willRemoved(std::optional<bool> flag) {
    if (flag) group->willRemoved = *flag;
    return group->willRemoved;
}

// Both go into the same layer, as siblings, so their coordinates mean the same and can be copied
// from one to the other.
void Creature::insertTo(platform::Group& layer) {
    layer.insert(group);
    layer.insert(body);
}

// ---- life -------------------------------------------------------------------------

void Creature::show(const ShowConfig& config) {
    // A creature may be shown again, so what its last life left is cleared here: target,
    // projectiles, effects, follow-up and death flags. These maps are emptied without ending their
    // contents; dispose or remove does that.
    Steering::Boid::show(config.x, config.y);
    if (sprite) sprite->label = name; // subclasses name the creature after the base is built
    group->isVisible = true;
    group->affectedVX = group->affectedVY = 0;
    selectedTarget = nullptr;
    projectiles.clear();
    effects.clear();
    nextState.reset();
    dead = false;
    group->willRemoved = false;
    followBodyImage();
    setState(config.state.empty() ? "idle" : config.state);
    // Its own place becomes the target, so a destination left from before does not set it walking.
    setTarget(getX(), getY());
}

void Creature::hide() { group->isVisible = false; }

// Stops everything that runs on time: movement, statuses, sprite, projectiles, effects, timers and
// colours. resume has to mirror this list, so a new timed part belongs in both.
void Creature::pause() {
    Steering::Boid::pause();
    statusPause();
    if (sprite) sprite->pause();
    for (auto& [k, p] : projectiles) p->pause();
    if (damageTimer) platform::timers().pause(damageTimer);
    if (invulTimer) platform::timers().pause(invulTimer);
    // Effects that have lost their sprite are dropped on the way. The erase hands back the next
    // position, so the loop advances by hand only when it keeps an entry.
    for (auto it = effects.begin(); it != effects.end();) {
        if (!it->second->sprite) {
            it = effects.erase(it);
            continue;
        }
        it->second->pause();
        ++it;
    }
    colorStack->pause();
}

void Creature::resume() {
    Steering::Boid::resume();
    statusResume();
    // A sequence that had ended stays as it is; isSequenceEnded comes from the latest sprite
    // event.
    if (sprite && !isSequenceEnded) sprite->play();
    for (auto& [k, p] : projectiles) p->resume();
    for (auto& [k, e] : effects) e->resume();
    if (damageTimer) platform::timers().resume(damageTimer);
    if (invulTimer) platform::timers().resume(invulTimer);
    colorStack->resume();
}

// Holds the statuses still during an event. On the player the flag reaches further: playerOnEvent
// reads it to let creatures with a fixed heading turn.
void Creature::setOnEvent(bool flag) {
    isOnEvent = flag;
    flag ? statusPause() : statusResume();
}

void Creature::setOnSummon(bool flag) {
    isOnSummon = flag;
    flag ? statusPause() : statusResume();
}

// Any one sign is enough: the "die" state, 0 HP or the flag. Passing false clears the flag alone,
// so a creature at 0 HP still counts as dead.
bool Creature::isDead(std::optional<bool> flag) {
    if (flag) dead = *flag;
    return isState(platform::names::die) || stats->getHP() == 0 || dead;
}

void Creature::removeBody() {
    // Later, as bodies may not change while the world steps.
    std::weak_ptr<Steering::BoidGroup> g = group, b = body;
    // The callback holds weak pointers, as both groups may be gone within the delay. Once the
    // group's physics body is gone it does nothing, so a second call does no harm.
    platform::timers().performWithDelay(10, [g, b](const platform::TimerEvent&) {
        auto gg = g.lock();
        if (!gg || !gg->physicsBody) return;
        gg->physicsBody->removeBody();
        gg->physicsBody.reset();
        if (auto bb = b.lock(); bb && bb->physicsBody) {
            bb->physicsBody->removeBody();
            bb->physicsBody.reset();
        }
    });
}

void Creature::dispose() {
    Steering::Boid::dispose();
    // The maps are moved into locals and left empty first. An effect or projectile that calls back
    // while it ends then finds nothing to erase, and the loops' iterators stay valid.
    auto effs = std::move(effects);
    auto projs = std::move(projectiles);
    effects.clear();
    projectiles.clear();
    for (auto& [k, e] : effs) e->dispose();
    for (auto& [k, p] : projs) p->dispose();
    animated->clips = false;
}

void Creature::remove() {
    // Ends the creature once; later calls do nothing. Unlike dispose, it also takes down the
    // sprite, shadow and groups.
    if (removed_) return;
    removed_ = true;
    removeBody();
    auto effs = std::move(effects);
    auto projs = std::move(projectiles);
    effects.clear();
    projectiles.clear();
    for (auto& [k, p] : projs) p->remove();
    for (auto& [k, e] : effs) e->dispose();
    colorStack->clear();
    for (auto* t : {&damageTimer, &invulTimer})
        if (*t) {
            platform::timers().cancel(*t);
            t->reset();
        }
    removeSprite();
    if (shadow) shadow->removeSelf();
    if (animated) animated->removeSelf();
    if (body) body->removeSelf();
    Steering::Boid::remove();
}

// ---- states ----------------------------------------------------------------------------

bool Creature::isState(std::string_view stateName) const { return sprite && sprite->sequence() == stateName; }
bool Creature::isState(platform::NameId state) const { return sprite && sprite->sequenceId() == state; }

// True for "attack-up" with state "attack" and heads "up": 9 letters are 6 + 1 + 2. The length is
// compared first, so the index is in range and the two parts cannot overlap.
bool Creature::isHeadedSequence(std::string_view sequence, std::string_view state, std::string_view heads) {
    return sequence.size() == state.size() + 1 + heads.size() && sequence.starts_with(state) &&
           sequence[state.size()] == '-' && sequence.ends_with(heads);
}

std::string Creature::getState() const { return sprite ? sprite->sequence() : ""; }

// False means there is no sprite. An unknown name still succeeds, with the default sequence
// playing, so a caller that must know checks getState.
bool Creature::setState(const std::string& stateName, const StateConfig& config) {
    if (!sprite) {
        platform::log().info("self.sprite == nil cannot setState " + name);
        return false;
    }
    // The name as given, unless the sheet lacks it: no copy of it a blow.
    std::string fallback;
    const std::string* named = &stateName;
    // Asked by the name as given. It decides below whether the name is a mere picture or a real
    // state with its effects and offsets.
    const bool pose = isScenePose(stateName);
    bool known = false;
    for (auto& s : sprite->sequences()) known = known || s.name == stateName;
    if (!known) {
        fallback = defaultSequence();
        platform::log().once(platform::LogLevel::Warning, "no-sequence:" + sheet->moduleName + ":" + stateName,
                             "Creature " + name + " (" + sheet->moduleName + ") has no sequence \"" + stateName +
                                 "\"; it plays \"" + fallback + "\"");
        named = &fallback;
    }
    const std::string& seq = *named;
    // Whoever asks for it, death ends the statuses here. A scene pose called "die" is just a
    // picture and leaves them running.
    if (seq == "die" && !pose) {
        statusReset(false);
        if (name == "vulture") {
            platform::TransitionParams p;
            p.to = {{"y", sprite->y + 30}};
            p.time = 500;
            p.easing = "outQuad";
            platform::transitions().to(sprite, p);
        }
    }
    if (sprite->sequence() != seq) sprite->setSequence(seq);
    // A pose is painted in the cell of the kind's own stand: it stands where the idle stands.
    if (pose) applyStateOffsets(defaultSequence(), config);
    else applyStateOffsets(seq, config); // as named: a ternary with the default's copy would copy it
    // A speed set for the former state must not carry over, so a caller wanting another speed sets
    // it after setState.
    sprite->timeScale = 1;
    // Frames count from 1, so a sequence of 4 takes 1 to 4. An entry outside is logged and still
    // passed on.
    if (config.frame) {
        const int count = sprite->current() ? static_cast<int>(sprite->current()->frames.size()) : 1;
        if (*config.frame < 1 || *config.frame > count)
            platform::log().warning("Creature " + name + ": frame " + std::to_string(*config.frame) + " of \"" + seq +
                                    "\" is out of range 1.." + std::to_string(count) + "; the nearest is shown");
        sprite->setFrame(*config.frame);
    }
    rebuildAimList(seq);
    // A paralyzed creature changes its picture but does not play it. The aim list is rebuilt
    // before play, so it is ready for the first frame's event.
    if (!statusIsParalyzed()) sprite->play();
    return true;
}

void Creature::applyStateOffsets(const std::string& seq, const StateConfig& config) {
    // A resizeable boss takes its offsets by its size and ignores those in the config: an offset
    // of 10 at bossSize 2 becomes 30.
    if (isDungeonBoss && resizeable) {
        sprite->x = sheet->offsetX(seq) * bossSize * 1.5;
        sprite->y = sheet->offsetY(seq) * bossSize * 1.5;
        return;
    }
    // Each axis falls back by itself, so a config may shift one and keep the sheet's value for the
    // other.
    sprite->x = config.x.value_or(sheet->offsetX(seq));
    sprite->y = config.y.value_or(sheet->offsetY(seq));
}

// Gives every throw of the sequence a frame at which to take aim, counted from the first throw.
// Throw frames 5 and 9 aim at frames 1 and 5, so each shot goes where the player stood four frames
// before it.
void Creature::rebuildAimList(const std::string& seq) {
    auto frames = sheet->throwFramesOf(seq);
    if (frames.empty()) return;
    std::vector<AimEntry> list;
    for (int f : frames) list.push_back({f, 1 + f - frames.front(), std::nullopt});
    targetData = std::move(list);
}

// Only one follow-up is held, so a new one replaces the last. It fires only if the creature is
// still in the state named by before; without an after, just the sentinel runs.
void Creature::setStateAfterFinish(const std::string& before, std::optional<std::string> after,
                                   std::function<void()> sentinel) {
    NextState n;
    n.before = before;
    n.after = std::move(after);
    n.sentinel = std::move(sentinel);
    nextState = std::move(n);
}

std::function<void(const platform::SpriteEvent&)> Creature::createSpriteListener() {
    return [this](const platform::SpriteEvent& e) { spriteEvent(e); };
}

// Hands back the attack's value and the frame whose box spriteEvent should use, here the frame
// asked about. No entry means no attack on this frame.
std::optional<std::pair<double, int>> Creature::attackFrameAt(const std::string&, const Creatures::SequenceEntries* entries,
                                                              int frame) {
    if (!entries) return std::nullopt;
    if (auto v = entries->attackAt(frame)) return std::make_pair(*v, frame);
    return std::nullopt;
}

namespace {
// The phase names are the sprite clock's own; compared as views of known length.
bool isPhase(const platform::SpriteEvent& event, std::string_view phase) { return event.phase == phase; }
} // namespace

void Creature::spriteEvent(const platform::SpriteEvent& event) {
    // Kept for resume, which leaves an ended sequence alone.
    isSequenceEnded = isPhase(event, "ended");
    const std::string& seq = event.sequence; // the event's own copy: a state change below leaves it
    const int frame = event.frame;
    // Stays 0 for an event of a sequence no longer shown. Frames count from 1, so the follow-up
    // below cannot match such a late event.
    int count = 0;
    // The sheet's tables are asked by the sequence's id: the shown sequence's
    // when the event is of it (nearly always), else its name made one.
    platform::NameId seqId;
    if (const auto* shown = sprite ? sprite->current() : nullptr; shown && shown->name == seq) {
        count = static_cast<int>(shown->frames.size());
        seqId = sprite->sequenceId();
    } else {
        seqId = platform::nameId(seq);
    }

    // 1. The follow-up, at the sequence's last frame.
    // A one-entry sequence shows its last entry when it begins: its follow-up
    // waits for the end of the pass.
    if (nextState && frame == count && !(isPhase(event, "began") && nextState->after && !nextState->stop)) {
        // Taken out before it is used, because the new state or the sentinel may set a follow-up
        // of its own, which a later reset would wipe out.
        NextState pending = std::move(*nextState);
        nextState.reset();
        // If something else has changed the state meanwhile, the follow-up is dropped and its
        // sentinel does not run.
        if (isState(pending.before)) {
            if (pending.stop) {
                sprite->setFrame(count);
                sprite->pause();
            } else if (pending.after && isPhase(event, "ended")) {
                setState(*pending.after);
            }
            if (pending.sentinel) pending.sentinel();
        }
    }
    // Looked up by the event's own sequence, so the steps below still serve the frame that was
    // shown even if the follow-up has just changed the state. It is null when the sheet has no
    // entries for it.
    const Creatures::SequenceEntries* entries = sheet->entriesOf(seqId);
    // 2. Lunge.
    if (auto step = entries ? entries->moveAt(frame) : std::nullopt) {
        // Steps are written for one side and turned by the heading: a step of 10 pushes by +60
        // when isHeadingLeft is set, which is a creature going right, and by -60 otherwise.
        double dx = step->x * 6 * (isHeadingLeft ? 1 : -1);
        applyImpulse(dx, step->y * 6, 50, "moveOnAttack");
    }
    // 3. Attack entry: this creature's box, then the hit check.
    if (auto attack = attackFrameAt(seq, entries, frame)) {
        // The event carries the id and not the box, so the box has to be on the creature before
        // the event is sent.
        attackBoundary = sheet->attackBoundaryFor(seq, attack->second);
        scene.dispatchRecord(Fields::BoundaryCheck::kEvent, Fields::BoundaryCheck{id, world.sceneKind(), attack->first});
    }
    // 4. Aims and throws.
    takeAims(frame);
    throwAt(seq, entries, frame);
}

// Runs before throwAt in the same event, since a throw on frame 1 also aims on frame 1. Aims are
// taken at a living player who is the selected target, and at no one else.
void Creature::takeAims(int frame) {
    if (!targetData || !selectedTarget) return;
    Creature* player = world.player();
    if (!player || selectedTarget != player || player->isDead()) return;
    // An aim once taken is kept, so a player who moves on afterwards can avoid the shot. Comparing
    // with <= also catches an aim frame for which no event came. The point lies half a sprite
    // above the player's position.
    for (auto& e : *targetData)
        if (!e.targetPosition && e.targetFrame <= frame)
            e.targetPosition = Vector(player->getX(), player->getY() - player->spriteHalfHeight());
}

void Creature::throwAt(const std::string& seq, const Creatures::SequenceEntries* entries, int frame) {
    if (!entries || !entries->throws) return;
    const auto* record = sheet->isThrowFrame(seq, frame);
    // A throw needs a living target at this moment; if it died during the swing, nothing is
    // thrown.
    if (!record || !selectedTarget || selectedTarget->isDead()) return;
    // The aimed point goes into this throw's own settings, never into the shared record.
    nlohmann::json config = record->config.is_object() ? record->config : nlohmann::json::object();
    bool lastEntry = false;
    Creature* player = world.player();
    if (targetData && selectedTarget == player) {
        for (size_t i = 0; i < targetData->size(); ++i) {
            auto& e = (*targetData)[i];
            if (e.throwFrame != frame) continue;
            if (e.targetPosition) config["target"] = {{"x", e.targetPosition->x}, {"y", e.targetPosition->y}};
            // After the last throw in the list the aims are used up and dropped, so they cannot
            // serve a later pass; setState builds a new list.
            lastEntry = i + 1 == targetData->size();
            break;
        }
    }
    shootThrow(*record, config, stats->isCurrentAttackCritical());
    if (lastEntry) targetData.reset();
}

// ---- heading and movement ---------------------------------------------------------------------

void Creature::headingLeft() {
    if (isHeadingLeft) return;
    // A fixed heading gives way while the player is in an event, so that scenes can turn the
    // creature. headingRight keeps the same rule.
    if (persistHeading && !playerOnEvent()) return;
    isHeadingLeft = true;
    showHeading();
}

void Creature::headingRight() {
    if (!isHeadingLeft) return;
    if (persistHeading && !playerOnEvent()) return;
    isHeadingLeft = false;
    showHeading();
}

void Creature::showHeading() {
    // The art faces left: a creature going right (isHeadingLeft) is drawn mirrored, from
    // the first frame on, whatever turned its picture in between.
    animated->xScale = (isHeadingLeft ? -1 : 1) * std::abs(animated->xScale);
    flipEffects();
}

bool Creature::playerOnEvent() const {
    const Creature* player = world.player();
    return player && player->isOnEvent;
}

void Creature::flipEffects() {
    for (auto& [k, e] : effects)
        if (e->sheet && e->sheet->notFlipped && e->group) e->group->xScale = std::abs(animated->xScale);
}

void Creature::setMoveHeading() {
    // Between -10 and 10 the heading stays, so a creature drifting almost straight up or down does
    // not flicker from side to side. A speed of 12 to the right calls headingLeft, as the flag's
    // meaning requires.
    if (velocity.x > 10) headingLeft();
    else if (velocity.x < -10) headingRight();
}

const Steering::Boid* Creature::avoidanceExempt() const { return selectedTarget; }

// Pushes away from the given point. The strength is shared out by |dx| + |dy|, not by the
// distance: with dx 30, dy 10 and a dash of 2 the impulse is 15 and 5, together 20.
void Creature::thrownAway(double fromX, double fromY, std::optional<double> dashVal) {
    if (!dashVal || *dashVal <= 0 || stats->unaffected) return;
    double dx = getX() - fromX, dy = getY() - fromY;
    double s = std::abs(dx) + std::abs(dy);
    // On the very same spot there is no direction to push in, and the divisions below would be by
    // zero.
    if (s == 0) return;
    if (isDead() && !hasPhysicsBody()) return;
    applyImpulse(10 * *dashVal * dx / s, 10 * *dashVal * dy / s, 50, "thrownAway");
}

void Creature::stopMove(bool unchanged, const std::string& state) {
    // The target becomes its own place, or the steering would go on towards the old one.
    setTarget(getX(), getY());
    // Only a walk or run is ended; an attack or hit goes on playing. With unchanged set the walk's
    // picture stays too.
    if (!unchanged && (isState(platform::names::walk) || isState(platform::names::run))) setState(state.empty() ? "idle" : state);
    Steering::Boid::stopMove();
}

void Creature::dragOnEvent(double tx, double ty, std::function<void()> arrived, std::optional<double> speed) {
    // The given speed comes first, then the stats' speed, then the present maximum.
    double s = speed.value_or(stats->movementSpeed.value_or(maxSpeed));
    maxSpeed = s;
    setTarget(tx, ty);
    Vector offset(tx - position.x, ty - position.y);
    // Starts at full speed straight away. A target on the spot gives zero velocity, as a vector
    // without length has no direction.
    velocity = offset.magnitudeSquared() > 0 ? offset.normalize().mul(s) : Vector::ZERO();
    // The speed is put back before the caller's function runs, so that function may order the next
    // move with a speed of its own. A second order replaces this callback, and the first arrived
    // is then not called.
    onTarget = [this, arrived = std::move(arrived)] {
        maxSpeed = stats->movementSpeed.value_or(250);
        if (arrived) arrived();
    };
}

void Creature::walkOnEvent(double tx, double ty, std::function<void()> arrived, std::optional<double> speed,
                           const std::string& state) {
    setState(state.empty() ? "walk" : state);
    dragOnEvent(tx, ty, std::move(arrived), speed ? speed : stats->movementSpeed);
    // Must follow dragOnEvent, as the heading is read from the velocity set there.
    setMoveHeading();
}

// Running is the walk at twice the stats' speed, with the walk's own picture; a stats speed of 120
// gives 240.
void Creature::runOnEvent(double tx, double ty, std::function<void()> arrived) {
    walkOnEvent(tx, ty, std::move(arrived), 2 * stats->movementSpeed.value_or(maxSpeed), "walk");
}

// ---- frame step -----------------------------------------------------------------------------------

void Creature::arrivalCheck() {
    if (!onTarget || !isOnTarget()) return;
    // Taken out and cleared before the call, because the function may order another move and set a
    // new onTarget, which clearing afterwards would lose.
    auto fn = std::move(onTarget);
    onTarget = nullptr;
    fn();
}

void Creature::followBodyImage() {
    body->x = group->x;
    body->y = group->y;
}

// The steering moves the creature first; the rest then works from the new position.
// staticEnterFrame holds what does not steer and can run without the movement.
void Creature::enterFrame(double timeMs) {
    Steering::Boid::enterFrame(timeMs);
    staticEnterFrame(timeMs);
}

void Creature::staticEnterFrame(double timeMs) {
    arrivalCheck();
    // The statuses' own frame (their skeletal auras); none takes over the frame.
    if (status) status->enterFrame(*this, timeMs);
    followBodyImage();
    // The hit checker may remove the projectile while we walk the map.
    std::vector<platform::DisplayObject*> keys;
    // The list is a copy, and each key is looked up again before use. The pointers serve as names
    // and are not followed, so one whose projectile has gone does no harm.
    keys.reserve(projectiles.size());
    for (auto& [k, p] : projectiles) keys.push_back(k);
    for (auto* k : keys)
        if (projectiles.count(k))
            scene.dispatchEvent("checkProjectileCollision",
                                {{"source", id}, {"projectile", reinterpret_cast<uintptr_t>(k)}});
}

// Turns the number sent with the collision event back into the projectile, or null if it has been
// removed since.
std::shared_ptr<Projectile> Creature::projectileByKey(uintptr_t key) const {
    for (auto& [k, p] : projectiles)
        if (reinterpret_cast<uintptr_t>(k) == key) return p;
    return nullptr;
}

// ---- hits and damage ----------------------------------------------------------------------------------

void Creature::initializeDamageHistory() {
    // Slot 0 collects the damage of the current 800 ms and each tick shifts the slots: 5 becomes
    // 0, 5 and later 0, 0, 5. At four slots the oldest falls out, so a hit counts for about 2.4 to
    // 3.2 seconds.
    damageHistory = std::vector<double>{0};
    // Two timers on one history would age it twice as fast.
    if (damageTimer) platform::timers().cancel(damageTimer);
    damageTimer = platform::timers().performWithDelay(
        800,
        [this](const platform::TimerEvent&) {
            if (!damageHistory) return;
            auto& h = *damageHistory;
            if (h.size() < 4) h.push_back(0);
            for (size_t i = h.size() - 1; i > 0; --i) h[i] = h[i - 1];
            h[0] = 0;
        },
        0);
}

// Works out the damage, takes the HP, then chooses the reaction, and returns whether HP is 0.
// Without a config the plain defaults apply; a buff reaches the creature only if it still has HP
// and may change state.
bool Creature::getHit(double point, const BuffRecord* buff, const HitConfig* config) {
    // Read in place: a status tick strikes a whole crowd on one frame.
    static const HitConfig kPlainHit;
    static const std::string kHitState = "hit";
    const HitConfig& c = config ? *config : kPlainHit;
    // At this Eva nothing lands: no damage, status, sound or number.
    if (stats->hasExtendedStats() && stats->getExtended(StatId::Eva) >= 1000) return stats->getHP() == 0;

    // The status adds its share, which may be negative; 20 with a share of -30 gives 0 and does
    // not heal.
    double damage = std::max(0.0, point + statusDamageModifier(point, c.percentage));
    bool overDamage = false;
    if (damageHistory && !damageHistory->empty()) {
        double taken = 0;
        for (double d : *damageHistory) taken += d;
        const double limit = stats->getFullHP() * KNOCKDOWN_LIMIT;
        // With a limit of 300 and 250 already taken, a hit of 80 is cut to 50 and counts as
        // over-damage. Only the cut amount enters the history.
        if (taken + damage > limit) {
            // Never below 0: a history already past the limit must not heal.
            damage = std::max(0.0, std::ceil(limit - taken));
            overDamage = true;
        }
        (*damageHistory)[0] += damage;
    }

    const double hpBefore = stats->getHP();
    const std::string_view type = group ? std::string_view(group->type) : std::string_view();
    const bool party = type == "player" || type == "ally";
    static const std::string attackLesson = "ontutorial-attack"; // asked at every hit on the party
    // While this lesson's state is set the party loses no HP, though the hit still plays its
    // reaction and may show its number.
    const bool spared = party && world.hud().tutorialState(attackLesson);
    if (!spared) stats->gain(StatId::HP, GainValue{-damage, 0});
    // A creature already at 1 HP does not count as having been dealt damage, so nonFatal brings
    // back to 1 only those that had some other amount.
    const bool dealtDamage = hpBefore != 1 && stats->getHP() < hpBefore;

    if (!c.noEffect && c.canChangeState) {
        if (stats->getHP() == 0 && c.directDie) {
            // From 30 HP a nonFatal hit of 50 leads to 0 and is raised to 1 again, without the
            // "die" state.
            if (c.nonFatal && dealtDamage) {
                stats->gain(StatId::HP, GainValue{1, 0});
            } else {
                setState("die");
                statusReset(party);
            }
        } else if (stats->getHP() > 0) {
            bool suppressed = false;
            if (buff) {
                // Whether the status takes hold is not asked: its name alone decides if the hit
                // reaction is left out.
                setStatus(buff->name, buff->data);
                suppressed = !keepsReaction(buff->name);
            }
            if (overDamage) onOverDamage();
            if (!suppressed) {
                const std::string& hitState = c.hitState ? *c.hitState : kHitState;
                // This case is asked first, so the hit state plays even for an unaffected creature
                // or a light hit.
                if (c.undead) {
                    cancelStateAfterFinish();
                    setState(hitState);
                    setStateAfterFinish(hitState, c.afterHit.value_or("idle"));
                    applyHitTint();
                } else if (stats->unaffected) {
                    // HP was above 0 on entering this branch, so 0 here means the status or
                    // onOverDamage has used up the rest. The creature then stops being unaffected
                    // and dies.
                    if (stats->getHP() == 0) {
                        stats->unaffected = false;
                        cancelStateAfterFinish();
                        setState("die");
                    }
                } else if (!c.light) {
                    cancelStateAfterFinish();
                    setState(hitState);
                    // Here too HP may have run out since the check above; the hit then plays to
                    // its end and leads to "die" instead of back to "idle".
                    setStateAfterFinish(hitState, stats->getHP() == 0 ? "die" : c.afterHit.value_or("idle"));
                    applyHitTint();
                }
            }
        }
    }
    if (c.isCritical) world.playSound("critical-attack");
    if (c.showDamage) hitInfo(damage, c.isCritical);
    if (c.isUpdateHUD) updateHUD();
    // Covers the hits that skipped the state part above, such as those with noEffect or without
    // directDie, which would otherwise leave a nonFatal hit at 0.
    if (c.nonFatal && stats->getHP() == 0 && dealtDamage) stats->gain(StatId::HP, GainValue{1, 0});
    return stats->getHP() == 0;
}

void Creature::hitInfo(double point, bool isCritical) { showHitPoint(isCritical ? "critical-damage" : "damage", point); }

void Creature::showHitPoint(const char* kind, double point) const {
    // Sent typed: a battle shows dozens a second.
    scene.dispatchRecord(Fields::PopUpRecord::kEvent, Fields::PopUpRecord::hit(kind, *this, point));
}

// Takes changes as data: category "var" with value {"HP": {"add": -20}} costs 20 HP, and
// "modifier" adds or removes one by name, the add winning if both are given. Another category
// changes no stat, but the HUD is still refreshed unless isUpdateHUD is false.
void Creature::updateStats(const nlohmann::json& data) {
    const std::string category = data.value("category", "");
    if (category == "var") {
        if (auto v = data.find("value"); v != data.end() && v->is_object())
            for (auto& [stat, change] : v->items()) {
                GainValue g;
                if (change.is_object()) {
                    g.add = change.value("add", 0.0);
                    g.mul = change.value("mul", 0.0);
                }
                stats->gain(stat, g);
            }
    } else if (category == "modifier") {
        if (data.contains("add") && data["add"].is_string())
            stats->addModifier(data["add"].get<std::string>(),
                               StatsModifier::fromJson(data.value("modifier", nlohmann::json::object())), world.player());
        else if (data.contains("remove") && data["remove"].is_string())
            stats->removeModifier(data["remove"].get<std::string>(), world.player());
    }
    if (data.value("isUpdateHUD", true)) updateHUD();
}

std::optional<BuffRecord> Creature::inflictBuff() { return status ? status->inflictBuff() : std::nullopt; }

nlohmann::json Creature::setStatus(const std::string& statusName, const nlohmann::json& params) {
    // The result is true when the status took hold and an empty object when not. The two differ in
    // type, so callers must not just test for null.
    if (!status || !status->setStatus(*this, statusName, params)) return nlohmann::json::object();
    return true;
}

void Creature::removeStatus(const std::string& statusName) {
    if (status) status->removeStatus(*this, statusName);
}

// ---- colours -----------------------------------------------------------------------------------------

void Creature::setColor(const platform::Color& rgba, bool hasAlpha) {
    // A colour without alpha keeps the present one: over an overlay at 0.5 a new red stays at 0.5.
    overlay = platform::Color{rgba.r, rgba.g, rgba.b, hasAlpha ? rgba.a : overlay.a};
    if (sprite) sprite->fill = overlay;
    if (shadow) shadow->fill = overlay;
}

// Paints past the colour stack and is not remembered there, so the stack's next colour replaces
// it.
void Creature::setColorOverlay(double r, double g, double b, double a) { setColor({r, g, b, a}); }

// ---- component hooks ------------------------------------------------------------------------------------

double Creature::statusDamageModifier(double damage, bool percentage) {
    // The result is added to the damage, so 0 means no change.
    return status ? status->getDamageModifier(damage, percentage) : 0;
}
void Creature::statusReset(bool partial) {
    if (status) status->reset(partial);
}
bool Creature::statusIsParalyzed() const { return status && status->isParalyzed(); }
void Creature::statusPause() {
    if (status) status->pause();
}
void Creature::statusResume() {
    if (status) status->resume();
}

void Creature::applyHitTint() {
    // For creatures that must keep their own colours. The tint otherwise goes through the stack
    // with a duration, so nothing here has to take it off again.
    if (noOverlay) return;
    const bool night = world.isNight();
    ColorModifier::Params p;
    p.name = "hit";
    p.type = "Status";
    p.rgba = night ? HIT_TINTCOLOR_NIGHT : HIT_TINTCOLOR_NOON;
    p.duration = HIT_TINTDURATION;
    setColorModifier(std::make_shared<ColorModifier>(p));
}

void Creature::shootThrow(const Creatures::ThrowRecord& record, const nlohmann::json& config, bool isCritical) {
    shoot(record.sequence, platform::Point{record.point.x, record.point.y}, config, isCritical);
}

// ---- projectiles and effects ---------------------------------------------------------------------------

std::shared_ptr<Projectile> Creature::shoot(const std::string& projectileName, std::optional<platform::Point> throwPoint,
                                            const nlohmann::json& config, bool isCritical) {
    auto p = Projectile::get(world, projectileName);
    if (!p) return nullptr;
    // Entered before it is shown, so a projectile that ends during its own show can be found by
    // removeProjectile. The key is its group's address.
    projectiles[p->group.get()] = p;
    // Without a throw point the projectile is registered and returned unshown, and the caller has
    // to show it. With one, the critical flag and the point given here win over those in the
    // config.
    if (throwPoint) {
        ProjectileConfig cfg = ProjectileConfig::fromJson(config.is_object() ? config : nlohmann::json::object());
        cfg.isCritical = isCritical;
        cfg.throwPoint = *throwPoint;
        p->show(*this, cfg);
    }
    return p;
}

// One that is not in the map is ignored, so a second removal does nothing. It leaves the map
// before it ends, and the projectile checks no longer see it.
void Creature::removeProjectile(Projectile& projectile) {
    auto it = projectiles.find(projectile.group.get());
    if (it == projectiles.end()) return;
    auto keep = it->second; // the projectile may be in one of its own calls
    projectiles.erase(it);
    keep->dispose();
}

std::shared_ptr<DisplayEffect> Creature::displayEffect(const std::string& effectName) {
    return displayEffect(effectName, EffectConfig{});
}

std::shared_ptr<DisplayEffect> Creature::displayEffect(const std::string& effectName, const EffectConfig& config) {
    auto e = DisplayEffect::get(effectName);
    if (!e || !e->group) return nullptr;
    if (config.index) {
        // The config counts from 1: index 1 puts the effect at the very bottom, below the shadow,
        // and an index past the end puts it on top.
        size_t at = static_cast<size_t>(std::max(1, *config.index) - 1);
        animated->insert(std::min(at, animated->numChildren()), e->group);
    } else {
        animated->insert(e->group);
    }
    // The effect reports its end through this callback, which takes it out of the map.
    e->show([this](DisplayEffect& d) { removeEffect(d); }, config, life_);
    if (e->sheet && e->sheet->notFlipped) e->group->xScale = std::abs(animated->xScale);
    effects[e->group.get()] = e;
    return e;
}

void Creature::removeEffect(DisplayEffect& effect) {
    if (!effect.group) return;
    auto it = effects.find(effect.group.get());
    if (it == effects.end()) return;
    // The map may hold the last reference, and the effect passed in is the object itself; this
    // copy keeps it alive until dispose returns.
    auto keep = it->second;
    effects.erase(it);
    keep->dispose();
}

nlohmann::json Creature::effectsProbe() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, e] : effects)
        list.push_back({{"name", e->name},
                        {"sequence", e->sprite ? e->sprite->sequence() : ""},
                        {"visible", e->group && e->group->isVisible}});
    // The effects are kept by where they lie in memory: the probe lists them by name, the same in every run.
    std::sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return std::tie(a["name"], a["sequence"]) < std::tie(b["name"], b["sequence"]);
    });
    return list;
}

// ---- colour stack ----------------------------------------------------------------------------------------

const ColorModifier& Creature::getColorStackTop() const { return colorStack->getColorStackTop(); }

// The creature's colour changes through the setColor callback given to the stack in the
// constructor, not here.
void Creature::setColorModifier(const std::shared_ptr<ColorModifier>& modifier) {
    colorStack->setColorModifier(modifier);
}

void Creature::removeColorModifier(const std::string& modifierName) { colorStack->removeColorModifier(modifierName); }

} // namespace Script::Game
