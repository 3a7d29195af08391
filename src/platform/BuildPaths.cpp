/*
 * Returns the three directories the build sets through its MIRAGE macros.
 */
#include "platform/BuildPaths.h"

namespace platform {

const char* builtDataDir() { return MIRAGE_DATA_DIR; }
const char* builtAssetsDir() { return MIRAGE_ASSETS_DIR; }
const char* builtArtDir() { return MIRAGE_ART_DIR; }

}  // namespace platform
