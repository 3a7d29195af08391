#include "Script/Game/Creatures/Component/DisplayEffect.h"

#include <algorithm>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"

namespace Script::Game::Creatures::Component {

namespace {

struct Pools {
    std::map<std::string, std::deque<std::shared_ptr<DisplayEffect>>> parked;
    std::vector<std::weak_ptr<DisplayEffect>> made; // every effect since the last removeAll
};
Pools& pools() {
    static Pools p;
    return p;
}

std::string moduleOf(const std::string& effectName) {
    std::string dotted = effectName;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    return "Image.DisplayEffect." + dotted + ".sprite";
}

} // namespace

std::optional<double> EffectAtlas::getDelay(const std::string& sequence) const {
    auto it = delay.find(sequence);
    if (it == delay.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<const EffectAtlas> EffectAtlas::load(const std::string& effectName) {
    static platform::DataCache<std::shared_ptr<const EffectAtlas>> built;
    auto& cache = built.entries();
    auto module = moduleOf(effectName);
    if (auto it = cache.find(module); it != cache.end()) return it->second;
    auto a = std::make_shared<EffectAtlas>();
    // Effects without art are common (every map preloads its set): a stand-in, said once, quietly.
    if (!platform::data().exists(module)) {
        platform::log().info("Display effect " + effectName + " has no sprite descriptor (" + module + "); drawn as a stand-in");
        cache[module] = a;
        return a;
    }
    a->sprite = SpriteDescriptor::load(module);
    a->standIn = !a->sprite || a->sprite->missing || a->sprite->getSequenceData().empty();
    if (a->sprite && a->sprite->source) {
        const auto& src = *a->sprite->source;
        auto d = src.find("delay");
        if (d != src.end() && d->is_object()) {
            for (auto& [seq, ms] : d->items())
                if (ms.is_number()) a->delay[seq] = ms.get<double>();
        } else if (effectName.rfind("slash/", 0) == 0) {
            // A slash has no delay table: it goes when its one pass would end.
            for (const auto& seq : a->sprite->getSequenceData()) a->delay.emplace(seq.name, seq.time);
        }
        a->notFlipped = src.value("notFlipped", false);
    }
    cache[module] = a;
    return a;
}

DisplayEffect::DisplayEffect(const std::string& effectName) : name(effectName) {
    sheet = EffectAtlas::load(effectName);
    group = std::make_shared<PooledGroup>("effect");
    group->name = effectName;
    sprite = std::make_shared<platform::Sprite>();
    sprite->path = "Image/DisplayEffect/" + effectName + "/sprite.png";
    sprite->standInKind = "effect";
    sprite->label = effectName;
    const auto* desc = sheet->sprite.get();
    if (desc && !desc->missing && !desc->getSequenceData().empty()) {
        sprite->setSheet(desc->platformSheet(64, 64));
        // The map's preloaded effects are made while it loads: their pictures are read then too.
        platform::readyPicture(sprite->path);
    } else {
        // No atlas: one stand-in frame under the effect's own name, shown once.
        sprite->setSheet({platform::Frame{0, 0, 64, 64}},
                         {platform::SpriteSequence{effectName, {0}, 300, 1, "forward", ""}});
    }
    if (!sprite->sequences().empty()) sprite->setSequence(sprite->sequences().front().name);
    group->insert(sprite);
}

DisplayEffect::~DisplayEffect() { cancelTimer(); }

std::shared_ptr<DisplayEffect> DisplayEffect::get(const std::string& effectName) {
    auto& p = pools();
    auto& list = p.parked[effectName];
    if (list.empty()) {
        auto made = std::make_shared<DisplayEffect>(effectName);
        made->group->isVisible = false;
        made->parked_ = true;
        p.made.push_back(made);
        list.push_back(made);
    }
    auto e = list.front();
    list.pop_front();
    e->parked_ = false;
    return e;
}

size_t DisplayEffect::parkedCount(const std::string& effectName) {
    auto it = pools().parked.find(effectName);
    return it == pools().parked.end() ? 0 : it->second.size();
}

bool DisplayEffect::hasPool(const std::string& effectName) { return pools().parked.count(effectName) > 0; }

void DisplayEffect::removeAll() {
    auto& p = pools();
    auto made = std::move(p.made);
    p.made.clear();
    auto parked = std::move(p.parked);
    p.parked.clear();
    for (auto& [n, list] : parked)
        for (auto& e : list) {
            e->group->willRemoved = true;
            e->remove();
        }
    // Effects still held are released as well, so nothing outlives the map.
    for (auto& w : made)
        if (auto e = w.lock()) e->remove();
}

void DisplayEffect::cancelTimer() {
    if (timer) platform::timers().cancel(timer);
    timer.reset();
}

void DisplayEffect::show(Release release, const EffectConfig& config, std::weak_ptr<void> owner) {
    if (removed_) return;
    release_ = std::move(release);
    owner_ = owner;
    hasOwner_ = owner.lock() != nullptr;
    group->x = config.x;
    group->y = config.y;
    group->relativeY = config.relativeY;
    group->alpha = config.alpha;
    group->xScale = config.xScale;
    group->yScale = config.yScale;
    group->rotation = config.rotation;
    group->isVisible = true;
    listener = config.listener;
    releaseAtEnd_ = false;

    std::string seq = config.sequence.value_or(name);
    if (!sprite->setSequence(seq)) {
        platform::log().once(platform::LogLevel::Warning, "effect-seq:" + name + ":" + seq,
                             "Display effect " + name + " has no sequence " + seq);
        if (!sprite->sequences().empty()) sprite->setSequence(sprite->sequences().front().name);
    }
    if (config.frame > 1) sprite->setFrame(config.frame);
    sprite->blendMode = config.blendMode;

    std::weak_ptr<DisplayEffect> self = weak_from_this();
    auto delay = config.delay ? config.delay : sheet->getDelay(seq);
    if (delay && !timer) {
        delaySentinel_ = config.sentinel;
        // Tied to the effect, the timer never fires once it is gone: the callback
        // holds no more than this, off the heap (every hit's spark has one).
        timer = platform::timers().performWithDelay(
            *delay,
            [this](const platform::TimerEvent&) {
                auto me = shared_from_this();
                timer.reset();
                auto sentinel = std::move(delaySentinel_);
                delaySentinel_ = nullptr;
                bool holderAlive = !hasOwner_ || !owner_.expired();
                releaseNow();
                if (sentinel && holderAlive) sentinel();
            },
            1, self);
    }
    // A stand-in plays its one pass and goes, as a hit's flash would; it never stays on screen.
    releaseAtEnd_ = config.check || (sheet->standIn && !delay);
    if (!sprite->onSprite.target<SpriteRelay>()) sprite->onSprite = SpriteRelay{self};
    sprite->play();
}

void DisplayEffect::SpriteRelay::operator()(const platform::SpriteEvent& ev) const {
    auto me = self.lock();
    if (!me) return;
    // What was asked before the user's listener ran holds, whatever it changes.
    const bool releaseAtEnd = me->releaseAtEnd_;
    if (me->listener) {
        auto user = me->listener; // it may release the effect, and with it itself
        user(ev);
    }
    if (releaseAtEnd && ev.phase == "ended") me->releaseNow();
}

void DisplayEffect::releaseNow() {
    auto keep = shared_from_this();
    if (parked_ || removed_) return;
    bool holderAlive = !hasOwner_ || !owner_.expired();
    if (release_ && holderAlive) release_(*this);
    // A holder that does not give it back (or is gone): park it anyway.
    if (!parked_) dispose();
}

void DisplayEffect::dispose() {
    if (parked_ || removed_) return; // given back twice: listed once
    sprite->pause();
    cancelTimer();
    listener = nullptr;
    releaseAtEnd_ = false;
    release_ = nullptr;
    group->isVisible = false;
    parked_ = true;
    auto& p = pools();
    if (auto it = p.parked.find(name); it != p.parked.end()) it->second.push_back(shared_from_this());
}

void DisplayEffect::remove() {
    if (removed_) return;
    removed_ = true;
    cancelTimer();
    listener = nullptr;
    releaseAtEnd_ = false;
    release_ = nullptr;
    if (sprite) {
        sprite->onSprite = nullptr;
        sprite->pause();
        sprite->removeSelf();
    }
    if (group) group->removeSelf();
    parked_ = true;
}

void DisplayEffect::setState(const std::string& sequence) {
    if (removed_ || !sprite->setSequence(sequence)) return;
    sprite->play();
}

void DisplayEffect::setColorOverlay(double r, double g, double b, double a) { sprite->fill = {r, g, b, a}; }

void DisplayEffect::pause() {
    if (removed_) return;
    sprite->pause();
    if (timer) platform::timers().pause(timer);
}

void DisplayEffect::resume() {
    if (removed_ || parked_) return;
    sprite->play();
    if (timer) platform::timers().resume(timer);
}

} // namespace Script::Game::Creatures::Component
