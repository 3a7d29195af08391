/*
 * Holds the one clock, built on the first call.
 */
#include "platform/Clock.h"

namespace platform {
Clock& Clock::instance() {
    static Clock c;
    return c;
}
} // namespace platform
