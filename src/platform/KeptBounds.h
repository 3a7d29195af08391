#pragma once
// An object's shown bounds kept between asks, each part's share with them: a part whose own
// place, scale, turn, alpha, visibility, size or text changed is measured again alone (a bar
// that drains, a spot that moves on a minimap), and the whole again only when a group above
// its parts changed or a part came or went. Telling what changed costs a walk of plain
// fields in one pass over the marks, none of the matrices, turns and text measures of the
// measure itself; of a part that does not show (hidden, too faint) only whether it shows.
#include <string>
#include <typeinfo>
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
    // One object met as the measure walks the tree: what its share of the bounds depends on.
    struct Mark {
        const DisplayObject* object = nullptr;
        const std::type_info* type = nullptr; // an object made anew where one was freed is no match
        bool visible = false;
        double x = 0, y = 0, xScale = 0, yScale = 0, rotation = 0, alpha = 0; // in the object's order
        bool group = false, clips = false;
        Bounds rect;         // a line's own rectangle, or a group's clip
        double width = 0, height = 0, anchorX = 0, anchorY = 0; // what a part's rectangle is made of
        bool line = false;   // a line's rectangle is its points'; a text's is kept by its words
        int text = -1;       // a text's words in texts_
        size_t children = 0; // a group's
        bool walked = false;  // a group whose children were marked (shown, not too faint)
        size_t end = 0;       // the index past its part of the walk
        bool reached = false; // a part the measure reaches (shown, not too faint)
        Bounds shown;         // a part's bounds on the screen, or a clipping group's clip there
    };
    struct Words {
        std::string text, font;
        double size = 0, wrap = 0, anchorX = 0, anchorY = 0;
    };
    static bool sameWords(const Words& w, const Text& t);
    static void keepWords(Words& w, const Text& t);
    static bool sameLook(const Mark& m, const DisplayObject& n);
    static bool sameSpot(const Mark& m, const DisplayObject& n);
    static bool samePlace(const Mark& m, const DisplayObject& n);
    bool sameShape(const Mark& m, const DisplayObject& n) const;
    void mark(const DisplayObject& n);
    void keepOwn(Mark& m, const DisplayObject& n);
    void keepRect(Mark& m, const DisplayObject& n);
    void markBelow(const DisplayObject& n, double alpha, double minAlpha, Bounds& out);
    void refreshBelow(const DisplayObject& n, double alpha, double minAlpha, size_t& at, Bounds& out);
    enum class Change { None, Own, Tree };
    Change changeBelow(const DisplayObject& o) const;
    bool sameAbove(const DisplayObject& o, double& alpha, bool& shown) const;

    std::vector<Mark> marks_; // the ancestors from the object's parent up, then the walk below in paint order
    std::vector<Words> texts_; // kept, so words read again reuse their room
    size_t words_ = 0;         // of texts_ in use
    size_t ancestors_ = 0;
    double minAlpha_ = -1;
    Bounds bounds_;
};

} // namespace platform
