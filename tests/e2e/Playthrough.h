// The story playthrough file (tests/e2e/Playthrough.txt): its chains, each one
// run of the game with its input lines, the frame where it has loaded the slot
// the chain before it saved, its last frame with the slot it saved, and whether
// the documents it leaves are kept as a story slot (StorySlots.h).
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

struct PlaythroughChain {
    std::string name;
    std::vector<std::pair<std::string, std::string>> lines; // language ("" for all) and input line
    long loaded = -1;                                        // -1: the chain loads no slot
    long end = 0;
    int slot = 0;
    bool kept = false;
    bool dialogsShown = false; // "dialogs shown": every story line shown and tapped through, which every chain must say
    int lineNumber = 0;
    std::map<std::string, long> marks; // frames the chain's checks read, where the chain names them

    // The frame of the check `name`: the chain's mark of that name, else the frame the table gives.
    long frameOf(const std::string& name, long given) const {
        auto m = marks.find(name);
        return m == marks.end() ? given : m->second;
    }

    // The chain's input timeline in one language.
    std::string timeline(const std::string& lang) const {
        std::string out;
        for (const auto& [l, line] : lines)
            if (l.empty() || l == lang) out += line + "\n";
        return out;
    }
};

inline std::vector<PlaythroughChain> readPlaythrough(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<PlaythroughChain> chains;
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& why) { throw std::runtime_error(path + ":" + std::to_string(number) + ": " + why); };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "chain") {
            PlaythroughChain c;
            words >> c.name;
            if (c.name.empty()) bad("a chain without a name");
            c.lineNumber = number;
            chains.push_back(c);
            continue;
        }
        if (chains.empty()) bad("input before the first chain");
        auto& c = chains.back();
        if (first == "keep") {
            if (c.end <= 0) bad("keep before the chain's end");
            c.kept = true;
            continue;
        }
        if (c.end > 0) bad("input after the chain's end");
        if (first == "mark") {
            std::string name;
            long frame = -1;
            if (!(words >> name >> frame) || frame < 0) bad("mark needs a name and a frame");
            c.marks[name] = frame;
        } else if (first == "dialogs") {
            std::string how;
            words >> how;
            if (how != "shown") bad("dialogs takes \"shown\"");
            c.dialogsShown = true;
        } else if (first == "loaded") {
            if (!(words >> c.loaded)) bad("loaded without a frame");
        } else if (first == "end") {
            if (!(words >> c.end >> c.slot) || c.end <= 0) bad("end needs a frame and a slot");
        } else if (first == "lang") {
            std::string lang, rest;
            words >> lang;
            std::getline(words, rest);
            c.lines.emplace_back(lang, rest.substr(rest.find_first_not_of(' ')));
        } else {
            c.lines.emplace_back("", line);
        }
    }
    for (const auto& c : chains) {
        if (c.end <= 0) throw std::runtime_error(path + ": chain " + c.name + " has no end");
        // A player never skips the story's lines, so no chain may.
        if (!c.dialogsShown) throw std::runtime_error(path + ": chain " + c.name + " is not played with its lines shown (\"dialogs shown\")");
    }
    return chains;
}

// The index of the chain of that name, or -1.
inline int chainIndex(const std::vector<PlaythroughChain>& chains, const std::string& name) {
    for (size_t i = 0; i < chains.size(); ++i)
        if (chains[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace e2e
