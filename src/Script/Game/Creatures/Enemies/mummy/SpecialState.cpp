// The tomb's stone mummies stand as statues until someone comes within their
// wake box, then fight as any enemy with their own blow; after every story
// scene or summon they are statues again.
#include <cmath>

#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::mummy {

namespace {
class SpecialState final : public DefaultState {
public:
    SpecialState(std::string blow, double boxX, double boxY) : blow_(std::move(blow)), boxX_(boxX), boxY_(boxY) {
        initial = "stone";
    }
    Machine::Options options() override {
        auto o = DefaultState::options();
        o.events.push_back({"targetclose", {"stone"}, "idle"});
        o.callbacks["onleavestone"] = [](const Machine::Transition& t) {
            if (t.creature) t.creature->setState("idle");
            return true;
        };
        o.frames["stone"] = [](Enemy*, const platform::FrameEvent&) {}; // a statue neither moves nor turns
        o.conditions["targetclose"] = [](Enemy* e) { return e && of<SpecialState>(*e).targetclose(*e); };
        return o;
    }
    bool targetclose(Enemy& enemy) {
        if (enemy.section != enemy.world.battle().section()) return false;
        auto near = [&](Creature* c) {
            return c && std::abs(c->getX() - enemy.getX()) <= boxX_ && std::abs(c->getY() - enemy.getY()) <= boxY_ &&
                   !c->isDead() && !(c->status && c->status->cantBeAttacked());
        };
        for (auto* a : enemy.world.battle().allies())
            if (near(a)) return true;
        return near(enemy.world.player());
    }
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        enemy.attack(blow_);
        enemy.waitToAttack();
    }

private:
    std::string blow_;
    double boxX_, boxY_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    const bool axe = kind == "mummy-axe" || kind == "mummy-axeshield";
    const std::string blow = axe ? "axe" : "attack";
    // The plain sword mummy wakes in a fixed box; the others read theirs from their stats.
    if (kind == "mummy-sword") return std::make_unique<SpecialState>(blow, 200, 200);
    const std::string module = "Image.Enemy." + kind + ".stats";
    auto stats = platform::data().get(module);
    const nlohmann::ordered_json none;
    const auto box = platform::JsonReader(stats ? *stats : none, module)["otherStats"]["stoneRadius"];
    if (!box["x"].isNumber() || !box["y"].isNumber()) {
        platform::log().once(platform::LogLevel::Warning, "stone-radius:" + kind,
                             "Enemy kind \"" + kind + "\": its stats have no stoneRadius {x, y}; it fights with the default behaviour");
        return nullptr;
    }
    return std::make_unique<SpecialState>(blow, box["x"].number(200, 0), box["y"].number(200, 0));
}

} // namespace Script::Game::Creatures::Enemies::mummy
