#pragma once
// The scripted input of headless runs: one event a line,
// "FRAME touch-began X Y [ID]", "FRAME tap X Y", "FRAME key back", "FRAME key-down NAME",
// "FRAME key-up NAME", "FRAME suspend" ... (ID tells fingers apart; 1 when left out),
// "FRAME text WORDS" (typed into the text field that has the keyboard)
// and, for scenarios, "FRAME event NAME {json fields}" (a scene event).
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct InputEvent {
    long long frame = 0;
    std::string type; // touch-began, touch-moved, touch-ended, tap, key, key-down, key-up, suspend, resume, exit
    double x = 0, y = 0;
    int touchId = 1;
    std::string key;     // the key name, or the scene event's name
    std::string payload; // "event": the event's fields as JSON text ("" for none); "text": what is typed
};

struct InputTimeline {
    std::vector<InputEvent> events; // sorted by frame, file order kept within a frame
    // Parses the text; false with "file:line: message" in error on the first bad line.
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    std::vector<InputEvent> at(long long frame) const;
    // The events of `frame` when frames are asked in increasing order, as the
    // runner does: a cursor walks the list, so a long timeline costs nothing a frame.
    std::span<const InputEvent> due(long long frame);

private:
    size_t cursor_ = 0;
};

} // namespace platform
