#pragma once

namespace platform {

// Where this build's data modules and assets lie. Only BuildPaths.cpp sees the
// paths, so every other file compiles the same in any checkout (and ccache
// shares the objects between them).
const char* builtDataDir();
const char* builtAssetsDir();
// The art and sound the build's generator made (an overlay of the assets).
const char* builtArtDir();

}  // namespace platform
