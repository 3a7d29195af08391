#pragma once
// What a story scenario reads from a dump's log: the beats an event played and
// the texts a player would see broken.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// The beats an event logged ("Event beat, NAME, N"), in order.
inline std::vector<int> beatsOf(const nlohmann::json& d, const std::string& event) {
    std::vector<int> out;
    const std::string head = "Event beat, " + event + ", ";
    for (auto& l : d["log"]) {
        const std::string m = l["message"];
        if (m.rfind(head, 0) == 0) out.push_back(std::stoi(m.substr(head.size())));
    }
    return out;
}

// The beats 1 to n: an event played whole.
inline std::vector<int> upTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// Lines telling of a text the player would see broken: a missing line, a missing section, an unfilled sentence.
inline std::vector<std::string> brokenTexts(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (auto& l : d["log"]) {
        const std::string m = l["message"];
        for (const char* marker : {"no line", "localized nil", "%!s(MISSING)", "#WORDS:", "#LONG:"})
            if (m.find(marker) != std::string::npos) out.push_back(m);
    }
    return out;
}

} // namespace e2e
