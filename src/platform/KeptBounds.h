#pragma once
// An object's shown bounds kept between asks: measured again only when something they are
// made of changed (a place, a scale, a turn, an alpha, a visibility, a size, a text, a child
// added, removed or moved). Telling that costs a walk of plain fields, none of the matrices,
// turns and text measures of the measure itself.
#include <string>
#include <vector>

#include "platform/Display.h"

namespace platform {

class KeptShownBounds {
public:
    // What shownBounds(o, minAlpha) gives now.
    const Bounds& of(const DisplayObject& o, double minAlpha = 0.05);
    // Measures anew at the next ask.
    void forget() { marks_.clear(); }

private:
    // One object met as the measure walks the tree: what its part of the bounds depends on.
    struct Mark {
        const DisplayObject* object = nullptr;
        const char* kind = nullptr;
        bool visible = false;
        double alpha = 0, x = 0, y = 0, xScale = 0, yScale = 0, rotation = 0;
        Bounds rect;           // a leaf's own rectangle, or a group's clip; a text's is kept by its words
        size_t children = 0;   // a group's
        bool group = false, clips = false;
        int text = -1;         // its words in texts_, for a text
    };
    struct Words {
        std::string text, font;
        double size = 0, wrap = 0, anchorX = 0, anchorY = 0;
    };
    static bool sameWords(const Words& w, const Text& t);
    bool matches(const DisplayObject& o, double minAlpha) const;
    bool matchesBelow(const DisplayObject& n, double alpha, double minAlpha, size_t& at) const;
    bool sameMark(const Mark& m, const DisplayObject& n) const;
    void mark(const DisplayObject& n);
    void markBelow(const DisplayObject& n, double alpha, double minAlpha);

    std::vector<Mark> marks_; // the ancestors from the object's parent up, then the walk below in paint order
    std::vector<Words> texts_; // kept, so words measured again reuse their room
    size_t words_ = 0;         // of texts_ in use
    size_t ancestors_ = 0;
    double minAlpha_ = -1;
    Bounds bounds_;
};

} // namespace platform
