#pragma once
// The scripted input of headless runs: one event a line,
// "FRAME touch-began X Y", "FRAME tap X Y", "FRAME key back", "FRAME suspend" ...
// and, for scenarios, "FRAME event NAME {json fields}" (a scene event).
#include <map>
#include <string>
#include <vector>

namespace platform {

struct InputEvent {
    long frame = 0;
    std::string type; // touch-began, touch-moved, touch-ended, tap, key, suspend, resume, exit
    double x = 0, y = 0;
    std::string key;     // the key name, or the scene event's name
    std::string payload; // "event": the event's fields as JSON text ("" for none)
};

struct InputTimeline {
    std::vector<InputEvent> events; // sorted by frame, file order kept within a frame
    // Parses the text; false with "file:line: message" in error on the first bad line.
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    std::vector<InputEvent> at(long frame) const;
};

} // namespace platform
