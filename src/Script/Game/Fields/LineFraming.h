#pragma once
// While a scene's line is up, the view eases so that its speaker stands whole on the
// screen above the dialog box (cuts to him, when he is wholly out of sight), and eases
// back once the scene's lines are over. The
// camera keeps its own place and pace: the field's layers carry the shift, so a pan,
// a chase or a wait of the scene takes as long as it would without it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Affine.h"

namespace Script::Game {
class Creature;
class Field;
} // namespace Script::Game

namespace Script::Game::Fields {

class LineFraming {
public:
    static constexpr double MARGIN = 6;   // kept clear between the speaker and an edge or the box
    static constexpr double EASE = 0.18;  // of the way left, each frame

    // The speaker's drawn box (content units, without the shift) and the clear rectangle above
    // the box: the shift that puts the box inside it, or none where it already is. A box taller
    // than the clear space keeps its head in view.
    static std::pair<double, double> shiftFor(const platform::Bounds& speaker, const platform::Bounds& clear);

    // The creature a line's talker names on `field`: "/p" the hero, "/d[..]" the hero's djinn,
    // "/a[name]" the person of that sheet or alias, else a person whose alias the shown name
    // starts with, else a foe shown under that name; of several, the one nearest the view's middle.
    static Creature* speakerOf(Field& field, const std::string& talker, double midX, double midY);

    void step(Field& field);
    void reset(Field& field);
    nlohmann::json probe() const;

    double x = 0, y = 0; // the shift on screen now, in content units

private:
    void apply(Field& field, double nx, double ny);
    double layerX_ = 0, layerY_ = 0; // the same on the layers, inside the field's zoom
};

} // namespace Script::Game::Fields
