#pragma once

namespace platform {

// Where this build's data modules and assets lie. Only BuildPaths.cpp sees the
// paths, so every other file compiles the same in any checkout (and ccache
// shares the objects between them).
const char* builtDataDir();
const char* builtAssetsDir();

}  // namespace platform
