#include "platform/Display.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Clock.h"

namespace platform {

namespace {
const SpriteSheetPtr& emptySheet() {
    static const SpriteSheetPtr sheet = std::make_shared<const SpriteSheet>();
    return sheet;
}
} // namespace

Sprite::Sprite() : sheet_(emptySheet()) {}

void Sprite::setSheet(SpriteSheetPtr sheet) {
    sheet_ = sheet ? std::move(sheet) : emptySheet();
    // A shorter sequence under the same index never leaves the entry past its end.
    if (auto* s = current(); s && frame_ > static_cast<int>(s->frames.size()))
        frame_ = std::max(1, static_cast<int>(s->frames.size()));
    seqId_ = current() ? nameId(current()->name) : names::none;
}

void Sprite::setSheet(std::vector<Frame> frames, std::vector<SpriteSequence> sequences) {
    setSheet(std::make_shared<const SpriteSheet>(SpriteSheet{std::move(frames), std::move(sequences)}));
}

const SpriteSequence* Sprite::current() const {
    if (seq_ < 0 || seq_ >= static_cast<int>(sheet_->sequences.size())) return nullptr;
    return &sheet_->sequences[static_cast<size_t>(seq_)];
}

const std::string& Sprite::sequence() const {
    static const std::string none;
    auto* s = current();
    return s ? s->name : none;
}

bool Sprite::setSequence(const std::string& seqName) {
    const auto& sequences = this->sequences();
    for (size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].name == seqName) {
            seq_ = static_cast<int>(i);
            seqId_ = nameId(seqName);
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
struct Playing {
    std::weak_ptr<DisplayObject> sprite;
    const Sprite* at = nullptr; // where it lives: fetched ahead of its turn, never read through
};

std::vector<Playing>& playingSprites() {
    static std::vector<Playing> list;
    return list;
}

// A crowd's sprites lie apart in memory: asking for the memory of the one a few
// turns ahead lets its cache misses overlap the work on this one. A prefetch of
// a freed block is harmless; what is used is reached through the weak pointer.
constexpr size_t kFetchAhead = 4;
void fetchAhead(const Sprite* s) {
    const char* p = reinterpret_cast<const char*>(s);
    __builtin_prefetch(p - 16); // the shared block's counts sit before the object
    for (size_t off = 0; off < sizeof(Sprite); off += 64) __builtin_prefetch(p + off);
}
} // namespace

void advanceSprites(double nowMs) {
    // The list is walked from a buffer it is swapped with, not copied: both
    // keep their room from frame to frame. A pass started from a sprite's
    // event (none does so today) walks a buffer of its own.
    static std::vector<Playing> buffer;
    static bool walking = false;
    std::vector<Playing> nested;
    auto& copy = walking ? nested : buffer;
    const bool outer = !walking;
    walking = true;
    auto& list = playingSprites();
    copy.clear();
    copy.swap(list);
    for (size_t i = 0; i < copy.size(); ++i) {
        if (i + kFetchAhead < copy.size()) fetchAhead(copy[i + kFetchAhead].at);
        auto& entry = copy[i];
        auto o = entry.sprite.lock();
        if (!o) continue;
        auto* s = static_cast<Sprite*>(o.get());
        if (o->isRemoved()) {
            s->inClock_ = false;
            continue;
        }
        s->advance(nowMs);
        if (s->isPlaying()) list.push_back(entry);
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
            playingSprites().push_back({self, this});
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
    const int idx = s->frames[frame_ - 1];
    if (!s->sheetPath.empty() && path != s->sheetPath) path = s->sheetPath;
    const auto& sheetFrames = sheet_->frames;
    if (idx >= 0 && idx < static_cast<int>(sheetFrames.size())) {
        hasFrame = true;
        frame = sheetFrames[static_cast<size_t>(idx)];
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
        const char* phase = "next";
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
        if (!onSprite) continue;
        const SpriteEvent event{phase, frame_, s->name};
        onSprite(event);
        s = current(); // a listener may change the sequence
        if (!s || s->name != event.sequence) break;
    }
}

} // namespace platform
