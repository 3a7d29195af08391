// The ending's daylight: from the park by day after the final battle to the farewell, the
// palace park and the palace front are drawn in their colours, never burnt white by the light
// laid over them. Played as the playthrough plays it, in English, from the cardinal's slot.
#include "SlotPlay.h"

namespace {

using Json = nlohmann::json;

class EndingLight : public e2e::SlotPlay {};

constexpr const char* kParts = "scene.isGameLoaded,scene.field.map.name,scene.Camera.flash,picture,log";
// A frame a player reads as broken: more of it near-white than a white wall or a dress shows.
constexpr double kMostlyWhite = 0.05;

TEST_F(EndingLight, TheParkByDayAndThePalaceFrontAreDrawnInTheirColoursNotBurntWhite) {
    const std::string lang = "1";
    playFrom("Capture-And-Cardinal", {"Hadjara-Again"}, lang);
    if (HasFatalFailure()) return;
    // The aftermath in the park and at the palace front ends the siege's chain; the farewell
    // in the park opens the ending's.
    std::vector<long> siege, ending;
    for (long f = 51000; f < chain("Siege").end; f += 120) siege.push_back(f);
    for (long f = 400; f <= 3400; f += 120) ending.push_back(f);
    auto dumps = dumpsOf("Siege", siege, lang, kParts);
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    const auto farewell = dumpsOf("Ending", ending, lang, kParts);
    std::map<std::string, int> seen;
    std::vector<std::string> burnt;
    auto look = [&](const char* chainName, const std::map<long, Json>& ds) {
        for (const auto& [frame, d] : ds) {
            const std::string map = d["scene"]["field"]["map"].value("name", "");
            if (map != "palace-park-noon" && map != "palace-front") continue;
            ++seen[map];
            const double white = d["picture"]["nearWhite"];
            if (white > kMostlyWhite && d["scene"]["Camera"].value("flash", false) != true)
                burnt.push_back(std::string(chainName) + " frame " + std::to_string(frame) + " on " + map + ": " +
                                std::to_string(static_cast<int>(white * 100)) + "% near-white");
        }
    };
    look("Siege", dumps);
    look("Ending", farewell);
    EXPECT_GE(seen["palace-park-noon"], 20) << "the park by day was hardly seen";
    EXPECT_GE(seen["palace-front"], 10) << "the palace front was hardly seen";
    EXPECT_EQ(burnt, std::vector<std::string>{});
}

} // namespace
