/*
 * Dresses the boss figure with two afterimages, a smoke shadow and the counter snakes, all
 * inserted into the enemy's animated group. reset comes first, since it builds the afterimages and
 * the smoke. enterFrame then picks a past record for each afterimage out of a ring of 20 frames
 * and stores the current frame. Sprite events drive the rest: counter moves the figure and adds
 * snakes, followShadow keeps the smoke in step with the figure's sequence. A null effect sheet
 * leaves only the afterimages, as smoke and snakes both come from it.
 */
#include "Script/Game/Creatures/Enemies/final-boss/Shade.h"

#include <algorithm>

#include "platform/Log.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::Enemies::final_boss {

namespace {
const char* const FX_SOURCE = "Image.Enemy.final-boss.fx";
const char* const FX_IMAGE = "Image/Enemy/final-boss/fx.png";
constexpr double PHANTOM_GAP = 140; // ms of history between the figure and each afterimage
// Indexed like phantoms: the nearer afterimage, about 140 ms old, is the denser one.
constexpr std::array<double, 2> PHANTOM_ALPHA = {0.7, 0.4};
constexpr std::array<int, 11> SNAKE_FRAMES = {10, 12, 13, 15, 16, 18, 19, 21, 22, 24, 25};

// States that leave afterimages; a record in another one, such as attack, hides the afterimage
// that reaches it.
bool trails(const std::string& sequence) {
    return sequence == "idle" || sequence == "walk" || sequence == "counter" || sequence == "hit";
}
void drop(std::shared_ptr<platform::Sprite>& s) {
    if (s) s->removeSelf();
    s.reset();
}
} // namespace

std::shared_ptr<const SpriteDescriptor> Shade::fxSheet(const std::string& kind) {
    auto d = SpriteDescriptor::load(FX_SOURCE);
    if (d && !d->missing && !d->getSequenceData().empty()) return d;
    platform::log().once(platform::LogLevel::Warning, "final-boss-fx",
                         "Enemy kind \"" + kind + "\": the sheet " + FX_SOURCE +
                             " is missing; it fights without its smoke shadow and counter snakes");
    return nullptr;
}

void Shade::reset(Enemy& enemy) {
    // Old records would place the afterimages by where the figure stood before the reset; without
    // lastTime_ the first frame gets a time step of 0.
    history_ = {};
    head_ = 0;
    lastTime_.reset();
    clearSnakes();
    if (enemy.shadow) enemy.shadow->isVisible = false;
    if (!enemy.animated) return;
    for (size_t i = 0; i < phantoms.size(); ++i) {
        drop(phantoms[i]);
        auto p = ownSprite(*enemy.sheet, enemy.spritePath);
        // Stays paused, because enterFrame sets its frame by hand from the history.
        p->pause();
        p->setSequence("idle");
        p->xScale = p->yScale = Creature::SPRITE_SCALE;
        p->alpha = PHANTOM_ALPHA[i];
        enemy.animated->insert(p);
        p->toBack();
        phantoms[i] = p;
    }
    if (!fx_) return;
    // The smoke sprite is kept over resets while the afterimages are rebuilt, so its look and
    // place are set again below.
    if (!shadow) {
        shadow = ownSprite(*fx_, FX_IMAGE);
        shadow->standInKind = "effect";
    }
    enemy.animated->insert(shadow);
    shadow->isVisible = true;
    shadow->setSequence("idle");
    shadow->xScale = shadow->yScale = 0.8;
    shadow->timeScale = 1;
    shadow->x = -6;
    shadow->play();
    // Sent back after the afterimages, so the smoke lies behind both.
    shadow->toBack();
}

void Shade::enterFrame(Enemy& enemy, double time) {
    const double dt = lastTime_ ? time - *lastTime_ : 0;
    lastTime_ = time;
    const double x = enemy.getX(), y = enemy.getY();
    const bool dying = enemy.getState() == "die";
    for (size_t i = 0; i < phantoms.size(); ++i) {
        auto& p = phantoms[i];
        if (!p) continue;
        if (dying) {
            p->isVisible = false;
            continue;
        }
        // Adds up frame times from the newest record back until the afterimage's age is reached.
        // With 16 ms frames the first takes the 9th record (144 ms) and the second the 18th (288
        // ms), within the 19 looked at.
        const Record* model = nullptr;
        double sum = 0;
        for (int k = 0; k < HISTORY - 1 && !model; ++k) {
            const Record& r = at(k);
            if (!r.has || r.deltaTime <= 0) continue;
            sum += r.deltaTime;
            if (sum >= static_cast<double>(i + 1) * PHANTOM_GAP) model = &r;
        }
        if (!model) continue; // keeps its last picture
        if (!trails(model->sequence)) {
            p->isVisible = false;
            continue;
        }
        p->isVisible = true;
        // Measured from the figure's present place: a record at y 300 with sprite offset -5, seen
        // from y 310, gives -15.
        p->y = (model->y - y) + model->spriteY;
        // The animated group is mirrored when the figure faces smaller x.
        p->x = (enemy.isHeadingLeft ? model->x - x : x - model->x) + model->spriteX;
        if (p->sequence() != model->sequence) p->setSequence(model->sequence);
        p->setFrame(model->frame);
    }
    // Steps the head back one slot, from 0 to 19, so the oldest record becomes at(0) and is
    // overwritten. This follows the placing, so the afterimages read only earlier frames.
    head_ = (head_ + HISTORY - 1) % HISTORY;
    Record& now = at(0);
    now.has = true;
    now.x = x;
    now.y = y;
    now.spriteX = enemy.sprite ? enemy.sprite->x : 0;
    now.spriteY = enemy.sprite ? enemy.sprite->y : 0;
    now.deltaTime = dt;
    now.sequence = enemy.getState();
    now.frame = enemy.sprite ? enemy.sprite->frameIndex() : 1;
}

void Shade::placeShadow(double x) {
    if (shadow) shadow->x = x;
}

// On entering walk the shadow goes to x -16 and stays there; any other place falls back to -6.
// From frame 10 of the counter it sits at 50 until another sequence sends an event.
void Shade::followShadow(Enemy&, const platform::SpriteEvent& ev) {
    if (!shadow) return;
    if (ev.sequence == "walk" && shadow->sequence() != "walk") {
        shadow->setSequence("walk");
        shadow->play();
        placeShadow(-16);
    } else if (ev.sequence != "walk" && shadow->sequence() != "idle") {
        shadow->setSequence("idle");
        shadow->play();
        placeShadow(-6);
    }
    if (ev.sequence == "counter" && ev.frame >= 10) placeShadow(50);
    else if (shadow->x != -16) placeShadow(-6);
    if (!shadow->isPlaying()) shadow->play();
}

void Shade::counter(Enemy& enemy, const platform::SpriteEvent& ev, double left, double right) {
    if (ev.sequence != "counter") return;
    if (ev.phase == "began") {
        // A step back, against the way it faces.
        const double nx = enemy.getX() + (enemy.isHeadingLeft ? -108 : 108);
        // A target outside the range is refused whole, not cut to the edge: with 350 to 1050, a
        // step from 400 to 292 leaves the figure at 400.
        if (nx >= left && nx <= right) enemy.setPosition(nx, enemy.getY());
        enemy.stats->unaffected = true;
    } else if (ev.phase == "ended") {
        enemy.stats->unaffected = false;
        clearSnakes();
    } else if (fx_ && enemy.animated &&
               std::find(SNAKE_FRAMES.begin(), SNAKE_FRAMES.end(), ev.frame) != SNAKE_FRAMES.end()) {
        auto s = ownSprite(*fx_, FX_IMAGE);
        s->standInKind = "effect";
        s->xScale = 0.45;
        s->yScale = 0.4;
        s->x = 76;
        // Heights run from -36 to -56 in steps of 4; a roll of 3 gives -48.
        s->y = -36 - 4 * static_cast<double>(roll(0, 5));
        s->fill = enemyTint();
        s->setSequence("counter");
        // The callback is stored in the sprite itself, so a shared pointer in it would keep the
        // sprite alive.
        std::weak_ptr<platform::Sprite> self = s;
        s->onSprite = [self](const platform::SpriteEvent& e) {
            if (e.phase != "ended") return;
            if (auto me = self.lock()) me->isVisible = false;
        };
        enemy.animated->insert(s);
        s->play();
        counterSnakes.push_back(std::move(s));
    }
}

void Shade::setColorOverlay(double r, double g, double b, double a) {
    for (auto& p : phantoms)
        if (p) p->fill = {r, g, b, a};
}

void Shade::hidePhantoms() {
    for (auto& p : phantoms)
        if (p) p->isVisible = false;
}

void Shade::clearSnakes() {
    for (auto& s : counterSnakes) drop(s);
    counterSnakes.clear();
}

void Shade::pause() {
    if (shadow) shadow->pause();
    // Needs no null check, as clearSnakes empties the list right after dropping its sprites.
    for (auto& s : counterSnakes) s->pause();
}

void Shade::resume() {
    if (shadow) shadow->play();
    for (auto& s : counterSnakes) s->play();
}

void Shade::remove() {
    drop(shadow);
    clearSnakes();
    for (auto& p : phantoms) drop(p);
}

nlohmann::json Shade::probe() const {
    nlohmann::json ph = nlohmann::json::array();
    for (auto& p : phantoms)
        if (p)
            ph.push_back({{"visible", p->isVisible}, {"x", p->x}, {"y", p->y}, {"sequence", p->sequence()},
                          {"frame", p->frameIndex()}, {"alpha", p->alpha}});
    nlohmann::json sh = nullptr;
    if (shadow)
        sh = {{"visible", shadow->isVisible}, {"sequence", shadow->sequence()}, {"x", shadow->x}, {"alpha", shadow->alpha}};
    return {{"phantoms", ph}, {"shadow", sh}, {"counterSnakes", counterSnakes.size()}};
}

} // namespace Script::Game::Creatures::Enemies::final_boss
