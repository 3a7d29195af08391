#pragma once
// People and creatures: a figure posed from its sequence's name and the frame's
// place in it, in the colours of who it is, facing its heading.
#include <string>

#include "Canvas.h"

namespace artgen {

enum class Family { Human, Scorpion, Snake, Fly, Beast, Bird, Toad, Spirit, Golem, Gate, Artefact };

struct Look {
    Family family = Family::Human;
    Rgba skin, hair, cloth, trim, weapon, glow;
    bool armed = true;   // holds a blade
    bool big = false;    // bosses stand taller in their cell
    double ground = 0;   // where the feet stand, from the cell's top in cell units: over the game's shadow; 0 the painter's own
    double height = 0;   // a person's height from hair to sole in cell units, so that people of every sheet stand equally tall; 0 fills the cell
};

struct Pose {
    std::string sequence; // as the descriptor names it
    int index = 0;        // frame within the sequence
    int count = 1;
};

// What a sequence's name asks the body to do.
enum class Action { Idle, Walk, Run, Attack, Hit, Die, Dead, Cast, Sit, Sad, Talk, Pray, Look, ShowBlade, HoldBlade, PutBlade,
                    Shock, Point, Carried, GetUp };
Action actionOf(const std::string& sequence);
// "left", "up", "down", "upleft", "downleft" from the name's ending; "left" when none.
std::string headingOf(const std::string& sequence);

void paintFigure(Canvas& c, double x, double y, double w, double h, const Look& look, const Pose& pose);

} // namespace artgen
