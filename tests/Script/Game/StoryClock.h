#pragma once
// What the story's unit tests share: a clean scene with no task, timer or log
// line left, and the virtual clock run on frame by frame.
#include <string>
#include <utility>
#include <vector>

#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Timers.h"
#include "Text/Localized.h"

namespace storytest {

inline void resetStory() {
    Script::Tools::Utils::destroyAllTasks();
    Script::scene.reset();
    platform::timers().cancelAll();
    platform::frameClock().reset();
    platform::log().clear();
}

// The story's texts in a language ("0", "1", "2").
inline void useLanguage(const std::string& code) {
    Script::lang = code;
    Text::resetTextSelectors();
}

// What a story test leaves behind: no task, timer or scene, and English again.
inline void endStory() {
    Script::Tools::Utils::destroyAllTasks();
    platform::timers().cancelAll();
    Script::scene.reset();
    useLanguage("1");
}

// Runs the timers (and so the story tasks they resume) for ms at 60 frames a second.
inline void runFor(double ms) {
    const double end = platform::frameClock().nowMs() + ms;
    for (double t = platform::frameClock().nowMs(); t <= end; t += 1000.0 / 60) {
        platform::frameClock().setNow(t, 0);
        platform::timers().update(t);
    }
}

// The beats an event logged, in order.
inline std::vector<int> beatsOf(const std::string& event) {
    std::vector<int> beats;
    const std::string prefix = "Event beat, " + event + ", ";
    for (const auto& l : platform::log().lines())
        if (l.message.rfind(prefix, 0) == 0) beats.push_back(std::stoi(l.message.substr(prefix.size())));
    return beats;
}

// Log lines of a missing text, and lines (speaker, text) shown empty or with an unresolved speaker.
inline std::vector<std::string> missingTexts(const std::vector<std::pair<std::string, std::string>>& shown) {
    std::vector<std::string> out;
    for (const auto& l : platform::log().lines())
        for (const char* marker : {"no line", "localized nil", "$DICTIONARY", "MISSING"})
            if (l.message.find(marker) != std::string::npos) out.push_back(l.message);
    for (const auto& [speaker, text] : shown)
        if (text.empty() || speaker.empty() || speaker.find('$') != std::string::npos) out.push_back(speaker + ": " + text);
    return out;
}

} // namespace storytest
