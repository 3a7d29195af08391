#include "Script/Game/Creatures/Allies/SpriteHold.h"

namespace Script::Game::Creatures::Allies {

void SpriteHold::start(const std::shared_ptr<platform::Sprite>& sprite, double ms) {
    cancel();
    if (!sprite) return;
    sprite_ = sprite;
    sequence_ = sprite->sequence();
    sprite->pause();
    timer_ = clock_.after(ms, [this](const platform::TimerEvent&) {
        timer_.reset();
        if (auto s = sprite_.lock()) s->play();
    });
}

void SpriteHold::resume() {
    clock_.resume();
    if (!timer_) return;
    // A sprite that moved on to another sequence meanwhile is not held back.
    if (auto s = sprite_.lock(); s && s->sequence() == sequence_) s->pause();
}

void SpriteHold::cancel() {
    clock_.cancel(timer_);
    timer_.reset();
}

} // namespace Script::Game::Creatures::Allies
