// The great beasts fought through the game: on a small test map of ours
// (tests/e2e/maps/BossField.json) the beast stands off from the hero, who
// strikes by the attack key as it comes at him until it falls, and the probe
// shows each of its moves and rules.
#include <functional>
#include <set>

#include "KindOnMap.h"

namespace {

using Json = nlohmann::json;

struct Row {
    std::string kind;
    double x, y;                           // where it stands; the hero starts at (400, 400)
    int lastFrame, lookEvery;              // the fight's length and how often it is looked at
    std::function<void(Json& stats)> tune; // the beast's stats for this run
    std::function<void(const std::vector<Json>& scenes)> check;
};

std::vector<Json> enemiesOf(const Json& scene, const std::string& kind) {
    std::vector<Json> out;
    for (auto& e : scene["field"]["enemies"])
        if (e["kind"] == kind) out.push_back(e);
    return out;
}
Json beastOf(const Json& scene, const std::string& kind) {
    auto all = enemiesOf(scene, kind);
    return all.empty() ? Json() : all.front();
}
bool fell(const Json& beast) { return beast.is_null() || !beast["deathStep"].get<std::string>().empty(); }
// The attack key from `frame` on, every `gap` frames, until `last`.
std::string attackKey(int frame, int last, int gap) {
    std::string t;
    for (int f = frame; f <= last; f += gap) t += std::to_string(f) + " key J\n";
    return t;
}

// The moves the armadillo began, as its last look before it fell counted them.
Json movesBeforeTheFall(const std::vector<Json>& scenes) {
    Json moves = Json::object();
    for (auto& s : scenes) {
        Json a = beastOf(s, "armadillo");
        if (a.is_null()) break;
        moves = a["behaviour"]["moves"];
        if (fell(a)) break;
    }
    return moves;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"armadillo", 700, 300, 4800, 100,
         [](Json& s) {
             s["extendedStats"]["fullhp"] = 900;
             s["extendedStats"]["atk"] = 0.01;
         },
         [](const std::vector<Json>& scenes) {
             const Json moves = movesBeforeTheFall(scenes);
             for (const char* m : {"attack-1", "jump", "rolling-release", "attack-jump", "landing", "roar"})
                 EXPECT_GE(moves.value(m, 0), 1) << "it " << m << ": " << moves.dump();
             EXPECT_EQ(moves.value("landing", 0), moves.value("attack-jump", 0)) << "every leap lands";
             // Its young: each sent rolling by the roar, none rolling off for ever.
             std::set<std::string> youngStates;
             int mostYoung = 0;
             for (auto& s : scenes) {
                 auto young = enemiesOf(s, "baby-dillo");
                 mostYoung = std::max(mostYoung, static_cast<int>(young.size()));
                 for (auto& y : young) {
                     youngStates.insert(y["state"].get<std::string>());
                     EXPECT_GE(y["behaviour"]["dispatches"].get<int>(), 1) << "the roar sends each rolling";
                     EXPECT_TRUE(y["x"].get<double>() > -600 && y["x"].get<double>() < 2200) << y.dump();
                 }
             }
             EXPECT_GE(mostYoung, 3) << "a roar calls three";
             EXPECT_TRUE(youngStates.count("bump")) << "they roll";
             EXPECT_TRUE(youngStates.count("chase") || youngStates.count("flee") || youngStates.count("idle"))
                 << "and come out of the roll";
             const Json& last = scenes.back();
             EXPECT_TRUE(fell(beastOf(last, "armadillo"))) << "he felled it";
             EXPECT_FALSE(last["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
    };
    return table;
}

class EachBeast : public e2e::KindOnMap, public ::testing::WithParamInterface<size_t> {};

TEST_P(EachBeast, IsFoughtFromItsEntranceToItsDefeat) {
    const Row& row = rows()[GetParam()];
    std::vector<int> looks;
    for (int f = row.lookEvery; f <= row.lastFrame; f += row.lookEvery) looks.push_back(f);
    auto scenes = play({"BossField", row.kind, row.x, row.y, row.tune, attackKey(30, row.lastFrame, 25), looks});
    ASSERT_EQ(scenes.size(), looks.size());
    ASSERT_TRUE(scenes.front()["isGameLoaded"].get<bool>());
    ASSERT_EQ(scenes.front()["field"]["map"]["name"], "BossField");
    ASSERT_FALSE(beastOf(scenes.front(), row.kind).is_null()) << "the " << row.kind << " stands on the map";
    row.check(scenes);
}

INSTANTIATE_TEST_SUITE_P(Beasts, EachBeast, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = rows()[i.param].kind;
                             std::erase(n, '-');
                             return n;
                         });

} // namespace
