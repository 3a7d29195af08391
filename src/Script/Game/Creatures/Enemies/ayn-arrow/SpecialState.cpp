// The great arrow the ayn leaves in the ground: it stands still, and when it
// is destroyed the ayn that launched it loses a fifth of its hit points and more.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/ayn-arrow/Parent.h"
#include "platform/Physics.h"

namespace Script::Game::Creatures::Enemies::ayn_arrow {

namespace {
constexpr double PARENT_SHARE = 0.21;

class SpecialState final : public DefaultState {
public:
    // No events: it stays where it stuck.
    Machine::Options options() override {
        auto o = DefaultState::options();
        o.events.clear();
        return o;
    }
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        if (enemy.sprite) enemy.sprite->rotation = 45;
        for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
            if (*b) (*b)->setActive(false);
    }
    void ondie(Enemy&) override {
        // By id: an ayn that is gone is never found again.
        auto* parent = dynamic_cast<Enemy*>(Creature::byId(parentId));
        parentId = 0;
        if (!parent || parent->isDying()) return;
        HitConfig light;
        light.light = true;
        parent->getHit(PARENT_SHARE * parent->stats->getFullHP(), nullptr, &light);
    }
    void remove() override {
        parentId = 0;
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override { return {{"parent", parentId}}; }

    int parentId = 0;
};
} // namespace

bool setParent(Enemy& target, const Enemy& ayn) {
    auto* s = dynamic_cast<SpecialState*>(target.states.get());
    if (s) s->parentId = ayn.id;
    return s != nullptr;
}

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::ayn_arrow
