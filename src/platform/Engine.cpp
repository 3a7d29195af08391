/*
 * Calls the accessor of each engine service in turn, so that all of them exist, made in a fixed
 * order, before the caller goes on.
 */
#include "platform/Engine.h"

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Http.h"
#include "platform/KeyTouches.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace platform {

void makeEngine() {
    prepareHeap();
    // The log first: the others may write to it as they go.
    log();
    // Since destruction runs in reverse, the log made before these outlives them and http() goes
    // first.
    files();
    data();
    device();
    frameClock();
    rng();
    runtime();
    timers();
    transitions();
    keyTouches();
    physics();
    fonts();
    renderer();
    audio();
    http();
}

} // namespace platform
