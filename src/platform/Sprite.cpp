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

SpriteSheet::SpriteSheet(std::vector<Frame> f, std::vector<SpriteSequence> s) : frames(std::move(f)), sequences(std::move(s)) {
    sequenceIds.reserve(sequences.size());
    for (const auto& q : sequences) sequenceIds.push_back(nameId(q.name));
}

Sprite::Sprite() : sheet_(emptySheet()) {}

void Sprite::setSheet(SpriteSheetPtr sheet) {
    sheet_ = sheet ? std::move(sheet) : emptySheet();
    // A shorter sequence under the same index never leaves the entry past its end.
    if (auto* s = current(); s && frame_ > static_cast<int>(s->frames.size()))
        frame_ = std::max(1, static_cast<int>(s->frames.size()));
    seqId_ = current() ? sheet_->sequenceIds[static_cast<size_t>(seq_)] : names::none;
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
            seqId_ = sheet_->sequenceIds[i];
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
    Sprite* at = nullptr; // where it lives: valid while `sprite` has not expired
};

std::vector<Playing>& playingSprites() {
    static std::vector<Playing> list;
    return list;
}

// A crowd's sprites lie apart in memory: asking for the memory of the one a few
// turns ahead lets its cache misses overlap the work on this one. Only what the
// clock reads of each is asked: the shared block's counts and the object's head,
// and the sprite's clock fields. A prefetch of a freed block is harmless.
constexpr size_t kFetchAhead = 4;
void fetchAhead(const Playing& e) {
    const char* p = reinterpret_cast<const char*>(e.at);
    __builtin_prefetch(p - 16);
    __builtin_prefetch(p + 48);
    const char* clock = p + sizeof(Image);
    __builtin_prefetch(clock);
    __builtin_prefetch(clock + 56);
}
} // namespace

// Inline in the walk: a crowd's sprites step their clocks every frame.
inline bool Sprite::stepClock(double nowMs) {
    double dt = nowMs - lastMs_;
    lastMs_ = nowMs;
    auto* s = current();
    if (!playing_ || !s || s->frames.empty() || dt <= 0) return false;
    const int n = static_cast<int>(s->frames.size());
    const double per = std::max(s->time / n, 0.001);
    accum_ += dt * timeScale;
    return accum_ >= per;
}

void advanceSprites(double nowMs) {
    // The list is walked from a buffer it is swapped with, not copied: both
    // keep their room from frame to frame, and an entry moves from one to the
    // other without touching its counts. A pass started from a sprite's event
    // (none does so today) walks a buffer of its own.
    static std::vector<Playing> buffer;
    static bool walking = false;
    std::vector<Playing> nested;
    auto& copy = walking ? nested : buffer;
    const bool outer = !walking;
    walking = true;
    auto& list = playingSprites();
    copy.clear();
    copy.swap(list);
    const size_t n = copy.size(); // play() adds to `list`, never to this buffer
    for (size_t i = 0; i < n; ++i) {
        if (i + kFetchAhead < n) fetchAhead(copy[i + kFetchAhead]);
        auto& entry = copy[i];
        if (entry.sprite.expired()) continue;
        Sprite* s = entry.at;
        if (s->isRemoved()) {
            s->inClock_ = false;
            continue;
        }
        // Held only while its listeners may run: one may drop the last handle.
        std::shared_ptr<DisplayObject> keep;
        if (s->stepClock(nowMs)) {
            keep = entry.sprite.lock();
            s->passEntries();
        }
        if (s->isPlaying()) list.push_back(std::move(entry));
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
            if (onSprite) {
                const SpriteSheetPtr named = sheet_; // as in passEntries
                onSprite({"began", frame_, current()->name});
            }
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
    if (stepClock(nowMs)) passEntries();
}

void Sprite::passEntries() {
    // The events name their sequence in the sheet: a listener that gives the
    // sprite another sheet must not free this one while its event is read.
    const SpriteSheetPtr named = onSprite ? sheet_ : nullptr;
    auto* s = current();
    const int n = static_cast<int>(s->frames.size());
    const double per = std::max(s->time / n, 0.001);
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
