/*
 * Chooses which of a creature's named tints is painted and lets timed ones run out. Setting an
 * entry files it, starts its timer and hands the winning entry to the apply callback; a timer that
 * fires comes back through removeColorModifier, which repaints if the winner was lost. A slot in
 * the stack is identified by name, not by object.
 */
#include "Script/Game/Creatures/Component/ColorModifier.h"

#include <algorithm>

namespace Script::Game::Creatures::Component {

ColorModifier::ColorModifier(Params p)
    : name(std::move(p.name)), type(std::move(p.type)), rgba(p.rgba), hasAlpha(p.hasAlpha), duration(p.duration) {}

int ColorModifier::priority(const std::string& t) {
    if (t == "Field") return 0;
    if (t == "Status") return 1;
    if (t == "SummonButton") return 2;
    if (t == "Action") return 3;
    if (t == "Enemy-Die") return 4;
    return -1;
}

void ColorModifier::startTimer(ColorStack& stack) {
    if (!duration) return;
    stopTimer();
    // Held weakly, so a pending timer does not keep a dropped entry alive; the bare stack pointer
    // is covered by the token passed below.
    std::weak_ptr<ColorModifier> self = weak_from_this();
    ColorStack* owner = &stack;
    timer = platform::timers().performWithDelay(
        *duration,
        [self, owner](const platform::TimerEvent&) {
            auto me = self.lock();
            if (!me) return;
            me->timer.reset();
            // Only the entry still filed under that name removes it.
            if (owner->find(me->name) == me) owner->removeColorModifier(me->name);
        },
        1, stack.token());
}

void ColorModifier::stopTimer() {
    if (timer) platform::timers().cancel(timer);
    timer.reset();
}

void ColorModifier::pause() {
    if (timer) platform::timers().pause(timer);
}

void ColorModifier::resume() {
    if (timer) platform::timers().resume(timer);
}

const std::shared_ptr<const ColorModifier>& ColorModifier::DEFAULT() {
    static const std::shared_ptr<const ColorModifier> d = std::make_shared<ColorModifier>();
    return d;
}

ColorStack::ColorStack(Apply apply) : apply_(std::move(apply)) {}

ColorStack::~ColorStack() { clear(); }

const ColorModifier& ColorStack::getColorStackTop() const {
    const ColorModifier* top = ColorModifier::DEFAULT().get();
    // The flag is needed for types of priority -1: compared with the default "Field" they give 0 -
    // (-1) = 1 and would lose to it.
    bool isDefault = true;
    for (auto& e : entries_) {
        // Any entry beats the default; a later one of equal priority wins.
        if (isDefault || top->compareTo(*e) <= 0) {
            top = e.get();
            isDefault = false;
        }
    }
    return *top;
}

std::shared_ptr<ColorModifier> ColorStack::find(const std::string& n) const {
    for (auto& e : entries_)
        if (e->name == n) return e;
    return nullptr;
}

void ColorStack::applyTop() const {
    if (apply_) apply_(getColorStackTop());
}

void ColorStack::setColorModifier(const std::shared_ptr<ColorModifier>& modifier) {
    if (!modifier) return;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->name == modifier->name; });
    if (it != entries_.end()) {
        // The same object set again needs no stop here, as startTimer restarts its timer. Erasing
        // and appending also makes the entry the latest among its equals.
        if (*it != modifier) (*it)->stopTimer();
        entries_.erase(it);
    }
    entries_.push_back(modifier);
    modifier->startTimer(*this);
    applyTop();
}

void ColorStack::removeColorModifier(const std::string& n) {
    // Found before the erase, because afterwards the lost winner could no longer be recognised.
    const ColorModifier* top = &getColorStackTop();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->name == n; });
    if (it == entries_.end()) return;
    bool wasTop = it->get() == top;
    auto keep = *it; // the entry may be the caller
    keep->stopTimer();
    entries_.erase(it);
    if (wasTop) applyTop();
}

void ColorStack::pause() {
    for (auto& e : entries_) e->pause();
}

void ColorStack::resume() {
    for (auto& e : entries_) e->resume();
}

// Does not call the apply callback, so the last colour painted stays.
void ColorStack::clear() {
    for (auto& e : entries_) e->stopTimer();
    entries_.clear();
}

} // namespace Script::Game::Creatures::Component
