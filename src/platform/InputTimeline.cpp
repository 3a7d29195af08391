/*
 * Turns the text of an input script into events sorted by frame, then hands them out by frame
 * number. parse() checks each line word by word, fills events and sorts them once the whole text
 * has been accepted. Both lookups rely on that order: at() searches the list afresh and copies
 * what it finds, while due() moves cursor_ forward and returns a view into events. A new parse()
 * resets the list and the cursor together.
 */
#include "platform/InputTimeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/JsonReader.h"

namespace platform {

namespace {
// Accepts only a word that is a number to its last character: "12px" stops stod after 2
// characters, and "inf" or "nan" fails the finite check. stod throws on words like "abc", hence
// the catch.
bool parseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
bool isDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// from_chars reports overflow through ec rather than by throwing, so this guards the later stoll.
bool fitsFrame(const std::string& digits) {
    long long v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return ec == std::errc() && end == digits.data() + digits.size();
}
} // namespace

bool InputTimeline::parse(const std::string& text, const std::string& fileName, std::string& error) {
    events.clear();
    cursor_ = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto hash = line.find('#');
        // The cut comes before the split into words, so a '#' ends the line inside typed text and
        // JSON too.
        if (hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        // Drops the events read so far, so a failed parse leaves the list empty.
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + why;
            events.clear();
            return false;
        };
        double frame = 0;
        // Whole values in other notations pass: "1e3" is frame 1000, while "2.5" and "-1" are
        // refused.
        if (!parseNumber(w[0], frame) || frame < 0 || frame != std::floor(frame))
            return fail("the first word must be a frame number, got \"" + w[0] + "\"");
        // Checked as a double first: converting one past the range of a frame is undefined.
        if (isDigits(w[0]) ? !fitsFrame(w[0]) : frame >= 9223372036854775808.0)
            return fail("the frame number " + w[0] + " is too large (frames go up to 9223372036854775807)");
        if (w.size() < 2) return fail("missing event after the frame number");
        InputEvent ev;
        // Digits are read exactly; a double holds only 53 bits of them.
        ev.frame = isDigits(w[0]) ? std::stoll(w[0]) : static_cast<long long>(frame);
        ev.type = w[1];
        bool isTouch = ev.type == "touch-began" || ev.type == "touch-moved" || ev.type == "touch-ended";
        if (isTouch || ev.type == "tap") {
            // A touch may carry a fifth word, its id; a tap may not.
            if (w.size() != 4 && !(isTouch && w.size() == 5)) return fail(ev.type + " needs X and Y");
            if (!parseNumber(w[2], ev.x) || !parseNumber(w[3], ev.y)) return fail("X and Y must be numbers");
            double id = 1;
            if (w.size() == 5 && (!parseNumber(w[4], id) || id != std::floor(id) || id < 0 || id > 1000000))
                return fail("a touch id must be a whole number from 0 to 1000000");
            ev.touchId = static_cast<int>(id);
        } else if (ev.type == "key" || ev.type == "key-down" || ev.type == "key-up") {
            if (w.size() != 3) return fail("key needs a key name");
            ev.key = w[2];
        } else if (ev.type == "event") {
            if (w.size() < 3) return fail("event needs an event name");
            ev.key = w[2];
            // The fields: the rest of the line, which must be one JSON object.
            auto at = line.find(w[2], line.find(w[1]) + w[1].size()) + w[2].size();
            ev.payload = line.substr(at);
            std::string why;
            // Blank fields are parsed as "{}", so an event without fields passes the object check
            // below.
            auto fields = parseJsonAs<nlohmann::json>(
                ev.payload.find_first_not_of(" \t") == std::string::npos ? "{}" : ev.payload, why);
            if (!fields || !fields->is_object())
                return fail("event fields must be one JSON object" + (why.empty() ? "" : " (" + why + ")"));
            ev.payload = fields->dump();
        } else if (ev.type == "text") {
            // The rest of the line as typed, inner spaces kept.
            if (w.size() < 3) return fail("text needs the text typed");
            // The search starts past the event type: in "5 text t" a search from the start of the
            // line would hit the first letter of "text".
            auto at = line.find(w[2], line.find(w[1]) + w[1].size());
            ev.payload = line.substr(at);
            while (!ev.payload.empty() && (ev.payload.back() == ' ' || ev.payload.back() == '\t')) ev.payload.pop_back();
        } else if (ev.type == "suspend" || ev.type == "resume" || ev.type == "exit") {
            if (w.size() != 2) return fail(ev.type + " takes no arguments");
        } else {
            return fail("unknown event \"" + ev.type + "\"");
        }
        events.push_back(ev);
    }
    // Must be stable, or events sharing a frame could lose their file order.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return true;
}

std::vector<InputEvent> InputTimeline::at(long long frame) const {
    auto first = std::lower_bound(events.begin(), events.end(), frame,
                                  [](const InputEvent& e, long long f) { return e.frame < f; });
    auto last = std::upper_bound(first, events.end(), frame,
                                 [](long long f, const InputEvent& e) { return f < e.frame; });
    return {first, last};
}

// With events at frames 3, 3 and 7, due(3) gives two, due(5) none and due(7) the last. Asking for
// 3 again gives none, since the cursor never moves back, and events of skipped frames are passed
// over. The span is valid only until events changes.
std::span<const InputEvent> InputTimeline::due(long long frame) {
    while (cursor_ < events.size() && events[cursor_].frame < frame) ++cursor_;
    size_t begin = cursor_;
    while (cursor_ < events.size() && events[cursor_].frame == frame) ++cursor_;
    return {events.data() + begin, cursor_ - begin};
}

} // namespace platform
