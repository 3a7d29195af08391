// The kinds whose alias names a pose: when such an NPC shows "idle" (placed,
// done talking, or set so by a scene) it takes its pose at the next event.
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs::aliaspose {

namespace {
// A rule: the alias equals (or, with `contains`, holds) `word`; the pose to play.
// An empty pose plays the sequence named by the alias itself.
struct Rule {
    std::string word, pose;
    bool contains = false;
};

class SpecialState : public DefaultState {
public:
    explicit SpecialState(std::vector<Rule> rules) : rules_(std::move(rules)) {}
    void spriteEvent(NPC& npc, const platform::SpriteEvent&) override {
        if (!npc.isState("idle")) return;
        for (const auto& r : rules_) {
            const bool hit = r.contains ? npc.alias.find(r.word) != std::string::npos : npc.alias == r.word;
            if (!hit) continue;
            const std::string pose = r.pose.empty() ? npc.alias : r.pose;
            if (npc.sheet && npc.sheet->hasSequence(pose)) {
                npc.setState(pose);
                if (npc.sprite) npc.sprite->play();
            }
            return;
        }
    }

private:
    std::vector<Rule> rules_;
};

template <class... R>
std::unique_ptr<DefaultState> make(R... rules) {
    return std::make_unique<SpecialState>(std::vector<Rule>{rules...});
}
} // namespace

std::unique_ptr<DefaultState> kid5() { return make(Rule{"child-event10", "sob"}); }
std::unique_ptr<DefaultState> kid6() {
    return make(Rule{"Cry-Kid", "cry"}, Rule{"child-event9", "sob"}, Rule{"side-quest-33-1", "sob"});
}
std::unique_ptr<DefaultState> kid7() { return make(Rule{"Cry-Kid", "cry"}, Rule{"child-event8", "sob"}); }
std::unique_ptr<DefaultState> soldierStand() {
    return make(Rule{"swordman", "swordman", true}, Rule{"rider", "rider", true}, Rule{"archer", "archer", true});
}
std::unique_ptr<DefaultState> soldierCorpse() { return make(Rule{"corpse", "", true}); }

} // namespace Script::Game::Creatures::NPCs::aliaspose
