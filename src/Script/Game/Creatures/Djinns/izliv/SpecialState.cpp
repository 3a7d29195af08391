// izliv steps back, gives the hero a thirst for blood, and leaves in a
// flight of 64 bats; the first bat flying straight ahead ends the summon.
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns::izliv {

namespace {
long r(long a, long b) { return platform::rng().random(a, b); }

// Runs the summon as a chain of sprite sequences. The end of "attack-hold" hides the sprite and
// starts "attack-jump", whose end shows it again and starts "attack-loop". That loop's beginning
// sets the hero's status and a 1000 ms timer for "attack-end", which releases the bats. The
// callback of the first bat's tween then calls end().
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;

    void reset() override { bats = 0; }

    void spriteEvent(const platform::SpriteEvent& e) override {
        if (e.sequence == "attack-hold" && e.phase == "ended") {
            if (djinn.sprite) djinn.sprite->isVisible = false;
            djinn.setState("attack-jump");
            // With the sprite hidden, this effect slides to x -80 in its place; the buff effect
            // and the bats later use offsets around the same point, 80 across and 60 up.
            if (auto back = effectOn("izliv-bat", "backstep", 0, -60, 0.5)) tween(back->group, to({{"x", -80}}, 375));
        } else if (e.sequence == "attack-jump" && e.phase == "ended") {
            if (djinn.sprite) djinn.sprite->isVisible = true;
            djinn.group->relativeY = -1000; // behind every other sorted object
            djinn.setState("attack-loop");
        } else if (e.sequence == "attack-loop" && e.phase == "began") {
            effectInField("izliv-bat", "buff", djinn.getX() - h() * 80, djinn.getY() - 60, "sorted", 0.5, 0.5);
            if (Creature* hero = player()) hero->setStatus("bloodthirsted", {{"duration", skillNumber(2, 11000)}});
            after(1000, [this] { djinn.setState("attack-end"); });
        } else if (e.sequence == "attack-end") {
            if (e.phase == "began") showBat();
            else if (e.phase == "ended" && djinn.sprite) djinn.sprite->isVisible = false;
        }
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["bats"] = bats;
        return j;
    }

    int bats = 0;

private:
    void showBat() {
        for (int i = 1; i <= 64; ++i) {
            // The first bat is fixed to kind 1, so f is 1 and its flight is level; the others draw
            // their kind.
            const int kind = i == 1 ? 1 : static_cast<int>(r(1, 4));
            double dx = 0, dy = 0;
            switch (kind) {
            // The offsets scatter the bats around (-80, -60). Kind 1 starts at x -80 to -50 and y
            // -65 to -55, kind 3 at x -110 to -80 with the same heights.
            case 1: dx = static_cast<double>(r(0, 30) - 80), dy = -static_cast<double>(r(55, 65)); break;
            case 2: dx = -static_cast<double>(r(55, 65)), dy = static_cast<double>(r(-10, 20) - 60); break;
            case 3: dx = -static_cast<double>(r(0, 30)) - 80, dy = -static_cast<double>(r(55, 65)); break;
            default: dx = -static_cast<double>(r(55, 65)), dy = static_cast<double>(r(-20, 10) - 60); break;
            }
            // Kind 3 is the one whose x distance is negative over its whole range, so its picture
            // is mirrored.
            const double f = kind == 3 ? -1 : 1;
            auto bat = effectInField("izliv-bat", kind % 2 ? "bat-1" : "bat-2", djinn.getX() + h() * dx,
                                     djinn.getY() + dy, "upper", h() * f * 0.5, 0.5);
            if (!bat) continue;
            ++bats;
            auto g = bat->group;
            if (i == 1) {
                // The y stays as it is and the flight takes 500 ms. The other bats need 1000 to
                // 2000 ms, so they are still in the air when this callback shows the sprite,
                // undoes the -1000 and ends the summon.
                tween(g, to({{"x", g->x + h() * 568}}, 500, 0, "linear", [this] {
                          if (djinn.sprite) djinn.sprite->isVisible = true;
                          djinn.group->relativeY = 0;
                          end();
                      }));
                continue;
            }
            // Indexed by kind, with the lower and upper bound of the distance flown. Kinds start
            // at 1, so row 0 just fills the gap. Kind 2, for example, drifts -568 to 568 in x
            // while it climbs 360 to 400.
            static constexpr long X[5][2] = {{0, 0}, {568, 600}, {-568, 568}, {-600, -568}, {-568, 568}};
            static constexpr long Y[5][2] = {{0, 0}, {-360, 360}, {-400, -360}, {-360, 360}, {360, 400}};
            tween(g, to({{"x", g->x + h() * static_cast<double>(r(X[kind][0], X[kind][1]))},
                         {"y", g->y + static_cast<double>(r(Y[kind][0], Y[kind][1]))}},
                        static_cast<double>(r(1000, 2000))));
        }
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::izliv
