#pragma once
// Pictures a scene is about to show are named while it loads: a window reads
// them then, and the stand-in tally learns whether their files are there, so
// the frames that first show them take nothing from the heap.
#include <string>

#include "platform/Display.h"

namespace platform {

void readyPicture(const std::string& path);

enum class Pictures { Shown, All };
// The pictures of the images under `root`: those shown now, or all of them
// (a pool's stock, made hidden and shown later).
void readyPictures(const DisplayObject& root, Pictures which);

} // namespace platform
