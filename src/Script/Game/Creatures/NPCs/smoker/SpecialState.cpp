// The cigar smoker: he idles, now and then plays an alternate idle or draws
// on the cigar and blows three puffs, and a smoke overlay follows every pose
// frame by frame.
#include <array>
#include <memory>

#include "platform/DataModules.h"
#include "platform/OwnedClock.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::NPCs::smoker {

namespace {
using Component::DisplayEffect;
using Component::EffectConfig;
using json = nlohmann::ordered_json;

constexpr const char* SMOKE_SHEET = "Image.NPC.smoker.smoke";
// The frames of "puff" at which smoke leaves his mouth. The index here is also the slot in the
// puffs array, so both must keep the same length.
constexpr std::array<int, 3> PUFF_FRAMES{2, 5, 8};

class SpecialState : public SmokerState {
public:
    void reset(NPC& npc) override {
        // The overlay is built on the first reset only, while the insertion further down runs on
        // each one.
        if (!smoke) {
            smokeSheet = SpriteDescriptor::load(SMOKE_SHEET);
            if (auto src = platform::data().get(SMOKE_SHEET); src && src->contains("position")) positions = (*src)["position"];
            smoke = std::make_shared<platform::Sprite>();
            smoke->path = "Image/NPC/smoker/smoke.png";
            smoke->standInKind = "effect";
            smoke->setSheet(smokeSheet->platformSheet(24, 24));
            smoke->setSequence("idle");
        }
        if (npc.shadow) npc.shadow->blendMode = platform::BlendMode::Normal;
        if (npc.animated && npc.sprite) {
            // The overlay goes directly above his sprite: with the sprite at index 1 it is
            // inserted at 2. A negative index means the sprite was not found, and the overlay then
            // goes to the end.
            const int at = npc.animated->indexOf(npc.sprite.get());
            npc.animated->insert(static_cast<size_t>(at < 0 ? npc.animated->numChildren() : at + 1), smoke);
        }
    }
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        const std::string seq = npc.getState();
        const int frame = event.frame;
        if (seq == "idle" && event.phase == "loop") {
            // A draw of 1 plays the alternate idle and 2 starts the smoking; other draws let the
            // idle loop go on.
            const long draw = platform::rng().random(1, 5);
            if (draw == 1) play(npc, "idle-alternate");
            else if (draw == 2) play(npc, "huff");
        } else if (seq == "huff" && event.phase == "ended") {
            // The smoking runs as a chain, each link started by the end of the one before: huff,
            // puff, pre-idle, idle. The alternate idle joins it at pre-idle.
            play(npc, "puff");
        } else if (seq == "puff") {
            for (size_t i = 0; i < PUFF_FRAMES.size(); ++i)
                if (frame == PUFF_FRAMES[i] && event.phase == "next") puff(npc, i);
            if (event.phase == "ended") play(npc, "pre-idle");
        } else if ((seq == "pre-idle" || seq == "idle-alternate") && event.phase == "ended") {
            play(npc, seq == "pre-idle" ? "idle" : "pre-idle");
        }
        // The frame number belongs to the sequence that raised the event, not to one that play()
        // has just started, so the event's own name is preferred.
        placeSmoke(event.sequence.empty() ? seq : event.sequence, frame);
    }
    void pause() override { clock.pause(); }
    void resume() override { clock.resume(); }
    void remove() override {
        // The tweens' end callback clears the puffs through this state, so they are cancelled
        // first.
        clock.cancelAll();
        for (auto& p : puffs) p.reset();
        if (smoke) smoke->removeSelf();
        smoke.reset();
        smokeSheet.reset();
        DefaultState::remove();
    }

private:
    static void play(NPC& npc, const std::string& seq) {
        npc.setState(seq);
        if (npc.sprite) npc.sprite->play();
    }
    void placeSmoke(const std::string& seq, int frame) {
        if (!smoke) return;
        smoke->setSequence(seq);
        smoke->setFrame(frame);
        const std::string f = std::to_string(frame);
        // JSON keys are text, hence the converted frame number. A frame with no record leaves the
        // smoke where the last one put it, while a record lacking a field gets 0 for x or y and 1
        // for alpha.
        if (positions.is_object() && positions.contains(seq) && positions[seq].contains(f)) {
            const json& p = positions[seq][f];
            smoke->x = p.value("x", 0.0);
            smoke->y = p.value("y", 0.0);
            smoke->alpha = p.value("alpha", 1.0);
        }
        smokeSequence = seq;
        smokeFrame = frame;
    }
    void puff(NPC& npc, size_t i) {
        EffectConfig c;
        c.x = 8;
        c.y = -15;
        c.sequence = "puff";
        puffs[i] = npc.displayEffect("cigar-smoke", c);
        ++puffCount;
        if (!puffs[i] || !puffs[i]->group) return;
        // The puffs start in order and drift for 1200 ms each, so when the third one ends (i is 2,
        // and 2 + 1 equals 3) the earlier two are over and all can be released.
        const bool last = i + 1 == puffs.size();
        clock.tween(puffs[i]->group, {{"x", 20}, {"y", -5}, {"alpha", 0}}, 1200, 0, "outInQuad", [this, last](platform::DisplayObject*) {
            if (last)
                for (auto& p : puffs) p.reset();
        });
    }
    platform::OwnedClock clock;
    std::shared_ptr<platform::Sprite> smoke;
    std::shared_ptr<const SpriteDescriptor> smokeSheet;
    // Offsets by sequence and then by frame; it stays null when the sheet's module has no
    // "position".
    json positions;
    std::array<std::shared_ptr<DisplayEffect>, 3> puffs;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::smoker
