// A save slot loaded into a started game, as the slot owners take it: the
// hero, stats, djinn, skills, bag, quick slots, quests, story events, world
// map and HUD each read their key; then every page of the pause menu is
// opened, the game saves, loads what it saved and saves again. The run must
// end normally with both saves written; the sanitizers catch the rest.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "Runner.h"
#include "WorldReset.h"

namespace {

const std::string kTimeline = [] {
    std::string t = "30 event debugLoadSlot {\"slot\": 1}\n";
    long f = 100;
    for (const char* page : {"Status", "Item", "Equip", "Skill", "Djinn", "Quest", "Book", "System"})
        t += std::to_string(f += 6) + " event displayPauseMenu {\"tab\": \"" + page + "\"}\n";
    t += std::to_string(f += 6) + " key back\n";
    t += std::to_string(f += 10) + " event saveAll {\"slot\": 2}\n";
    t += std::to_string(f += 5) + " event debugLoadSlot {\"slot\": 2}\n";
    t += std::to_string(f += 60) + " event saveAll {\"slot\": 3}\n";
    return t;
}();
const long kFrames = 260;

const bool kStarted = [] {
    testsupport::rememberStartOfWorld();
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kStarted;
    fuzz::emptyDocuments();
    fuzz::put("appSave", R"({"EulaManager": {"Agree": true}})");
    fuzz::put("EulaVersion.txt", "20260101");
    fuzz::put("saveSlot1", std::string(reinterpret_cast<const char*>(data), size));
    fuzz::put("timeline.txt", kTimeline);
    runner::Options opt;
    opt.headless = true;
    opt.frames = kFrames;
    opt.seed = 1;
    opt.documents = fuzz::documents().string();
    opt.inputFile = (fuzz::documents() / "timeline.txt").string();
    opt.settings = {{"isSplashScreen", "false"}, {"gameMode", "default"}, {"sceneCurrent", "Tutorial"},
                    {"sceneType", "Battle"}};
    int code = runner::run(opt);
    if (code != 0) fuzz::fail("the game did not end normally (exit " + std::to_string(code) + ")");
    const std::string second = fuzz::read("saveSlot3");
    if (second.empty()) fuzz::fail("the game did not save after loading what it saved", fuzz::read("saveSlot2"));
    testsupport::resetWorld();
    fuzz::quietLog();
    return 0;
}
