#pragma once
// What the headless probe reports of the engine: the display tree and the log.
#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace platform {

nlohmann::json probeDisplay(const DisplayObject& o);
nlohmann::json probeLog();

} // namespace platform
