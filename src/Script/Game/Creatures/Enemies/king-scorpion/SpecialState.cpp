// The king scorpion's tail and eyes are sprites of their own, set to the
// body's sequence and frame and placed by their sheets at every body event.
#include "platform/Log.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/scorpion/DieHop.h"

namespace Script::Game::Creatures::Enemies::king_scorpion {

namespace {
constexpr double COMPANION_SCALE = 0.67;

// One part drawn over the body. The sprite stays null until the first reset(); the sheet gives
// both the frames and the place for each frame.
struct Companion {
    std::shared_ptr<const PlacedSheet> sheet;
    std::string image;
    std::shared_ptr<platform::Sprite> sprite;
};

// The parts play no animation of their own. Each body event sets their sequence, frame and place,
// so they cannot drift from the body. The state has no timers and so nothing to pause.
class SpecialState final : public DefaultState {
public:
    // The order is fixed: index 0 is the tail and 1 the eyes, and probe() names them by the same
    // order.
    SpecialState(std::shared_ptr<const PlacedSheet> tail, std::shared_ptr<const PlacedSheet> eyes) {
        companions_[0] = {std::move(tail), "Image/Enemy/king-scorpion/tail.png", nullptr};
        companions_[1] = {std::move(eyes), "Image/Enemy/king-scorpion/eyes.png", nullptr};
    }
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // Built once, put back on top of the body at every showing, at their own scale.
        for (auto& c : companions_) {
            // The sheet is used unchecked, which holds because makeSpecialState() refuses a
            // missing one. remove() lets the sheets go, so reset() must not be called after it.
            if (!c.sprite) c.sprite = ownSprite(*c.sheet->descriptor, c.image);
            c.sprite->xScale = c.sprite->yScale = COMPANION_SCALE;
            // Inserted again even when the sprite is old, tail first and eyes second, so their
            // order over the body comes out the same each time.
            if (enemy.animated) enemy.animated->insert(c.sprite);
        }
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        scorpion::dieHop(enemy, event);
        for (auto& c : companions_) {
            if (!c.sprite) continue;
            // The sequence comes first because the frame number counts within it. It is set only
            // when it differs, so an event within the same sequence just moves the frame on.
            if (c.sprite->sequence() != event.sequence) c.sprite->setSequence(event.sequence);
            c.sprite->setFrame(event.frame);
            // Without a position for this frame the part still changes its picture but keeps its
            // last place and rotation.
            if (auto p = c.sheet->getPosition(event.sequence, event.frame)) {
                c.sprite->x = p->x;
                c.sprite->y = p->y;
                c.sprite->rotation = p->rotation;
            }
        }
    }
    // The sprites are taken down before the base class clears up, and the null pointers left
    // behind make a later spriteEvent() skip both parts.
    void remove() override {
        for (auto& c : companions_) {
            if (c.sprite) c.sprite->removeSelf();
            c.sprite.reset();
            c.sheet.reset();
        }
        DefaultState::remove();
    }
    // A part whose sprite is not built yet is left out, so before the first reset() the result is
    // an empty object.
    nlohmann::json probe(const Enemy&) const override {
        nlohmann::json out = nlohmann::json::object();
        const char* names[] = {"tail", "eyes"};
        for (size_t i = 0; i < 2; ++i)
            if (const auto& s = companions_[i].sprite)
                out[names[i]] = {{"sequence", s->sequence()}, {"frame", s->frameIndex()}, {"x", s->x}, {"y", s->y},
                                 {"rotation", s->rotation}};
        return out;
    }

private:
    Companion companions_[2];
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    auto tail = PlacedSheet::load("Image.Enemy.king-scorpion.tail", kind);
    auto eyes = PlacedSheet::load("Image.Enemy.king-scorpion.eyes", kind);
    // Both sheets or nothing: if either is missing the caller gets a null state, since the class
    // relies on having the two.
    if (!tail || !eyes) return nullptr;
    return std::make_unique<SpecialState>(std::move(tail), std::move(eyes));
}

} // namespace Script::Game::Creatures::Enemies::king_scorpion
