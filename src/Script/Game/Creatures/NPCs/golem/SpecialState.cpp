// The Golem's double in story scenes: the weight of its blows (a trail and a
// strike flash from its effect sheet, the hit sound, a ground crack and
// flying shards) and the broken hand that lies on the ground and fades.
#include <memory>
#include <vector>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::NPCs::golem {

namespace {
using Component::EffectConfig;

constexpr const char* EFFECT_SHEET = "Image.Enemy.golem.effect";

class SpecialState : public GolemState {
public:
    // Readies the state for another run: a fade still pending is cancelled, the effect sheet is
    // loaded if it is not held yet, and used goes back to 0 so that show hands out the pooled
    // sprites from the first again.
    void reset(NPC&) override {
        if (handFade) clock.cancel(handFade);
        if (!sheet) sheet = SpriteDescriptor::load(EFFECT_SHEET);
        used = 0;
    }
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        // Frames count only when they are entered, by a step or by the start of a sequence; an
        // ended event carrying the same frame number must not strike twice.
        if (event.phase != "next" && event.phase != "began") return;
        if (npc.isState("attack") && event.frame == 7) {
            show(npc, "attack-trail", 66, -88, 0, 0.67);
        } else if (npc.isState("attack") && event.frame == 8) {
            npc.world.playSound("bam");
            show(npc, "first-strike", 176, -78, 12, 0.525);
            crackAndShard(npc);
        } else if (npc.isState("die") && event.frame == 2) {
            show(npc, "destroyed-hand", 69, -30, 0, 0.5);
        }
    }
    // The hand's fade belongs to the Golem: it ends with it.
    void remove() override {
        clock.cancelAll();
        handFade.reset();
        for (auto& s : sprites) {
            // The callback holds a bare pointer to this state, so it is cut before the sprite is
            // let go: another holder may keep the sprite alive for longer.
            s->onSprite = nullptr;
            s->removeSelf();
        }
        sprites.clear();
        used = 0;
        sheet.reset();
        DefaultState::remove();
    }

private:
    // Takes the sprite at index used from the pool and makes a new one only when used has reached
    // the pool's size. With one sprite in the pool and used at 1, a second is made and used
    // becomes 2. Without a sheet or the animated group nothing is shown.
    void show(NPC& npc, const std::string& sequence, double x, double y, double rotation, double scale) {
        if (!sheet || !npc.animated) return;
        if (static_cast<size_t>(used) >= sprites.size()) {
            auto s = std::make_shared<platform::Sprite>();
            s->path = "Image/Enemy/golem/effect.png";
            s->standInKind = "effect";
            s->setSheet(sheet->platformSheet(40, 40));
            // The callback gets a bare pointer because the sprite owns the callback: a shared one
            // would make the sprite keep itself alive.
            platform::Sprite* raw = s.get();
            s->onSprite = [this, raw](const platform::SpriteEvent& e) { effectEvent(*raw, e); };
            sprites.push_back(s);
        }
        auto& s = sprites[static_cast<size_t>(used)];
        ++used;
        s->isVisible = true;
        s->alpha = 1;
        // The sprite joins the NPC's own animated group, so x and y are offsets within that group,
        // not places in the field.
        npc.animated->insert(0, s);
        s->x = x;
        s->y = y;
        s->rotation = rotation;
        s->xScale = s->yScale = scale;
        s->setSequence(sequence);
        s->play();
        shown.push_back(sequence);
    }
    void hide(platform::Sprite& s) {
        s.isVisible = false;
        // Full alpha again, since the hand arrives here faded to 0.
        s.alpha = 1;
        --used;
    }
    void effectEvent(platform::Sprite& s, const platform::SpriteEvent& e) {
        if (e.phase != "ended") return;
        if (e.sequence == "attack-trail" || e.sequence == "first-strike") {
            hide(s);
        } else if (e.sequence == "destroyed-hand") {
            platform::Sprite* raw = &s;
            auto target = std::static_pointer_cast<platform::DisplayObject>(s.shared_from_this());
            // The hand outlasts its animation: it is hidden when the tween to alpha 0 is done, not
            // when the sequence ends. The handle is kept so that reset can cancel the fade.
            handFade = clock.tween(target, {{"alpha", 0}}, 1000, 1000, "linear", [this, raw](platform::DisplayObject*) {
                handFade.reset();
                hide(*raw);
            });
        }
    }
    // Puts the crack and the shards on the side he faces, in field coordinates. With a group 140
    // wide at x 300, heading left gives the crack at 350 and the shard at 400; heading the other
    // way gives 250 and 200. Either effect may fail to appear without stopping the other.
    void crackAndShard(NPC& npc) {
        const double s = npc.isHeadingLeft ? 1 : -1;
        // Without a group the width counts as 0 and the crack opens at his own x.
        const double w = npc.group ? npc.group->width() : 0;
        const auto tint = npc.world.isNight() ? platform::Color{0.8, 0.8, 0.9, 1} : platform::Color{1, 1, 1, 1};
        EffectConfig c;
        c.x = npc.getX() + s * w / 2.8;
        c.y = npc.getY();
        if (auto crack = npc.displayEffect("crack", c); crack && crack->group) {
            crack->setColorOverlay(tint.r, tint.g, tint.b, tint.a);
            crack->group->xScale = crack->group->yScale = 0.8;
            npc.world.somethingAdded("center", crack->group);
        }
        // The same config is moved on for the shard, so its place is reckoned from the crack's and
        // the crack must come first.
        c.x += s * 50;
        c.y -= 50;
        if (auto shard = npc.displayEffect("shard", c); shard && shard->group) {
            shard->setColorOverlay(tint.r, tint.g, tint.b, tint.a);
            shard->group->xScale = shard->group->yScale = 1.2;
            Fields::setRelativeY(*shard->group, shard->group->height());
            npc.world.somethingAdded("sorted", shard->group);
        }
    }
    platform::OwnedClock clock;
    platform::TransitionHandle handFade;
    std::shared_ptr<const SpriteDescriptor> sheet;
    // The pool of effect sprites: hidden ones stay here for the next blow, and only remove empties
    // it.
    std::vector<std::shared_ptr<platform::Sprite>> sprites;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::golem
