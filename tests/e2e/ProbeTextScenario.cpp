// The probe's own JSON writer gives, byte for byte, the text the JSON library
// writes for the same probe: the scenarios and the tools that read dumps see
// no difference. Read back and written again by the library (which gives back
// what it read, numbers included), each whole dump must come out unchanged.
#include "MirageRun.h"

namespace {

namespace fs = std::filesystem;

class ProbeText : public e2e::Scenario {};

TEST_F(ProbeText, AWholeProbeIsTheTextTheJsonLibraryWrites) {
    struct Scene {
        const char *map, *kind, *lang;
    };
    // A town in English and in Japanese (many-byte texts), and a battle in its fight.
    for (const Scene& s : {Scene{"tariq", "City", "0"}, Scene{"tariq", "City", "2"}, Scene{"Tutorial", "Battle", "0"}}) {
        const std::string what = std::string(s.map) + " in language " + s.lang;
        fs::remove_all(docs());
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        auto r = run({"--headless", "--seed", "7", "--frames", "400", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", std::string("sceneCurrent=") + s.map, "--set", std::string("sceneType=") + s.kind, "--set",
                      std::string("lang=") + s.lang, "--dump", dumpArg(120, "a.json"), "--dump", dumpArg(399, "b.json")});
        ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
        for (const char* name : {"a.json", "b.json"}) {
            const std::string text = e2e::slurp(file(name));
            const auto read = nlohmann::json::parse(text, nullptr, false);
            ASSERT_FALSE(read.is_discarded()) << what << ": " << name << " is not JSON";
            ASSERT_TRUE(e2e::gameLoaded(read, s.map)) << what;
            ASSERT_GT(read["display"].dump().size(), 100000u) << what << ": a whole display tree";
            const std::string again = read.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (text == again) continue;
            size_t at = 0;
            while (at < text.size() && at < again.size() && text[at] == again[at]) ++at;
            ADD_FAILURE() << what << ": " << name << " differs from the library's text at byte " << at << ": \""
                          << text.substr(at > 80 ? at - 80 : 0, 160) << "\" where the library writes \""
                          << again.substr(at > 80 ? at - 80 : 0, 160) << "\"";
        }
    }
}

} // namespace
