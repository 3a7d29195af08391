// Dunia, Jafar and Jameel fight beside the hero on the Tutorial battle map,
// each with the skill of theirs worth watching (the only one on their
// roulette, so no draw decides it): Dunia's held cast under the absorbing
// glow, Jafar's shower of six volleys, Jameel's djinn blessing with its fade
// in and out. No art of Dunia's or Jafar's ships yet: they stand on small
// descriptors over goltas's sheet. The bandits are left without blows of
// their own, so nothing cuts a chain short; the scenario reads the probe
// every 100 ms and checks what each chain shows, wherever in the run it falls.
#include <algorithm>
#include <map>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kStep = 6;            // frames between probes: 100 ms
constexpr int kFirst = 90, kLast = 1590;
constexpr double kFrameMs = 1000.0 / 60;

class AllyParty : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        data_ = copyData();
        const Json goltas = read("Image/Ally/goltas/sprite.json"), stats = read("Image/Ally/jameel/stats.json");
        write("Image/Ally/dunia/sprite.json",
              descriptor(goltas, {{"magic-support", 9}, {"magic-cast", 15}, {"magic-attack", 12}}, "magic-cast"));
        write("Image/Ally/jafar/sprite.json",
              descriptor(goltas, {{"slide", 8}, {"bow", 3}, {"headshot", 4}, {"piercing", 4}, {"spread", 4}, {"shower", 4},
                                  {"shower-arrow", 3}, {"shower-end", 3}, {"bow-end", 3}},
                         "shower"));
        write("Image/Ally/dunia/stats.json", stats);
        write("Image/Ally/jafar/stats.json", stats);
        // Their bodies as Jameel's: feet to walk on, a body to be hit.
        Json physics = read("Setting/PhysicsData.json");
        for (const char* kind : {"dunia", "jafar"})
            for (const char* part : {"shadow", "body"})
                physics["data"][std::string(kind) + "-ally-" + part] = physics["data"][std::string("jameel-ally-") + part];
        write("Setting/PhysicsData.json", physics);
        Json jameel = read("Image/Ally/jameel/sprite.json");
        jameel["skills"] = {{"djinn-buff", {{"low", 1}, {"high", 100}}}};
        write("Image/Ally/jameel/sprite.json", jameel);
        // Bandits that never strike and never fall.
        Json bandit = read("Image/Enemy/bandit/stats.json");
        bandit["otherStats"]["attackSpeed"] = {{"min", 600000}, {"max", 600000}};
        bandit["extendedStats"]["fullhp"] = 100000;
        write("Image/Enemy/bandit/stats.json", bandit);
    }

    Json read(const std::string& path) const { return Json::parse(e2e::slurp(data_ / path)); }
    void write(const std::string& path, const Json& j) const { writeFile(data_ / path, j.dump(1)); }

    // Goltas's sheet with one-pass sequences of 100 ms a frame; `skill` is the whole roulette.
    static Json descriptor(Json base, std::vector<std::pair<std::string, int>> own, const std::string& skill) {
        own.insert(own.begin(), {{"idle", 5}, {"walk", 4}, {"standby", 12}, {"hit", 3}, {"die", 3}, {"draw-weapon", 4}});
        Json list = Json::array();
        for (auto& [name, n] : own) {
            Json frames = Json::array();
            for (int i = 0; i < n; ++i) frames.push_back(1 + i % 23);
            const bool endless = name == "idle" || name == "walk";
            list.push_back({{"name", name + "-left"}, {"frames", frames}, {"time", 100 * n}, {"loopCount", endless ? 0 : 1}});
        }
        base["sequenceData"] = list;
        base["skills"] = {{skill, {{"low", 1}, {"high", 100}}}};
        base["relativeX"] = Json::object();
        base["relativeY"] = Json::object();
        return base;
    }

    // The three join at frame 60; the hero's HP is topped up so no death ends the run.
    void play() {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::string timeline = "60 event testAddParty {\"ally\": \"jameel\"}\n"
                               "60 event testAddParty {\"ally\": \"dunia\"}\n"
                               "60 event testAddParty {\"ally\": \"jafar\"}\n";
        for (int f = 120; f < kLast; f += 120) timeline += std::to_string(f) + " event testSetPlayerStatus {\"hp\": 100000}\n";
        writeFile(file("in.txt"), timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(kLast + 1), "--input", file("in.txt").string()};
        for (int f = kFirst; f <= kLast; f += kStep) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene.field.allies")});
        auto r = run(args, dataPrefix());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (int f = kFirst; f <= kLast; f += kStep) {
            Json d = json("d" + std::to_string(f) + ".json");
            EXPECT_TRUE(e2e::errorLines(d).empty()) << "frame " << f << ": " << d["log"].dump(1);
            for (auto& a : d["scene"]["field"]["allies"]["allies"]) allies_[a["kind"].get<std::string>()].push_back(a);
        }
    }

    // The probes of one ally, 100 ms apart.
    const std::vector<Json>& samples(const std::string& kind) { return allies_[kind]; }
    // Whether a probe shows the state (an ally's sequences all end in "-left").
    static bool is(const Json& a, const std::string& state) { return a["sprite"] == state + "-left"; }
    // The first sample at or after `from` showing the state; size() when none does.
    static size_t find(const std::vector<Json>& s, const std::string& state, size_t from = 0) {
        for (size_t i = from; i < s.size(); ++i)
            if (is(s[i], state)) return i;
        return s.size();
    }
    // The start of the first chain from `first` that reaches `last` without a hit between
    // (the bandits' opening blows may cut the first ones short).
    static size_t wholeChain(const std::vector<Json>& s, const std::string& first, const std::string& last) {
        for (size_t i = find(s, first); i < s.size(); i = find(s, first, i + 1)) {
            if (i > 0 && is(s[i - 1], first)) continue; // not where it starts
            for (size_t j = i + 1; j < s.size() && !is(s[j], "hit"); ++j)
                if (is(s[j], last) && !is(s[j - 1], last)) return i;
        }
        return s.size();
    }

    fs::path data_;
    std::map<std::string, std::vector<Json>> allies_;
};

TEST_F(AllyParty, DuniaJafarAndJameelShowTheirOwnSkillsBesideTheHero) {
    play();
    for (const char* kind : {"jameel", "dunia", "jafar"}) ASSERT_EQ(samples(kind).size(), (kLast - kFirst) / kStep + 1u) << kind;

    // Dunia: the glow comes with the cast and repeats; the pose holds 1500 ms on frame 13; the glow closes after.
    {
        const auto& s = samples("dunia");
        const size_t cast = wholeChain(s, "magic-cast", "idle");
        ASSERT_LT(cast, s.size()) << "Dunia never cast";
        size_t i = cast, onHold = 0;
        bool looped = false;
        for (; i < s.size() && is(s[i], "magic-cast"); ++i) {
            ASSERT_TRUE(s[i]["cast"].is_object()) << "no glow at " << i << ": " << s[i].dump();
            looped = looped || s[i]["cast"]["sequence"] == "loop";
            if (s[i]["frame"] == 13 && s[i]["holding"] == true) ++onHold;
        }
        EXPECT_TRUE(looped) << "the glow goes on repeating while she casts";
        EXPECT_GE(onHold, 14u) << "held about 1500 ms on frame 13";
        EXPECT_LE(onHold, 17u);
        ASSERT_LT(i, s.size());
        EXPECT_TRUE(is(s[i], "idle")) << "the cast ends in idle: " << s[i]["sprite"];
        // Until the next cast the glow only closes (400 ms) and is given back.
        const size_t next = find(s, "magic-cast", i);
        for (size_t j = i; j < next; ++j)
            EXPECT_TRUE(s[j]["cast"].is_null() || s[j]["cast"]["sequence"] == "end") << j << ": " << s[j].dump();
        if (next >= i + 5) {
            EXPECT_TRUE(s[i + 5]["cast"].is_null()) << "closed and given back";
        }
    }

    // Jafar: bow, shower, six volleys (the repeats counting down from 5), shower-end, bow-end, idle.
    {
        const auto& s = samples("jafar");
        const size_t bow = wholeChain(s, "bow", "idle");
        ASSERT_LT(bow, s.size()) << "Jafar never drew his bow";
        std::vector<std::string> chain;
        std::vector<int> volleys;
        for (size_t i = bow; i < s.size(); ++i) {
            std::string st = s[i]["sprite"];
            st.resize(st.size() - 5); // "-left"
            if (chain.empty() || chain.back() != st) chain.push_back(st);
            if (st == "shower-arrow" && (volleys.empty() || volleys.back() != s[i]["loop"])) volleys.push_back(s[i]["loop"]);
            if (st == "idle") break;
        }
        EXPECT_EQ(chain, (std::vector<std::string>{"bow", "shower", "shower-arrow", "shower-end", "bow-end", "idle"}));
        EXPECT_EQ(volleys, (std::vector<int>{5, 4, 3, 2, 1, 0})) << "six volleys";
    }

    // Jameel: the djinn fades in over 500 ms with the four blessings, shows while its
    // 1625 ms sequence runs (no staggering meanwhile), fades out in 200 ms; he is buffed.
    {
        const auto& s = samples("jameel");
        const size_t buff = wholeChain(s, "djinn-buff", "idle");
        ASSERT_LT(buff, s.size()) << "Jameel never called his djinn";
        ASSERT_GT(buff, 0u);
        if (buff == find(s, "djinn-buff")) {
            EXPECT_FALSE(s[buff - 1]["djinn"]["visible"].get<bool>()) << "hidden before his first move";
        }
        const Json& first = s[buff]["djinn"];
        EXPECT_TRUE(first["showing"].get<bool>());
        EXPECT_EQ(first["pose"], "buff");
        EXPECT_FALSE(first["fx"]["visible"].get<bool>()) << "the strike effect is not the blessing's";
        std::vector<std::string> blessings;
        for (auto& b : first["buffs"]) {
            EXPECT_TRUE(b["visible"].get<bool>());
            blessings.push_back(b["sequence"]);
        }
        EXPECT_EQ(blessings, (std::vector<std::string>{"fx-buff3", "fx-buff4", "fx-buff1", "fx-buff2"}));

        size_t i = buff, showing = 0;
        double alpha = -1;
        bool between = false;
        for (; i < s.size() && s[i]["djinn"]["showing"] == true; ++i, ++showing) {
            const double a = s[i]["djinn"]["alpha"];
            if (showing * kStep * kFrameMs < 450) between = between || (a > 0 && a < 1);
            if (showing * kStep * kFrameMs >= 550) {
                EXPECT_DOUBLE_EQ(a, 1.0) << "faded in by 500 ms";
            }
            EXPECT_GE(a, alpha) << "fading in";
            alpha = a;
            EXPECT_TRUE(s[i]["unaffected"].get<bool>()) << "unaffected while the djinn shows";
        }
        EXPECT_TRUE(between) << "the alpha rises over the fade";
        EXPECT_GE(showing, 15u) << "shown for the djinn's 1625 ms";
        EXPECT_LE(showing, 17u);
        ASSERT_LT(i + 3, s.size());
        EXPECT_FALSE(s[i]["unaffected"].get<bool>());
        // Fading out: visible with falling alpha, then hidden within 200 ms (unless his next move came).
        bool fading = false;
        for (size_t j : {i, i + 1}) fading = fading || (s[j]["djinn"]["visible"] == true && s[j]["djinn"]["alpha"] < 1.0);
        EXPECT_TRUE(fading) << s[i]["djinn"].dump();
        if (!is(s[i + 2], "djinn-buff")) {
            EXPECT_FALSE(s[i + 2]["djinn"]["visible"].get<bool>()) << s[i + 2]["djinn"].dump();
        }
        bool buffed = false; // his own sequence ends with the djinn's, within a frame
        for (size_t j : {i, i + 1})
            for (auto& st : s[j]["statuses"]) buffed = buffed || st == "buffed";
        EXPECT_TRUE(buffed) << s[i + 1]["statuses"].dump();
    }
}

} // namespace
