/*
 * Drains skill points on a repeating timer while a modifier takes away the whole technique stat.
 * One random count sets both the number of ticks and the status's length, 8 giving 20000 ms, and
 * tick can end the status early.
 */
#include "Script/Game/Creatures/Component/StatusList/Cursed.h"

#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Cursed::activate(Creature& creature, const json&) {
    const int count = static_cast<int>(platform::rng().random(8L, 10L));
    if (activateBase(creature, "cursed", count * TICK_MS) == Activation::Resisted) return false;
    cancel(curseTimer);
    curseTimer = startTimer(TICK_MS, count, [this](const platform::TimerEvent&) { tick(); });
    deactiveTimerFunction("cursed", count * TICK_MS);
    addStatsModifier("cursed", {{"sty", -std::round(stat("sty"))}});
    showHarmAura("vfx2", "pre_curse", "curse_loop", 0.15);
    return true;
}

void Cursed::tick() {
    if (!object || !object->stats) return;
    if (objectType != "player" && objectType != "ally") {
        clear();
        return;
    }
    auto& st = *object->stats;
    double full = st.getFullSP();
    double sp = st.getSP();
    // The test for full stops a division by zero. With 200 full SP a tick takes 10; at 9 left, 9 /
    // 200 is 0.045, so the rest goes and the curse ends.
    if (full <= 0 || sp / full < 0.05) {
        st.gain("sp", {-sp, 0});
        object->updateHUD();
        clear();
        return;
    }
    st.gain("sp", {-0.05 * full, 0});
    object->updateHUD();
}

} // namespace Script::Game::Creatures::Component::StatusList
