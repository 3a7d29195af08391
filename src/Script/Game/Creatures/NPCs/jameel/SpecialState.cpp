// Jameel in story scenes: lying dead for "Jameel-die", the burst and the djinn
// that rises behind him in "djinn" (faded out once he leaves it), and the
// effect of his collapse. He is always drawn at the common NPC scale.
#include <memory>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::NPCs::jameel {

namespace {
using Component::EffectConfig;

constexpr const char* DJINN_SHEET = "Image.NPC.jameel.djinn";
constexpr double SCALE = 0.67;

class SpecialState : public JameelState {
public:
    void spriteEvent(NPC& npc, const platform::SpriteEvent& event) override {
        if (npc.alias == "Jameel-die" && npc.isState("idle")) {
            npc.setState("dying-laydown");
            if (npc.sprite) npc.sprite->play();
        } else if (npc.isState("djinn") && !djinn) {
            show(npc, "alzirr-soul", -15, -40, 1);
            raiseDjinn(npc);
        } else if (djinn && !npc.isState("djinn")) {
            // The first event out of "djinn" starts the fade; later ones leave it be.
            if (!fadeStarted) {
                fadeStarted = true;
                fade = clock.tween(djinn, {{"alpha", 0}}, 1000, 0, "outQuad",
                                   [this](platform::DisplayObject*) { fade.reset(); });
            }
        } else if (npc.isState("dying-fall") && event.frame == 2 && event.phase == "next") {
            show(npc, "jameel-event", 25, 5, 0.5);
        }
        if (npc.sprite) npc.sprite->xScale = npc.sprite->yScale = SCALE;
    }
    void pause() override { clock.pause(); }
    void resume() override { clock.resume(); }
    // The fade belongs to Jameel: it ends with him.
    void remove() override {
        clock.cancelAll();
        fade.reset();
        if (djinn) djinn->removeSelf();
        djinn.reset();
        DefaultState::remove();
    }
    bool fading() const override { return static_cast<bool>(fade); }

private:
    void show(NPC& npc, const std::string& effect, double x, double y, double scale) {
        EffectConfig c;
        c.x = x;
        c.y = y;
        c.xScale = c.yScale = scale;
        npc.displayEffect(effect, c);
        shown.push_back(effect);
    }
    void raiseDjinn(NPC& npc) {
        auto sheet = SpriteDescriptor::load(DJINN_SHEET);
        djinn = std::make_shared<platform::Sprite>();
        djinn->path = "Image/NPC/jameel/djinn.png";
        djinn->standInKind = "djinn";
        djinn->setSheet(sheet->platformSheet(60, 90));
        djinn->xScale = djinn->yScale = SCALE;
        djinn->x = -30;
        djinn->y = -60;
        if (npc.animated) npc.animated->insert(0, djinn);
        djinn->setSequence("idle");
        djinn->play();
        djinnSprite = djinn.get();
    }
    platform::OwnedClock clock;
    platform::TransitionHandle fade;
    std::shared_ptr<platform::Sprite> djinn;
    bool fadeStarted = false;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState() { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::NPCs::jameel
