/*
 * show() picks one of two pool shapes and sets each splash going on a loop of its own: a random
 * wait, a jump to a new spot, one run of the animation, and from its "ended" event back to the
 * wait. The splash's alpha doubles as its state, 0 while waiting and 1 while playing, and both
 * splashesShown() and resume() read it.
 */
#include "Script/Game/FieldObjects/Obstacles/Oil.h"

#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

Oil::Oil(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    makeGroup(name);
    auto sheet = trapSheet(name);
    pool = sheet->newSprite(objectGroup.get(), "oil1");
    for (auto& s : splashes) {
        s = sheet->newSprite(objectGroup.get(), "splatter");
        s->alpha = 0;
    }
}

void Oil::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "oil");
    force = in["force"].number(DEFAULT_FORCE, 0, 1e6);
    shape = platform::rng().random(1L, 2L) == 1 ? "oil1" : "oil2";
    // Left, top, right and bottom limits for splash positions, measured from the group's centre;
    // they must match the chosen shape or splashes would pop up beside the oil.
    boundary_ = shape == "oil1" ? std::array<long, 4>{-19, -9, 19, 9} : std::array<long, 4>{-17, -7, 17, 7};
    pool->setSequence(shape);
    pool->play();
    // Read after setSequence(), because the height belongs to the chosen shape. With a height of
    // 20 and a configured y of 300 the group stands at 290.
    const double h = pool->height();
    group->x = in["x"].number(0);
    group->y = in["y"].number(0) - h / 2;
    for (size_t i = 0; i < splashes.size(); ++i) {
        splashes[i]->onSprite = [this, i](const platform::SpriteEvent& e) {
            if (e.phase == "ended") splashEnded(i);
        };
        splashes[i]->setSequence("splatter");
        // Starts the first wait. Each splash draws its own delay, so the three don't pop up
        // together.
        splashEnded(i);
    }
    addSteering({{"shape", "circle"}, {"x", in["x"].number(0)}, {"y", in["y"].number(0)}, {"radius", pool->width() / 2}});
    Obstacle::show(config);
}

// A finished splash hides and waits 1 to 5 s before it pops up somewhere else on the pool.
void Oil::splashEnded(size_t i) {
    auto s = splashes[i];
    s->alpha = 0;
    clock.after(double(platform::rng().random(DELAY_MIN, DELAY_MAX)), [this, s](const platform::TimerEvent&) {
        s->x = double(platform::rng().random(boundary_[0], boundary_[2]));
        s->y = double(platform::rng().random(boundary_[1], boundary_[3]));
        s->alpha = 1;
        s->setSequence("splatter");
        s->play();
    });
}

int Oil::splashesShown() const {
    int n = 0;
    for (auto& s : splashes) n += s->alpha > 0 ? 1 : 0;
    return n;
}

void Oil::pause() {
    pool->pause();
    for (auto& s : splashes) s->pause();
    Obstacle::pause();
}

// Hidden splashes are left alone, as their pending wait will start them.
void Oil::resume() {
    Obstacle::resume();
    pool->play();
    // A splash frozen on its last frame already started its next wait.
    for (auto& s : splashes)
        if (s->alpha > 0 && s->current() && s->frameIndex() < static_cast<int>(s->current()->frames.size())) s->play();
}

void Oil::setColorOverlay(double r, double g, double b, double a) {
    pool->fill = platform::Color::rgb(r, g, b, a);
    for (auto& s : splashes) s->fill = platform::Color::rgb(r, g, b, a);
}

void Oil::dispose() {
    // Without its handler a splash can't begin another wait; show() hooks it up again.
    for (auto& s : splashes) s->onSprite = nullptr;
    Obstacle::dispose();
}

void Oil::remove() {
    for (auto& s : splashes) {
        s->onSprite = nullptr;
        s->removeSelf();
    }
    pool->removeSelf();
    Obstacle::remove();
}

} // namespace Script::Game::FieldObjects
