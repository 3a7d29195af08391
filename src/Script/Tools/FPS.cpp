/*
 * Shows running performance figures as text labels and renews them on each frame event. create
 * builds the labels and registers a listener that calls refresh with the frame clock's time.
 * refresh turns the time since its last call into a rate, keeps the latest rates in a ring and
 * writes the labels from that.
 */
#include "Script/Tools/FPS.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"

namespace Script::Tools {

std::unique_ptr<PerformanceOutput> PerformanceOutput::create() {
    std::unique_ptr<PerformanceOutput> p(new PerformanceOutput());
    p->group = std::make_shared<platform::Group>();
    p->group->name = "PerformanceOutput";
    auto label = [&](double x, double y, double size) {
        auto t = platform::newText(p->group.get(), "", x, y, "", size);
        t->anchorX = 0;
        t->fill = platform::Color::rgb(1, 1, 1, 1);
        return t;
    };
    p->code = label(0, 0, 15);
    p->memory = label(0, 18, 15);
    p->framerate = label(0, 36, 15);
    p->time = label(platform::renderer().contentWidth() / 4, 0, 12);
    p->time->isVisible = false;
    // The listener holds a plain pointer, so it must be removed before the object goes; the
    // destructor does that.
    auto* self = p.get();
    p->listener_ = platform::runtime().addEnterFrame([self](platform::FrameEvent&) {
        self->refresh(platform::frameClock().nowMs());
    });
    return p;
}

PerformanceOutput::~PerformanceOutput() { removeListener(); }

// Clearing the id lets the destructor follow an earlier call without removing the listener twice.
void PerformanceOutput::removeListener() {
    if (listener_) platform::runtime().removeEnterFrame(listener_);
    listener_ = 0;
}

// Reads the filled slots only, as the others still hold 0 and would win.
int PerformanceOutput::lowest() const {
    int low = 10000;
    for (int i = 0; i < filled_; ++i) low = std::min(low, ring_[static_cast<std::size_t>(i)]);
    return low;
}

void PerformanceOutput::refresh(double nowMs) {
    const double dt = nowMs - previous_;
    previous_ = nowMs;
    // A gap of 16 ms gives 62. A gap of zero or less counts as the ceiling of 10000, which also
    // avoids dividing by zero.
    const int fps = dt > 0 ? static_cast<int>(std::min(1000.0 / dt, 10000.0)) : 10000;
    auto& slot = ring_[static_cast<std::size_t>(next_)];
    // In a full ring the slot about to be overwritten first gives back its fortieth, so the sum
    // needs no pass over the ring.
    if (filled_ == maxSavedFps) average_ -= slot / static_cast<double>(maxSavedFps);
    else ++filled_;
    average_ += fps / static_cast<double>(maxSavedFps);
    slot = fps;
    next_ = (next_ + 1) % maxSavedFps;

    framerate->text = "FPS: " + std::to_string(static_cast<int>(average_)) + "(min: " + std::to_string(lowest()) + ")";
    memory->text = "Mem: " + std::to_string(platform::renderer().textureBytes() / 1000000) + " mb";
    const struct mallinfo2 heap = mallinfo2();
    code->text = std::to_string(heap.uordblks / 1024 / 1000);

    const auto* dungeon = scene.type == Game::Fields::SceneKind::Battle && scene.Field ? scene.Field->DungeonManager.get() : nullptr;
    if (dungeon && !dungeon->isPaused) {
        // Rounded up: 12100 ms after the start shows 13.
        time->text = "Time : " + std::to_string(static_cast<long long>(std::ceil((nowMs - dungeon->startTime) / 1000)));
        time->isVisible = true;
    } else {
        time->isVisible = false;
    }
}

} // namespace Script::Tools
