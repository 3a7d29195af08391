#pragma once
// The dialog box's busts: each speaker's half-length picture in layers the box
// stacks (the body with the head, the face with its expression, the closed eyes,
// and what he carries), all painted in the one frame they share.
#include <string>

#include "Canvas.h"
#include "Figure.h"

namespace artgen {

struct BustStyle {
    std::string hair = "short"; // short, long, wrap, hood, bald, crest
    bool beard = false;
    bool old = false;
};

// One layer of a bust: `layer` is "body", "face", "blink" or an accessory's name ("dagger-kecil").
// (fx, fy) is where the stored picture's top-left lies in the shared frame.
void paintBustLayer(Canvas& c, double fx, double fy, const std::string& layer, const std::string& expression, const Look& look,
                    const BustStyle& style);

} // namespace artgen
