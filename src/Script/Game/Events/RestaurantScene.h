#pragma once
// What Zuhal's restaurant scenes share: the diners as they are seated, and
// the lines of the champion and ziv at his table.
#include <vector>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Event.h"

namespace Script::Game::Events {

struct Diner {
    const char *kind, *alias, *side, *facing;
    double x, y;
};

inline const std::vector<Diner> kEarlyDiners = {{"man-4", "man", "right", "front", 368, 360},
                                                {"woman-3", "woman", "right", "front", 382, 495},
                                                {"woman-5", "woman", "left", "front", 400, 495},
                                                {"man-6", "man", "left", "back", 528, 326}};
// Late in the afternoon; the first of them leaves before the champion speaks.
inline const std::vector<Diner> kLateDiners = {{"man-2", "man", "right", "front", 410, 523},
                                               {"woman-6", "woman", "right", "front", 585, 488},
                                               {"woman-1", "woman", "left", "front", 359, 426},
                                               {"man-3", "man", "left", "back", 449, 365}};
// At the champion's table when the hero has beaten him.
inline const std::vector<Diner> kAfterDiners = {{"man-2", "man", "right", "front", 732, 414},
                                                {"woman-1", "woman", "right", "front", 773, 443},
                                                {"woman-6", "woman", "right", "back", 789, 545}};
// The afternoon of the flashback.
inline const std::vector<Diner> kFlashbackDiners = {{"woman-8", "woman", "right", "front", 716, 356},
                                                    {"man-5", "man", "right", "back", 447, 376}};

class RestaurantScene : public Event {
public:
    using Event::Event;

protected:
    CreatureHandle champ;

    std::vector<CreatureHandle> castDiners(const std::vector<Diner>& list) {
        std::vector<CreatureHandle> out;
        for (const auto& d : list) out.push_back(getNPC(d.kind, cast(d.alias, "return", d.x, d.y, {d.side, d.facing})));
        return out;
    }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }
    // The champion's line; his looping state changes first when one is named.
    void champSays(const std::string& key, const char* state = nullptr) {
        if (state) startAnimation(champ, state, true, false);
        named("fat-guy", key);
    }
    void thinSays(const std::string& key) { named("thin-man", key); }
};

} // namespace Script::Game::Events
