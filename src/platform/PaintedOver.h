#pragma once
// What the renderer paints over an object: the probe's answer to whether a player sees it.
#include <string>

#include "platform/Display.h"

namespace platform {

// The root the object hangs from (itself when it has no parent).
const DisplayObject& rootOf(const DisplayObject& o);

// The object hangs in the tree of `stage`, so the renderer draws it where it is visible.
bool hangsIn(const DisplayObject* o, const DisplayObject& stage);

// The first picture or rectangle painted after `o` in the tree of `o`'s root that covers the
// point `at` (content units) and shows with at least `minAlpha` of its colour, in the normal
// blend (a tint hides nothing): its name, or its kind where it has none; "" when nothing covers it.
std::string paintedOver(const DisplayObject& o, Point at, double minAlpha = 0.3);

// Where `o` shows on the screen (content units): the bounds of its parts drawn with at least
// `minAlpha`, none of what is hidden or clear; empty while nothing of it shows.
Bounds shownBounds(const DisplayObject& o, double minAlpha = 0.05);

} // namespace platform
