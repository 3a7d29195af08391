// A name is spoken only once it has been given: the line where the hero (or anyone
// at all, for a name nobody in those scenes knows) first hears a name gives it in
// every language, and no earlier line of the story's order says it.
#include <string>
#include <vector>

#include "GlossaryTexts.h"

namespace {

using namespace glossary_tests;

struct Place {
    std::string table;
    std::string scene;
};

struct Learned {
    std::string name;          // the glossary's entry
    Place given;               // the scene that gives the name...
    std::string key;           // ...in this line
    std::string speakers;      // whose earlier lines may not say it (a key prefix; empty: anyone's)
    std::vector<Place> before; // the scenes played before it, in the story's order
};

const std::vector<Learned>& learned() {
    static const std::vector<Learned> table = {
        {"ziv", {"Chapter1", "Tutorial-Djinn-End"}, "ziv2", "zared", {{"Chapter1", "Tutorial-Djinn"}}},
        {"raees",
         {"Chapter1", "Tutorial-Djinn-End"},
         "ziv7",
         "zared",
         {{"Chapter1", "Tutorial-Dagger"}, {"Chapter1", "Tutorial-Wanted"}, {"Chapter1", "Tutorial-Djinn"}}},
        {"sanaz", {"Chapter1", "Dunia-Shaman"}, "dunia7", "zared", {{"Chapter1", "Zared-Wakeup"}}},
        {"ziba", {"Chapter1", "Misha-Found"}, "ziba6", "zared", {{"Chapter1", "EvilShaman-Meeting"}}},
        {"azalea", {"Chapter1", "Azalea-Meet"}, "ziba10", "zared", {{"Chapter1", "Misha-Found"}}},
        {"hamid",
         {"Chapter1", "Restaurant-Flashback"},
         "jameel1",
         "zared",
         {{"Chapter1", "Dunia-Tired"}, {"Chapter1", "Restaurant-Champ"}}},
        {"munnah", {"Chapter1", "Inn-Clue"}, "lady2", "zared", {{"Chapter1", "Inn-Out"}}},
        {"behran",
         {"Chapter1", "Ziv-End"},
         "behran14",
         "zared",
         {{"Chapter1", "QueenFlies-End"}, {"Chapter1", "Ziv-Stolen"}, {"Chapter1", "Ziv-Found"}}},
        {"magdalene", {"Chapter2", "Circus-Lady-Start"}, "lady6", "zared", {{"Chapter2", "Circus-Second"}}},
        // The hero calls her by name when he meets her again in Zuhal.
        {"hethie", {"SideQuest", "side-quest-7"}, "woman1", "zared", {}},
        // Jameel's djinn is Ifrit; Alzirr, the keeper of the old roads, is first seen at the end.
        {"alzirr",
         {"Chapter3", "outside-the-palace"},
         "ziv4",
         "",
         {{"Chapter1", "Golem-Djinn"}, {"Chapter1", "Jameel-Reconcile"}}},
    };
    return table;
}

TEST(NamesLearned, NoLineSaysANameBeforeTheSceneThatGivesIt) {
    const Json& names = glossary()["names"];
    for (const Language& l : kLanguages)
        for (const Learned& n : learned()) {
            ASSERT_TRUE(names.contains(n.name)) << n.name;
            const std::string form = names[n.name][l.code].get<std::string>();
            auto check = [&](const Place& p, const std::string& upTo) {
                const Json scene = languageModule(p.table, l).value(p.scene, Json::object());
                ASSERT_FALSE(scene.empty()) << l.code << ": no scene " << p.table << ":" << p.scene;
                for (auto& [key, line] : scene.items()) {
                    if (key == upTo) return;
                    if (!line.is_string() || key.rfind(n.speakers, 0) != 0) continue;
                    EXPECT_EQ(line.get<std::string>().find(form), std::string::npos)
                        << l.code << " " << p.scene << ":" << key << " says " << form << " before "
                        << n.given.scene << ":" << n.key << " gives it: " << line.get<std::string>();
                }
            };
            for (const Place& p : n.before) check(p, "");
            check(n.given, n.key);
            const Json given = languageModule(n.given.table, l).value(n.given.scene, Json::object());
            EXPECT_NE(given.value(n.key, std::string()).find(form), std::string::npos)
                << l.code << " " << n.given.scene << ":" << n.key << " should give the name " << form;
        }
}

} // namespace
