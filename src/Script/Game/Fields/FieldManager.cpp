/*
 * Dims a target on the first of overlapping requests and restores full alpha on the last; requests
 * between only move the count.
 */
#include "Script/Game/Fields/FieldManager.h"

#include "platform/Transitions.h"

namespace Script::Game::Fields {

namespace {
platform::TransitionHandle fadeTo(const platform::DisplayPtr& target, double alpha) {
    platform::TransitionParams p;
    p.to = {{"alpha", alpha}};
    p.time = 500;
    p.easing = "outQuad";
    return platform::transitions().to(target, p);
}
} // namespace

void CountedFade::fadeOut(const platform::DisplayPtr& target) {
    if (counter_ == 0 && target) transition_ = fadeTo(target, dimAlpha_);
    ++counter_;
}

void CountedFade::fadeIn(const platform::DisplayPtr& target) {
    --counter_;
    if (counter_ != 0 || !target) return;
    // The dim may still be running and would pull alpha against the restore.
    if (transition_) platform::transitions().cancel(transition_);
    transition_ = fadeTo(target, 1);
}

} // namespace Script::Game::Fields
