#pragma once
// The rebels' council at noon in the inventor's house: Lila, Balir, Manasseh,
// Jameel and two rebels talk while the hero listens. It plays on its own, and
// again in its later form at the close of Hadjara's end, where each line has
// the face its moment gives and Manasseh moves as the prince he is.
#include <string>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Event.h"

namespace Script::Game::Events {

class InventorMeeting : public Event {
public:
    // later: the form Hadjara's end plays.
    InventorMeeting(Fields::World& world, EventClass& cls, bool later) : Event(world, cls), later_(later) {}

    // Where the hero listens from, and where the rebuilt house leaves him.
    static constexpr double kSpotX = 346, kSpotY = 426;

protected:
    // The house at noon, the hero at his spot facing the group, the camera set; the screen still black.
    void stageHouse();
    // The six at the council; Lila drawn above the others.
    void castCouncil();
    // The talk itself, from Lila's first line to the prince's last, its seven beats numbered from firstBeat.
    void council(int firstBeat);

    CreatureHandle balir, lila, jameel, manasseh;
    CreatureHandle rebelNear, rebelFar;

private:
    void lilaSays(const char* key, const char* expression);
    void balirSays(const char* key, const char* expression);
    void prince(const char* key);
    void jameelSays(const char* key);
    void loops(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    // Lila's glance down-left and back, played once then held.
    void lilaGlances();
    // The prince's own moves; the first form's prince only turns and is dragged.
    void manassehLoops(const std::string& state) {
        if (later_) loops(manasseh, state);
    }
    void rebelsTurn(const std::string& heading, const std::string& parts);
    bool later_;
};

} // namespace Script::Game::Events
