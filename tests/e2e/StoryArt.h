#pragma once
// What a long run met of missing art and sound: the probe's tally of stand-ins on
// screen (the game looks every 600 frames, headless too, and adds up what it saw)
// and the log's lines of a picture drawn as a stand-in, a line whose bust has no
// picture or a sound left silent. A
// run asks for it with one dump at its end: artDumpParts().
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

inline const char* artDumpParts() { return "render.standInsSeen,log"; }

// `dump` holds at least artDumpParts(); `what` names the run in the failures.
inline void expectNoStandInAndNoSilence(const nlohmann::json& dump, const std::string& what) {
    const auto& seen = dump["render"]["standInsSeen"];
    ASSERT_TRUE(seen.is_object()) << what << ": the dump has no stand-in tally";
    EXPECT_GT(seen["looks"].get<int>(), 0) << what << ": the game never looked";
    EXPECT_EQ(seen["total"], 0) << what << " showed stand-ins for " << seen["pictures"].dump();
    for (const auto& l : dump["log"]) {
        const std::string m = l["message"];
        EXPECT_EQ(m.find("drawn as a stand-in"), std::string::npos) << what << ": " << m;
        EXPECT_EQ(m.find("no bust frame"), std::string::npos) << what << ": " << m;
        EXPECT_EQ(m.find("Audio file missing"), std::string::npos) << what << ": " << m;
    }
}

} // namespace e2e
