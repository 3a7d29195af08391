#pragma once
// The people of Zuhal's square as the arrival scenes stand them.

namespace Script::Game::Events {

struct ZuhalFolk {
    const char *kind, *alias, *side, *facing, *flip;
    double x, y;
};

inline constexpr ZuhalFolk kZuhalFolk[] = {
    {"beggar-3", "Beggar", "left", "front", "freeze", 392, 648},  {"man-1", "zuhal-food2", "right", "front", "return", 293, 612},
    {"kid-3", "Lax Kid", "left", "front", "return", 946, 604},    {"man-1", "Adam", "left", "back", "return", 1564, 760},
    {"beggar-4", "Beggar", "right", "front", "return", 1450, 407}, {"merchant-2", "Norman", "right", "back", "return", 1001, 654},
};

} // namespace Script::Game::Events
