#include "platform/Display.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Clock.h"

namespace platform {

const SpriteSequence* Sprite::current() const {
    if (seq_ < 0 || seq_ >= static_cast<int>(sequences.size())) return nullptr;
    return &sequences[seq_];
}

bool Sprite::setSequence(const std::string& seqName) {
    for (size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].name == seqName) {
            seq_ = static_cast<int>(i);
            frame_ = 1;
            direction_ = 1;
            loops_ = 0;
            accum_ = 0;
            playing_ = false;
            begun_ = false;
            applyFrame();
            return true;
        }
    }
    return false;
}

namespace {
std::vector<std::weak_ptr<DisplayObject>>& playingSprites() {
    static std::vector<std::weak_ptr<DisplayObject>> list;
    return list;
}
} // namespace

void advanceSprites(double nowMs) {
    // The list is walked from a buffer it is swapped with, not copied: both
    // keep their room from frame to frame. A pass started from a sprite's
    // event (none does so today) walks a buffer of its own.
    static std::vector<std::weak_ptr<DisplayObject>> buffer;
    static bool walking = false;
    std::vector<std::weak_ptr<DisplayObject>> nested;
    auto& copy = walking ? nested : buffer;
    const bool outer = !walking;
    walking = true;
    auto& list = playingSprites();
    copy.clear();
    copy.swap(list);
    for (auto& w : copy) {
        auto o = w.lock();
        if (!o) continue;
        auto* s = static_cast<Sprite*>(o.get());
        if (o->isRemoved()) {
            s->inClock_ = false;
            continue;
        }
        s->advance(nowMs);
        if (s->isPlaying()) list.push_back(w);
        else s->inClock_ = false;
    }
    copy.clear();
    if (outer) walking = false;
    // Sprites started during this pass were added to the list by play().
}

void Sprite::play() {
    if (!current()) return;
    if (!playing_) {
        playing_ = true;
        accum_ = 0;
        lastMs_ = frameClock().nowMs();
        auto self = weak_from_this();
        // Listed once, however often it is paused and played again in a frame.
        if (!self.expired() && !inClock_) {
            playingSprites().push_back(self);
            inClock_ = true;
        }
        // A resumed pass goes on without a second "began" for the shown frame.
        if (!begun_) {
            begun_ = true;
            if (onSprite) onSprite({"began", frame_, current()->name});
        }
    }
}

void Sprite::pause() { playing_ = false; }

void Sprite::setFrame(int f) {
    auto* s = current();
    if (!s || s->frames.empty()) return;
    frame_ = std::clamp(f, 1, static_cast<int>(s->frames.size()));
    accum_ = 0;
    applyFrame();
}

void Sprite::applyFrame() {
    auto* s = current();
    if (!s || s->frames.empty()) return;
    int idx = s->frames[frame_ - 1];
    if (!s->sheetPath.empty()) path = s->sheetPath;
    if (idx >= 0 && idx < static_cast<int>(sheetFrames.size())) {
        hasFrame = true;
        frame = sheetFrames[idx];
        // The sprite is as large as the frame's untrimmed cell.
        double w = frame.trimmed ? frame.sourceWidth : frame.width;
        double h = frame.trimmed ? frame.sourceHeight : frame.height;
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
}

void Sprite::advance(double nowMs) {
    double dt = nowMs - lastMs_;
    lastMs_ = nowMs;
    auto* s = current();
    if (!playing_ || !s || s->frames.empty() || dt <= 0) return;
    const int n = static_cast<int>(s->frames.size());
    const double per = std::max(s->time / n, 0.001);
    accum_ += dt * timeScale;
    // Report every entry passed, even several per game frame; a cap stops a
    // huge jump (a long pause) from spinning.
    for (int guard = 0; accum_ >= per && guard < 10000 && playing_; ++guard) {
        accum_ -= per;
        std::string phase = "next";
        if (s->loopDirection == "bounce") {
            int nf = frame_ + direction_;
            if (nf > n || nf < 1) {
                direction_ = -direction_;
                nf = frame_ + direction_;
                if (n == 1) nf = 1;
                if (direction_ == 1) {
                    ++loops_;
                    if (s->loopCount > 0 && loops_ >= s->loopCount) { playing_ = false; phase = "ended"; nf = frame_; }
                    else phase = "loop";
                } else {
                    phase = "bounce";
                }
            }
            frame_ = nf;
        } else if (frame_ >= n) {
            ++loops_;
            if (s->loopCount > 0 && loops_ >= s->loopCount) {
                phase = "ended"; // a one-frame sequence that does not repeat
                playing_ = false;
            } else {
                frame_ = 1;
                phase = "loop";
            }
        } else {
            ++frame_;
            if (frame_ == n && s->loopCount > 0 && loops_ + 1 >= s->loopCount) {
                phase = "ended";
                playing_ = false;
            }
        }
        applyFrame();
        std::string seqName = s->name;
        if (onSprite) onSprite({phase, frame_, seqName});
        s = current(); // a listener may change the sequence
        if (!s || s->name != seqName) break;
    }
}

} // namespace platform
