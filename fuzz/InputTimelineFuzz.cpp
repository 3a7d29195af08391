// The input timeline of headless runs: parsing never throws; a timeline that
// parses is in frame order, each scene event carries one JSON object, and
// the runner's cursor hands out each frame's events as a lookup by frame does,
// every event once.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/InputTimeline.h"
#include "platform/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::InputTimeline timeline;
    std::string error;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!timeline.parse(text, "fuzz.txt", error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) fuzz::fail("a refusal names no file and line: " + error);
        return 0;
    }
    for (size_t i = 0; i < timeline.events.size(); ++i) {
        const auto& e = timeline.events[i];
        if (e.frame < 0 || (i > 0 && e.frame < timeline.events[i - 1].frame)) fuzz::fail("events out of frame order");
        if (e.type == "event") {
            std::string why;
            auto fields = platform::parseJsonAs<nlohmann::json>(e.payload, why);
            if (!fields || !fields->is_object()) fuzz::fail("an event's fields do not read back: " + e.payload);
        }
    }
    size_t handed = 0;
    for (size_t i = 0; i < timeline.events.size(); ++i) {
        long long frame = timeline.events[i].frame;
        if (i > 0 && frame == timeline.events[i - 1].frame) continue;
        if (frame > 0 && !timeline.due(frame - 1).empty()) fuzz::fail("the cursor hands out events of a frame with none");
        auto due = timeline.due(frame);
        auto at = timeline.at(frame);
        if (due.size() != at.size()) fuzz::fail("the cursor and the lookup disagree on a frame's events");
        for (size_t k = 0; k < due.size(); ++k)
            if (due[k].type != at[k].type || due[k].key != at[k].key || due[k].payload != at[k].payload)
                fuzz::fail("the cursor and the lookup hand out different events");
        handed += due.size();
    }
    if (handed != timeline.events.size()) fuzz::fail("the cursor does not hand out every event once");
    fuzz::quietLog();
    return 0;
}
