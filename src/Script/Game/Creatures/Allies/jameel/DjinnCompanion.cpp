/*
 * Builds and drives the small group of sprites that appears beside jameel for a djinn move. A pose
 * name picks a row of a table; showing it places the group, starts the sprites, plays or schedules
 * the sound and fades the group in. When the djinn's own sequence ends, the group fades out and
 * the owner is told through a callback. One owned clock carries the fade and the delayed sound, so
 * pausing or cancelling it covers both.
 */
#include "Script/Game/Creatures/Allies/jameel/DjinnCompanion.h"

#include "platform/PicturesAhead.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"

namespace Script::Game::Creatures::Allies::jameel {

namespace {
// The effect's place is relative to the group: for "atk1" the group stands at -50, -30 and the
// effect at 60, -10 inside it, which puts it at 10, -40 in the parent.
struct Pose {
    const char* name;
    platform::Point group, fx;
    const char* djinn;
    const char* fxSequence; // none for the blessing
    const char* sound;
};
constexpr Pose POSES[] = {
    {"atk1", {-50, -30}, {60, -10}, "atk1", "fx-atk1", "alziir-punch"},
    {"atk2", {0, -60}, {0, 0}, "atk2", "fx-atk2", "alziir-area"},
    {"buff", {-60, -60}, {0, 0}, "buff", nullptr, "alziir-buff"},
};
constexpr platform::Point BUFF_AT[4] = {{-15, -20}, {35, -30}, {40, -10}, {80, -20}};
// Blessings 1 to 4 play these effect sequences.
constexpr const char* BUFF_SEQUENCE[4] = {"fx-buff3", "fx-buff4", "fx-buff1", "fx-buff2"};

// Null for a name that is not in the table; show then returns false and changes nothing.
const Pose* poseOf(const std::string& name) {
    for (const auto& p : POSES)
        if (name == p.name) return &p;
    return nullptr;
}
} // namespace

DjinnCompanion::DjinnCompanion(Fields::World& world) : world_(world) {
    group = platform::newGroup();
    group->name = "jameel-djinn";
    auto djinnSheet = HUDParts::UIAtlas::load(DJINN_MODULE, DJINN_IMAGE);
    auto fxSheet = HUDParts::UIAtlas::load(FX_MODULE, FX_IMAGE);
    // Made with jameel, shown at his first djinn move: read now, not on that frame.
    platform::readyPicture(DJINN_IMAGE);
    platform::readyPicture(FX_IMAGE);
    // Bottom to top: blessing 2, the djinn, blessing 1, the strike effect, blessings 3 and 4.
    buffs[1] = fxSheet->newSprite(group.get(), BUFF_SEQUENCE[1]);
    djinn = djinnSheet->newSprite(group.get(), "atk1");
    buffs[0] = fxSheet->newSprite(group.get(), BUFF_SEQUENCE[0]);
    fx = fxSheet->newSprite(group.get(), "fx-atk1");
    buffs[2] = fxSheet->newSprite(group.get(), BUFF_SEQUENCE[2]);
    buffs[3] = fxSheet->newSprite(group.get(), BUFF_SEQUENCE[3]);
    djinn->xScale = djinn->yScale = DJINN_SCALE;
    // The fade out is started before the owner is told, so isShowing is already false when the
    // callback runs.
    djinn->onSprite = [this](const platform::SpriteEvent& e) {
        if (e.phase != "ended") return;
        setVisible(false, "", true);
        if (onDjinnEnd) onDjinnEnd();
    };
    setVisible(false);
}

DjinnCompanion::~DjinnCompanion() {
    // The tween and the sound timer call back into this object, as does the djinn's listener, so
    // all are cut off before the members go.
    clock_.cancelAll();
    if (djinn) djinn->onSprite = nullptr;
    for (auto* s : sprites())
        if (s) s->pause();
    if (group) group->removeSelf();
}

// The order matters: pause notes by index which sprites were playing and resume reads the notes by
// the same index.
std::array<platform::Sprite*, 6> DjinnCompanion::sprites() const {
    return {djinn.get(), fx.get(), buffs[0].get(), buffs[1].get(), buffs[2].get(), buffs[3].get()};
}

void DjinnCompanion::attachTo(platform::Group& parent) {
    if (group->parent() == &parent) {
        // Already there: bring it to the top.
        group->removeSelf();
    }
    parent.insert(group);
}

void DjinnCompanion::setVisible(bool isVisible, const std::string& poseName, bool withTransition) {
    if (isVisible && !poseName.empty()) {
        // Chosen only when a pose is shown. Hiding leaves the effects as they are, so they fade
        // out together with the djinn.
        fx->isVisible = false;
        for (auto& b : buffs) b->isVisible = false;
        if (poseName == "atk1" || poseName == "atk2") fx->isVisible = true;
        if (poseName == "buff")
            for (auto& b : buffs) b->isVisible = true;
    }
    group->isVisible = isVisible;
    isShowing = isVisible;
    // A fade out still running would hide the group at its end, even if a new pose had been shown
    // meanwhile.
    clock_.cancel(fade_);
    if (!withTransition) {
        group->alpha = isVisible ? 1 : 0;
        return;
    }
    // The group stays drawn while it fades either way.
    group->isVisible = true;
    group->alpha = isVisible ? 0 : 1;
    fade_ = clock_.tween(group, {{"alpha", isVisible ? 1.0 : 0.0}}, isVisible ? FADE_IN : FADE_OUT, 0, "linear",
                         [this, isVisible](platform::DisplayObject*) {
                             fade_.reset();
                             // Only now is the group hidden; isShowing went false when the fade
                             // began.
                             if (!isVisible) group->isVisible = false;
                         });
}

bool DjinnCompanion::show(const std::string& poseName) {
    const Pose* p = poseOf(poseName);
    if (!p) return false;
    pose = poseName;
    for (size_t i = 0; i < buffs.size(); ++i) {
        buffs[i]->x = BUFF_AT[i].x;
        buffs[i]->y = BUFF_AT[i].y;
    }
    fx->x = p->fx.x;
    fx->y = p->fx.y;
    group->x = p->group.x;
    group->y = p->group.y;
    djinn->setSequence(p->djinn);
    if (p->fxSequence) {
        fx->setSequence(p->fxSequence);
        fx->play();
        world_.playSound(p->sound);
    } else {
        for (size_t i = 0; i < buffs.size(); ++i) {
            buffs[i]->setSequence(BUFF_SEQUENCE[i]);
            buffs[i]->play();
        }
        const std::string sound = p->sound;
        // Goes through the owned clock, so a game pause holds the sound back and cancelTransition
        // drops it.
        clock_.after(BUFF_SOUND_DELAY, [this, sound](const platform::TimerEvent&) { world_.playSound(sound); });
    }
    djinn->play();
    setVisible(true, poseName, true);
    return true;
}

void DjinnCompanion::pause() {
    clock_.pause();
    if (!isShowing) return;
    const auto all = sprites();
    // The state of each sprite is noted before it is stopped, so that resume does not restart an
    // effect that had already finished.
    for (size_t i = 0; i < all.size(); ++i) {
        wasPlaying_[i] = all[i]->isPlaying();
        all[i]->pause();
    }
}

void DjinnCompanion::resume() {
    clock_.resume();
    if (!isShowing) return;
    const auto all = sprites();
    for (size_t i = 0; i < all.size(); ++i)
        if (wasPlaying_[i]) all[i]->play();
    wasPlaying_ = {};
}

// The handle is cleared too, since the cancelled fade will not reach the end callback that does it
// otherwise.
void DjinnCompanion::cancelTransition() { clock_.cancelAll(); fade_.reset(); }

} // namespace Script::Game::Creatures::Allies::jameel
